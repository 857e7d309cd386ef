// Pictures into surfaces and bitmaps: JPEG decoding into a locked 16-bit surface or a 160 x 120
// thumbnail, the background picture (the JPEG of the same name first, else the BMP), thumbnails.
#pragma once
#include <windows.h>
#include <ddraw.h>
#include <stdint.h>
#include <stdio.h>

#include "images/picture_surfaces_win32.h"

enum { kThumbnailWidth = 160, kThumbnailHeight = 120 };

// Decodes the JPEG at the start of `stream` into `surface` (16 bits per pixel, 5-5-5 or 5-6-5 by
// its green mask), fitted into width x height and centred. Returns a JpegResult: kJpegDrawn,
// kJpegDamaged, or 0 (a surface that cannot be described or locked draws nothing).
int decodeJpegToSurface(FILE *stream, IDirectDrawSurface *surface, int32_t width, int32_t height);

// Decodes the JPEG at the start of `stream` into the 160 x 120 bitmap selected into `dc`.
int decodeJpegToThumbnail(FILE *stream, HDC dc);

// Puts one picture into the background surface: the ".jpg" of `path`'s name when it decodes,
// else `path` as a bitmap, stretched to 640 x 480; a JPEG decoded over corrupt data is kept only
// when there is no such bitmap. Returns 1 when the surface received a picture.
int loadBackgroundPicture(const PictureSurfaces &surfaces, const char *path);

// A new 160 x 120 bitmap compatible with `dc` showing the JPEG `path` (black where it does not
// decode), or NULL (after telling the user) when no bitmap can be made. `dc` gets `kept` selected
// again afterwards. The caller owns the bitmap.
HBITMAP makeThumbnail(HDC dc, HBITMAP kept, const char *path);
