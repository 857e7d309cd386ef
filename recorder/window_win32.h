// The window procedure both modules share: keys, mouse, menus, dropped files, the tick.
#pragma once
#include <windows.h>

struct VisModule;

enum { kTickMessage = WM_USER + 2 };

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Sets the recorder's status bar text; nothing in the player or a display-only window.
void showStatus(const char *text);

// Runs the active module's shutdown (defined with the entry points).
void quitActiveModule(VisModule *module);
