/*
 * Copies the recorder's 640 by 300 memory bitmap onto the window's device context when it is
 * painted.
 */
#include "recorder/recorder_display_win32.h"

#include "host/module_state.h"

void renderRecorderFrame(VisModule *module) {
}

void paintRecorderWindow(HWND window, HDC dc) {
    HDC back = recorderBackDC();
    if (back) BitBlt(dc, 0, 0, 640, 300, back, 0, 0, SRCCOPY);
}
