// The recorder's editing dialogs as modal windows over the recorder window. What they show and
// store is decided in edit_dialogs.cpp; each returns 1 when its OK changed the document.
#pragma once
#include <windows.h>

#include "lyrics/lyrics_document.h"
#include "recorder/edit_dialogs.h"

// Song information (126): the five texts, the font and its size. `defaultFontSize` stands in for
// a size field that holds no number.
int runSongInfoDialog(HINSTANCE instance, HWND owner, LyricsDocument &doc, int32_t defaultFontSize);
// Lyric edit (124) of document row `row`; an empty text is refused and the dialog stays open.
int runLineEditDialog(HINSTANCE instance, HWND owner, LyricsDocument &doc, int32_t row);
// Tag adjust (123): minutes, seconds and hundredths of one tag.
int runTagAdjustDialog(HINSTANCE instance, HWND owner, LyricsDocument &doc, const AdjustedTag &tag);
// About (117); its button opens the project's documentation in the default browser.
void runAboutDialog(HINSTANCE instance, HWND owner);
