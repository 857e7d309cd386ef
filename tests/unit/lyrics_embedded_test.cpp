/*
 * Tests that lyrics embedded at the end of a song are found. The Search table hands
 * findEmbeddedBlock short tails through blockOf and checks each block's bytes and form. The
 * Lyrics3 tests build a "LYRICSBEGIN" body of fields, then its six-digit size, "LYRICS200" and a
 * 128-byte "TAG" trailer. The size must lead back to "LYRICSBEGIN" for the fields to bound the
 * search. The file tests read a written song or a fixture through readLyrics.
 */
#include <gtest/gtest.h>

#include <string>

#include "lyrics/lyrics_reader.h"
#include "lyrics_test_support.h"

// Each test file keeps its helpers in a namespace of its own: the files are compiled in batches.
namespace lyrics_embedded_test {

using EmbeddedSearch = LyricsTest;

// The block found in a song tail, as its bytes and form ("" when there is none).
static std::string blockOf(const std::string &tail, LyricsForm *form = nullptr) {
    EmbeddedBlock block;
    // On a miss the form is left as the caller set it, so the Search loop checks the form only for
    // a non-empty block.
    if (!findEmbeddedBlock(tail.data(), (int32_t)tail.size(), &block)) return "";
    if (form) *form = block.form;
    return tail.substr((size_t)block.start, (size_t)(block.end - block.start));
}

// A 128-byte trailer: "TAG" then 125 zero bytes.
static const std::string kId3 = "TAG" + std::string(125, '\0');

TEST_F(EmbeddedSearch, Search) {
    struct Case {
        const char *name;
        std::string tail;
        std::string block;
        LyricsForm form;
    } const cases[] = {
        {"short end tag followed by the footer", "junk[00:01]a\r\n[00:05]000030LYRICS200" + kId3,
         "[00:01]a\r\n[00:05]", kFormTxt},
        {"long end tag followed by the footer", "x[00:01:00]a\r\n[00:05:00]000030LYRICS200",
         "[00:01:00]a\r\n[00:05:00]", kFormTxt},
        {"footer right after the last line's text", "x[00:01]a\r\n[00:05]end000030LYRICS200" + kId3,
         "[00:01]a\r\n[00:05]end", kFormTxt},
        {"no footer: the last line ends at its line end", "x[00:01]a\r\n[00:05]b\r\nrest",
         "[00:01]a\r\n[00:05]b", kFormTxt},
        {"@title makes it the .moa form", "bin@Title=x\r\n[00:01:00]a\r\n[00:02:00]\r\n",
         "@Title=x\r\n[00:01:00]a\r\n[00:02:00]", kFormMoa},
        {"@title after the last tag is not part of it", "[00:01]a\r\n@title=x", "[00:01]a", kFormTxt},
        {"a tag at the very start counts", "[00:01]a\r\n[00:02]b", "[00:01]a\r\n[00:02]b", kFormTxt},
        {"no tag", "no lyrics here" + kId3, "", kFormTxt},
        {"tag shapes cut by the end of the tail", "abc[00:0", "", kFormTxt},
        {"footer test cut by the end of the tail; nothing moved the start", "abc[00:01]000030LYRICS2",
         "abc[00:01]000030LYRICS2", kFormTxt},
    };
    for (const Case &c : cases) {
        LyricsForm form = kFormTxt;
        EXPECT_EQ(blockOf(c.tail, &form), c.block) << c.name;
        // Cases with no block have no form to compare.
        if (!c.block.empty()) {
            EXPECT_EQ(form, c.form) << c.name;
        }
    }
}

TEST_F(EmbeddedSearch, Lyrics3FieldBoundsTheSearch) {
    // The lyrics field is followed by a title field: its name and size must not join the last line.
    std::string lyr = "Title line\r\n[00:01]a\r\n[00:05]last";
    // The LYR size is written as "000" and the length: the 33-byte lyrics give "LYR00033", the
    // five-digit size the other fields use.
    std::string body = "LYRICSBEGIN" + std::string("IND00002") + "11" + "LYR000" + std::to_string(lyr.size()) +
                       lyr + "ETT00005Title";
    char size[8];
    // Six digits of the body's length, "LYRICSBEGIN" included. Counting that many bytes back from
    // them must land on "LYRICSBEGIN".
    snprintf(size, sizeof size, "%06d", (int)body.size());
    std::string tail = "audio" + body + size + "LYRICS200" + kId3;
    EXPECT_EQ(blockOf(tail), "[00:01]a\r\n[00:05]last");

    // A block whose size does not lead to "LYRICSBEGIN" is searched as plain bytes.
    std::string broken = "audio" + body + "000001LYRICS200" + kId3;
    EXPECT_EQ(blockOf(broken), "[00:01]a\r\n[00:05]lastETT00005Title");
}

// The name, the data's length in five digits, then the data: ("IND", "11") gives "IND0000211".
static std::string lyrics3Field(const char *name, const std::string &data) {
    char size[8];
    snprintf(size, sizeof size, "%05d", (int)data.size());
    return name + std::string(size) + data;
}

TEST_F(EmbeddedSearch, LargeLyrics3BlockIsReadByItsSizes) {
    // A lyrics field longer than the searched tail, followed by two more fields.
    std::string lyr;
    for (int i = 0; i < 400; i++) {
        char line[40];
        // Minutes and seconds come from the index: i = 125 gives "[02:05]line number 125".
        snprintf(line, sizeof line, "[%02d:%02d]line number %03d\r\n", i / 60, i % 60, i);
        lyr += line;
    }
    lyr += "[07:00]For auld lang syne.";
    // Longer than the searched tail, so only the field sizes can reach the first lines.
    ASSERT_GT(lyr.size(), (size_t)kEmbeddedTailBytes);
    std::string body = "LYRICSBEGIN" + lyrics3Field("IND", "11") + lyrics3Field("LYR", lyr) +
                       lyrics3Field("EAL", "Traditional") + lyrics3Field("EAR", "Burns");
    char size[8];
    snprintf(size, sizeof size, "%06d", (int)body.size());
    std::string path = scratchDir("large_lyrics3") + "/song.mp3";
    // 20000 bytes of 0xFF stand in front of the block as audio.
    writeFile(path, std::string(20000, '\xff') + body + size + "LYRICS200" + kId3);
    snprintf(songPath, sizeof songPath, "%s", path.c_str());
    useDefaultFont();
    ASSERT_EQ(readLyrics(lyrics, kEmbeddedLyricsSource, songPath, testReadOptions()), 1);
    // lastLine is the index of the last row: 400 tagged lines plus the closing line make rows 0 to
    // 400.
    EXPECT_EQ(lyrics.lastLine, 400);
    EXPECT_STREQ(lyrics.lines[0].text, "line number 000");
    EXPECT_STREQ(lyrics.lines[399].text, "line number 399");
    EXPECT_STREQ(lyrics.lines[400].text, "For auld lang syne.");
    remove(path.c_str());
}

TEST_F(EmbeddedSearch, Lyrics3FixtureReadsAsTheSong) {
    std::string path = std::string(TEST_DATA_DIR) + "/lyrics/lyrics3v2.mp3";
    snprintf(songPath, sizeof songPath, "%s", path.c_str());
    useDefaultFont();
    ASSERT_EQ(readLyrics(lyrics, kEmbeddedLyricsSource, songPath, testReadOptions()), 1);
    EXPECT_EQ(documentSummary(lyrics),
              "First line|100:0 500:10 0:0\nSecond line|500:0 900:11 0:0\nLast line|900:0");

    // A song that cannot be opened reads as 0, not as a failure of the test set-up.
    snprintf(songPath, sizeof songPath, "%s", "no/such/song.mp3");
    EXPECT_EQ(readLyrics(lyrics, kEmbeddedLyricsSource, songPath, testReadOptions()), 0);
}

}  // namespace lyrics_embedded_test
