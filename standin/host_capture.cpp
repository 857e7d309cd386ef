// Captures to 24-bit BMP files: the screen (the full-screen player), the plug-in window (the
// recorder, frame included), a dialog as it is shown.
#include <stdio.h>
#include <string.h>

#include "standin/host.h"

static void writeBmp(const char *file, HDC source, int x, int y, int width, int height) {
    HDC mem = CreateCompatibleDC(source);
    BITMAPINFO info;
    memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void *bits = NULL;
    HBITMAP bitmap = CreateDIBSection(mem, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    if (!bitmap) {
        logLine("capture failed %s", file);
        DeleteDC(mem);
        return;
    }
    HGDIOBJ old = SelectObject(mem, bitmap);
    BitBlt(mem, 0, 0, width, height, source, x, y, SRCCOPY);
    GdiFlush();
    int stride = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER fh;
    memset(&fh, 0, sizeof fh);
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof info.bmiHeader;
    fh.bfSize = fh.bfOffBits + stride * height;
    FILE *f = fopen(file, "wb");
    if (f) {
        fwrite(&fh, sizeof fh, 1, f);
        fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, f);
        fwrite(bits, stride * height, 1, f);
        fclose(f);
        logLine("capture %s %d %d", file, width, height);
    } else {
        logLine("capture failed %s", file);
    }
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
}

// The player (a captionless tool window over the whole screen): the screen. The recorder: its
// window, frame included, as the user sees it.
void captureScreenOrPlugin(const char *file, HWND plugin) {
    HDC screen = GetDC(NULL);
    RECT r = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (plugin && !(GetWindowLongA(plugin, GWL_EXSTYLE) & WS_EX_TOOLWINDOW)) GetWindowRect(plugin, &r);
    writeBmp(file, screen, r.left, r.top, r.right - r.left, r.bottom - r.top);
    ReleaseDC(NULL, screen);
}

// Called on the dialog's own thread once it is shown: it is painted now, frame and controls, and
// a zero wait lets the display driver put the painting on the screen before the screen is read
// through this same thread.
void captureDialog(const char *file, HWND dialog) {
    RedrawWindow(dialog, NULL, NULL,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW);
    MsgWaitForMultipleObjects(0, NULL, FALSE, 0, QS_ALLINPUT);
    RECT r;
    GetWindowRect(dialog, &r);
    HDC screen = GetDC(NULL);
    writeBmp(file, screen, r.left, r.top, r.right - r.left, r.bottom - r.top);
    ReleaseDC(NULL, screen);
}
