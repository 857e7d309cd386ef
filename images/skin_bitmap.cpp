/*
 * Reads a BMP's width and height from its headers, and turns rows of 32-bit pixels into one-row
 * rectangles covering the pixels that are not the transparent colour. Each row's rectangles also
 * cover one column past the right edge, and skinBottomRun covers the row below the bitmap. A
 * caller should size each row's output with maxSkinRowRuns before calling skinRowRuns.
 */
#include "images/skin_bitmap.h"

enum {
    kFileHeaderBytes = 14,
    kCoreHeaderBytes = 12,  // the old header with 16-bit sizes
    kInfoHeaderBytes = 40,  // and every later header, which starts like it
};

static uint32_t littleEndian16(const uint8_t *b) { return (uint32_t)b[0] | ((uint32_t)b[1] << 8); }

static uint32_t littleEndian32(const uint8_t *b) {
    return littleEndian16(b) | (littleEndian16(b + 2) << 16);
}

int readBmpSize(const uint8_t *bytes, int32_t count, int32_t *width, int32_t *height) {
    if (!bytes || count < kBmpHeaderBytes || bytes[0] != 'B' || bytes[1] != 'M') return 0;
    const uint8_t *info = bytes + kFileHeaderBytes;
    uint32_t infoSize = littleEndian32(info);
    // The 12-byte core header holds unsigned 16-bit width and height at offsets 4 and 6.
    if (infoSize == kCoreHeaderBytes) {
        *width = (int32_t)littleEndian16(info + 4);
        *height = (int32_t)littleEndian16(info + 6);
        return 1;
    }
    if (infoSize < kInfoHeaderBytes) return 0;
    int64_t w = (int32_t)littleEndian32(info + 4);
    int64_t h = (int32_t)littleEndian32(info + 8);  // negative for rows stored from the top
    if (h < 0) h = -h;
    // Only a height of INT32_MIN still exceeds INT32_MAX after negation, so it is refused.
    if (w < 0 || h > INT32_MAX) return 0;
    *width = (int32_t)w;
    *height = (int32_t)h;
    return 1;
}

int isSkinSizeUsable(int64_t width, int64_t height) {
    return width >= 1 && height >= 1 && width <= kMaxSkinSide && height <= kMaxSkinSide;
}

// Kept runs are separated by dropped pixels, and the extra column adds a run only when the last
// pixel is dropped: width 4 as kept, dropped, kept, dropped gives 2 + 1 = 3 = 4 / 2 + 1.
int32_t maxSkinRowRuns(int32_t width) { return width / 2 + 1; }

// Only the low 24 bits are compared, so a pixel's top byte never matters.
static int isKept(uint32_t pixel) { return (pixel & 0xFFFFFF) != kSkinTransparentColor; }

int32_t skinRowRuns(const uint32_t *row, int32_t width, int32_t y, SkinRect *out) {
    int32_t count = 0;
    int32_t x = 0;
    while (x < width) {
        if (!isKept(row[x])) {
            x++;
            continue;
        }
        int32_t left = x;
        while (x < width && isKept(row[x])) x++;
        // Right and bottom are one past the last covered pixel.
        out[count++] = SkinRect{left, y, x, y + 1};
    }
    // The extra column joins a run that reaches the right edge.
    if (count > 0 && out[count - 1].right == width)
        out[count - 1].right = width + 1;
    else
        out[count++] = SkinRect{width, y, width + 1, y + 1};
    return count;
}

SkinRect skinBottomRun(int32_t width, int32_t height) { return SkinRect{0, height, width + 1, height + 1}; }
