// The recorder's editing dialogs without their windows: what the song information (126), lyric
// edit (124) and tag adjust (123) dialogs show when they open and what their OK stores into the
// document. The dialog procedures reach their controls through DialogControls; the font list of
// dialog 126 is filled and selected by the dialog itself (fillFontList).
//
// Each store returns 1 when the document changed, so that the window marks it modified and says
// so on the status bar only then.
#pragma once
#include <stdint.h>

#include "display/line_slot.h"
#include "lyrics/lyrics_document.h"
#include "recorder/recorder_state.h"
#include "settings/dialog_controls.h"

// ---- Song information (dialog 126) ----

// The five text fields and the font size (unsigned).
void fillSongInfoControls(const LyricsDocument &doc, const DialogControls *controls);
// OK: every text within its field (500 bytes, the font name 100), cut at a whole character; the
// size from its field, or `defaultFontSize` when the field holds no unsigned number.
int storeSongInfoControls(const DialogControls *controls, int32_t defaultFontSize, LyricsDocument &doc);

// Font size field: its number, or `defaultFontSize` when it is not an unsigned number (also one
// beyond what a size can hold).
int32_t fontSizeFromField(const char *text, int32_t defaultFontSize);

// Where the preview box draws "TEST": centred in the box, 2 pixels right and down.
struct PreviewOrigin {
    int32_t x, y;
};
PreviewOrigin songInfoPreviewOrigin(int32_t boxWidth, int32_t boxHeight, int32_t textWidth,
                                    int32_t textHeight);

// ---- Lyric edit (dialog 124) ----

// The document row shown in display row `hoverText` - 1 (the list text under the pointer), or -1.
int32_t editedLineRow(const LyricsDocument &doc, const LineSlot slots[2], int32_t hoverText);

void fillLineEditControls(const LyricsDocument &doc, int32_t row, const DialogControls *controls);

enum LineEditResult { kLineEditRefused = 0, kLineEditUnchanged = 1, kLineEditChanged = 2 };

// Stores `edited` as row `row`'s text: up to its first line break, cut at a whole character
// within 159 bytes. Tags beyond the new end are cleared, a tag inside a double-byte character
// moves to that character's end, and the line gets its closing tag. An empty text is refused
// (the dialog stays open) and changes nothing.
int32_t applyLineEdit(LyricsDocument &doc, int32_t row, const char *edited);
int32_t storeLineEditControls(const DialogControls *controls, LyricsDocument &doc, int32_t row);

// ---- Tag adjust (dialog 123) ----

struct AdjustedTag {
    int32_t listRow;  // the display row whose tag list was clicked; becomes currentRow
    int32_t line;     // document row
    int32_t slot;
};

// The tag a click on a marker of the tag lists means: slot `hoverTag` - 1 of the line of the list
// under `mouseY`. 0 when there is none (outside both lists, a row outside the document, an empty
// slot).
int findAdjustedTag(const LyricsDocument &doc, const LineSlot slots[2], int32_t mouseY,
                    int32_t hoverTag, AdjustedTag *out);

// Minutes, seconds and hundredths of a time in centiseconds.
void fillTagAdjustControls(int32_t time, const DialogControls *controls);
// The three fields read as unsigned numbers, each unlimited (75 seconds count as 75 seconds),
// anything else counting as 0; the total is held at kLatestTime (the writer gives minutes past
// 99 three digits and more, which read back).
int32_t tagTimeFromFields(const char *minutes, const char *seconds, const char *hundredths);
// OK: the fields' time for the tag; 1 when it changed. A time before the tag in front of it or
// after the tag behind it would play the line out of order: it is refused (kTagAdjustRefused),
// nothing is stored, and the dialog stays open with formatTagAdjustRefusal's message.
enum { kTagAdjustRefused = -1 };
int storeTagAdjustControls(const DialogControls *controls, LyricsDocument &doc, const AdjustedTag &tag);
// The refusal: the times the tag may take, between its neighbours.
int32_t formatTagAdjustRefusal(char *out, int32_t outSize, const LyricsDocument &doc, const AdjustedTag &tag);

// ---- After an edit ----

// A line whose text changed: the song is modified, the display rows showing it are drawn again,
// and the undo records that touch it are dropped (they hold positions in the old text).
void noteLineEdited(RecorderState &state, LineSlot slots[2], int32_t row);
// A tag whose time changed: the song is modified and the rows showing its line are drawn again.
void noteTagAdjusted(RecorderState &state, LineSlot slots[2], int32_t row);
