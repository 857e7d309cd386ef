// The skin's readers over arbitrary bytes: the positions file, and the same bytes taken as a
// bitmap file (its header checked against its size) and as a row of pixels for the window shape.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "images/bmp_header.h"
#include "skin/skin_bitmap.h"
#include "skin/skin_positions.h"

static void checkPositions(const uint8_t *data, size_t size) {
    SkinLook look;
    resetSkinLook(look, "Default");
    int32_t count = size > (size_t)INT32_MAX ? INT32_MAX : (int32_t)size;
    readSkinPositions(look, (const char *)data, count);
    if (memchr(look.fontName, 0, sizeof look.fontName) == NULL) __builtin_trap();
}

static void checkRowRuns(const uint8_t *data, size_t size) {
    enum { kMaxWidth = 256 };
    static uint32_t row[kMaxWidth];
    static SkinRect runs[kMaxWidth / 2 + 1];
    int32_t width = (int32_t)(size / 4 < kMaxWidth ? size / 4 : kMaxWidth);
    if (width == 0) return;
    memcpy(row, data, (size_t)width * 4);
    int32_t count = skinRowRuns(row, width, 7, runs);
    if (count < 1 || count > maxSkinRowRuns(width)) __builtin_trap();
    int32_t kept = 0;
    for (int32_t i = 0; i < count; i++) {
        if (runs[i].left >= runs[i].right || runs[i].right > width + 1 || runs[i].top != 7) __builtin_trap();
        if (i > 0 && runs[i - 1].right >= runs[i].left) __builtin_trap();
        kept += runs[i].right - runs[i].left;
    }
    int32_t expected = 1;
    for (int32_t x = 0; x < width; x++) expected += (row[x] & 0xFFFFFF) != kSkinTransparentColor;
    if (kept != expected) __builtin_trap();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    checkPositions(data, size);
    BmpHeader header;
    int32_t start = size > 64 ? 64 : (int32_t)size;
    if (readBmpHeader(data, start, &header) && bmpFileSizeNeeded(header) < 0) __builtin_trap();
    // The input as a whole bitmap file: one passed to the system's loader has all it claims inside.
    if (isBmpFileComplete(data, start, (int64_t)size, &header) &&
        (bmpFileSizeNeeded(header) > (int64_t)size || header.pixelOffset >= size))
        __builtin_trap();
    checkRowRuns(data, size);
    return 0;
}
