// The generated text table holds code page 932 bytes in both builds. Anchors with known bytes: the
// font face must match the name Windows knows byte for byte, and the status texts are shown as
// they are.
#include "resources/texts.h"

#include <gtest/gtest.h>

#include <string.h>

#include <string>

// Each test file keeps its helpers in a namespace of its own: the files are compiled in batches.
namespace texts_test {

TEST(TextTable, HoldsCodePage932Bytes) {
    struct Case {
        const char *text;
        size_t size;
        const char *bytes;
    } cases[] = {
        // ＭＳ ゴシック: full-width letters, an ASCII space, katakana.
        {kTextDefaultFont, sizeof kTextDefaultFont, "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e"},
        // 元に戻しました。: kanji, hiragana, the ideographic full stop.
        {kTextUndone, sizeof kTextUndone, "\x8C\xB3\x82\xC9\x96\xDF\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x42"},
        // An ideographic space before ASCII that a hex escape would otherwise swallow.
        {kTextTitleMoaBy, sizeof kTextTitleMoaBy, "\x81\x40[MOAFILE by..."},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(std::string(c.text), std::string(c.bytes));
        EXPECT_EQ(c.size, strlen(c.bytes) + 1) << c.bytes;  // no byte hidden behind a terminator
    }
}

TEST(TextTable, KeepsEscapesAndFormats) {
    EXPECT_EQ(std::string(kTextTagAdded).find("\"Z\""), 20u);  // after ten double-byte characters
    EXPECT_EQ(std::string(kTextLyricsLoaded).rfind("\"%s / %s\"  ", 0), 0u);
}

}  // namespace texts_test
