// Entry points and lifecycle of both modules, and the host queries they send.
#pragma once
#include <windows.h>

struct VisModule;

extern HWND mainWindow;

// Sends host query `query` (WM_USER, lParam) with `wParam` to the module's host window.
LRESULT queryHost(VisModule *module, WPARAM wParam, LPARAM query);
// Shows an error box with the caption "エラー".
void showError(HWND owner, const char *text);
