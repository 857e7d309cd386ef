// The skin of the display-only window on the Win32 side: loading the bitmap, building its window
// shape behind a progress window, and drawing from it.
//
// [SECTION] State
// [SECTION] Progress window
// [SECTION] Window shape
// [SECTION] Loading and freeing
// [SECTION] Drawing
#include "skin/skin_win32.h"

#include <commctrl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "host/plugin_abi_win32.h"
#include "images/bmp_header.h"
#include "skin/skin_bitmap.h"
#include "skin/skin_text.h"
#include "lyrics/disk_file.h"
#include "lyrics/lyrics_path.h"
#include "resources/resource_ids.h"
#include "resources/texts.h"

//-----------------------------------------------------------------------------
// [SECTION] State
//-----------------------------------------------------------------------------

SkinLook skinLook;

static HBITMAP skinBitmap;
static HDC skinDC;
static HGDIOBJ keptSkinBitmap;  // the memory context's own bitmap, selected back before deleting
static HRGN skinRegion;         // until a window takes it
static int32_t skinWidth, skinHeight;
static char failure[MAX_PATH + 160];

static int fail(const char *format, const char *path) {
    snprintf(failure, sizeof failure, format, path);
    return 0;
}

const char *skinLoadFailure() { return failure; }

//-----------------------------------------------------------------------------
// [SECTION] Progress window
//-----------------------------------------------------------------------------

enum { kProgressX = 8, kProgressY = 8, kProgressWidth = 240, kProgressHeight = 12, kProgressMargin = 8 };

static INT_PTR CALLBACK progressProc(HWND dialog, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG;
}

// The dialog "building the region", with its bar placed and sized in pixels.
static HWND openProgressWindow(VisModule *module, int32_t rows) {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    HWND dialog = CreateDialogParamA(module->hDllInstance, MAKEINTRESOURCEA(IDD_SKIN_PROGRESS),
                                     module->hwndParent, progressProc, 0);
    if (!dialog) return NULL;
    HWND bar = GetDlgItem(dialog, IDC_SKIN_PROGRESS);
    RECT frame = {0, 0, kProgressX + kProgressWidth + kProgressMargin, kProgressY + kProgressHeight + kProgressMargin};
    AdjustWindowRectEx(&frame, (DWORD)GetWindowLongA(dialog, GWL_STYLE), FALSE,
                       (DWORD)GetWindowLongA(dialog, GWL_EXSTYLE));
    SetWindowPos(dialog, NULL, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    MoveWindow(bar, kProgressX, kProgressY, kProgressWidth, kProgressHeight, TRUE);
    SendMessageA(bar, PBM_SETPOS, 0, 0);
    SendMessageA(bar, PBM_SETRANGE32, 0, rows);
    SendMessageA(bar, PBM_SETSTEP, 1, 0);
    ShowWindow(dialog, SW_SHOWNOACTIVATE);
    UpdateWindow(dialog);
    return dialog;
}

//-----------------------------------------------------------------------------
// [SECTION] Window shape
//-----------------------------------------------------------------------------

enum { kRegionBandRows = 4 };  // rows per region call; see RegionMerger

static_assert(sizeof(RECT) == sizeof(SkinRect), "runs are handed to the region as RECTs");

// The bitmap's rows top first as 32-bit 0x00RRGGBB, whatever its own format; NULL on failure.
static uint32_t *readSkinPixels(HBITMAP bitmap, int32_t width, int32_t height) {
    uint32_t *pixels = (uint32_t *)malloc((size_t)width * (size_t)height * sizeof(uint32_t));
    if (!pixels) return NULL;
    BITMAPINFO info;
    memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(NULL);
    int rows = GetDIBits(screen, bitmap, 0, (UINT)height, pixels, &info, DIB_RGB_COLORS);
    ReleaseDC(NULL, screen);
    if (rows == height) return pixels;
    free(pixels);
    return NULL;
}

// A band of runs: a region header followed by its rectangles.
struct RunBand {
    RGNDATAHEADER *header;
    SkinRect *runs;
    int32_t count;
};

// The bands' regions joined like a binary counter: slot i holds the union of 2^i bands, and a new
// band carries into the next slot while the slot is taken. Each run is joined about log2(bands)
// times instead of once per later band: joining a large region costs its whole size, and some
// systems build a region from a rectangle list one rectangle at a time.
enum { kMergeSlots = 16 };  // 2^16 bands: more than a skin's rows

struct RegionMerger {
    HRGN slot[kMergeSlots];
};

static int joinRegions(HRGN into, HRGN other) {
    int result = CombineRgn(into, into, other, RGN_OR);
    DeleteObject(other);
    return result != ERROR;
}

static int addToMerger(RegionMerger &merger, HRGN part) {
    int ok = 1;
    int i = 0;
    for (; i < kMergeSlots - 1 && merger.slot[i]; i++) {
        ok &= joinRegions(part, merger.slot[i]);
        merger.slot[i] = NULL;
    }
    if (merger.slot[i]) ok &= joinRegions(part, merger.slot[i]);
    merger.slot[i] = part;
    return ok;
}

// Joins what the merger holds into one region (NULL when it is empty); the merger is empty after.
static HRGN takeMerged(RegionMerger &merger, int *ok) {
    HRGN whole = NULL;
    for (HRGN &part : merger.slot) {
        if (!part) continue;
        if (whole)
            *ok &= joinRegions(whole, part);
        else
            whole = part;
        part = NULL;
    }
    return whole;
}

// Hands the band's runs to the merger as one region and empties the band.
static int flushBand(RunBand &band, RegionMerger &merger) {
    if (band.count == 0) return 1;
    band.header->nCount = (DWORD)band.count;
    band.header->nRgnSize = (DWORD)(band.count * sizeof(RECT));
    DWORD size = (DWORD)(sizeof(RGNDATAHEADER) + band.header->nRgnSize);
    HRGN part = ExtCreateRegion(NULL, size, (const RGNDATA *)band.header);
    band.count = 0;
    return part && addToMerger(merger, part);
}

HRGN buildSkinRegion(HBITMAP bitmap, int32_t width, int32_t height, HWND progressBar) {
    if (!isSkinSizeUsable(width, height)) return NULL;
    uint32_t *pixels = readSkinPixels(bitmap, width, height);
    int32_t capacity = kRegionBandRows * maxSkinRowRuns(width) + 1;
    void *bandMemory = malloc(sizeof(RGNDATAHEADER) + (size_t)capacity * sizeof(RECT));
    int ok = pixels && bandMemory;
    RunBand band = {(RGNDATAHEADER *)bandMemory, (SkinRect *)((char *)bandMemory + sizeof(RGNDATAHEADER)), 0};
    RegionMerger merger = {};
    if (ok) {
        memset(band.header, 0, sizeof *band.header);
        band.header->dwSize = sizeof(RGNDATAHEADER);
        band.header->iType = RDH_RECTANGLES;
        SetRect(&band.header->rcBound, 0, 0, width + 1, height + 1);
    }
    for (int32_t y = 0; ok && y < height; y++) {
        band.count += skinRowRuns(pixels + (size_t)y * width, width, y, band.runs + band.count);
        if ((y + 1) % kRegionBandRows == 0) ok = flushBand(band, merger);
        if (progressBar) SendMessageA(progressBar, PBM_STEPIT, 0, 0);
    }
    if (ok) {
        band.runs[band.count++] = skinBottomRun(width, height);
        ok = flushBand(band, merger);
    }
    free(bandMemory);
    free(pixels);
    HRGN shape = takeMerged(merger, &ok);
    if (ok && shape) return shape;
    if (shape) DeleteObject(shape);
    return NULL;
}

//-----------------------------------------------------------------------------
// [SECTION] Loading and freeing
//-----------------------------------------------------------------------------

// Refuses, before anything loads it, a file that is not a bitmap, is cut short or is too large.
static int checkSkinHeader(const char *path) {
    uint8_t bytes[kBmpHeaderBytes];
    int64_t fileSize = 0;
    BmpHeader header;
    int32_t read = readFileStart(path, bytes, sizeof bytes, &fileSize);
    if (!readBmpHeader(bytes, read, &header) || header.width < 1 || header.height < 1)
        return fail(kTextSkinUnreadable, path);
    if (!isSkinSizeUsable(header.width, header.height)) {
        snprintf(failure, sizeof failure, kTextSkinTooLarge, (long)header.width, (long)header.height, path);
        return 0;
    }
    if (!isBmpFileComplete(bytes, read, fileSize, &header)) return fail(kTextSkinUnreadable, path);
    return 1;
}

static void readPositionsFile(const char *skinPath) {
    static char data[kSkinPositionsMaxBytes];
    char path[MAX_PATH];
    if (!replaceExtension(path, sizeof path, skinPath, "txt")) return;
    int32_t size = readFileStart(path, data, sizeof data);
    if (size > 0) readSkinPositions(skinLook, data, size);
}

static int64_t shapeRectangles(HRGN region) {
    DWORD size = GetRegionData(region, 0, NULL);
    return size <= sizeof(RGNDATAHEADER) ? 0 : (int64_t)(size - sizeof(RGNDATAHEADER)) / (int64_t)sizeof(RECT);
}

static HRGN buildRegionWithProgress(VisModule *module, HBITMAP bitmap, int32_t width, int32_t height) {
    HWND progress = openProgressWindow(module, height);
    HRGN region = buildSkinRegion(bitmap, width, height, progress ? GetDlgItem(progress, IDC_SKIN_PROGRESS) : NULL);
    if (progress) DestroyWindow(progress);
    return region;
}

int loadSkin(const char *path, VisModule *module, const char *defaultFont, int32_t *width, int32_t *height) {
    resetSkinLook(skinLook, defaultFont);
    freeSkin();
    failure[0] = '\0';
    if (!checkSkinHeader(path)) return 0;
    HBITMAP bitmap = (HBITMAP)LoadImageA(NULL, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    if (!bitmap) return fail(kTextSkinUnreadable, path);
    BITMAP info;
    if (!GetObjectA(bitmap, sizeof info, &info) || !isSkinSizeUsable(info.bmWidth, info.bmHeight)) {
        DeleteObject(bitmap);
        return fail(kTextSkinUnreadable, path);
    }
    HRGN region = buildRegionWithProgress(module, bitmap, info.bmWidth, info.bmHeight);
    HDC dc = CreateCompatibleDC(NULL);
    const char *problem = !region || !dc ? kTextSkinNoShape
                          : shapeRectangles(region) > kMaxSkinShapeRects ? kTextSkinTooComplex : NULL;
    if (problem) {
        if (region) DeleteObject(region);
        if (dc) DeleteDC(dc);
        DeleteObject(bitmap);
        return fail(problem, path);
    }
    skinBitmap = bitmap;
    skinDC = dc;
    keptSkinBitmap = SelectObject(skinDC, skinBitmap);
    skinRegion = region;
    skinWidth = *width = info.bmWidth;
    skinHeight = *height = info.bmHeight;
    readPositionsFile(path);
    return 1;
}

int applySkinRegion(HWND window) {
    if (!skinRegion || !SetWindowRgn(window, skinRegion, TRUE)) return 0;
    skinRegion = NULL;  // the window's now: deleting it would pull the shape from under the window
    return 1;
}

void freeSkin() {
    if (skinDC) {
        SelectObject(skinDC, keptSkinBitmap);
        DeleteDC(skinDC);
    }
    if (skinBitmap) DeleteObject(skinBitmap);
    if (skinRegion) DeleteObject(skinRegion);
    skinDC = NULL;
    skinBitmap = NULL;
    keptSkinBitmap = NULL;
    skinRegion = NULL;
    skinWidth = skinHeight = 0;
}

void forgetSkinLook() {
    memset(&skinLook, 0, sizeof skinLook);
    failure[0] = '\0';
}

//-----------------------------------------------------------------------------
// [SECTION] Drawing
//-----------------------------------------------------------------------------

static int32_t clampTo(int32_t v, int32_t low, int32_t high) { return v < low ? low : (v > high ? high : v); }

void copySkinRect(HDC target, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (!skinDC) return;
    left = clampTo(left, 0, skinWidth);
    right = clampTo(right, 0, skinWidth);
    top = clampTo(top, 0, skinHeight);
    bottom = clampTo(bottom, 0, skinHeight);
    if (right > left && bottom > top) BitBlt(target, left, top, right - left, bottom - top, skinDC, left, top, SRCCOPY);
}

static int32_t measureWithDc(void *dc, const char *bytes, int32_t count) {
    SIZE size = {0, 0};
    GetTextExtentPoint32A((HDC)dc, bytes, count, &size);
    return size.cx;
}

void drawSkinText(HDC dc, const SkinRect &r, const char *text, int32_t length) {
    SetBkColor(dc, 0);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, skinLook.fontColor);
    HFONT font = CreateFontA(skinTextHeight(r), 0, 0, 0, FW_LIGHT, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                             skinLook.fontName);
    if (!font) {
        SetTextColor(dc, RGB(255, 0, 0));
        font = CreateFontA(8, 0, 0, 0, FW_MEDIUM, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, kTextDefaultFont);
    }
    HGDIOBJ previous = SelectObject(dc, font);
    TextOutA(dc, r.left, r.top, text, fitSkinText(text, length, r, measureWithDc, dc));
    SelectObject(dc, previous);
    if (font) DeleteObject(font);
}
