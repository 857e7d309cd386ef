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

// Double size: 2 x 2 blocks from the first row: rows 0 and 1 show source row 0, rows 2 and 3
// source row 1.
TEST(PictureFold, DoubleSizeDrawsBlocks) {
    RgbPicture source = noisePicture(320, 240, 4);
    OwnedBuffer out(640, 480, kPixel565);
    foldPicture(source, 640, 480, out);
    for (int32_t x = 0; x < 320; x++) {
        for (int32_t i = 0; i < 2; i++)
            for (int32_t y : {0, 1, 2, 3, 478, 479})
                EXPECT_EQ(pixel16FromColour(source.colourAt(x, y / 2), kPixel565), out.at(2 * x + i, y));
    }
}

// An enlarged picture covers its rows from the first: target row Y shows source row
// trunc((Y - offY) / s), as a plain nearest-neighbour fit puts it. Rows outside the picture keep
// what they had (-1).
TEST(PictureFold, EnlargedPicturesCoverTheirRowsFromTheFirst) {
    struct Case {
        int32_t w, h;
        int32_t column;  // a target column inside the picture, showing source column 0
        struct {
            int32_t y, sourceRow;
        } rows[6];
    } const cases[] = {
        {8, 8, 80, {{0, 0}, {59, 0}, {60, 1}, {240, 4}, {479, 7}, {0, 0}}},
        {16, 16, 80, {{0, 0}, {29, 0}, {30, 1}, {449, 14}, {450, 15}, {479, 15}}},
        {33, 33, 80, {{0, 0}, {14, 0}, {15, 1}, {465, 31}, {466, 32}, {479, 32}}},
        {4, 4, 80, {{0, 0}, {119, 0}, {120, 1}, {479, 3}, {0, 0}, {0, 0}}},
        {8, 4, 0, {{79, -1}, {80, 0}, {159, 0}, {160, 1}, {399, 3}, {400, -1}}},
        {1, 1, 80, {{0, 0}, {240, 0}, {479, 0}, {0, 0}, {0, 0}, {0, 0}}},
    };
    for (const Case &c : cases) {
        RgbPicture source = noisePicture(c.w, c.h, 40);
        OwnedBuffer out(640, 480, kPixelColour32);
        foldPicture(source, 640, 480, out);
        for (const auto &row : c.rows) {
            uint32_t want = row.sourceRow < 0 ? out.untouched() : source.colourAt(0, row.sourceRow);
            EXPECT_EQ(want, out.at(c.column, row.y)) << c.w << "x" << c.h << " row " << row.y;
        }
        if (c.column > 0) EXPECT_EQ(out.untouched(), out.at(c.column - 1, 240)) << c.w << "x" << c.h;
    }
}

// A picture one pixel high or wide is drawn fitted: a line across the middle, or down it.
TEST(PictureFold, OnePixelHighOrWideIsDrawnFitted) {
    struct Case {
        int32_t w, h;
        int32_t x, y;             // a pixel of the line
        int32_t besideX, besideY; // a pixel beside it, not drawn
    } const cases[] = {
        {1000, 1, 0, 239, 0, 238},
        {1000, 1, 639, 239, 639, 240},
        {1, 1000, 319, 240, 318, 240},
        {2000, 1, 320, 239, 320, 241},
    };
    for (const Case &c : cases) {
        RgbPicture source = noisePicture(c.w, c.h, 41);
        OwnedBuffer out(640, 480, kPixelColour32);
        std::vector<uint32_t> workspace(foldWorkspaceBytes(640, c.w) / 4);
        FoldScale fold;
        ASSERT_EQ(1, beginFold(&fold, 640, 480, c.w, c.h, out.buffer, workspace.data()));
        for (int32_t r = 0; r < c.h; r++) foldSourceRow(&fold, source.row(r));
        EXPECT_TRUE(foldDrewAnything(fold)) << c.w << "x" << c.h;
        EXPECT_NE(out.untouched(), out.at(c.x, c.y)) << c.w << "x" << c.h;
        EXPECT_EQ(out.untouched(), out.at(c.besideX, c.besideY)) << c.w << "x" << c.h;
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
