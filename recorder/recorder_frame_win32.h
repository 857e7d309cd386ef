// The recorder's window frame: the two wiped lines and the tag lists, drawn through a 640 x 300
// memory bitmap, and what it owns from Init to Quit (the bitmap, the text-box fonts, the window's
// drawing context).
#pragma once
#include <windows.h>
#include <stdint.h>

#include "images/frame_dialogs_win32.h"

struct VisModule;

// After the module window exists: the memory bitmap, the fonts, the window's drawing context.
void initRecorderFrame();
void quitRecorderFrame();

// Reads the lyrics of playlist entry `index` and creates the text-box fonts again.
void loadRecorderSong(VisModule *module, int32_t index);

void renderRecorderFrame(VisModule *module);

// Saves the edits: the lyrics to lyricsPath (the recorded animation while animation editing). When
// that fails the user is told (an error box owned by `owner`) and kSaveFailed is returned: the
// caller keeps `modified` set, so the changes are still asked about. Having nothing to save (no
// lyrics loaded, nothing recorded) is no failure: nothing is shown and `modified` stays as it is.
enum SaveResult { kSaveFailed = 0, kSaved = 1, kNothingToSave = 2 };
SaveResult saveRecorderEdits(HWND owner);
// The menu's LRC export: a save dialog proposing the lyrics' name ending in ".lrc", a question
// before an existing file is replaced, then the file written by the save's temporary-file replace
// and the outcome in the status bar, or a failure in an error box.
void exportLyricsAsLrc(HWND owner);

// At Quit: edits not saved yet are asked about as closing the window does (Yes saves them). Where
// no question can be shown (the window is gone), or the save failed, the lyrics go to a recovery
// file beside them, which the next load of the song offers to restore.
void keepUnsavedEdits(VisModule *module);

// Takes the caret and the hovered list items from the pointer (its move, or a frame whose lines
// may have changed under it) into the recorder state. The hovered item's hint goes to the status
// bar on a move, and in a frame when the item changed.
void updatePointerTargets(HWND window, int pointerMoved);

// Paints the window from the memory bitmap (WM_PAINT).
void paintRecorderWindow(HWND window, HDC dc);

// The font text box `box` (0 upper, 1 lower) is drawn with; mouse tracking measures with it.
HFONT recorderTextBoxFont(int box);

// The memory context the thumbnails of the recorder's pictures are drawn through.
ThumbnailCanvas recorderThumbnailCanvas();
