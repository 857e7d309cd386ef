// The recorder's window frame: the two wiped lines and the tag lists, drawn through a 640 x 300
// memory bitmap.
#pragma once
#include <windows.h>

struct VisModule;

void renderRecorderFrame(VisModule *module);
// Saves the edits: the lyrics to lyricsPath (the image schedule while animation editing). When
// that fails the user is told (an error box owned by `owner`) and 0 is returned: the caller keeps
// `modified` set, so the changes are still asked about.
int saveRecorderEdits(HWND owner);

// Paints the window from the memory bitmap (WM_PAINT).
void paintRecorderWindow(HWND window, HDC dc);

// Owned by the recorder's Init and Quit.
HDC recorderBackDC();
HFONT recorderTextBoxFont(int box);
// Creates both text-box fonts again (deleting the old ones) and sets lyricFontHeight from them.
void createRecorderTextBoxFonts();
