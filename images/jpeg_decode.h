// JPEG pictures drawn into a pixel buffer through libjpeg: fitted into an area and centred (see
// picture_fold.h). Every library error comes back through an error trap as a 0 result; nothing
// is shown. Pixels already drawn when an error stops the picture stay in the buffer. A picture the
// library got through only by guessing past corrupt data (a cut file, bad codes) is drawn to the
// end and said to be damaged, so that a sound picture of the same name can be preferred.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "images/pixel_buffer.h"

// What a picture may cost before it is refused. A header can claim 65 535 x 65 535 pixels in a
// few bytes, and a progressive stream can repeat scans without end.
struct JpegLimits {
    uint32_t maxPixels;  // width x height; refused before any pixel is decoded
    int32_t maxScans;    // scans of a progressive picture
    long maxMemory;      // bytes the library may take for the whole picture
    int32_t quiet;       // 1: the library's warnings are not printed
};

// Room for any picture a user puts behind the lyrics (a 36-megapixel photograph) within what a
// 32-bit process can spare.
extern const JpegLimits kPictureLimits;

// The area a picture is fitted into and the buffer it is drawn into (whose own size clips it).
struct JpegTarget {
    int32_t areaWidth, areaHeight;
    PixelBuffer buffer;
};

enum JpegResult : int {
    kJpegFailed = 0,   // nothing usable: an error, a refused picture, or no pixel reached the buffer
    kJpegDrawn = 1,
    kJpegDamaged = 2,  // drawn to the end, but over corrupt-data warnings of the library
};

// Decodes the JPEG at the current position of `stream` (open for reading in binary mode; the
// caller closes it). Returns a JpegResult: non-zero when the picture was drawn.
int decodeJpegStream(FILE *stream, const JpegTarget &target, const JpegLimits &limits);

// The same from a block of memory.
int decodeJpegMemory(const unsigned char *data, size_t size, const JpegTarget &target, const JpegLimits &limits);

// The picture's width and height from its header alone; 1 when the header reads (the pixels may
// still be refused or damaged). Both are 0 otherwise.
int readJpegSize(FILE *stream, uint32_t *width, uint32_t *height);
