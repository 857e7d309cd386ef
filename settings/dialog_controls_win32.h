// The controls of a dialog window behind the portable DialogControls interface, and the font list
// that the settings dialogs and the song information dialog share.
#pragma once
#include <windows.h>

#include "settings/dialog_controls.h"

DialogControls dialogControls(HWND dialog);

// Fills the drop-down `list` with the system's TrueType families and selects the entry for
// `selected` (chooseFontEntry: the first that begins with it, else `selected` itself added).
void fillFontList(HWND list, const char *selected);

// An open-file dialog for an existing file. The dialog writes the user's last pattern back into the
// custom filter, so it gets a copy; the process's current folder stays where it was.
struct OpenFileChoice {
    const char *filter;        // pairs of texts, ended by an empty one
    const char *customFilter;  // one pair
    int customFilterSize;      // its bytes, both terminators included
    const char *title;
    const char *defaultExtension;
    const char *initialFolder;  // null or empty: the system's choice
};

// Returns 1 with the chosen file's full path in `path` (`pathSize` bytes), 0 when cancelled.
int chooseFileToOpen(HWND owner, const OpenFileChoice &choice, char *path, int pathSize);
