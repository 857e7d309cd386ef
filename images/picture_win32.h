// Pictures into surfaces and bitmaps: JPEG decoding into a locked 16-bit surface or a 160 x 120
// thumbnail, the background picture (the JPEG of the same name first, else the BMP), thumbnails.
#pragma once
#include <windows.h>
#include <ddraw.h>
#include <stdint.h>
#include <stdio.h>

#include "images/picture_surfaces_win32.h"
#include "images/pixel_buffer.h"

enum { kThumbnailWidth = 160, kThumbnailHeight = 120 };

// Locks the whole of a 16-bit surface: its pixels (5-5-5 or 5-6-5 by its green mask) in *pixels,
// to be unlocked with desc->lpSurface. 0 when it is not a 16-bit surface or cannot be locked.
int lockSurfacePixels(IDirectDrawSurface *surface, DDSURFACEDESC *desc, PixelBuffer *pixels);

// Decodes the JPEG at the start of `stream` into `surface` (16 bits per pixel, 5-5-5 or 5-6-5 by
// its green mask), fitted into width x height and centred. Returns a JpegResult: kJpegDrawn,
// kJpegDamaged, or 0 (a surface that cannot be described or locked draws nothing).
int decodeJpegToSurface(FILE *stream, IDirectDrawSurface *surface, int32_t width, int32_t height);

// Decodes the JPEG at the start of `stream` into the 160 x 120 bitmap selected into `dc`.
int decodeJpegToThumbnail(FILE *stream, HDC dc);

// Puts one picture into the background surface: the ".jpg" of `path`'s name when it decodes,
// else `path` as a bitmap, stretched to 640 x 480; a JPEG decoded over corrupt data is kept only
// when there is no such bitmap. Returns 1 when the surface received a picture.
// A JPEG of more than kLargePicturePixels is decoded on a thread of its own instead, so that
// frames go on meanwhile: the surface shows the loading screen until takeDecodedPicture puts the
// picture in (or, when it does not decode, the bitmap of the same name or black).
int loadBackgroundPicture(const PictureSurfaces &surfaces, const char *path);

enum : uint32_t { kLargePicturePixels = 4000000 };  // about two frames of decoding here

// When the picture decoding on its own thread has ended: puts it into the background surface and
// returns 1. Otherwise (none started, or still decoding) 0.
int takeDecodedPicture(const PictureSurfaces &surfaces);
// Waits for a picture still decoding and drops it; 1 when there was one.
int dropPictureDecode();

// The loading screen: lines of text on a dark blue surface, one per picture, scrolling up at the
// bottom.
struct LoadingScreen {
    const PictureSurfaces *surfaces;
    IDirectDrawSurface *target;
    HFONT font;
    int32_t y;
};
enum : COLORREF { kLoadingText = 0xFFFFFF, kLoadingFailedText = 0x3232FF };
enum { kLoadingTextSize = 600 };
LoadingScreen openLoadingScreen(const PictureSurfaces &surfaces, IDirectDrawSurface *target);
void drawLoadingText(const LoadingScreen &screen, const char *text, COLORREF colour);
void nextLoadingLine(LoadingScreen *screen);
void closeLoadingScreen(LoadingScreen *screen);

// A new 160 x 120 bitmap compatible with `dc` showing the JPEG `path` (black where it does not
// decode), or NULL (after telling the user) when no bitmap can be made. `dc` gets `kept` selected
// again afterwards. The caller owns the bitmap.
HBITMAP makeThumbnail(HDC dc, HBITMAP kept, const char *path);
