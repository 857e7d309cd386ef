#include "images/picture_win32.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "images/bmp_header.h"
#include "images/jpeg_decode.h"
#include "lyrics/disk_file.h"
#include "lyrics/lyrics_document.h"
#include "lyrics/lyrics_path.h"
#include "resources/texts.h"

enum { kBitmapWidth = 640, kBitmapHeight = 480 };

//-----------------------------------------------------------------------------
// Loading screen
//-----------------------------------------------------------------------------

enum : DWORD { kLoadingScreenColour = 5 };  // a very dark blue in 5-6-5 and 5-5-5
enum { kLoadingFontHeight = 12, kLoadingRowStep = 14, kLoadingLastRow = 460 };

LoadingScreen openLoadingScreen(const PictureSurfaces &s, IDirectDrawSurface *target) {
    s.fill(target, 0, 0, s.width, s.height, kLoadingScreenColour);
    LoadingScreen screen = {&s, target,
                            CreateFontA(kLoadingFontHeight, 0, 0, 0, FW_MEDIUM, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                        kTextDefaultFont),
                            0};
    return screen;
}

void closeLoadingScreen(LoadingScreen *screen) {
    if (screen->font) DeleteObject(screen->font);
    screen->font = NULL;
}

void drawLoadingText(const LoadingScreen &screen, const char *text, COLORREF colour) {
    HDC dc;
    if (screen.target->GetDC(&dc) != DD_OK) return;
    HGDIOBJ previous = SelectObject(dc, screen.font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    TextOutA(dc, 0, screen.y, text, (int)strlen(text));
    SelectObject(dc, previous);
    screen.target->ReleaseDC(dc);
}

void nextLoadingLine(LoadingScreen *screen) {
    const PictureSurfaces &s = *screen->surfaces;
    if (screen->y < kLoadingLastRow)
        screen->y += kLoadingRowStep;
    else
        s.copy(screen->target, 0, 0, screen->target, 0, kLoadingRowStep, s.width, s.height, DDBLTFAST_WAIT);
}

//-----------------------------------------------------------------------------
// JPEG into surfaces and bitmaps
//-----------------------------------------------------------------------------

// The 16-bit pixel format of a surface; 0 when it is not a 16-bit surface (the pixel stage writes
// 16-bit values: any other depth is refused rather than garbled).
static int surfacePixelFormat(IDirectDrawSurface *surface, PixelFormat *format) {
    DDSURFACEDESC desc;
    memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_PIXELFORMAT;
    if (surface->GetSurfaceDesc(&desc) != DD_OK || desc.ddpfPixelFormat.dwRGBBitCount != 16) return 0;
    *format = pixelFormatForGreenMask(desc.ddpfPixelFormat.dwGBitMask);
    return 1;
}

int lockSurfacePixels(IDirectDrawSurface *surface, DDSURFACEDESC *desc, PixelBuffer *pixels) {
    PixelFormat format;
    if (!surface || !surfacePixelFormat(surface, &format)) return 0;
    memset(desc, 0, sizeof *desc);
    desc->dwSize = sizeof *desc;
    if (surface->Lock(NULL, desc, DDLOCK_WAIT, NULL) != DD_OK) return 0;
    *pixels = {(unsigned char *)desc->lpSurface, (int32_t)desc->lPitch, (int32_t)desc->dwWidth,
               (int32_t)desc->dwHeight, format};
    return 1;
}

int decodeJpegToSurface(FILE *stream, IDirectDrawSurface *surface, int32_t width, int32_t height) {
    DDSURFACEDESC desc;
    JpegTarget target = {width, height, {}};
    if (!stream || !lockSurfacePixels(surface, &desc, &target.buffer)) return 0;
    int drawn = decodeJpegStream(stream, target, kPictureLimits);
    surface->Unlock(desc.lpSurface);
    return drawn;
}

int decodeJpegToThumbnail(FILE *stream, HDC dc) {
    static uint32_t pixels[kThumbnailWidth * kThumbnailHeight];
    memset(pixels, 0, sizeof pixels);
    JpegTarget target = {kThumbnailWidth, kThumbnailHeight,
                         {(unsigned char *)pixels, kThumbnailWidth * 4, kThumbnailWidth, kThumbnailHeight, kPixelColour32}};
    int drawn = decodeJpegStream(stream, target, kPictureLimits);
    // Colour values hold red in the low byte; a 32-bit DIB holds blue there.
    for (uint32_t &p : pixels) p = (p & 0x00FF00u) | (p & 0xFFu) << 16 | (p >> 16 & 0xFFu);
    BITMAPINFO info;
    memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kThumbnailWidth;
    info.bmiHeader.biHeight = -kThumbnailHeight;  // rows top down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, kThumbnailWidth, kThumbnailHeight, 0, 0, 0, kThumbnailHeight, pixels, &info,
                      DIB_RGB_COLORS);
    return drawn;
}

//-----------------------------------------------------------------------------
// A large picture decoded on its own thread
//-----------------------------------------------------------------------------

// One decode at a time. The thread reads the file and writes the buffer only; everything else,
// the surfaces included, stays with the thread that started it.
struct PictureDecode {
    HANDLE thread;
    volatile LONG ended;
    char path[kPathSize];      // the JPEG
    char bitmap[kPathSize];    // the picture it stands for, also the bitmap tried when it fails
    int32_t areaWidth, areaHeight;
    PixelBuffer buffer;        // the area's pixels, black where the picture does not reach
    int result;                // a JpegResult
};
static PictureDecode pictureDecode;

static DWORD WINAPI decodePictureThread(void *) {
    PictureDecode &d = pictureDecode;
    FILE *stream = openDiskFile(d.path);
    if (stream) {
        JpegTarget target = {d.areaWidth, d.areaHeight, d.buffer};
        d.result = decodeJpegStream(stream, target, kPictureLimits);
        fclose(stream);
    }
    InterlockedExchange(&d.ended, 1);
    return 0;
}

static int startPictureDecode(const PictureSurfaces &s, const char *jpegPath, const char *bitmapPath) {
    PictureDecode &d = pictureDecode;
    PixelFormat format;
    if (!surfacePixelFormat(s.background, &format)) return 0;
    int32_t pitch = s.width * 2;
    unsigned char *pixels = (unsigned char *)calloc((size_t)pitch, (size_t)s.height);
    if (!pixels) return 0;
    memset(&d, 0, sizeof d);
    copyTruncated(d.path, sizeof d.path, jpegPath);
    copyTruncated(d.bitmap, sizeof d.bitmap, bitmapPath);
    d.areaWidth = s.width;
    d.areaHeight = s.height;
    d.buffer = {pixels, pitch, s.width, s.height, format};
    d.thread = CreateThread(NULL, 0, decodePictureThread, NULL, 0, NULL);
    if (!d.thread) {
        free(pixels);
        memset(&d, 0, sizeof d);
        return 0;
    }
    return 1;
}

int dropPictureDecode() {
    PictureDecode &d = pictureDecode;
    if (!d.thread) return 0;
    WaitForSingleObject(d.thread, INFINITE);
    CloseHandle(d.thread);
    free(d.buffer.pixels);
    memset(&d, 0, sizeof d);
    return 1;
}

// The decoded rows into the background surface.
static int copyDecodedPixels(const PictureSurfaces &s, const PixelBuffer &buffer) {
    DDSURFACEDESC desc;
    memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    if (s.background->Lock(NULL, &desc, DDLOCK_WAIT, NULL) != DD_OK) return 0;
    int32_t rows = buffer.height < (int32_t)desc.dwHeight ? buffer.height : (int32_t)desc.dwHeight;
    int32_t width = buffer.width < (int32_t)desc.dwWidth ? buffer.width : (int32_t)desc.dwWidth;
    for (int32_t y = 0; y < rows; y++)
        memcpy((unsigned char *)desc.lpSurface + (size_t)y * desc.lPitch, buffer.pixels + (size_t)y * buffer.pitch,
               (size_t)width * 2);
    s.background->Unlock(desc.lpSurface);
    return 1;
}

static int loadBitmapBackground(const PictureSurfaces &s, const char *path);

int takeDecodedPicture(const PictureSurfaces &s) {
    PictureDecode &d = pictureDecode;
    if (!d.thread || !d.ended || !s.background) return 0;
    WaitForSingleObject(d.thread, INFINITE);  // it has ended: only its last return is left
    // As for a picture decoded at once: a damaged JPEG gives way to the bitmap of the same name;
    // without one, what was decoded stays.
    if (d.result == kJpegDrawn || !loadBitmapBackground(s, d.bitmap)) copyDecodedPixels(s, d.buffer);
    dropPictureDecode();
    return 1;
}

// The loading screen in the background surface while the picture decodes, its line in the
// middle, clear of the overlay and the lyrics.
static void showPictureLoading(const PictureSurfaces &s, const char *jpegPath) {
    LoadingScreen screen = openLoadingScreen(s, s.background);
    screen.y = s.height / 2 - kLoadingFontHeight / 2;
    char text[kLoadingTextSize];
    snprintf(text, sizeof text, kTextLoadingPicture, jpegPath);
    drawLoadingText(screen, text, kLoadingText);
    closeLoadingScreen(&screen);
}

// 1 when the JPEG is large enough to be decoded on its own thread and that thread started.
static int decodeLargePictureApart(const PictureSurfaces &s, FILE *stream, const char *jpegPath, const char *path) {
    uint32_t width, height;
    if (!readJpegSize(stream, &width, &height) || (uint64_t)width * height <= kLargePicturePixels) return 0;
    if (!startPictureDecode(s, jpegPath, path)) return 0;
    showPictureLoading(s, jpegPath);
    return 1;
}

static int loadJpegBackground(const PictureSurfaces &s, const char *path) {
    char jpegPath[kPathSize];
    if (!replaceExtension(jpegPath, sizeof jpegPath, path, "jpg")) return 0;
    FILE *stream = openDiskFile(jpegPath);
    if (!stream) return 0;
    if (decodeLargePictureApart(s, stream, jpegPath, path)) {
        fclose(stream);
        return kJpegDrawn;
    }
    rewind(stream);
    s.fill(s.background, 0, 0, s.width, s.height, 0);
    int drawn = decodeJpegToSurface(stream, s.background, s.width, s.height);
    fclose(stream);
    return drawn;
}

// The bitmap drawn into the background surface through GDI.
static void drawBitmapBackground(const PictureSurfaces &s, HBITMAP bitmap) {
    s.background->Restore();
    HDC memory = CreateCompatibleDC(NULL);
    if (!memory) OutputDebugStringA("createcompatible dc failed\n");
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BITMAP info;
    memset(&info, 0, sizeof info);
    GetObjectA(bitmap, sizeof info, &info);
    s.fill(s.background, 0, 0, s.width, s.height, 0);
    HDC surfaceDc;
    if (s.background->GetDC(&surfaceDc) == DD_OK) {
        BitBlt(surfaceDc, 0, 0, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
        s.background->ReleaseDC(surfaceDc);
    }
    if (memory) {
        SelectObject(memory, previous);
        DeleteDC(memory);
    }
}

// The system's loader reads what the bitmap's header claims; a header that claims more than the
// file holds (rows past its end) is refused before it gets there.
static int isBitmapLoadable(const char *path) {
    uint8_t start[kBmpHeaderBytes];
    int64_t fileSize = 0;
    BmpHeader header;
    int32_t read = readFileStart(path, start, sizeof start, &fileSize);
    return read > 0 && isBmpFileComplete(start, read, fileSize, &header);
}

// `path` as a bitmap into the background surface; 1 when it loaded.
static int loadBitmapBackground(const PictureSurfaces &s, const char *path) {
    if (!isBitmapLoadable(path)) return 0;
    HBITMAP bitmap = (HBITMAP)LoadImageA(NULL, path, IMAGE_BITMAP, kBitmapWidth, kBitmapHeight,
                                         LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    if (!bitmap) return 0;
    drawBitmapBackground(s, bitmap);
    DeleteObject(bitmap);
    return 1;
}

int loadBackgroundPicture(const PictureSurfaces &s, const char *path) {
    if (!s.background) return 0;
    dropPictureDecode();
    // A damaged JPEG (drawn over corrupt data) gives way to the bitmap of the same name; without
    // one, what was decoded stays.
    int jpeg = loadJpegBackground(s, path);
    if (jpeg == kJpegDrawn) return 1;
    return loadBitmapBackground(s, path) || jpeg == kJpegDamaged;
}

HBITMAP makeThumbnail(HDC dc, HBITMAP kept, const char *path) {
    HBITMAP bitmap = CreateCompatibleBitmap(dc, kThumbnailWidth, kThumbnailHeight);
    if (!bitmap) {
        MessageBoxA(NULL, kTextThumbnailNoMemory, "Debug", MB_ICONERROR);
        return NULL;
    }
    SelectObject(dc, bitmap);
    RECT all = {0, 0, kThumbnailWidth, kThumbnailHeight};
    FillRect(dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    FILE *stream = openDiskFile(path);
    if (stream) {
        decodeJpegToThumbnail(stream, dc);
        fclose(stream);
    }
    SelectObject(dc, kept);
    return bitmap;
}
