/*
 * Reads the start of a Windows bitmap into a BmpHeader and works out the least file size that
 * header implies. readBmpHeader decodes little-endian fields byte by byte from either the 12-byte
 * core header or a header of at least 40 bytes. bmpFileSizeNeeded sums the headers, masks and
 * palette, then returns the larger of that sum and the end of the rows. isBmpFileComplete chains
 * the two and also refuses an image with no pixels.
 */
#include "images/bmp_header.h"

enum {
    kFileHeaderBytes = 14,
    kCoreHeaderBytes = 12,  // the old header with 16-bit sizes
    kInfoHeaderBytes = 40,  // and every later header, which starts like it
    kBmpPlainRows = 0,
    kBmpMaskedRows = 3,
    kColourMaskBytes = 12,  // three masks after a 40-byte header with masked rows
};

static uint32_t littleEndian16(const uint8_t *b) { return (uint32_t)b[0] | ((uint32_t)b[1] << 8); }

static uint32_t littleEndian32(const uint8_t *b) {
    return littleEndian16(b) | (littleEndian16(b + 2) << 16);
}

static int isBitDepth(uint32_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

int readBmpHeader(const uint8_t *bytes, int32_t count, BmpHeader *out) {
    // 26 bytes, the file header plus the core header, are needed before any field is read.
    if (!bytes || count < kFileHeaderBytes + kCoreHeaderBytes || bytes[0] != 'B' || bytes[1] != 'M') return 0;
    const uint8_t *info = bytes + kFileHeaderBytes;
    BmpHeader h;
    h.infoSize = littleEndian32(info);
    h.pixelOffset = littleEndian32(bytes + 10);
    h.coloursUsed = 0;
    h.packedSize = 0;
    if (h.infoSize == kCoreHeaderBytes) {
        h.width = (int32_t)littleEndian16(info + 4);
        h.height = (int32_t)littleEndian16(info + 6);
        h.bitsPerPixel = littleEndian16(info + 10);
        h.compression = kBmpPlainRows;
    } else {
        // kBmpHeaderBytes (50) covers the colours-used field, which is the last one read, at bytes
        // 46 to 49.
        if (h.infoSize < kInfoHeaderBytes || count < kBmpHeaderBytes) return 0;
        // Each value is read as int32_t and then widened, so a height of INT32_MIN negates to 2^31
        // and is rejected instead of wrapping.
        int64_t width = (int32_t)littleEndian32(info + 4);
        int64_t height = (int32_t)littleEndian32(info + 8);  // negative for rows stored from the top
        if (height < 0) height = -height;
        if (width < 0 || height > INT32_MAX) return 0;
        h.width = (int32_t)width;
        h.height = (int32_t)height;
        h.bitsPerPixel = littleEndian16(info + 14);
        h.compression = littleEndian32(info + 16);
        h.coloursUsed = littleEndian32(info + 32);
        if (h.compression != kBmpPlainRows && h.compression != kBmpMaskedRows) h.packedSize = littleEndian32(info + 20);
    }
    if (!isBitDepth(h.bitsPerPixel)) return 0;
    *out = h;
    return 1;
}

// The headers, masks and palette in front of the rows.
static int64_t bmpHeadersSize(const BmpHeader &h) {
    int64_t size = (int64_t)kFileHeaderBytes + h.infoSize;
    // Masks are counted only after a header of exactly 40 bytes; larger headers hold them inside.
    if (h.infoSize == kInfoHeaderBytes && h.compression == kBmpMaskedRows) size += kColourMaskBytes;
    if (h.bitsPerPixel <= 8) {
        int64_t full = (int64_t)1 << h.bitsPerPixel;
        // 0 or an out-of-range count means the full palette: 8 bits with 0 colours add 256 x 4 =
        // 1024 bytes.
        int64_t colours = h.coloursUsed > 0 && h.coloursUsed < full ? h.coloursUsed : full;
        size += colours * (h.infoSize == kCoreHeaderBytes ? 3 : 4);
    }
    return size;
}

int64_t bmpFileSizeNeeded(const BmpHeader &h) {
    int64_t headers = bmpHeadersSize(h);
    int64_t rowsEnd = h.pixelOffset;
    if (h.compression == kBmpPlainRows || h.compression == kBmpMaskedRows) {
        // Rows are padded to 32 bits: width 3 at 24 bits is 72 bits, rounded up to 96, so each row
        // takes 12 bytes.
        int64_t stride = ((int64_t)h.width * h.bitsPerPixel + 31) / 32 * 4;
        // Returns INT64_MAX when the end of the rows would overflow, so no real file size passes
        // the check.
        if (h.height > 0 && stride > (INT64_MAX - h.pixelOffset) / h.height) return INT64_MAX;
        rowsEnd += stride * h.height;
    } else {
        // A packed size of 0 still demands one byte.
        rowsEnd += h.packedSize > 0 ? h.packedSize : 1;
    }
    // A pixel offset that points inside the headers still requires the full headers.
    return rowsEnd > headers ? rowsEnd : headers;
}

int isBmpFileComplete(const uint8_t *bytes, int32_t count, int64_t fileSize, BmpHeader *out) {
    BmpHeader h;
    if (!readBmpHeader(bytes, count, &h) || h.width < 1 || h.height < 1) return 0;
    if (fileSize < bmpFileSizeNeeded(h)) return 0;
    *out = h;
    return 1;
}
