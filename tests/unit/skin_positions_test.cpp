#include "skin/skin_positions.h"

#include <gtest/gtest.h>

#include <string.h>

#include <string>

// Each test file keeps its helpers in a namespace of its own: the files are compiled in batches.
namespace skin_positions_test {

static SkinLook lookFrom(const std::string &file) {
    SkinLook look;
    resetSkinLook(look, "Default Face");
    readSkinPositions(look, file.data(), (int32_t)file.size());
    return look;
}

static void expectRect(const SkinRect &r, int32_t left, int32_t top, int32_t right, int32_t bottom,
                       const std::string &why) {
    EXPECT_EQ(left, r.left) << why;
    EXPECT_EQ(top, r.top) << why;
    EXPECT_EQ(right, r.right) << why;
    EXPECT_EQ(bottom, r.bottom) << why;
}

TEST(SkinPositions, DefaultsBeforeTheFile) {
    SkinLook look = lookFrom("");
    expectRect(look.layout.lyricsRect[0], 15, 15, 365, 40, "box 1");
    expectRect(look.layout.lyricsRect[1], 15, 42, 365, 67, "box 2");
    for (const SkinRect *r : {&look.layout.titleRect, &look.layout.artistRect, &look.layout.wordsRect,
                              &look.layout.musicRect, &look.layout.moaByRect, &look.layout.timeRect})
        EXPECT_FALSE(isSkinRectDrawn(*r));
    EXPECT_STREQ("Default Face", look.fontName);
    EXPECT_EQ(0x909090u, look.fontColor);
}

TEST(SkinPositions, EachKeySetsItsRectangle) {
    SkinLook look = lookFrom(
        "@LyricsPos1 = 10,20,300,44\r\n"
        "@LyricsPos2=1,2,3,4\n"
        "@TitlePos=10,5,200,25\r"
        "@ArtistPos\t=\t5,6,7,8\n"
        "@WordsPos 9,10,11,12\n"
        "@musicpos=13,14,15,16\n"  // keys are compared without case
        "@MOABYPOS=17,18,19,20\n"
        "@TimePos=21,22,23,24");  // no line end at the end of the file
    expectRect(look.layout.lyricsRect[0], 10, 20, 300, 44, "LyricsPos1");
    expectRect(look.layout.lyricsRect[1], 1, 2, 3, 4, "LyricsPos2");
    expectRect(look.layout.titleRect, 10, 5, 200, 25, "TitlePos");
    expectRect(look.layout.artistRect, 5, 6, 7, 8, "ArtistPos");
    expectRect(look.layout.wordsRect, 9, 10, 11, 12, "WordsPos");
    expectRect(look.layout.musicRect, 13, 14, 15, 16, "MusicPos");
    expectRect(look.layout.moaByRect, 17, 18, 19, 20, "MoaByPos");
    expectRect(look.layout.timeRect, 21, 22, 23, 24, "TimePos");
    EXPECT_TRUE(isSkinRectDrawn(look.layout.titleRect));
}

// Numbers are read leniently: digits count, anything else is passed over; only the first ten
// characters of a number count; missing numbers stay 0. A rectangle can come out negative or huge.
TEST(SkinPositions, RectangleNumbers) {
    struct Case {
        const char *value;
        int32_t left, top, right, bottom;
    } cases[] = {
        {"0,0,0,0", 0, 0, 0, 0},
        {" 10 , 20 , 300 , 44 ", 10, 20, 300, 44},
        {"1a2,-5,x,9", 12, 5, 0, 9},
        {"10,20", 10, 20, 0, 0},
        {"", 0, 0, 0, 0},
        {",,,", 0, 0, 0, 0},
        {"12345678901234,5,6,7", 1234567890, 5, 6, 7},  // the rest of a long number is skipped
        {"1,2,3,4,5,6", 1, 2, 3, 4},
        {"4294967295,4294967296,2147483648,9999999999", -1, 0, INT32_MIN, 1410065407},  // wrapped
        {"1,2,3,12345678901", 1, 2, 3, 1234567890},
        {"1 = 2,3,4,5", 12, 3, 4, 5},  // separators are skipped after the key only
    };
    for (const Case &c : cases) {
        SkinLook look = lookFrom(std::string("@TitlePos=") + c.value + "\n");
        expectRect(look.layout.titleRect, c.left, c.top, c.right, c.bottom, c.value);
    }
}

TEST(SkinPositions, ZeroRectangleIsNotDrawn) {
    EXPECT_FALSE(isSkinRectDrawn(lookFrom("@TitlePos=0,0,0,0\n").layout.titleRect));
    EXPECT_FALSE(isSkinRectDrawn(lookFrom("@TitlePos=10,5,0,25\n").layout.titleRect));
    EXPECT_FALSE(isSkinRectDrawn(lookFrom("@TitlePos=10,5,200,0\n").layout.titleRect));
    EXPECT_TRUE(isSkinRectDrawn(lookFrom("@TitlePos=0,0,1,1\n").layout.titleRect));
}

TEST(SkinPositions, FontColour) {
    struct Case {
        const char *line;
        uint32_t colour;  // 0x00BBGGRR
    } cases[] = {
        {"@font_color=FF8000", 0x0080FF},   // orange
        {"@font_color = ff8000", 0x0080FF},
        {"@font_color=000000", 0x000000},
        {"@FONT_COLOR=0000FF", 0xFF0000},   // blue
        {"@font_color=12345678FF8000", 0x0080FF},  // only the last characters count
        {"@font_color=FF80", 0x80FF00},     // short: the digits end up in green and blue
        {"@font_color=FF 80 00", 0x000008},  // separators count as zero digits
        {"@font_color=", 0x000000},
        {"@font_colorXYZ", 0x000000},
    };
    for (const Case &c : cases) EXPECT_EQ(c.colour, lookFrom(std::string(c.line) + "\r\n").fontColor) << c.line;
}

TEST(SkinPositions, FontName) {
    struct Case {
        const char *line, *face;
    } cases[] = {
        {"@font_name=Arial", "Arial"},
        {"@FONT_NAME\t\x82\x6c\x82\x72 \x96\xbe\x92\xa9", "\x82\x6c\x82\x72 \x96\xbe\x92\xa9"},  // a tab, a Shift-JIS face
        {"@font_name = = Courier New ", "Courier New "},  // the rest of the line, as it is
        {"@font_name=", ""},
    };
    for (const Case &c : cases) EXPECT_STREQ(c.face, lookFrom(std::string(c.line) + "\n").fontName) << c.line;

    // A face longer than its buffer is cut at a whole character.
    std::string longFace;
    for (int i = 0; i < 60; i++) longFace += "\x82\xa0";
    std::string face = lookFrom("@font_name=AB" + longFace + "\n").fontName;
    EXPECT_EQ((size_t)kSkinFontNameSize - 2, face.size());
    EXPECT_EQ('A', face[0]);
    EXPECT_EQ('\xa0', face.back());
}

TEST(SkinPositions, LinesThatSetNothing) {
    SkinLook look = lookFrom(
        " @TitlePos=1,2,3,4\n"     // not at the start of the line
        "TitlePos=1,2,3,4\n"
        "@Title=1,2,3,4\n"         // shorter than a key
        "@Unknown=1,2,3,4\n"
        "\n\r\n\r"
        "@ArtistPos=1,2,3,4\n"
        "@ArtistPos=5,6,7,8\n");  // later lines override earlier ones
    EXPECT_FALSE(isSkinRectDrawn(look.layout.titleRect));
    expectRect(look.layout.artistRect, 5, 6, 7, 8, "the later line");
    expectRect(look.layout.lyricsRect[0], 15, 15, 365, 40, "untouched");
}

TEST(SkinPositions, ReadsOnlyTheFirst50000Bytes) {
    std::string file(kSkinPositionsMaxBytes - 20, '#');
    file += "\n@TitlePos=1,2,3,456789\n@ArtistPos=1,2,3,4\n";
    SkinLook look = lookFrom(file);
    // The title's line is cut where the reading stops; the artist's line is beyond it.
    expectRect(look.layout.titleRect, 1, 2, 3, 456, "cut at the limit");
    EXPECT_FALSE(isSkinRectDrawn(look.layout.artistRect));
}

TEST(SkinPositions, NothingToRead) {
    SkinLook look;
    resetSkinLook(look, NULL);
    EXPECT_EQ(0, readSkinPositions(look, NULL, 10));
    EXPECT_EQ(0, readSkinPositions(look, "@TitlePos=1,2,3,4", -1));
    EXPECT_STREQ("", look.fontName);
    const char *two = "@TitlePos=1,2,3,4\n@font_color=1\n";
    EXPECT_EQ(2, readSkinPositions(look, two, (int32_t)strlen(two)));
}

}  // namespace skin_positions_test
