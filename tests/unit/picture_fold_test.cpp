#include "images/picture_fold.h"

#include <gtest/gtest.h>

#include "tests/unit/picture_reference.h"

// Each test file keeps its helpers in a namespace of its own: the files are compiled in batches.
namespace picture_fold_test {

// Folds the whole picture into `out`, fitted into W x H.
static void foldPicture(const RgbPicture &source, int32_t W, int32_t H, OwnedBuffer &out) {
    std::vector<uint32_t> workspace(foldWorkspaceBytes(W, source.width) / 4);
    FoldScale fold;
    ASSERT_EQ(1, beginFold(&fold, W, H, source.width, source.height, out.buffer, workspace.data()));
    for (int32_t r = 0; r < source.height; r++) foldSourceRow(&fold, source.row(r));
}

static uint32_t average(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) out |= ((((a >> shift) & 0xFF) + ((b >> shift) & 0xFF)) >> 1) << shift;
    return out;
}

TEST(PictureFold, PixelFormats) {
    uint32_t colour = colourFromRgb(0xF8, 0xFC, 0x08);  // top bits: red 31, green 63 (or 31), blue 1
    EXPECT_EQ(0xFFE1u, pixel16FromColour(colour, kPixel565));
    EXPECT_EQ(0x7FE1u, pixel16FromColour(colour, kPixel555));
    EXPECT_EQ(kPixel555, pixelFormatForGreenMask(0x03E0));
    EXPECT_EQ(kPixel565, pixelFormatForGreenMask(0x07E0));
    for (uint32_t a : {0u, 0x010101u, 0xFFFFFFu, 0x80FF01u})
        for (uint32_t b : {0u, 0x010101u, 0xFFFFFFu, 0x7F00FEu}) EXPECT_EQ(average(a, b), averageColours(a, b));
}

// Same size: row 0 is never drawn, row 1 is the average of source rows 0 and 1, every later row
// is its own source row.
TEST(PictureFold, SameSizeLeavesRowZeroAndAveragesRowOne) {
    RgbPicture source = noisePicture(640, 480, 1);
    OwnedBuffer out(640, 480, kPixel565);
    foldPicture(source, 640, 480, out);
    for (int32_t x = 0; x < 640; x++) {
        EXPECT_EQ(out.untouched(), out.at(x, 0));
        EXPECT_EQ(pixel16FromColour(average(source.colourAt(x, 0), source.colourAt(x, 1)), kPixel565), out.at(x, 1));
        for (int32_t y : {2, 3, 240, 479}) EXPECT_EQ(pixel16FromColour(source.colourAt(x, y), kPixel565), out.at(x, y));
    }
}

// Half size: target row k averages source rows 2k and 2k+1; target column k shows column 2k+1.
TEST(PictureFold, HalfSizeAveragesRowPairsAndKeepsOddColumns) {
    RgbPicture source = noisePicture(1280, 960, 2);
    OwnedBuffer out(640, 480, kPixel565);
    foldPicture(source, 640, 480, out);
    for (int32_t y : {0, 1, 100, 479})
        for (int32_t x : {0, 1, 320, 639}) {
            uint32_t want = average(source.colourAt(2 * x + 1, 2 * y), source.colourAt(2 * x + 1, 2 * y + 1));
            EXPECT_EQ(pixel16FromColour(want, kPixel565), out.at(x, y)) << x << "," << y;
        }
}

// A narrow picture is centred: the 160 columns on each side keep what they had.
TEST(PictureFold, NarrowPictureIsCentredWithBarsUntouched) {
    RgbPicture source = noisePicture(320, 480, 3);
    OwnedBuffer out(640, 480, kPixel555);
    foldPicture(source, 640, 480, out);
    for (int32_t y = 0; y < 480; y++) {
        for (int32_t x : {0, 159, 480, 639}) EXPECT_EQ(out.untouched(), out.at(x, y));
        if (y >= 2) {
            EXPECT_EQ(pixel16FromColour(source.colourAt(0, y), kPixel555), out.at(160, y));
            EXPECT_EQ(pixel16FromColour(source.colourAt(319, y), kPixel555), out.at(479, y));
        }
    }
}

// Double size: 2 x 2 blocks; rows 0 and 1 are not drawn, rows 2 and 3 average source rows 0 and 1.
TEST(PictureFold, DoubleSizeDrawsBlocks) {
    RgbPicture source = noisePicture(320, 240, 4);
    OwnedBuffer out(640, 480, kPixel565);
    foldPicture(source, 640, 480, out);
    for (int32_t x = 0; x < 320; x++) {
        uint32_t first = pixel16FromColour(average(source.colourAt(x, 0), source.colourAt(x, 1)), kPixel565);
        uint32_t third = pixel16FromColour(source.colourAt(x, 2), kPixel565);
        for (int32_t i = 0; i < 2; i++) {
            EXPECT_EQ(out.untouched(), out.at(2 * x + i, 0));
            EXPECT_EQ(out.untouched(), out.at(2 * x + i, 1));
            EXPECT_EQ(first, out.at(2 * x + i, 2));
            EXPECT_EQ(first, out.at(2 * x + i, 3));
            EXPECT_EQ(third, out.at(2 * x + i, 4));
            EXPECT_EQ(third, out.at(2 * x + i, 5));
        }
    }
}

// The 160 x 120 thumbnail of a 640 x 480 picture gets every pixel, as colour values.
TEST(PictureFold, ThumbnailFillsEveryPixel) {
    RgbPicture source = noisePicture(640, 480, 5);
    OwnedBuffer out(160, 120, kPixelColour32);
    foldPicture(source, 160, 120, out);
    for (int32_t y = 0; y < 120; y++)
        for (int32_t x = 0; x < 160; x++) ASSERT_EQ(0u, out.at(x, y) >> 24) << x << "," << y;
}

// The fold against the plain drawing: reductions, enlargements, odd sizes, all three formats,
// padded rows.
TEST(PictureFold, MatchesThePlainDrawing) {
    struct Size {
        int32_t w, h;
    } sources[] = {{640, 480},  {1280, 960}, {320, 480}, {320, 240}, {1920, 1080}, {800, 600}, {1024, 768},
                   {333, 251},  {7, 5},      {1, 1},     {2000, 30}, {30, 2000},   {641, 479}, {639, 481},
                   {50, 40},    {3, 400},    {1500, 1}};
    struct Area {
        int32_t W, H;
        PixelFormat format;
        int32_t pad;
    } areas[] = {{640, 480, kPixel565, 0}, {640, 480, kPixel555, 64}, {160, 120, kPixelColour32, 0}, {380, 81, kPixel565, 2}};
    uint32_t seed = 10;
    for (const Size &size : sources) {
        RgbPicture source = noisePicture(size.w, size.h, seed++);
        for (const Area &area : areas) {
            OwnedBuffer fast(area.W, area.H, area.format, area.pad), plain(area.W, area.H, area.format, area.pad);
            foldPicture(source, area.W, area.H, fast);
            EXPECT_EQ(0, referenceFold(source, area.W, area.H, plain)) << size.w << "x" << size.h;
            EXPECT_TRUE(fast == plain) << size.w << "x" << size.h << " into " << area.W << "x" << area.H;
        }
    }
}

// A buffer smaller than the area keeps every write inside it (the sanitizers watch the edges).
TEST(PictureFold, WritesStayInsideASmallerBuffer) {
    RgbPicture source = noisePicture(64, 48, 30);
    OwnedBuffer small(600, 450, kPixel565), plain(600, 450, kPixel565);
    foldPicture(source, 640, 480, small);
    referenceFold(source, 640, 480, plain);
    EXPECT_TRUE(small == plain);
}

TEST(PictureFold, EmptySourceOrAreaIsRefused) {
    OwnedBuffer out(16, 16, kPixel565);
    uint32_t workspace[64];
    FoldScale fold;
    EXPECT_EQ(0, beginFold(&fold, 16, 16, 0, 10, out.buffer, workspace));
    EXPECT_EQ(0, beginFold(&fold, 16, 16, 10, 0, out.buffer, workspace));
    EXPECT_EQ(0, beginFold(&fold, 0, 16, 10, 10, out.buffer, workspace));
    EXPECT_EQ(0u, foldWorkspaceBytes(16, 0));
}

}  // namespace picture_fold_test
