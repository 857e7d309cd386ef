// Lyric files in the formats other players and editors exchange: LRC and Enhanced LRC, UTF-8 and
// UTF-16 text, and the ID3 version 2 title and artist. Japanese characters are written as bytes:
// UTF-8 "\xE3\x81\x82" is the hiragana A, "\x82\xA0" in code page 932.
#include <gtest/gtest.h>

#include <string.h>
#include <string>

#include "lyrics/id3v2.h"
#include "lyrics/lyrics_reader.h"
#include "lyrics/text_encoding.h"
#include "lyrics_test_support.h"

// Each test file keeps its helpers in a namespace of its own: the files are compiled in batches.
namespace lyrics_lrc_test {

using LrcReading = LyricsTest;

// Rows as the reader leaves them: a row closed by the next one is followed by a terminator (0:0);
// the last row gets its closing tag when it is wiped.
TEST_F(LrcReading, LineTagsHeadersAndOffset) {
    struct Case {
        const char *what, *file, *rows;
    } const cases[] = {
        {"two-digit fraction", "[00:12.34]Hello\n[00:15.00]World",
         "Hello|1234:0 1500:5 0:0\nWorld|1500:0"},
        {"three-digit milliseconds and none", "[00:01.234]a\n[01:02]b", "a|123:0 6200:1 0:0\nb|6200:0"},
        {"one-digit fraction, three-digit minutes", "[001:00.5]a", "a|6050:0"},
        {"several tags before one text: one row at each time, in time order",
         "[00:20.00][00:10.00]chorus\n[00:15.00]verse",
         "chorus|1000:0 1500:6 0:0\nverse|1500:0 2000:5 0:0\nchorus|2000:0"},
        {"headers are not rows", "[ti:Song]\n[ar:Singer]\n[by:Me]\n[al:Album]\n[length:03:00]\n[la:ja]\n[re:x]\n"
         "[ve:1]\n[xyz:unknown]\n[00:01.00]a", "a|100:0"},
        {"positive offset shows lyrics earlier", "[offset:+500]\n[00:10.00]a\n[00:20.00]b",
         "a|950:0 1950:1 0:0\nb|1950:0"},
        {"negative offset later", "[offset:-500]\n[00:10.00]a", "a|1050:0"},
        {"an offset past the start keeps 0", "[offset:5000]\n[00:01.00]a", "a|0:0"},
        {"the colon form of our own files", "[00:01:50]a", "a|150:0"},
        {"broken tags are text", "[00:1x.00]a\n[00:02.00]b", "b|200:0"},
        {"an offset keeps times past 10:55.34", "[offset:+500]\n[11:00.00]a\n[12:00.00]b",
         "a|65950:0 71950:1 0:0\nb|71950:0"},
    };
    useDefaultFont();
    for (const Case &c : cases) {
        ASSERT_EQ(parseText(c.file, kFormLrc), 1) << c.what;
        EXPECT_EQ(documentSummary(lyrics), c.rows) << c.what;
    }
    ASSERT_EQ(parseText("[ti:Song]\n[ar:Singer]\n[by:Me]\n[00:01.00]a", kFormLrc), 1);
    EXPECT_STREQ(lyrics.songInfo.title, "Song");
    EXPECT_STREQ(lyrics.songInfo.artist, "Singer");
    EXPECT_STREQ(lyrics.songInfo.moaBy, "Me");
}

TEST_F(LrcReading, WordTagsBecomeInlineTags) {
    struct Case {
        const char *what, *file, *rows;
    } const cases[] = {
        {"word by word with a closing tag", "[00:10.00]<00:10.00>Hel<00:10.50>lo <00:11.00>",
         "Hello |1000:0 1050:3 1100:6"},
        {"the first word later than the line tag starts the line", "[00:10.00]<00:10.40>ab<00:11.00>cd",
         "abcd|1040:0 1100:2"},
        {"repeated line keeps its inner timing", "[00:10.00][00:20.00]<00:10.00>a<00:10.50>b<00:11.00>",
         "ab|1000:0 1050:1 1100:2\nab|2000:0 2050:1 2100:2"},
        {"double-byte words", "[00:01.00]\x82\xa0<00:01.50>\x82\xa2<00:02.00>", "\x82\xa0\x82\xa2|100:0 150:2 200:4"},
        {"a line tag inside the text is a word tag", "[02:00.00]Let it be[02:01.40]ADLIB",
         "Let it beADLIB|12000:0 12140:9"},
        {"three-digit fractions in word tags", "[00:05.000]Hel[00:06.000]lo<00:07.000>", "Hello|500:0 600:3 700:5"},
    };
    useDefaultFont();
    for (const Case &c : cases) {
        ASSERT_EQ(parseText(c.file, kFormLrc), 1) << c.what;
        EXPECT_EQ(documentSummary(lyrics), c.rows) << c.what;
    }
}

// "<mm:ss.xx>" of a time in centiseconds.
static std::string wordTag(int cs) {
    char tag[24];
    snprintf(tag, sizeof tag, "<%02d:%02d.%02d>", cs / 6000, cs / 100 % 60, cs % 100);
    return tag;
}

static char wordLetter(int w) { return (char)('a' + w % 26); }

TEST_F(LrcReading, MoreWordTagsThanSlotsMergeTheClosest) {
    useDefaultFont();
    // Two words more than a line has slots, and an end tag: three tags must go. The words after
    // "c", "f" and "i" follow their word by 10 cs, the others by 100: those three go.
    enum { kWords = kWorkingSlots + 2 };
    std::string line = "[00:10.00]", text, rows;
    int time = 1000;
    for (int w = 0; w < kWords; w++) {
        bool close = w == 3 || w == 6 || w == 9;
        time = w == 0 ? 1000 : close ? time + 10 : (time / 100 + 1) * 100;
        line += wordTag(time) + wordLetter(w);
        text += wordLetter(w);
        if (!close) rows += " " + std::to_string(time) + ":" + std::to_string(w);
    }
    line += wordTag(time + 100);
    rows += " " + std::to_string(time + 100) + ":" + std::to_string((int)kWords);
    ASSERT_EQ(parseText(line, kFormLrc), 1);
    EXPECT_EQ(documentSummary(lyrics), text + "|" + rows.substr(1));
}

// "[00:10.00]<00:10.00>a<00:11.00>b..." with a word at each second, then the end tag when given.
static std::string wordTaggedLine(int count, int endSecond) {
    std::string line = "[00:10.00]";
    for (int w = 0; w < count; w++) line += wordTag((10 + w) * 100) + wordLetter(w);
    if (endSecond >= 0) line += wordTag(endSecond * 100);
    return line;
}

// The row such a line gives: its words from 10 s on but the one merged away (-1: none), the
// closing tag, and the terminator when a slot is left for it.
static std::string wordTaggedRow(int count, int merged, int closingCs, bool terminator) {
    std::string text, tags;
    for (int w = 0; w < count; w++) {
        text += wordLetter(w);
        if (w != merged) tags += " " + std::to_string((10 + w) * 100) + ":" + std::to_string(w);
    }
    tags += " " + std::to_string(closingCs) + ":" + std::to_string(count);
    if (terminator) tags += " 0:0";
    return text + "|" + tags.substr(1);
}

// Fitting the word tags into a line's slots always leaves the line a closing tag at its end:
// without an end tag one slot stays free for the closing tag the next line gives.
TEST_F(LrcReading, MergedWordTagsLeaveTheClosingTag) {
    enum { kSlots = kWorkingSlots, kNextStart = (kSlots + 20) * 100 };
    std::string next = "\n[" + wordTag(kNextStart).substr(1, 8) + "]next";
    std::string nextRow = "\nnext|" + std::to_string((int)kNextStart) + ":0";
    struct Case {
        const char *what;
        std::string file, rows;
    } const cases[] = {
        {"a word for every slot, no end tag", wordTaggedLine(kSlots, -1) + next,
         wordTaggedRow(kSlots, 2, kNextStart, false) + nextRow},
        {"one word fewer, no end tag", wordTaggedLine(kSlots - 1, -1) + next,
         wordTaggedRow(kSlots - 1, -1, kNextStart, false) + nextRow},
        {"two words fewer, no end tag: nothing merged", wordTaggedLine(kSlots - 2, -1) + next,
         wordTaggedRow(kSlots - 2, -1, kNextStart, true) + nextRow},
        {"one word fewer and an end tag: nothing merged", wordTaggedLine(kSlots - 1, kSlots + 11) + next,
         wordTaggedRow(kSlots - 1, -1, (kSlots + 11) * 100, false) + nextRow},
    };
    useDefaultFont();
    for (const Case &c : cases) {
        ASSERT_EQ(parseText(c.file, kFormLrc), 1) << c.what;
        EXPECT_EQ(documentSummary(lyrics), c.rows) << c.what;
    }
}

// Rows past the document's 500 and texts cut at the line length are counted, not dropped silently.
TEST_F(LrcReading, DroppedRowsAndCutLinesAreCounted) {
    struct Case {
        const char *what;
        LyricsForm form;
        std::string file;
        int32_t dropped, cut;
    } cases[] = {
        {"lrc", kFormLrc, "", 0, 0},
        {"moa", kFormMoa, "", 0, 0},
        {"txt", kFormTxt, "", 0, 0},
        {"plain text", kFormTxt, "", 0, 0},
    };
    for (Case &c : cases) {
        bool plain = strcmp(c.what, "plain text") == 0;
        for (int row = 0; row < 503; row++) {
            char tag[32];
            if (plain) tag[0] = '\0';
            else if (c.form == kFormLrc) snprintf(tag, sizeof tag, "[%02d:%02d.00]", row / 60, row % 60);
            else if (c.form == kFormMoa) snprintf(tag, sizeof tag, "[%02d:%02d:00]", row / 60, row % 60);
            else snprintf(tag, sizeof tag, "[%02d:%02d]", row / 60, row % 60);
            c.file += std::string(tag) + (row == 1 || row == 7 ? std::string(200, 'x') : "line") + "\n";
        }
        c.dropped = 3;
        c.cut = 2;
    }
    useDefaultFont();
    for (const Case &c : cases) {
        LyricsSourceReport report = {"", kShiftJis, 0, 0, 0, 0, 0};
        resetLyricsFont(lyrics, settings.DefaultFont, settings.DefaultFontSize);
        ASSERT_EQ(parseLyricsData(lyrics, c.file.data(), (int32_t)c.file.size(), c.form, {0, 0}, &report), 1) << c.what;
        EXPECT_EQ(report.droppedRows, c.dropped) << c.what;
        EXPECT_EQ(report.cutLines, c.cut) << c.what;
        EXPECT_EQ(lyrics.lastLine, kMaxLines - 1) << c.what;
    }
    // A file within the limits reports nothing dropped.
    LyricsSourceReport report = {"", kShiftJis, 0, 0, 0, 0, 0};
    ASSERT_EQ(parseLyricsData(lyrics, "[00:01.00]a", 11, kFormLrc, {0, 0}, &report), 1);
    EXPECT_EQ(report.droppedRows, 0);
    EXPECT_EQ(report.cutLines, 0);
}

// "[mm:ss:xx]" of a time in centiseconds, as our own files write it.
static std::string moaTag(int cs) {
    char tag[16];
    snprintf(tag, sizeof tag, "[%02d:%02d:%02d]", cs / 6000, cs / 100 % 60, cs % 100);
    return tag;
}

// `count` one-letter words with a tag each, from 10 s on in steps of 10 cs: in-line tags after
// the letters ("a[..]b[..]"), word tags before them ("<..>a<..>b"); `repeated` more word tags at
// the end of the text.
static std::string taggedWords(bool moa, int count, int repeated) {
    std::string text;
    int cs = 1000;
    for (int w = 0; w < count; w++, cs += 10) text += moa ? wordLetter(w) + moaTag(cs) : wordTag(cs) + wordLetter(w);
    for (int r = 0; r < repeated; r++, cs += 10) text += wordTag(cs);
    return text;
}

// Tags past a line's slots: what each format keeps and how many the report says went, beside the
// rows and lines the other limits count.
TEST_F(LrcReading, TagsPastTheSlotsOfALineAreReported) {
    struct Case {
        const char *what;
        LyricsForm form;
        std::string file;
        int32_t lastSlotPos;  // the position the line's last slot holds
        int32_t droppedTags, mergedWordTags;
    } const cases[] = {
        {"moa: a tag in every slot", kFormMoa, "[00:09:00]" + taggedWords(true, kWorkingSlots - 1, 0), kWorkingSlots - 1, 0, 0},
        {"moa: two tags more", kFormMoa, "[00:09:00]" + taggedWords(true, kWorkingSlots + 1, 0), kWorkingSlots - 1, 2, 0},
        {"moa: a line sung twice counts its tags once", kFormMoa,
         "[00:09:00][01:09:00]" + taggedWords(true, kWorkingSlots + 1, 0), kWorkingSlots - 1, 2, 0},
        {"lrc: a word for every slot and the end", kFormLrc, "[00:10.00]" + taggedWords(false, kWorkingSlots - 1, 1),
         kWorkingSlots - 1, 0, 0},
        {"lrc: three words more", kFormLrc, "[00:10.00]" + taggedWords(false, kWorkingSlots + 2, 1), kWorkingSlots + 2, 0, 3},
        // Past the table of word tags a line is read with, a tag is left out like a merged one.
        {"lrc: two hundred tags at the end of ten words", kFormLrc, "[00:10.00]" + taggedWords(false, 10, 190), 10, 0,
         40 + (160 - 1 - (kWorkingSlots - 1))},
    };
    useDefaultFont();
    for (const Case &c : cases) {
        LyricsSourceReport report = {"", kShiftJis, 0, 0, 0, 0, 0};
        resetLyricsFont(lyrics, settings.DefaultFont, settings.DefaultFontSize);
        ASSERT_EQ(parseLyricsData(lyrics, c.file.data(), (int32_t)c.file.size(), c.form, {0, 0}, &report), 1) << c.what;
        EXPECT_EQ(strchr(lyrics.lines[0].text, '['), nullptr) << c.what;  // no tag left as text
        EXPECT_EQ(lyrics.lines[0].tags[kWorkingSlots - 1].pos, c.lastSlotPos) << c.what;
        EXPECT_EQ(report.droppedTags, c.droppedTags) << c.what;
        EXPECT_EQ(report.mergedWordTags, c.mergedWordTags) << c.what;
        EXPECT_EQ(report.droppedRows + report.cutLines, 0) << c.what;
    }
}

TEST_F(LrcReading, TextEncodingsAreConvertedAndCounted) {
    struct Case {
        const char *what;
        std::string bytes;
        TextEncoding encoding;
        std::string cp932;
        int32_t replaced;
    } const cases[] = {
        {"Shift-JIS as it is", "\x82\xa0\x82\xa2", kShiftJis, "\x82\xa0\x82\xa2", 0},
        {"ASCII is Shift-JIS", "abc", kShiftJis, "abc", 0},
        {"UTF-8 without a mark", "a\xE3\x81\x82", kUtf8, "a\x82\xa0", 0},
        {"UTF-8 with a mark", "\xEF\xBB\xBF\xE3\x81\x82", kUtf8WithBom, "\x82\xa0", 0},
        {"UTF-16 little-endian", std::string("\xFF\xFE\x42\x30\x61\x00", 6), kUtf16Le, "\x82\xa0" "a", 0},
        {"UTF-16 big-endian", std::string("\xFE\xFF\x30\x42\x00\x61", 6), kUtf16Be, "\x82\xa0" "a", 0},
        {"half-width katakana", "\xEF\xBD\xB1", kUtf8, "\xb1", 0},
        {"a character outside code page 932", "a\xF0\x9F\x98\x80" "b", kUtf8, "a\x81\x48" "b", 1},
        {"a surrogate pair in UTF-16", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), kUtf16Le, "\x81\x48", 1},
        {"a broken sequence after a mark", "\xEF\xBB\xBF\xE3\x81", kUtf8WithBom, "\x81\x48\x81\x48", 2},
        {"UTF-16 little-endian without a mark", std::string("[\0" "0\0" "]\0" "\x42\x30" "\x00\x30", 10), kUtf16Le,
         "[0]\x82\xa0\x81\x40", 0},
        {"UTF-16 big-endian without a mark", std::string("\0[" "\0" "0" "\0]" "\x30\x42", 8), kUtf16Be, "[0]\x82\xa0", 0},
        {"half-width katakana in Shift-JIS that is also valid UTF-8", "\xCF\xB2\xCE\xBC", kShiftJis,
         "\xCF\xB2\xCE\xBC", 0},
        {"Shift-JIS whose UTF-8 reading has control characters", "\xC2\x81\x40\xC2\x81\x40", kShiftJis,
         "\xC2\x81\x40\xC2\x81\x40", 0},
        {"UTF-8 kanji whose Shift-JIS reading is valid too", "\xE6\xAD\x8C\xE3\x81\x86", kUtf8, "\x89\xcc\x82\xa4", 0},
    };
    for (const Case &c : cases) {
        TextEncoding found = detectTextEncoding(c.bytes.data(), (int32_t)c.bytes.size());
        EXPECT_EQ(found, c.encoding) << c.what;
        char out[64];
        int32_t replaced = -1;
        int32_t n = convertToCp932(c.bytes.data(), (int32_t)c.bytes.size(), found, out, sizeof out, &replaced);
        EXPECT_EQ(std::string(out, (size_t)n), c.cp932) << c.what;
        EXPECT_EQ(replaced, c.replaced) << c.what;
    }
    // A full output stops at a whole character.
    char small[3];
    int32_t replaced = 0;
    EXPECT_EQ(convertToCp932("\xE3\x81\x82\xE3\x81\x82", 6, kUtf8, small, sizeof small, &replaced), 2);
}

TEST_F(LrcReading, FilesBesideTheSong) {
    std::string dir = scratchDir("lrc");
    useDefaultFont();
    std::string song = dir + "/song.mp3";
    // An LRC file read as ".txt": its tags are LRC.
    writeFile(dir + "/song.txt", "\xEF\xBB\xBF[ar:A]\r\n[00:12.34]\xE3\x81\x82\r\n");
    ASSERT_EQ(readLyrics(lyrics, song.c_str(), songPath, testReadOptions()), 1);
    EXPECT_EQ(documentSummary(lyrics), "\x82\xa0|1234:0");
    EXPECT_STREQ(lastLyricsSource().format, "lrc");
    EXPECT_EQ(lastLyricsSource().encoding, kUtf8WithBom);
    // Our own ".txt" tags stay ours.
    writeFile(dir + "/song.txt", "[00:12]a");
    ASSERT_EQ(readLyrics(lyrics, song.c_str(), songPath, testReadOptions()), 1);
    EXPECT_EQ(documentSummary(lyrics), "a|1200:0");
    EXPECT_STREQ(lastLyricsSource().format, "txt");
    // ".lrc" comes after ".moa" and ".txt".
    writeFile(dir + "/song.lrc", "[00:01.00]from lrc");
    ASSERT_EQ(readLyrics(lyrics, song.c_str(), songPath, testReadOptions()), 1);
    EXPECT_STREQ(lastLyricsSource().format, "txt");
    remove((dir + "/song.txt").c_str());
    ASSERT_EQ(readLyrics(lyrics, song.c_str(), songPath, testReadOptions()), 1);
    EXPECT_STREQ(lyrics.lines[0].text, "from lrc");
    EXPECT_STREQ(lastLyricsSource().format, "lrc");
    remove((dir + "/song.lrc").c_str());
}

// Every 0xFF gets a 0x00 after it, as a writer does to a tag it unsynchronises.
static std::string unsynchronised(const std::string &bytes) {
    std::string out;
    for (char c : bytes) {
        out += c;
        if ((unsigned char)c == 0xFF) out += '\0';
    }
    return out;
}

TEST(Id3v2, TitleAndArtistInEachEncoding) {
    static const std::string kLongTitle(63, 'b');  // a 300-byte title cut to the 64-byte field
    struct Case {
        const char *what;
        std::string tag;
        const char *title, *artist;
    } const cases[] = {
        {"2.3 ISO-8859-1", id3v2Tag(3, 0, id3v2Frame(3, "TIT2", std::string("\0Caf\xE9", 5)) +
                                                 id3v2Frame(3, "TPE1", std::string("\0Me", 3))),
         "Caf\x81\x48", "Me"},
        {"2.3 UTF-16 with a mark", id3v2Tag(3, 0, id3v2Frame(3, "TIT2", std::string("\x01\xFF\xFE\x42\x30\0\0", 7))),
         "\x82\xa0", ""},
        {"2.4 UTF-16 big-endian", id3v2Tag(4, 0, id3v2Frame(4, "TPE1", std::string("\x02\x30\x42", 3))), "",
         "\x82\xa0"},
        {"2.4 UTF-8, two strings", id3v2Tag(4, 0, id3v2Frame(4, "TIT2", std::string("\x03\xE3\x81\x82\0x", 6))),
         "\x82\xa0", ""},
        {"other frames first", id3v2Tag(4, 0, id3v2Frame(4, "TALB", std::string("\x00Album", 6)) +
                                                  id3v2Frame(4, "TIT2", std::string("\x00T", 2))),
         "T", ""},
        {"2.3 extended header", id3v2Tag(3, 0x40, std::string("\0\0\0\x06\0\0\0\0\0\0", 10) +
                                                      id3v2Frame(3, "TIT2", std::string("\0X", 2))),
         "X", ""},
        {"2.3 unsynchronised tag", id3v2Tag(3, 0x80, unsynchronised(id3v2Frame(3, "TIT2", "\x01\xFF\xFE\x42\x30"))),
         "\x82\xa0", ""},
        {"2.4 data length indicator", id3v2Tag(4, 0, id3v2Frame(4, "TIT2", std::string("\0\0\0\x02\0Y", 6), 0x01)),
         "Y", ""},
        {"2.2 three-letter frames", id3v2Tag(2, 0, id3v2Frame(2, "TAL", std::string("\0Album", 6)) +
                                                      id3v2Frame(2, "TT2", std::string("\0Two", 4)) +
                                                      id3v2Frame(2, "TP1", std::string("\x01\xFF\xFE\x42\x30", 5))),
         "Two", "\x82\xa0"},
        {"2.2 unsynchronised tag", id3v2Tag(2, 0x80, unsynchronised(id3v2Frame(2, "TT2", "\x01\xFF\xFE\x42\x30"))),
         "\x82\xa0", ""},
        {"2.4 sync-safe size past 127", id3v2Tag(4, 0, id3v2Frame(4, "TALB", std::string(200, 'a')) +
                                                           id3v2Frame(4, "TIT2", std::string("\0Safe", 5))),
         "Safe", ""},
        {"2.4 with plain sizes, high bit set", id3v2Tag(4, 0, id3v24FramePlainSize("TALB", std::string(200, 'a')) +
                                                                  id3v24FramePlainSize("TIT2", std::string("\0Plain", 6))),
         "Plain", ""},
        {"2.4 with plain sizes, no high bit", id3v2Tag(4, 0, id3v24FramePlainSize("TALB", std::string(256, 'a')) +
                                                                 id3v24FramePlainSize("TPE1", std::string("\0Who", 4))),
         "", "Who"},
        {"2.4 plain size followed by padding", id3v2Tag(4, 0, id3v24FramePlainSize("TIT2", std::string(1, '\0') + std::string(299, 'b')) +
                                                                  std::string(64, '\0')),
         kLongTitle.c_str(), ""},
        {"2.4 extended-header flag without the header", id3v2Tag(4, 0x40, id3v2Frame(4, "TIT2", std::string("\0E", 2))),
         "E", ""},
        {"2.4 extended header", id3v2Tag(4, 0x40, std::string("\0\0\0\x06\x01\0", 6) + id3v2Frame(4, "TIT2", std::string("\0X", 2))),
         "X", ""},
        {"2.3 with 2.2 frame names", id3v2Tag(3, 0, id3v2Frame(3, "TIT2", std::string("\0T", 2)) +
                                                       id3v2Frame(3, "TP1", std::string("\0A", 2))),
         "T", "A"},
    };
    for (const Case &c : cases) {
        char title[64], artist[64];
        int32_t replaced;
        EXPECT_EQ(parseId3v2TitleArtist((const unsigned char *)c.tag.data(), (int32_t)c.tag.size(), title,
                                        sizeof title, artist, sizeof artist, &replaced),
                  1)
            << c.what;
        EXPECT_STREQ(title, c.title) << c.what;
        EXPECT_STREQ(artist, c.artist) << c.what;
    }
    struct Refused {
        const char *what;
        std::string tag;
    } const refused[] = {
        {"no tag", "audio"},
        {"2.2 compressed tag", id3v2Tag(2, 0x40, id3v2Frame(2, "TT2", std::string("\0x", 2)))},
        {"a frame longer than the tag", id3v2Tag(3, 0, id3v2Frame(3, "TIT2", "\0abc").substr(0, 12))},
        {"compressed", id3v2Tag(4, 0, id3v2Frame(4, "TIT2", std::string("\0x", 2), 0x08))},
    };
    for (const Refused &c : refused) {
        char title[8], artist[8];
        int32_t replaced;
        EXPECT_EQ(parseId3v2TitleArtist((const unsigned char *)c.tag.data(), (int32_t)c.tag.size(), title,
                                        sizeof title, artist, sizeof artist, &replaced),
                  0)
            << c.what;
    }
}

}  // namespace lyrics_lrc_test
