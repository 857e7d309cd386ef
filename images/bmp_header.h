// The headers of a Windows bitmap file, read and checked against the file's size before anything
// hands the file to the system's loader: a header that claims its rows lie past the end of the
// file (a hostile pixel offset, a size larger than the file) would have the loader read beyond it.
#pragma once
#include <stdint.h>

enum {
    // Enough of the file for the checks: the file header and the info header up to the number of
    // palette colours.
    kBmpHeaderBytes = 50,
};

struct BmpHeader {
    int32_t width, height;  // height counted whichever way the rows are stored
    uint32_t bitsPerPixel;
    uint32_t compression;   // 0 plain rows, 3 plain rows with colour masks, others packed
    uint32_t pixelOffset;   // where the rows start in the file
    uint32_t infoSize;      // the info header's size (12 for the old header)
    uint32_t coloursUsed;   // palette entries the header names; 0 for the full palette
    uint32_t packedSize;    // bytes of packed rows the header names (0 for plain rows)
};

// Reads the header at the start of a Windows bitmap file (the first `count` bytes of it). Returns 0
// when the bytes are not a bitmap header this reads.
int readBmpHeader(const uint8_t *bytes, int32_t count, BmpHeader *out);

// The size a file with this header has at least: its headers, colour masks and palette, and all
// its rows (packed rows as long as the header says, and at least one byte);
// INT64_MAX when no file can be that large.
int64_t bmpFileSizeNeeded(const BmpHeader &h);

// 1 when the first `count` bytes of a file of `fileSize` bytes are the header of a bitmap of at
// least one pixel whose headers, palette and rows all lie inside the file; the header in `out`.
int isBmpFileComplete(const uint8_t *bytes, int32_t count, int64_t fileSize, BmpHeader *out);
