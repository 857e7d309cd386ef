#include "images/picture_win32.h"

#include <string.h>

#include "images/bmp_header.h"
#include "images/jpeg_decode.h"
#include "lyrics/disk_file.h"
#include "lyrics/lyrics_document.h"
#include "lyrics/lyrics_path.h"
#include "resources/texts.h"

enum { kBitmapWidth = 640, kBitmapHeight = 480 };

int decodeJpegToSurface(FILE *stream, IDirectDrawSurface *surface, int32_t width, int32_t height) {
    if (!stream || !surface) return 0;
    DDSURFACEDESC desc;
    memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_PIXELFORMAT;
    if (surface->GetSurfaceDesc(&desc) != DD_OK) return 0;
    // The pixel stage writes 16-bit values; any other depth is refused rather than garbled.
    if (desc.ddpfPixelFormat.dwRGBBitCount != 16) return 0;
    PixelFormat format = pixelFormatForGreenMask(desc.ddpfPixelFormat.dwGBitMask);
    memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    if (surface->Lock(NULL, &desc, DDLOCK_WAIT, NULL) != DD_OK) return 0;
    JpegTarget target = {width, height, {(unsigned char *)desc.lpSurface, (int32_t)desc.lPitch,
                                         (int32_t)desc.dwWidth, (int32_t)desc.dwHeight, format}};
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

static int loadJpegBackground(const PictureSurfaces &s, const char *path) {
    char jpegPath[kPathSize];
    if (!replaceExtension(jpegPath, sizeof jpegPath, path, "jpg")) return 0;
    FILE *stream = openDiskFile(jpegPath);
    if (!stream) return 0;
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

int loadBackgroundPicture(const PictureSurfaces &s, const char *path) {
    if (!s.background) return 0;
    // A damaged JPEG (drawn over corrupt data) gives way to the bitmap of the same name; without
    // one, what was decoded stays.
    int jpeg = loadJpegBackground(s, path);
    if (jpeg == kJpegDrawn) return 1;
    if (!isBitmapLoadable(path)) return jpeg == kJpegDamaged ? 1 : 0;
    HBITMAP bitmap = (HBITMAP)LoadImageA(NULL, path, IMAGE_BITMAP, kBitmapWidth, kBitmapHeight,
                                         LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    if (!bitmap) return jpeg == kJpegDamaged ? 1 : 0;
    drawBitmapBackground(s, bitmap);
    DeleteObject(bitmap);
    return 1;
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
