// Entry points and lifecycle of both modules, and the host queries they send.
#pragma once
#include <windows.h>
#include <stdint.h>

struct VisModule;

extern HWND mainWindow;

// Sends host query `query` (WM_USER, lParam) with `wParam` to the module's host window.
LRESULT queryHost(VisModule *module, WPARAM wParam, LPARAM query);
// The play position in milliseconds. A stopped host answers -1: that is position 0, not the end of
// every song.
uint32_t queryHostPositionMs(VisModule *module);
// Copies the file path of playlist entry `index` into `songPath` (empty when the host has none).
void copyHostSongPath(VisModule *module, int32_t index);
// Shows an error box with the caption "エラー".
void showError(HWND owner, const char *text);
