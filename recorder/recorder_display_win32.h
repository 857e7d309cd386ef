// The recorder's window frame: the two wiped lines and the tag lists, drawn through a 640 x 300
// memory bitmap.
#pragma once
#include <windows.h>

struct VisModule;

void renderRecorderFrame(VisModule *module);
// Paints the window from the memory bitmap (WM_PAINT).
void paintRecorderWindow(HWND window, HDC dc);

// Owned by the recorder's Init and Quit.
HDC recorderBackDC();
HFONT recorderTextBoxFont(int box);
