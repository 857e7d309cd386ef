// The window procedure both modules share: keys, mouse, menus, dropped files, the tick.
#pragma once
#include <windows.h>

enum { kTickMessage = WM_USER + 2 };

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
