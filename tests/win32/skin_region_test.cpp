// The skin on the Win32 side: the window shape from runs is the same region as the one built
// pixel by pixel, and loadSkin reads a bitmap and its positions file, or refuses it with a reason.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <random>
#include <string>
#include <vector>

#include "host/plugin_abi_win32.h"
#include "skin/skin_bitmap.h"
#include "skin/skin_win32.h"
#include "resources/texts.h"
#include "tests/win32/skin_region_reference.h"

// Each test file keeps its helpers in a namespace of its own: the files are compiled in batches.
namespace skin_region_test {

namespace {

const uint32_t kWhite = 0xFFFFFF;

// Both ways on the same bitmap; returns the fast one (the caller deletes it).
HRGN expectSameShape(const TestSkin &skin, const std::string &why) {
    HRGN fast = buildSkinRegion(skin.bitmap, skin.width, skin.height, NULL);
    HRGN plain = buildSkinRegionPixelByPixel(skin.bitmap, skin.width, skin.height);
    EXPECT_TRUE(fast != NULL) << why;
    EXPECT_TRUE(plain != NULL) << why;
    if (fast && plain) EXPECT_TRUE(EqualRgn(fast, plain)) << why;
    if (plain) DeleteObject(plain);
    return fast;
}

struct SkinCase {
    TestSkin skin;
    ~SkinCase() { DeleteObject(skin.bitmap); }
};

}  // namespace

TEST(SkinShape, AllWhiteLeavesTheExtraColumnAndRow) {
    SkinCase c = {createTestSkin(200, 100)};
    fillTestSkin(c.skin, kWhite);
    HRGN shape = expectSameShape(c.skin, "all white");
    ASSERT_TRUE(shape != NULL);
    EXPECT_TRUE(PtInRegion(shape, 200, 0));
    EXPECT_TRUE(PtInRegion(shape, 0, 100));
    EXPECT_TRUE(PtInRegion(shape, 200, 100));
    EXPECT_FALSE(PtInRegion(shape, 199, 99));
    EXPECT_FALSE(PtInRegion(shape, 0, 0));
    DeleteObject(shape);
}

TEST(SkinShape, NoWhiteKeepsTheWholeRectangle) {
    SkinCase c = {createTestSkin(200, 100)};
    fillTestSkin(c.skin, 0x204080);
    HRGN shape = expectSameShape(c.skin, "no white");
    HRGN whole = CreateRectRgn(0, 0, 201, 101);
    ASSERT_TRUE(shape != NULL);
    EXPECT_TRUE(EqualRgn(shape, whole));
    DeleteObject(whole);
    DeleteObject(shape);
}

TEST(SkinShape, NearWhiteStays) {
    SkinCase c = {createTestSkin(20, 10)};
    fillTestSkin(c.skin, kWhite);
    setSkinPixel(c.skin, 5, 5, 0xFEFEFE);
    setSkinPixel(c.skin, 6, 5, 0xFFFFFE);
    HRGN shape = expectSameShape(c.skin, "near white");
    ASSERT_TRUE(shape != NULL);
    EXPECT_TRUE(PtInRegion(shape, 5, 5));
    EXPECT_TRUE(PtInRegion(shape, 6, 5));
    EXPECT_FALSE(PtInRegion(shape, 7, 5));
    DeleteObject(shape);
}

TEST(SkinShape, RandomSkinsAndPatterns) {
    std::mt19937 random(20261212);
    for (int i = 0; i < 24; i++) {
        int32_t width = 1 + (int32_t)(random() % 150), height = 1 + (int32_t)(random() % 90);
        // Band edges (every 32 rows) and single rows and columns come up among these sizes.
        if (i == 0) width = 1, height = 1;
        if (i == 1) width = 33, height = 64;
        if (i == 2) width = 64, height = 65;
        SkinCase c = {createTestSkin(width, height)};
        uint32_t whiteShare = random() % 101;
        for (int32_t y = 0; y < height; y++)
            for (int32_t x = 0; x < width; x++)
                setSkinPixel(c.skin, x, y, random() % 100 < whiteShare ? kWhite : (uint32_t)(random() & 0xFFFFFF));
        HRGN shape = expectSameShape(c.skin, "random " + std::to_string(width) + "x" + std::to_string(height));
        if (shape) DeleteObject(shape);
    }
    SkinCase checks = {createTestSkin(97, 70)};
    for (int32_t y = 0; y < 70; y++)
        for (int32_t x = 0; x < 97; x++) setSkinPixel(checks.skin, x, y, (x + y) % 2 ? kWhite : 0);
    HRGN shape = expectSameShape(checks.skin, "checkerboard");
    if (shape) DeleteObject(shape);
}

// ---- loadSkin with files ----

namespace {

std::string tempPath(const char *name) {
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    return std::string(folder) + name;
}

void writeBytes(const std::string &path, const std::vector<uint8_t> &bytes) {
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_TRUE(f != NULL);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// A 24-bit bitmap file: white with a kept block at (2, 1)-(6, 4), or a checkerboard of white and
// kept pixels; a header may claim another size.
std::vector<uint8_t> bitmapFile(int32_t width, int32_t height, int32_t claimedWidth = 0, int32_t claimedHeight = 0,
                                bool checkerboard = false) {
    int32_t stride = (width * 3 + 3) & ~3;
    std::vector<uint8_t> b(54 + (size_t)stride * height, 0);
    b[0] = 'B';
    b[1] = 'M';
    uint32_t values[] = {(uint32_t)b.size(), 0, 54, 40};
    memcpy(&b[2], values, sizeof values);
    int32_t w = claimedWidth ? claimedWidth : width, h = claimedHeight ? claimedHeight : height;
    memcpy(&b[18], &w, 4);
    memcpy(&b[22], &h, 4);
    uint16_t planes = 1, bits = 24;
    memcpy(&b[26], &planes, 2);
    memcpy(&b[28], &bits, 2);
    for (int32_t y = 0; y < height; y++) {
        for (int32_t x = 0; x < width; x++) {
            int32_t top = height - 1 - y;  // rows stored from the bottom
            bool kept = checkerboard ? (x + top) % 2 == 0 : (x >= 2 && x < 6 && top >= 1 && top < 4);
            uint8_t *p = &b[54 + (size_t)y * stride + (size_t)x * 3];
            p[0] = p[1] = p[2] = kept ? 0x40 : 0xFF;
        }
    }
    return b;
}

}  // namespace

TEST(SkinShape, LoadsTheBitmapAndItsPositions) {
    std::string bmp = tempPath("moa_unit.bmp"), txt = tempPath("moa_unit.txt");
    writeBytes(bmp, bitmapFile(10, 6));
    std::string positions = "@TitlePos=10,5,200,25\r\n@font_color=FF8000\r\n@FONT_NAME\tArial\r\n";
    writeBytes(txt, std::vector<uint8_t>(positions.begin(), positions.end()));
    VisModule module;
    memset(&module, 0, sizeof module);
    module.hDllInstance = GetModuleHandleA(NULL);  // no progress dialog here: the shape is built anyway
    int32_t width = 0, height = 0;
    ASSERT_EQ(1, loadSkin(bmp.c_str(), &module, "Default", &width, &height)) << skinLoadFailure();
    EXPECT_EQ(10, width);
    EXPECT_EQ(6, height);
    EXPECT_EQ(200, skinLook.layout.titleRect.right);
    EXPECT_EQ(0x0080FFu, skinLook.fontColor);
    EXPECT_STREQ("Arial", skinLook.fontName);
    EXPECT_EQ(15, skinLook.layout.lyricsRect[0].left);

    // The shape goes to a window, which owns it from then on.
    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 6, NULL, NULL, NULL, NULL);
    ASSERT_TRUE(window != NULL);
    EXPECT_EQ(1, applySkinRegion(window));
    HRGN applied = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, GetWindowRgn(window, applied));
    HRGN expected = CreateRectRgn(2, 1, 6, 4);
    HRGN edges = CreateRectRgn(10, 0, 11, 7);
    CombineRgn(expected, expected, edges, RGN_OR);
    SetRectRgn(edges, 0, 6, 11, 7);
    CombineRgn(expected, expected, edges, RGN_OR);
    EXPECT_TRUE(EqualRgn(applied, expected));
    EXPECT_EQ(0, applySkinRegion(window)) << "given once";
    for (HRGN r : {applied, expected, edges}) DeleteObject(r);
    DestroyWindow(window);
    freeSkin();
    freeSkin();  // twice is harmless
    DeleteFileA(txt.c_str());

    // Without a positions file the defaults stay.
    ASSERT_EQ(1, loadSkin(bmp.c_str(), &module, "Default", &width, &height));
    EXPECT_FALSE(isSkinRectDrawn(skinLook.layout.titleRect));
    EXPECT_EQ(0x909090u, skinLook.fontColor);
    EXPECT_STREQ("Default", skinLook.fontName);
    freeSkin();
    DeleteFileA(bmp.c_str());
}

// The text of a reason up to where the path goes in.
std::string reasonStart(const char *format) { return std::string(format, strstr(format, "%") - format); }

TEST(SkinShape, RefusesWhatItCannotUse) {
    VisModule module;
    memset(&module, 0, sizeof module);
    struct Case {
        const char *name;
        std::vector<uint8_t> bytes;
        const char *reason;
    } cases[] = {
        {"moa_huge.bmp", bitmapFile(4, 4, 30000, 20000), kTextSkinTooLarge},  // refused from its header
        {"moa_text.bmp", std::vector<uint8_t>(100, 'x'), kTextSkinUnreadable},
        {"moa_short.bmp", bitmapFile(4, 4), kTextSkinUnreadable},              // cut inside its rows
        {"moa_empty.bmp", {}, kTextSkinUnreadable},
        {"moa_checks.bmp", bitmapFile(300, 120, 0, 0, true), kTextSkinTooComplex},  // 18 000 runs
    };
    cases[2].bytes.resize(60);
    for (const Case &c : cases) {
        std::string path = tempPath(c.name);
        writeBytes(path, c.bytes);
        int32_t width = -1, height = -1;
        EXPECT_EQ(0, loadSkin(path.c_str(), &module, "Default", &width, &height)) << c.name;
        std::string failure = skinLoadFailure();
        EXPECT_EQ(0u, failure.find(reasonStart(c.reason))) << c.name;
        EXPECT_NE(std::string::npos, failure.find(c.name)) << c.name;
        EXPECT_EQ(15, skinLook.layout.lyricsRect[0].left) << "the plain window's boxes";
        DeleteFileA(path.c_str());
    }
    int32_t width = 0, height = 0;
    EXPECT_EQ(0, loadSkin(tempPath("moa_missing.bmp").c_str(), &module, "Default", &width, &height));
    EXPECT_NE(std::string::npos, std::string(skinLoadFailure()).find("moa_missing.bmp"));

    // Just within the limit: a checkerboard of fewer rectangles loads.
    std::string path = tempPath("moa_fine.bmp");
    writeBytes(path, bitmapFile(200, 150, 0, 0, true));  // 15 000 runs
    EXPECT_EQ(1, loadSkin(path.c_str(), &module, "Default", &width, &height)) << skinLoadFailure();
    static_assert(100 * 150 < kMaxSkinShapeRects && 150 * 120 > kMaxSkinShapeRects, "the two checkerboards");
    freeSkin();
    DeleteFileA(path.c_str());
}

}  // namespace skin_region_test
