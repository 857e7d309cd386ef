#include "skin/skin_text.h"

#include <gtest/gtest.h>

#include <string.h>

#include <string>

// Each test file keeps its helpers in a namespace of its own: the files are compiled in batches.
namespace skin_text_test {

namespace {

// Ten pixels a byte; counts the measurements.
struct FakeFont {
    int32_t calls;
};

int32_t measureTenPerByte(void *context, const char *bytes, int32_t count) {
    ((FakeFont *)context)->calls++;
    return 10 * count;
}

int32_t fit(const std::string &text, const SkinRect &r) {
    FakeFont font = {0};
    int32_t fitted = fitSkinText(text.data(), (int32_t)text.size(), r, measureTenPerByte, &font);
    EXPECT_LE(font.calls, (int32_t)text.size() + 1) << "one measurement per character at most";
    return fitted;
}

}  // namespace

TEST(SkinText, FontHeightOfTheRectangle) {
    struct Case {
        SkinRect r;
        int32_t height;
    } cases[] = {
        {{10, 5, 200, 25}, 20},
        {{0, 0, 1, 0}, 0},
        {{0, 30, 1, 10}, 2},                    // upside down
        {{0, INT32_MIN, 1, INT32_MAX}, 2048},   // no wider than a skin is high
        {{0, INT32_MAX, 1, INT32_MIN}, 2},
    };
    for (const Case &c : cases) EXPECT_EQ(c.height, skinTextHeight(c.r)) << c.r.top << " " << c.r.bottom;
}

TEST(SkinText, CutToTheRectangleWidth) {
    const SkinRect title = {10, 5, 200, 25};  // 190 pixels
    std::string latin(25, 'a');
    EXPECT_EQ(19, fit(latin, title));
    EXPECT_EQ(10, fit(std::string(10, 'a'), title));
    EXPECT_EQ(19, fit(std::string(19, 'a'), title));
    EXPECT_EQ(0, fit("", title));
}

TEST(SkinText, CutsWholeCharacters) {
    const SkinRect r = {0, 0, 25, 10};  // room for two bytes
    // "A" and a double-byte character: never the lead byte alone.
    EXPECT_EQ(1, fit("A\x82\xa0", r));
    // A trail byte that looks like a lead byte (0x81-0x9F) does not start a character.
    EXPECT_EQ(2, fit("\x83\x81\x83\x81", r));
    EXPECT_EQ(2, fit("\x83\x81" "AB", r));
    EXPECT_EQ(2, fit("AB\x83\x81", r));
    // A lead byte at the very end is a character of its own.
    EXPECT_EQ(2, fit("AB\x83", r));
    EXPECT_EQ(2, fit("\x83\x81", r));
}

TEST(SkinText, NoRoomGivesNoText) {
    EXPECT_EQ(0, fit("abc", SkinRect{10, 0, 19, 10}));
    EXPECT_EQ(0, fit("abc", SkinRect{10, 0, 10, 10}));
    EXPECT_EQ(0, fit("\x82\xa0\x82\xa0", SkinRect{50, 0, 10, 10}));  // right of left: stops at nothing
    EXPECT_EQ(3, fit("abc", SkinRect{INT32_MIN, 0, INT32_MAX, 10}));
}

TEST(SkinText, PlayTime) {
    struct Case {
        uint32_t posMs;
        int32_t playState;
        const char *text;
    } cases[] = {
        {0, 1, "00:00"},
        {65432, 1, "01:05"},
        {65432, 3, "01:05"},
        {65432, 0, ""},
        {6000000, 1, "100:00"},
        {4294967295u, 1, "71582:47"},
    };
    for (const Case &c : cases) {
        char out[kSkinTimeTextSize];
        EXPECT_EQ((int32_t)strlen(c.text), formatSkinTime(out, sizeof out, c.posMs, c.playState));
        EXPECT_STREQ(c.text, out);
    }
    char small[4];
    EXPECT_EQ(3, formatSkinTime(small, sizeof small, 65432, 1));
    EXPECT_STREQ("01:", small);
}

}  // namespace skin_text_test
