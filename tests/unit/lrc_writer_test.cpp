// The Enhanced LRC export: its bytes for a small song, the decisions LRC leaves to the writer, and
// the way back through the LRC reader. Japanese characters are written as bytes: code page 932
// "\x82\xA0" is the hiragana A, "\xE3\x81\x82" in UTF-8.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

#include "lyrics/lrc_writer.h"
#include "lyrics/lyrics_reader.h"
#include "lyrics/lyrics_writer.h"
#include "lyrics/text_encoding.h"
#include "resources/texts.h"
#include "lyrics_test_support.h"

namespace lrc_writer_test {

using LrcExport = LyricsTest;

std::string exportOf(const LyricsDocument &doc, int32_t *replaced = nullptr) {
    std::vector<char> out(kMaxLrcFileSize);
    int32_t n = formatLrcFile(doc, out.data(), (int32_t)out.size(), replaced);
    return n < 0 ? std::string("(failed)") : std::string(out.data(), (size_t)n);
}

// The fixture song as a ".moa" file: title, artist and timer, a line timed word by word, a line of
// Japanese characters with its closing tag, and a last line closed by its own tag.
const char kFixtureMoa[] =
    "@Title  = \x96\xE9\x8B\xF3\r\n"  // "夜空"
    "@Artist = Singer\r\n"
    "@MoaBy  = Timer\r\n"
    "\r\n"
    "[00:01:00]Hello [00:01:50]world[00:02:20]\r\n"
    "[00:03:00]\x82\xA0[00:03:40]\x82\xA2[00:03:80]\x81\x60[00:04:10]\r\n"  // "あい～"
    "[01:05:25]end[01:06:00]\r\n";

const char kFixtureLrc[] =
    "[ti:\xE5\xA4\x9C\xE7\xA9\xBA]\r\n"
    "[ar:Singer]\r\n"
    "[by:Timer]\r\n"
    "[00:01.00]Hello <00:01.50>world<00:02.20>\r\n"
    "[00:03.00]\xE3\x81\x82<00:03.40>\xE3\x81\x84<00:03.80>\xEF\xBD\x9E<00:04.10>\r\n"
    "[01:05.25]end<01:06.00>\r\n";

TEST_F(LrcExport, FixtureSongByteForByteAndBack) {
    useDefaultFont();
    ASSERT_EQ(parseText(kFixtureMoa, kFormMoa), 1);
    std::string rows = documentSummary(lyrics);
    EXPECT_EQ(exportOf(lyrics), kFixtureLrc);

    // Read back as an ".lrc" file is read: the same rows, times and song information.
    ASSERT_EQ(detectTextEncoding(kFixtureLrc, (int32_t)strlen(kFixtureLrc)), kUtf8);
    char converted[512];
    int32_t replaced = 0;
    int32_t n = convertToCp932(kFixtureLrc, (int32_t)strlen(kFixtureLrc), kUtf8, converted, sizeof converted, &replaced);
    EXPECT_EQ(replaced, 0);
    clearSongInfo(lyrics.songInfo);
    ASSERT_EQ(parseText(std::string(converted, (size_t)n), kFormLrc), 1);
    EXPECT_EQ(documentSummary(lyrics), rows);
    EXPECT_STREQ(lyrics.songInfo.title, "\x96\xE9\x8B\xF3");
    EXPECT_STREQ(lyrics.songInfo.artist, "Singer");
    EXPECT_STREQ(lyrics.songInfo.moaBy, "Timer");
}

// A row in the compact form of rowSummary: "text|time:pos time:pos ...", "-" for no time.
void setRow(LyricsDocument &doc, int32_t row, const std::string &summary) {
    LyricLine &line = doc.lines[row];
    size_t bar = summary.find('|');
    std::string text = summary.substr(0, bar);
    snprintf(line.text, sizeof line.text, "%s", text.c_str());
    for (int32_t k = 0; k < kWorkingSlots; k++) line.tags[k] = {kNoTime, 0};
    line.blankBefore = 0;
    size_t at = bar + 1;
    for (int32_t k = 0; at < summary.size() && k < kWorkingSlots; k++) {
        size_t colon = summary.find(':', at), space = summary.find(' ', at);
        std::string time = summary.substr(at, colon - at);
        line.tags[k].time = time == "-" ? (int32_t)kNoTime : atoi(time.c_str());
        line.tags[k].pos = atoi(summary.c_str() + colon + 1);
        at = space == std::string::npos ? summary.size() : space + 1;
    }
}

// What LRC cannot say in its own terms, and how each is written.
TEST_F(LrcExport, RowsAsLrcCanHoldThem) {
    struct Case {
        const char *what;
        std::vector<std::string> rows;
        const char *lrc;
        int32_t replaced;
    } const cases[] = {
        {"a line timed at its start only", {"la la|150:0"}, "[00:01.50]la la\r\n", 0},
        {"a row without a start time: its bare text, which readers pass over",
         {"sung|100:0 200:4", "later|-:0"}, "[00:01.00]sung<00:02.00>\r\nlater\r\n", 0},
        {"a row whose start lost its time keeps its text only", {"ab|-:0 300:1 400:2"}, "ab\r\n", 0},
        {"an empty row: its bare line tag, the end of the line before",
         {"a|100:0", "|200:0", "b|300:0"}, "[00:01.00]a\r\n[00:02.00]\r\n[00:03.00]b\r\n", 0},
        {"from 100 minutes on the minutes take three digits and more",
         {"a|599999:0 600000:1", "b|429496729:0"}, "[99:59.99]a<100:00.00>\r\n[71582:47.29]b\r\n", 0},
        {"a tag inside a character stands after it",
         {"\x82\xA0\x82\xA2|100:0 200:1 300:4"}, "[00:01.00]\xE3\x81\x82<00:02.00>\xE3\x81\x84<00:03.00>\r\n", 0},
        {"positions edited backwards: the text is written once, in order",
         {"abcd|100:0 200:3 300:2 400:4"}, "[00:01.00]abc<00:02.00><00:03.00>d<00:04.00>\r\n", 0},
        {"a tag past a shortened text closes it", {"ab|100:0 200:1 300:9 400:12"},
         "[00:01.00]a<00:02.00>b<00:03.00>\r\n", 0},
        {"tags after the closing tag and after an empty slot are not the line's",
         {"ab|100:0 200:2 300:1", "cd|400:0 -:1 500:2"}, "[00:01.00]ab<00:02.00>\r\n[00:04.00]cd\r\n", 0},
        {"half-width katakana, the wave dash and a lone lead byte",
         {"\xB1\x81\x60\x82|100:0"}, "[00:01.00]\xEF\xBD\xB1\xEF\xBD\x9E\xEF\xBC\x9F\r\n", 1},
        {"a line end inside a text is a space", {"a\rb|100:0"}, "[00:01.00]a b\r\n", 0},
        {"user-defined characters and bytes that would read back as Shift-JIS",
         {"\xF0\x40\x80\xA0\xFD|100:0"}, "[00:01.00]\xEF\xBC\x9F\xEF\xBC\x9F\xEF\xBC\x9F\xEF\xBC\x9F\r\n", 4},
    };
    for (const Case &c : cases) {
        clearSongInfo(lyrics.songInfo);
        clearLyricsRows(lyrics);
        for (size_t r = 0; r < c.rows.size(); r++) setRow(lyrics, (int32_t)r, c.rows[r]);
        lyrics.lastLine = (int32_t)c.rows.size() - 1;
        int32_t replaced = -1;
        EXPECT_EQ(exportOf(lyrics, &replaced), c.lrc) << c.what;
        EXPECT_EQ(replaced, c.replaced) << c.what;
    }
}

TEST_F(LrcExport, HeadersOnlyForFieldsThatAreSet) {
    clearLyricsRows(lyrics);
    setRow(lyrics, 0, "a|100:0");
    lyrics.lastLine = 0;
    struct Case {
        const char *title, *artist, *moaBy, *lrc;
    } const cases[] = {
        {"", "", "", "[00:01.00]a\r\n"},
        {"", "Singer", "", "[ar:Singer]\r\n[00:01.00]a\r\n"},
        {"[Live]", "", "me", "[ti:[Live]]\r\n[by:me]\r\n[00:01.00]a\r\n"},  // the reader takes up to the last ']'
    };
    for (const Case &c : cases) {
        clearSongInfo(lyrics.songInfo);
        snprintf(lyrics.songInfo.title, kSongInfoSize, "%s", c.title);
        snprintf(lyrics.songInfo.artist, kSongInfoSize, "%s", c.artist);
        snprintf(lyrics.songInfo.moaBy, kSongInfoSize, "%s", c.moaBy);
        EXPECT_EQ(exportOf(lyrics), c.lrc) << c.title << c.artist << c.moaBy;
    }
}

// The rows of a document without the terminators a reader leaves after a closing tag that the next
// row's start gave ("0:0" at the end of a row): the export writes every closing tag, which reads
// back without one, and a terminator after the closing tag changes nothing.
std::string rowsOf(const LyricsDocument &doc) {
    std::string rows = documentSummary(doc) + "\n", out;
    for (size_t at = 0, end; (end = rows.find('\n', at)) != std::string::npos; at = end + 1) {
        std::string row = rows.substr(at, end - at);
        if (row.size() > 4 && row.compare(row.size() - 4, 4, " 0:0") == 0) row.resize(row.size() - 4);
        out += row + "\n";
    }
    return out;
}

// Documents the readers give come back whole: rows, tags, blank lines (as the recorder reads them)
// and song information.
TEST_F(LrcExport, ReadBackGivesTheSameDocument) {
    std::string fullLine = "[00:10:00]";
    for (int32_t k = 1; k < kWorkingSlots; k++) fullLine += std::string("ab[00:") + std::to_string(10 + k) + ":00]";
    struct Case {
        const char *what;
        std::string source;
        LyricsForm form;
    } const cases[] = {
        {"the fixture", kFixtureMoa, kFormMoa},
        {"closed by the next row's start", "[00:01:00]a\r\n\r\n[00:05:00]b[00:06:00]\r\n", kFormMoa},
        {"long times", "[99:59:99]a[100:00:01]\r\n[71582:47:29]b\r\n", kFormMoa},
        {"every working slot", fullLine + "\r\n", kFormMoa},
        {"text with brackets that are no tags", "[00:01:00]a [b] <c>[00:02:00]\r\n", kFormMoa},
        {"title with brackets and spaces", "@Title  = [Live] x \r\n@Artist = A\r\n[00:01:00]a\r\n", kFormMoa},
        {"blank lines the recorder keeps", "[00:01.00]a\n\n[00:05.00]<00:05.00>b <00:05.50>c\n\n\n[00:09.00]d", kFormLrc},
    };
    for (const Case &c : cases) {
        clearSongInfo(lyrics.songInfo);
        ASSERT_EQ(parseText(c.source, c.form, {1, 0}), 1) << c.what;
        std::string rows = rowsOf(lyrics);
        SongInfo info = lyrics.songInfo;
        std::string lrc = exportOf(lyrics);
        clearSongInfo(lyrics.songInfo);
        std::vector<char> converted(lrc.size() + 1);
        int32_t replaced = 0;
        int32_t n = convertToCp932(lrc.data(), (int32_t)lrc.size(), detectTextEncoding(lrc.data(), (int32_t)lrc.size()),
                                   converted.data(), (int32_t)converted.size(), &replaced);
        ASSERT_EQ(parseText(std::string(converted.data(), (size_t)n), kFormLrc, {1, 0}), 1) << c.what;
        EXPECT_EQ(rowsOf(lyrics), rows) << c.what << "\n" << lrc;
        EXPECT_STREQ(lyrics.songInfo.title, info.title) << c.what;
        EXPECT_STREQ(lyrics.songInfo.artist, info.artist) << c.what;
        EXPECT_STREQ(lyrics.songInfo.moaBy, info.moaBy) << c.what;
    }
}

// Every code page 932 character converts to UTF-8 and back to its own bytes.
TEST_F(LrcExport, EveryCharacterConvertsBack) {
    int32_t held = 0;
    for (uint32_t code = 0x20; code < 0x10000; code++) {
        if (code >= 0x7F && code < 0x100 && !(code >= 0xA1 && code <= 0xDF)) continue;
        char bytes[2];
        int32_t size = code > 0xFF ? 2 : 1;
        if (size == 2) bytes[0] = (char)(code >> 8), bytes[1] = (char)code;
        else bytes[0] = (char)code;
        if (size == 2 && !isShiftJisLeadByte((uint8_t)bytes[0])) continue;
        char utf8[8], back[4];
        int32_t replaced = 0;
        int32_t n = convertCp932ToUtf8(bytes, size, utf8, sizeof utf8, &replaced);
        if (replaced) continue;  // not held: written as "？"
        held++;
        int32_t m = convertToCp932(utf8, n, kUtf8, back, sizeof back, &replaced);
        ASSERT_EQ(std::string(back, (size_t)m), std::string(bytes, (size_t)size)) << std::hex << code;
    }
    EXPECT_GT(held, 7000);
}

TEST_F(LrcExport, TheExportSizeBoundHoldsTheLongestDocument) {
    clearSongInfo(lyrics.songInfo);
    for (char *field : {lyrics.songInfo.title, lyrics.songInfo.artist, lyrics.songInfo.moaBy}) {
        memset(field, '\xB1', kSongInfoSize - 1);  // half-width katakana: three UTF-8 bytes each
        field[kSongInfoSize - 1] = '\0';
    }
    for (int32_t row = 0; row < kMaxLines; row++) {
        LyricLine &line = lyrics.lines[row];
        memset(line.text, '\xB1', kLineTextSize - 1);
        line.text[kLineTextSize - 1] = '\0';
        line.blankBefore = 1;
        for (int32_t k = 0; k < kWorkingSlots; k++) line.tags[k] = {INT32_MAX - 1, k == kWorkingSlots - 1 ? 999 : k};
    }
    lyrics.lastLine = kMaxLines - 1;
    std::vector<char> out(kMaxLrcFileSize);
    int32_t n = formatLrcFile(lyrics, out.data(), (int32_t)out.size());
    EXPECT_EQ(n, kMaxLrcFileSize);  // the bound is met exactly
    EXPECT_EQ(formatLrcFile(lyrics, out.data(), n - 1), -1);
}

// The file goes through the save's temporary-file replace: a failed replace keeps the old file.
TEST_F(LrcExport, WritingReplacesOnlyWhenComplete) {
    useDefaultFont();
    ASSERT_EQ(parseText(kFixtureMoa, kFormMoa), 1);
    std::string dir = scratchDir("lrc_export");
    std::string path = dir + "/song.lrc";
    writeFile(path, "old");
    auto keep = replaceFileHook;
    replaceFileHook = [](const char *, const char *) { return 0; };
    EXPECT_EQ(writeLrcFile(lyrics, path.c_str()), 0);
    replaceFileHook = keep;
    EXPECT_STREQ(lyricsWriteFailure(), kTextWriteNotReplaced);
    EXPECT_EQ(readFile(path), "old");
    ASSERT_EQ(writeLrcFile(lyrics, path.c_str()), 1);
    EXPECT_EQ(readFile(path), kFixtureLrc);
    EXPECT_FALSE(fileExists(dir + "/song.lr~"));
}

}  // namespace lrc_writer_test
