/*
 * Tests for the lyrics reader: they feed MOA and TXT text through the parser and check the
 * resulting rows, song headers, font settings and the limits on tags, text length and row count.
 * They also cover the reader modes that keep or drop tags, the path helpers that swap extensions
 * and join folders without splitting double-byte characters, and the lookup that finds a lyrics
 * file beside a song. Every fixture alias shares LyricsTest, so each test works on the same global
 * `lyrics` document and settings, which each parse replaces.
 */
#include <gtest/gtest.h>

#include <string.h>
#include <string>

#include "lyrics/lyrics_path.h"
#include "lyrics/lyrics_reader.h"
#include "lyrics_test_support.h"

// Each test file keeps its helpers in a namespace of its own: the files are compiled in batches.
namespace lyrics_reader_test {

using Paths = LyricsTest;
using ReadLyrics = LyricsTest;
using ReadMoa = LyricsTest;
using ReadTxt = LyricsTest;
using ReplaceExtension = LyricsTest;

// One parse expectation: `result` is what parseText must return, and `rows` is checked only when
// that result is nonzero.
struct ParseCase {
    const char *name;
    std::string input;
    int result;
    const char *rows;  // documentSummary of the result
};

// Sets the default font once, then runs every case with EXPECT rather than ASSERT, so one failing
// case doesn't hide the rest; each failure is tagged with the case name.
static void expectParses(LyricsForm form, const ParseCase *cases, size_t count, ReaderMode mode) {
    useDefaultFont();
    for (size_t i = 0; i < count; i++) {
        const ParseCase &c = cases[i];
        EXPECT_EQ(parseText(c.input, form, mode), c.result) << c.name;
        if (c.result) {
            EXPECT_EQ(documentSummary(lyrics), c.rows) << c.name;
        }
    }
}

// Times are hundredths of a second: [01:02:03] gives 1*6000 + 2*100 + 3 = 6203. A row that is
// followed by another gains a closing tag at the next row's start, plus a 0:0 terminator.
TEST_F(ReadMoa, LinesAndTags) {
    const ParseCase cases[] = {
        {"long tag", "[01:02:03]abc", 1, "abc|6203:0"},
        {"repeated line keeps its inner timing", "[00:10:00][01:10:00]la[00:11:00]la", 1,
         "lala|1000:0 1100:2 7000:4 0:0\nlala|7000:0 7100:2"},
        {"empty tagged line closes the previous line; a second one stays",
         "[00:01:00]a\r\n[00:02:00]\r\n[00:03:00]\r\n[00:04:00]b", 1,
         "a|100:0 200:1 0:0\n|300:0\nb|400:0"},
        {"equal start times keep file order", "[00:05:00]b\n[00:05:00]a\r[00:01:00]c", 1,
         "c|100:0 500:1 0:0\nb|500:0 500:1 0:0\na|500:0"},
        {"NUL ends a line", std::string("[00:01:00]a\0[00:02:00]b", 23), 1, "a|100:0 200:1 0:0\nb|200:0"},
        {"lines without tag carry nothing", "text\r\n\r\n@unknown=1\r\n[00:01:00]x", 1, "x|100:0"},
        {"tag shape cut by the line end stays text", "[00:01:00]ab[00:0", 1, "ab[00:0|100:0"},
        {"leading tag cut by the line end is no tag", "[00:01:00]a\r\n[00:02", 1, "a|100:0"},
        {"digits are not tested", "[0a:00:00]x", 1, "x|294000:0"},
        {"only headers", "@title=x\r\n@artist=y", 0, ""},
        {"nothing", "", 0, ""},
    };
    // Mode {0, 0} is the one that keeps all tags.
    expectParses(kFormMoa, cases, sizeof cases / sizeof cases[0], {0, 0});
}

// Header keys match in any case, and spaces or tabs around '=' are skipped; a font size header
// also sets lyricFontHeight.
TEST_F(ReadMoa, Headers) {
    useDefaultFont("Default", 32);
    // Preset to 36 so that a change made by the font-size header can be seen.
    lyricFontHeight = 36;
    // Cleared first so the song fields come only from this parse.
    clearSongInfo(lyrics.songInfo);
    ASSERT_EQ(parseText("@Title  = Song \r\n@titles=x\r\n@ARTIST\t= A\r\n@words=W\r\n@music=M\r\n"
                        "@moaby=me\r\n@Font_Size = 28\r\n@FONT_NAME=Gothic\r\n[00:00:01]a",
                        kFormMoa),
              1);
    EXPECT_STREQ(lyrics.songInfo.title, "x");  // the later line wins; "@titles" is a title
    EXPECT_STREQ(lyrics.songInfo.artist, "A");
    EXPECT_STREQ(lyrics.songInfo.words, "W");
    EXPECT_STREQ(lyrics.songInfo.music, "M");
    EXPECT_STREQ(lyrics.songInfo.moaBy, "me");
    EXPECT_STREQ(lyrics.fontName, "Gothic");
    EXPECT_EQ(lyrics.fontSize, 28);
    EXPECT_EQ(lyricFontHeight, 28);

    ASSERT_EQ(parseText("@title = Song \r\n@font_size=0\r\n[00:00:01]a", kFormMoa), 1);
    EXPECT_STREQ(lyrics.songInfo.title, "Song ");  // trailing spaces are kept
    EXPECT_EQ(lyrics.fontSize, 0);
    // A font size of 0 still yields a height of 2, never 0.
    EXPECT_EQ(lyricFontHeight, 2);

    // Values longer than their fields are cut, not overflowed; digits wrap.
    ASSERT_EQ(parseText("@title=" + std::string(700, 't') + "\r\n@font_name=" + std::string(300, 'f') +
                            "\r\n@font_size=99999999999999\r\n[00:00:01]a",
                        kFormMoa),
              1);
    // The 700-byte title is cut to 499 bytes and the 300-byte font name to 99.
    EXPECT_EQ(strlen(lyrics.songInfo.title), 499u);
    EXPECT_EQ(strlen(lyrics.fontName), 99u);
}

// A line takes a tag into every slot; tags past them leave the text too (their piece joins the one
// before) and are counted, so that no tag shows as text.
TEST_F(ReadMoa, InlineTagLimitAndTextLimit) {
    // Tag i holds time i+1 in hundredths, written as seconds (i+1)/100 and hundredths (i+1)%100,
    // and follows letter i, so it lands at position i+1.
    std::string line = "[00:00:00]", text;
    for (int i = 0; i < kWorkingSlots + 1; i++) {
        char tag[16];
        snprintf(tag, sizeof tag, "[00:%02d:%02d]", (i + 1) / 100, (i + 1) % 100);
        text += (char)('a' + i % 26);
        line += std::string(1, text.back()) + tag;
    }
    useDefaultFont();
    // parseLyricsData is called directly, with a zeroed report, so the dropped-tag count can be
    // read.
    LyricsSourceReport report = {"", kShiftJis, 0, 0, 0, 0, 0};
    resetLyricsFont(lyrics, settings.DefaultFont, settings.DefaultFontSize);
    ASSERT_EQ(parseLyricsData(lyrics, line.data(), (int32_t)line.size(), kFormMoa, {0, 0}, &report), 1);
    const LyricLine &row = lyrics.lines[0];
    EXPECT_EQ(std::string(row.text), text);
    EXPECT_EQ(row.tags[kWorkingSlots - 1].pos, kWorkingSlots - 1);  // the last slot holds a tag
    EXPECT_EQ(row.tags[kWorkingSlots - 1].time, kWorkingSlots - 1);
    // Slot 0 holds the leading tag, and tags 0 to kWorkingSlots-2 fill slots 1 to kWorkingSlots-1;
    // the two tags after them are dropped.
    EXPECT_EQ(report.droppedTags, 2);

    ASSERT_EQ(parseText("[00:00:01]" + std::string(200, 'x'), kFormMoa), 1);
    // The 200 bytes of text are cut to 159.
    EXPECT_EQ(strlen(lyrics.lines[0].text), 159u);
}

TEST_F(ReadMoa, RowLimitAndLongLines) {
    std::string many;
    // Each of the 600 lines has two leading tags, so 1200 rows are asked for.
    for (int i = 0; i < 600; i++) many += "[00:00:01][00:00:02]x\r\n";
    useDefaultFont();
    ASSERT_EQ(parseText(many, kFormMoa), 1);
    // Only 500 rows, indexes 0 to 499, are kept.
    EXPECT_EQ(lyrics.lastLine, 499);

    // A line over 9999 bytes carries nothing, and none of its bytes is taken for a line.
    std::string longLine = "[00:00:01]a\n" + std::string(12000, 'z') + "[00:00:02]b\n[00:00:03]c";
    ASSERT_EQ(parseText(longLine, kFormMoa), 1);
    // The overlong line is skipped whole, so "b" never appears and "a" closes at c's start, 3.
    EXPECT_EQ(documentSummary(lyrics), "a|1:0 3:1 0:0\nc|3:0");
}

// The TXT form also takes the short [mm:ss] tag: [01:02] gives 6200.
TEST_F(ReadTxt, TagsBlankLinesAndPlainText) {
    const ParseCase player[] = {
        {"short tag", "[01:02]abc", 1, "abc|6200:0"},
        {"long tag", "[01:02:03]abc", 1, "abc|6203:0"},
        {"all leading tags read in the last one's form", "[00:01:00][00:02]x", 1,
         "x|100:0 200:1 0:0\nx|200:0"},
        {"no in-line tags, no headers", "@title=x\r\n[00:01]a[00:00:02]b", 1, "a[00:00:02]b|100:0"},
        {"blank lines are not kept by the player", "[00:01]a\r\n\r\n[00:02]b", 1, "a|100:0 200:1 0:0\nb|200:0"},
        {"plain text", "one\r\n\r\ntwo", 1, "one|-:0 -:3\ntwo|-:0 -:3"},
        {"empty file", "", 0, ""},
    };
    expectParses(kFormTxt, player, sizeof player / sizeof player[0], {0, 0});

    // Mode {1, 0} keeps a blank line as a mark on the row after it, shown as '^'.
    const ParseCase recorderCases[] = {
        {"blank line before the third tagged line", "[00:01]a\r\n[00:02]b\r\n\r\n[00:03]c", 1,
         "a|100:0 200:1 0:0\nb|200:0 300:1 0:0\n^c|300:0"},
    };
    expectParses(kFormTxt, recorderCases, 1, {1, 0});
    ASSERT_EQ(parseText("one\r\ntwo", kFormTxt), 1);
    // Text with no tags leaves the document untimed.
    EXPECT_EQ(lyrics.timed, 0);
}

TEST_F(ReadLyrics, TrackingArmedDropsAllTags) {
    useDefaultFont();
    // Mode {1, 1} drops every tag, so the document comes out untimed.
    ASSERT_EQ(parseText("[00:01:00]a\r\n[00:02:00]b", kFormMoa, {1, 1}), 1);
    EXPECT_EQ(lyrics.timed, 0);
    EXPECT_EQ(documentSummary(lyrics), "a|-:0\nb|-:0");

    EXPECT_EQ(readerModeFor(1, 1, 1).dropTags, 0);  // a display-only window keeps the tags
    EXPECT_EQ(readerModeFor(1, 0, 1).dropTags, 1);
    EXPECT_EQ(readerModeFor(0, 0, 1).dropTags, 0);  // the player never drops them
    EXPECT_EQ(readerModeFor(1, 0, 0).recorderRunning, 1);
}

// replaceExtension writes the path with everything after the file name's last dot replaced; with
// no dot it appends the extension, and it returns 1 on success.
TEST_F(ReplaceExtension, Cases) {
    struct Case {
        const char *path, *extension, *result;
    } const cases[] = {
        {"C:\\music\\a.mp3", "moa", "C:\\music\\a.moa"},
        {"noext", "moa", "noextmoa"},  // no dot: appended directly
        {".hidden", "txt", ".hiddentxt"},
        {"a.b.c", "moa", "a.b.moa"},
        // Only a dot in the file name starts an extension, never one in a folder's name.
        {"C:\\my.music\\song", "moa", "C:\\my.music\\songmoa"},
        {"my.music\\song", "moa", "my.music\\songmoa"},
        {"C:\\my.music/song", "moa", "C:\\my.music/songmoa"},
        {"C:\\my.music\\song.mp3", "moa", "C:\\my.music\\song.moa"},
        {"C:\\my.music\\.hidden", "txt", "C:\\my.music\\.txt"},
        {"C:\\a.b\\\x95\x5C.x\\song", "moa", "C:\\a.b\\\x95\x5C.x\\songmoa"},  // the trail byte of a double-byte name is no '\\'
        {"C:\\a.b\\\x95\x5Csong", "moa", "C:\\a.b\\\x95\x5Csongmoa"},
    };
    for (const Case &c : cases) {
        char out[64];
        ASSERT_EQ(replaceExtension(out, sizeof out, c.path, c.extension), 1);
        EXPECT_STREQ(out, c.result);
    }
    char small[8];
    // "long.moa" needs 9 bytes with its terminator but only 8 are given, so the result is 0 and an
    // empty string.
    EXPECT_EQ(replaceExtension(small, sizeof small, "long.mp3", "moa"), 0);  // never a cut path
    EXPECT_STREQ(small, "");
}

// fileNamePart returns the text after the last real separator, skipping 0x5C bytes that are the
// second half of a double-byte character.
TEST_F(Paths, FileNameAndFolderJoinRespectDoubleByteCharacters) {
    EXPECT_STREQ(fileNamePart("C:\\music\\a.mp3"), "a.mp3");
    EXPECT_STREQ(fileNamePart("a.mp3"), "a.mp3");
    // "表示.mp3": the first character's second byte is 0x5C.
    EXPECT_STREQ(fileNamePart("C:\\m\\\x95\x5c\x8e\xa6.mp3"), "\x95\x5c\x8e\xa6.mp3");
    char out[64];
    ASSERT_EQ(joinFolderAndName(out, sizeof out, "D:\\lyrics", "a.mp3"), 1);
    EXPECT_STREQ(out, "D:\\lyrics\\a.mp3");
    // A folder that already ends in a separator does not get a second one.
    ASSERT_EQ(joinFolderAndName(out, sizeof out, "D:\\lyrics\\", "a.mp3"), 1);
    EXPECT_STREQ(out, "D:\\lyrics\\a.mp3");
    // The folder ends in a double-byte character, not a separator, so one is added.
    ASSERT_EQ(joinFolderAndName(out, sizeof out, "D:\\\x95\x5c", "a.mp3"), 1);  // folder "表"
    EXPECT_STREQ(out, "D:\\\x95\x5c\\a.mp3");
    // "D:\lyrics\a.mp3" needs 15 bytes plus a terminator, more than 12, so the join fails.
    EXPECT_EQ(joinFolderAndName(out, 12, "D:\\lyrics", "a.mp3"), 0);
}

// readLyrics prefers song.moa over song.txt beside the audio path and returns 0 when neither
// exists.
TEST_F(ReadLyrics, MoaBeforeTxtBesideThePath) {
    std::string dir = scratchDir("read");
    useDefaultFont();
    writeFile(dir + "/song.txt", "[00:01]from txt");
    EXPECT_EQ(readLyrics(lyrics, (dir + "/song.mp3").c_str(), songPath, testReadOptions()), 1);
    EXPECT_STREQ(lyrics.lines[0].text, "from txt");
    writeFile(dir + "/song.moa", "[00:00:01]from moa");
    EXPECT_EQ(readLyrics(lyrics, (dir + "/song.mp3").c_str(), songPath, testReadOptions()), 1);
    EXPECT_STREQ(lyrics.lines[0].text, "from moa");
    EXPECT_EQ(readLyrics(lyrics, (dir + "/missing.mp3").c_str(), songPath, testReadOptions()), 0);
    // The files are removed so the reused scratch folder starts empty.
    remove((dir + "/song.txt").c_str());
    remove((dir + "/song.moa").c_str());
}

}  // namespace lyrics_reader_test
