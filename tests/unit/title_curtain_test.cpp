#include "player/title_curtain.h"

#include <gtest/gtest.h>
#include <string.h>

#include <vector>

#include "display/surface_clip.h"

// Each test file keeps its helpers in a namespace of its own: the files are compiled in batches.
namespace title_curtain_test {

enum { kWidth = 640, kHeight = 480 };

// A 16-bit block of pixels with room for `padding` more pixels at the end of each row.
struct Block {
    std::vector<uint16_t> data;
    PixelBuffer buffer;
    Block(int32_t width, int32_t height, int32_t padding = 0) : data((size_t)(width + padding) * height) {
        buffer = {(unsigned char *)data.data(), (width + padding) * 2, width, height, kPixel565};
    }
    uint16_t &at(int32_t x, int32_t y) { return data[(size_t)y * (buffer.pitch / 2) + x]; }
};

TEST(TitleCurtain, AbsentPixel) {
    struct Case {
        const char *what;
        int32_t width, height, padding, top, bottom;
        uint32_t fill;  // pixel (x, y) = fill ? (y * width + x) % fill : 0; fill 1 gives 0 too
        int found;
        uint16_t absent;
    } cases[] = {
        {"all black", 64, 4, 0, 0, 4, 1, 1, 1},
        {"0 to 99 in the rows", 10, 10, 0, 0, 10, 100, 1, 100},
        {"every value", 256, 256, 0, 0, 256, 65536, 0, 0},
        {"every value but the rows' last one", 256, 256, 0, 0, 255, 65536, 1, 65280},
        {"rows outside top..bottom do not count", 256, 256, 0, 1, 256, 65536, 1, 0},
        {"padding past the width does not count", 10, 1, 6, 0, 1, 1000, 1, 10},
        {"rows not in the block", 10, 10, 0, 5, 11, 1, 0, 0},
        {"no rows", 10, 10, 0, 5, 5, 1, 0, 0},
        {"negative top", 10, 10, 0, -1, 5, 1, 0, 0},
    };
    for (const Case &c : cases) {
        Block b(c.width, c.height, c.padding);
        for (int32_t y = 0; y < c.height; y++)
            for (int32_t x = 0; x < c.width + c.padding; x++)
                b.at(x, y) = x < c.width ? (uint16_t)((uint32_t)(y * c.width + x) % c.fill) : (uint16_t)c.width;
        uint16_t absent = 0xBEEF;
        EXPECT_EQ(findAbsentPixel(b.buffer, c.top, c.bottom, &absent), c.found) << c.what;
        if (c.found) EXPECT_EQ(absent, c.absent) << c.what;
    }
    Block colour32(4, 4);
    colour32.buffer.format = kPixelColour32;
    uint16_t absent;
    EXPECT_EQ(findAbsentPixel(colour32.buffer, 0, 4, &absent), 0) << "32-bit pixels";
}

TEST(TitleCurtain, SourceRefusesBlocksTooSmallOrNot16Bit) {
    struct Case {
        const char *what;
        int32_t backgroundHeight, sourceHeight;
        PixelFormat sourceFormat;
    } cases[] = {
        {"background without the last curtain row", kCurtainBottom - 1, kCurtainSourceRows, kPixel565},
        {"source of one band too few rows", kHeight, kCurtainSourceRows - 1, kPixel565},
        {"32-bit source", kHeight, kCurtainSourceRows, kPixelColour32},
    };
    for (const Case &c : cases) {
        Block background(8, c.backgroundHeight), source(8, c.sourceHeight);
        source.buffer.format = c.sourceFormat;
        memset(source.data.data(), 0x5A, source.data.size() * 2);
        EXPECT_EQ(fillCurtainSource(background.buffer, source.buffer, 7), 0) << c.what;
        for (uint16_t v : source.data) ASSERT_EQ(v, 0x5A5A) << c.what << ": nothing written";
    }
}

// A copy as the player makes it (clipped to the display width, an empty or inverted rectangle
// copying nothing), skipping the source's key when it is keyed.
static void copy(Block &screen, int32_t x, int32_t y, Block &source, int32_t left, int32_t top, int32_t right,
                 int32_t bottom, const uint16_t *key) {
    BlitPlan p = clipBlit(x, y, left, top, right, bottom, kWidth);
    for (int32_t row = p.source.top; row < p.source.bottom; row++)
        for (int32_t col = p.source.left; col < p.source.right; col++) {
            uint16_t v = source.at(col, row);
            if (!key || v != *key) screen.at(p.x + col - p.source.left, p.y + row - p.source.top) = v;
        }
}

// Every step of the curtain over a title screen: the two keyed copies from the source leave the
// pixels the 240 one-row copies from the background leave, after every step.
TEST(TitleCurtain, KeyedCopiesGiveThePixelsOfTheRowCopies) {
    Block background(kWidth, kHeight), source(kWidth, kCurtainSourceRows, 3), byRows(kWidth, kHeight);
    uint32_t seed = 12345;
    for (uint16_t &v : background.data) {
        seed = seed * 1103515245u + 12345u;
        v = (uint16_t)(seed >> 16);
    }
    for (uint16_t &v : byRows.data) {
        seed = seed * 1103515245u + 12345u;
        v = (uint16_t)(seed >> 16);  // the title screen: anything but the background
    }
    Block keyed = byRows;
    keyed.buffer.pixels = (unsigned char *)keyed.data.data();
    uint16_t key;
    ASSERT_EQ(findAbsentPixel(background.buffer, kCurtainTop, kCurtainBottom, &key), 1);
    ASSERT_EQ(fillCurtainSource(background.buffer, source.buffer, key), 1);
    int32_t x = 0, on = 1, steps = 0;
    while (on) {
        int32_t mirrored = kWidth - x;
        for (int32_t j = kCurtainFirstRow; j <= kCurtainLastRow; j += 2) {
            copy(byRows, x, j - 1, background, x, j - 1, x + kCurtainStripWidth, j, NULL);
            copy(byRows, mirrored, j, background, mirrored, j, mirrored + kCurtainStripWidth, j + 1, NULL);
        }
        CurtainCopies c = curtainCopies(x, kWidth);
        for (const CurtainCopy &s : c.strip) copy(keyed, s.x, s.y, source, s.left, s.top, s.right, s.bottom, &key);
        ASSERT_TRUE(keyed.data == byRows.data) << "step at column " << x;
        advanceCurtain(&x, &on, kWidth);
        steps++;
    }
    EXPECT_EQ(steps, 129);
    // The curtain has passed: its rows show the background but for the column the strips never
    // reach (the copies stop one pixel short of the right edge).
    for (int32_t y = kCurtainTop; y < kCurtainBottom; y++)
        for (int32_t col = 0; col < kWidth - 1; col++) ASSERT_EQ(keyed.at(col, y), background.at(col, y));
}

// Each strip's copy covers its rows from the first to the last, no more (what it draws over on the
// screen is noted from its rectangle).
TEST(TitleCurtain, CopiesCoverTheirStripsRows) {
    CurtainCopies c = curtainCopies(100, 640);
    EXPECT_EQ(c.strip[0].x, 100);
    EXPECT_EQ(c.strip[0].y, kCurtainFirstRow - 1);
    EXPECT_EQ(c.strip[0].y + c.strip[0].bottom - c.strip[0].top, kCurtainLastRow);
    EXPECT_EQ(c.strip[1].x, 540);
    EXPECT_EQ(c.strip[1].y, kCurtainFirstRow);
    EXPECT_EQ(c.strip[1].y + c.strip[1].bottom - c.strip[1].top, kCurtainLastRow + 1);
    for (const CurtainCopy &s : c.strip) {
        EXPECT_EQ(s.left, s.x) << "the source's columns are the screen's";
        EXPECT_EQ(s.right - s.left, kCurtainStripWidth);
        EXPECT_GE(s.top, 0);
        EXPECT_LE(s.bottom, kCurtainSourceRows);
    }
}

}  // namespace title_curtain_test
