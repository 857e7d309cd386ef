// The settings dialogs of both modules: 102 for the player (mode 0), 116 for the recorder (mode 1).
#pragma once
#include <windows.h>

// Runs the dialog of `mode` modally over `owner`, editing the settings globals; they change only
// when the dialog ends with OK. Returns 1 for OK, 0 for Cancel or when the dialog cannot be shown.
int runSettingsDialog(HINSTANCE instance, HWND owner, int mode);
