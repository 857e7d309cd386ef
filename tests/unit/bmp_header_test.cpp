#include "images/bmp_header.h"

#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include <vector>

// Each test file keeps its helpers in a namespace of its own: the files are compiled in batches.
namespace bmp_header_test {

namespace {

struct HeaderFields {
    uint32_t infoSize;
    int32_t width, height;
    uint16_t bits = 24;
    uint32_t compression = 0;
    uint32_t pixelOffset = 54;
    uint32_t coloursUsed = 0;
    uint32_t packedSize = 0;
};

std::vector<uint8_t> bmpHeader(const HeaderFields &f) {
    std::vector<uint8_t> b(54, 0);
    b[0] = 'B';
    b[1] = 'M';
    memcpy(&b[10], &f.pixelOffset, 4);
    memcpy(&b[14], &f.infoSize, 4);
    if (f.infoSize == 12) {
        uint16_t w = (uint16_t)f.width, h = (uint16_t)f.height;
        memcpy(&b[18], &w, 2);
        memcpy(&b[20], &h, 2);
        memcpy(&b[24], &f.bits, 2);
    } else {
        memcpy(&b[18], &f.width, 4);
        memcpy(&b[22], &f.height, 4);
        memcpy(&b[28], &f.bits, 2);
        memcpy(&b[30], &f.compression, 4);
        memcpy(&b[34], &f.packedSize, 4);
        memcpy(&b[46], &f.coloursUsed, 4);
    }
    return b;
}

}  // namespace

TEST(BmpHeader, ReadAndSizeNeeded) {
    struct Case {
        HeaderFields fields;
        int ok;
        int32_t readWidth, readHeight;
        int64_t fileSize;  // at least, with all rows
    } cases[] = {
        {{40, 380, 81}, 1, 380, 81, 54 + 1140 * 81},
        {{124, 640, -480, 32, 3}, 1, 640, 480, 54 + 2560 * 480},  // rows stored from the top, masks
        {{108, 1, 1, 1, 0}, 1, 1, 1, 14 + 108 + 2 * 4},           // rows claimed inside the header
        {{40, 3, 2, 4, 2}, 1, 3, 2, 54 + 16 * 4},                 // packed rows after the palette
        {{40, 3, 2, 8, 1, 1078, 0, 500}, 1, 3, 2, 1078 + 500},    // packed rows of a told size
        {{12, 300, 200, 8, 0}, 1, 300, 200, 54 + 300 * 200},      // the old header
        {{40, 4, 4, 8, 0, 54, 0x80000000u}, 1, 4, 4, 54 + 256 * 4},  // more colours than a palette holds
        {{40, 4, 1, 8, 0, 54, 2}, 1, 4, 1, 54 + 2 * 4},
        {{40, 1, 1, 16, 3}, 1, 1, 1, 54 + 12},                    // the masks after a 40-byte header
        {{40, 640, 480, 24, 0, 100000000}, 1, 640, 480, 100000000 + 1920 * 480},
        {{0xFFFFFFF0u, 4, 4}, 1, 4, 4, 14 + (int64_t)0xFFFFFFF0u},
        {{40, 10, 10, 7, 0}, 0, 0, 0, 0},                         // no such depth
        {{40, -5, 10}, 0, 0, 0, 0},
        {{40, 10, INT32_MIN}, 0, 0, 0, 0},
        {{16, 10, 10}, 0, 0, 0, 0},                               // no header this reads
        {{0, 10, 10}, 0, 0, 0, 0},
        {{40, 2147483647, 2147483647, 32, 0}, 1, 2147483647, 2147483647, INT64_MAX},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> b = bmpHeader(c.fields);
        BmpHeader h;
        ASSERT_EQ(c.ok, readBmpHeader(b.data(), (int32_t)b.size(), &h)) << c.fields.infoSize << " " << c.fields.width;
        if (!c.ok) continue;
        EXPECT_EQ(c.readWidth, h.width);
        EXPECT_EQ(c.readHeight, h.height);
        EXPECT_EQ(c.fileSize, bmpFileSizeNeeded(h)) << c.fields.width << " " << c.fields.bits;
    }
    std::vector<uint8_t> b = bmpHeader({40, 10, 10});
    BmpHeader h;
    EXPECT_EQ(0, readBmpHeader(b.data(), kBmpHeaderBytes - 1, &h)) << "too short";
    EXPECT_EQ(1, readBmpHeader(bmpHeader({12, 10, 10}).data(), 26, &h)) << "the old header is shorter";
    b[0] = 'X';
    EXPECT_EQ(0, readBmpHeader(b.data(), (int32_t)b.size(), &h)) << "not a bitmap";
    EXPECT_EQ(0, readBmpHeader(NULL, 54, &h));
}

// A file is handed to the system's loader only when everything its header claims is inside it.
TEST(BmpHeader, FileCompleteAgainstItsSize) {
    const int64_t kFull = 54 + 1920 * 480;  // 640 x 480, 24 bits
    struct Case {
        const char *what;
        HeaderFields fields;
        int64_t fileSize;
        int complete;
    } cases[] = {
        {"whole", {40, 640, 480}, kFull, 1},
        {"a byte more", {40, 640, 480}, kFull + 1, 1},
        {"cut in the last row", {40, 640, 480}, kFull - 1, 0},
        {"rows far past the end", {40, 640, 480, 24, 0, 100000000}, kFull, 0},
        {"rows at the largest offset", {40, 640, 480, 24, 0, 0xFFFFFFFFu}, kFull, 0},
        {"info header past the end", {0xFFFFFFF0u, 640, 480}, kFull, 0},
        {"palette past the end", {40, 4, 4, 8}, 54 + 16, 0},
        {"packed rows past the end", {40, 4, 4, 8, 1, 1078, 0, 5000}, 1078 + 4999, 0},
        {"packed rows inside", {40, 4, 4, 8, 1, 1078, 0, 5000}, 1078 + 5000, 1},
        {"packed rows starting past the end", {40, 4, 4, 8, 1, 100000000}, 2000, 0},
        {"no pixel", {40, 0, 480}, kFull, 0},
        {"no rows", {40, 640, 0}, kFull, 0},
        {"not a bitmap", {16, 640, 480}, kFull, 0},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> b = bmpHeader(c.fields);
        BmpHeader h;
        EXPECT_EQ(c.complete, isBmpFileComplete(b.data(), (int32_t)b.size(), c.fileSize, &h)) << c.what;
    }
}

}  // namespace bmp_header_test
