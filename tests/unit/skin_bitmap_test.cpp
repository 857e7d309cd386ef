#include "skin/skin_bitmap.h"

#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include <random>
#include <vector>

// Each test file keeps its helpers in a namespace of its own: the files are compiled in batches.
namespace skin_bitmap_test {

namespace {

const uint32_t kWhite = 0xFFFFFF;

struct Skin {
    int32_t width, height;
    std::vector<uint32_t> pixels;
    uint32_t at(int32_t x, int32_t y) const { return pixels[(size_t)y * width + x]; }
};

Skin filledSkin(int32_t width, int32_t height, uint32_t colour) {
    return Skin{width, height, std::vector<uint32_t>((size_t)width * height, colour)};
}

// The window shape pixel by pixel: the rectangle (0, 0)-(width + 1, height + 1) less every white
// pixel of the skin.
bool isInShape(const Skin &skin, int32_t x, int32_t y) {
    if (x == skin.width || y == skin.height) return true;
    return (skin.at(x, y) & 0xFFFFFF) != kWhite;
}

std::vector<SkinRect> runsOf(const Skin &skin) {
    std::vector<SkinRect> runs;
    std::vector<SkinRect> row((size_t)maxSkinRowRuns(skin.width));
    for (int32_t y = 0; y < skin.height; y++) {
        int32_t count = skinRowRuns(&skin.pixels[(size_t)y * skin.width], skin.width, y, row.data());
        EXPECT_LE(count, maxSkinRowRuns(skin.width));
        runs.insert(runs.end(), row.begin(), row.begin() + count);
    }
    runs.push_back(skinBottomRun(skin.width, skin.height));
    return runs;
}

// The runs cover exactly the pixel-by-pixel shape, each pixel once, in the order of a region's
// rectangle list (rows from the top, left to right, one row high, never touching in a row).
void expectRunsMakeTheShape(const Skin &skin, const char *why) {
    std::vector<SkinRect> runs = runsOf(skin);
    std::vector<int> covered((size_t)(skin.width + 1) * (skin.height + 1), 0);
    for (size_t i = 0; i < runs.size(); i++) {
        const SkinRect &r = runs[i];
        ASSERT_EQ(r.top + 1, r.bottom) << why;
        ASSERT_LT(r.left, r.right) << why;
        ASSERT_GE(r.left, 0) << why;
        ASSERT_LE(r.right, skin.width + 1) << why;
        if (i > 0) {
            const SkinRect &p = runs[i - 1];
            ASSERT_TRUE(p.top < r.top || (p.top == r.top && p.right < r.left)) << why << " run " << i;
        }
        for (int32_t x = r.left; x < r.right; x++) covered[(size_t)r.top * (skin.width + 1) + x]++;
    }
    for (int32_t y = 0; y <= skin.height; y++)
        for (int32_t x = 0; x <= skin.width; x++)
            ASSERT_EQ(isInShape(skin, x, y) ? 1 : 0, covered[(size_t)y * (skin.width + 1) + x])
                << why << " at " << x << ", " << y;
}

}  // namespace

TEST(SkinRegion, AllWhiteLeavesTheExtraColumnAndRow) {
    Skin skin = filledSkin(200, 100, kWhite);
    expectRunsMakeTheShape(skin, "all white");
    std::vector<SkinRect> runs = runsOf(skin);
    ASSERT_EQ(101u, runs.size());
    EXPECT_EQ(200, runs[0].left);
    EXPECT_EQ(201, runs[0].right);
    EXPECT_EQ(0, runs[100].left);
    EXPECT_EQ(201, runs[100].right);
}

TEST(SkinRegion, NoWhiteKeepsTheWholeRectangle) {
    Skin skin = filledSkin(200, 100, 0x123456);
    expectRunsMakeTheShape(skin, "no white");
    for (const SkinRect &r : runsOf(skin)) {  // one run a row, (0, 0)-(201, 101) in all
        EXPECT_EQ(0, r.left);
        EXPECT_EQ(201, r.right);
    }
    EXPECT_EQ(101u, runsOf(skin).size());
}

TEST(SkinRegion, OnlyPureWhiteIsCut) {
    Skin skin = filledSkin(4, 3, kWhite);
    skin.pixels[1] = 0xFEFEFE;     // near white stays
    skin.pixels[5] = 0xFFFFFFFF;   // white with the unused top byte set is cut
    skin.pixels[10] = 0xFFFFFE;
    expectRunsMakeTheShape(skin, "near white");
    std::vector<SkinRect> runs = runsOf(skin);
    EXPECT_EQ(1, runs[0].left);
    EXPECT_EQ(2, runs[0].right);
}

TEST(SkinRegion, PatternsAndRandomSkins) {
    Skin stripes = filledSkin(9, 2, 0);
    for (int32_t x = 1; x < 9; x += 2) stripes.pixels[x] = kWhite;  // the most runs a row can have
    stripes.pixels[9 + 8] = kWhite;
    expectRunsMakeTheShape(stripes, "stripes");
    Skin even = filledSkin(8, 1, 0);
    for (int32_t x = 1; x < 8; x += 2) even.pixels[x] = kWhite;
    expectRunsMakeTheShape(even, "even stripes");
    EXPECT_EQ((size_t)maxSkinRowRuns(8) + 1, runsOf(even).size());
    expectRunsMakeTheShape(filledSkin(1, 1, kWhite), "one white pixel");
    expectRunsMakeTheShape(filledSkin(1, 1, 0), "one kept pixel");

    std::mt19937 random(1234);
    for (int i = 0; i < 40; i++) {
        Skin skin = filledSkin(1 + (int32_t)(random() % 70), 1 + (int32_t)(random() % 40), 0);
        uint32_t whiteShare = random() % 101;
        for (uint32_t &p : skin.pixels) p = (random() % 100 < whiteShare) ? kWhite : (random() & 0xFFFFFF);
        expectRunsMakeTheShape(skin, "random");
    }
}

TEST(SkinRegion, UsableSizes) {
    EXPECT_TRUE(isSkinSizeUsable(380, 81));
    EXPECT_TRUE(isSkinSizeUsable(1, 1));
    EXPECT_TRUE(isSkinSizeUsable(kMaxSkinSide, kMaxSkinSide));
    EXPECT_FALSE(isSkinSizeUsable(kMaxSkinSide + 1, 10));
    EXPECT_FALSE(isSkinSizeUsable(10, 30000));
    EXPECT_FALSE(isSkinSizeUsable(0, 10));
    EXPECT_FALSE(isSkinSizeUsable(10, -1));
}

}  // namespace skin_bitmap_test
