#include "skin/skin_bitmap.h"

enum {
    kFileHeaderBytes = 14,
    kCoreHeaderBytes = 12,  // the old header with 16-bit sizes
    kInfoHeaderBytes = 40,  // and every later header, which starts like it
    kBmpPlainRows = 0,
    kBmpMaskedRows = 3,
};

static uint32_t littleEndian16(const uint8_t *b) { return (uint32_t)b[0] | ((uint32_t)b[1] << 8); }

static uint32_t littleEndian32(const uint8_t *b) {
    return littleEndian16(b) | (littleEndian16(b + 2) << 16);
}

static int isBitDepth(uint32_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

int readBmpHeader(const uint8_t *bytes, int32_t count, BmpHeader *out) {
    if (!bytes || count < kFileHeaderBytes + kCoreHeaderBytes || bytes[0] != 'B' || bytes[1] != 'M') return 0;
    const uint8_t *info = bytes + kFileHeaderBytes;
    uint32_t infoSize = littleEndian32(info);
    BmpHeader h;
    h.pixelOffset = littleEndian32(bytes + 10);
    if (infoSize == kCoreHeaderBytes) {
        h.width = (int32_t)littleEndian16(info + 4);
        h.height = (int32_t)littleEndian16(info + 6);
        h.bitsPerPixel = littleEndian16(info + 10);
        h.compression = kBmpPlainRows;
    } else {
        if (infoSize < kInfoHeaderBytes || count < kBmpHeaderBytes) return 0;
        int64_t width = (int32_t)littleEndian32(info + 4);
        int64_t height = (int32_t)littleEndian32(info + 8);  // negative for rows stored from the top
        if (height < 0) height = -height;
        if (width < 0 || height > INT32_MAX) return 0;
        h.width = (int32_t)width;
        h.height = (int32_t)height;
        h.bitsPerPixel = littleEndian16(info + 14);
        h.compression = littleEndian32(info + 16);
    }
    if (!isBitDepth(h.bitsPerPixel)) return 0;
    *out = h;
    return 1;
}

int64_t bmpFileSizeNeeded(const BmpHeader &h) {
    if (h.compression != kBmpPlainRows && h.compression != kBmpMaskedRows) return 0;
    int64_t stride = ((int64_t)h.width * h.bitsPerPixel + 31) / 32 * 4;
    if (h.height > 0 && stride > (INT64_MAX - h.pixelOffset) / h.height) return INT64_MAX;
    return (int64_t)h.pixelOffset + stride * h.height;
}

int isSkinSizeUsable(int64_t width, int64_t height) {
    return width >= 1 && height >= 1 && width <= kMaxSkinSide && height <= kMaxSkinSide;
}

int32_t maxSkinRowRuns(int32_t width) { return width / 2 + 1; }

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
