// The controls of a dialog window behind the portable DialogControls interface, and the font list
// that the settings dialogs and the song information dialog share.
#pragma once
#include <windows.h>

#include "settings/dialog_controls.h"

DialogControls dialogControls(HWND dialog);

// Fills the drop-down `list` with the system's TrueType families and selects the entry for
// `selected` (chooseFontEntry: the first that begins with it, else `selected` itself added).
void fillFontList(HWND list, const char *selected);
