// Property: any document the reader can produce, written and read back, is the same document.
#include <gtest/gtest.h>

#include <string.h>
#include <string>

#include "lyrics/lyrics_writer.h"
#include "lyrics_test_support.h"
#include "tests/full_document.h"

// Each test file keeps its helpers in a namespace of its own: the files are compiled in batches.
namespace lyrics_roundtrip_test {

using LyricsRoundTrip = LyricsTest;

namespace {

// A small deterministic generator (the same sequence on every platform).
struct Random {
    uint64_t state;
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return (uint32_t)(state >> 11);
    }
    int32_t below(int32_t n) { return (int32_t)(next() % (uint32_t)n); }
    bool chance(int percent) { return below(100) < percent; }
};

// Text bytes as lyrics hold them: ASCII and Shift-JIS pairs, never a line end or a '['.
int32_t randomText(Random &rng, char *out, int32_t maxLength) {
    int32_t length = 0, wanted = 1 + rng.below(maxLength);
    while (length < wanted) {
        if (rng.chance(30) && length + 2 <= wanted) {
            out[length++] = (char)(0x81 + rng.below(0x1F));
            unsigned char trail;
            do trail = (unsigned char)(0x40 + rng.below(0xBD)); while (trail == '[' || trail == 0x7F);
            out[length++] = (char)trail;
        } else {
            char c;
            do c = (char)(0x20 + rng.below(0x5F)); while (c == '[');
            out[length++] = c;
        }
    }
    out[length] = '\0';
    return length;
}

// A header value: not starting with a separator the reader would skip.
void randomValue(Random &rng, char *out, int32_t size) {
    if (rng.chance(40)) {
        out[0] = '\0';
        return;
    }
    do randomText(rng, out, size - 1); while (out[0] == ' ' || out[0] == '=');
}

int32_t randomTime(Random &rng) { return rng.below(kLatestTime + 1); }

void randomRow(Random &rng, LyricLine &line, bool isLast, int32_t nextStart) {
    int32_t length = randomText(rng, line.text, rng.chance(10) ? kLineTextSize - 1 : 40);
    enum { kInlineSlots = kWorkingSlots - 1 };
    int32_t maxInline = length - 1 < kInlineSlots ? length - 1 : kInlineSlots;
    int32_t inlineCount = maxInline > 0 ? rng.below(maxInline + 1) : 0;
    int32_t pos = 0;
    for (int32_t k = 1; k <= inlineCount; k++) {
        // strictly increasing, leaving room for the tags still to come, before the text's end
        pos = pos + 1 + rng.below(length - 1 - pos - (inlineCount - k));
        line.tags[k] = {randomTime(rng), pos};
    }
    if (inlineCount == kInlineSlots) return;
    int32_t closing = inlineCount + 1;
    if (!isLast) {
        // Either the reader restores it from the next start (then with its terminator), or it
        // differs and is written as a tag at the end of the text.
        if (rng.chance(50)) {
            line.tags[closing] = {nextStart, length};
            if (closing + 1 < kWorkingSlots) line.tags[closing + 1] = {0, 0};
        } else {
            int32_t time;
            do time = 1 + rng.below(kLatestTime); while (time == nextStart);
            line.tags[closing] = {time, length};
        }
    } else if (rng.chance(50)) {
        line.tags[closing] = {1 + rng.below(kLatestTime), length};
    }
}

void randomDocument(Random &rng, LyricsDocument &doc) {
    clearLyricsRows(doc);
    doc.timed = 1;
    randomValue(rng, doc.songInfo.title, kSongInfoSize);
    randomValue(rng, doc.songInfo.artist, kSongInfoSize);
    randomValue(rng, doc.songInfo.words, kSongInfoSize);
    randomValue(rng, doc.songInfo.music, kSongInfoSize);
    randomValue(rng, doc.songInfo.moaBy, kSongInfoSize);
    if (rng.chance(50)) {
        snprintf(doc.fontName, sizeof doc.fontName, "%s", settings.DefaultFont);
        doc.fontSize = settings.DefaultFontSize;
    } else {
        do randomText(rng, doc.fontName, kFontNameSize - 1); while (doc.fontName[0] == ' ' || doc.fontName[0] == '=' ||
                                                                  strcmp(doc.fontName, settings.DefaultFont) == 0);
        doc.fontSize = rng.below(100000);
    }
    int32_t rows = rng.chance(3) ? kMaxLines : 1 + rng.below(40);
    int32_t start = rng.below(3000);
    int32_t starts[kMaxLines];
    for (int32_t r = 0; r < rows; r++) {
        starts[r] = start;
        if (!rng.chance(15)) start += 1 + rng.below(r % 7 == 0 ? 1500 : 300);  // some repeat
        if (start > kLatestTime) start = kLatestTime;
    }
    for (int32_t r = 0; r < rows; r++) {
        doc.lines[r].tags[0] = {starts[r], 0};
        doc.lines[r].blankBefore = rng.chance(10);
        randomRow(rng, doc.lines[r], r == rows - 1, r + 1 < rows ? starts[r + 1] : (int32_t)kNoTime);
    }
    doc.lastLine = rows - 1;
}

std::string differences(const LyricsDocument &want, const LyricsDocument &got) {
    std::string out;
    if (want.lastLine != got.lastLine) out += "lastLine\n";
    if (want.timed != got.timed) out += "timed\n";
    if (memcmp(&want.songInfo, &got.songInfo, sizeof want.songInfo) != 0) out += "songInfo\n";
    if (strcmp(want.fontName, got.fontName) != 0 || want.fontSize != got.fontSize) out += "font\n";
    for (int32_t r = 0; r <= want.lastLine && r <= got.lastLine; r++) {
        std::string a = rowSummary(want.lines[r]), b = rowSummary(got.lines[r]);
        if (a != b || got.lines[r].blankBefore != 0) out += "row " + std::to_string(r) + ": " + a + " / " + b + "\n";
    }
    return out;
}

}  // namespace

TEST_F(LyricsRoundTrip, WrittenDocumentsReadBackTheSame) {
    useDefaultFont("Default", 32);
    static LyricsDocument generated;
    static char bytes[kMaxLyricsFileSize];
    Random rng = {0x9E3779B97F4A7C15ull};
    for (int round = 0; round < 3000; round++) {
        randomDocument(rng, generated);
        lyrics = generated;  // the writer marks the line ends in `lyrics`; `generated` keeps the original
        int32_t size = formatLyricsFile(lyrics, settings.DefaultFont, bytes, sizeof bytes);
        ASSERT_GE(size, 0);
        clearSongInfo(lyrics.songInfo);  // as the lookup does before reading
        lyricFontHeight = 36;
        resetLyricsFont(lyrics, settings.DefaultFont, settings.DefaultFontSize);
        ASSERT_EQ(parseLyricsData(lyrics, bytes, size, kFormMoa, {0, 0}), 1);
        std::string diff = differences(generated, lyrics);
        ASSERT_EQ(diff, "") << "round " << round << "\n" << std::string(bytes, (size_t)size);
        bool fontWritten = strcmp(generated.fontName, settings.DefaultFont) != 0;
        EXPECT_EQ(lyricFontHeight, fontWritten ? (generated.fontSize ? generated.fontSize : 2) : 36);
    }
}

// A line of 60 double-byte characters timed character by character: the start tag, a tag before
// each further character and the closing tag, 61 in all, are written in order and read back.
TEST_F(LyricsRoundTrip, LineTimedPerCharacterKeepsEveryTag) {
    useDefaultFont("Default", 32);
    clearSongInfo(lyrics.songInfo);
    resetLyricsFont(lyrics, "Default", 32);
    clearLyricsRows(lyrics);
    enum { kCharacters = 60 };
    LyricLine &line = lyrics.lines[0];
    std::string expected;  // the line as the file must hold it
    auto tagText = [](int32_t cs) {
        char tag[16];
        snprintf(tag, sizeof tag, "[%02d:%02d:%02d]", cs / 6000, cs / 100 % 60, cs % 100);
        return std::string(tag);
    };
    for (int i = 0; i < kCharacters; i++) {
        line.text[2 * i] = (char)0x82;  // the hiragana from "\x82\x9f" on: no byte is a '['
        line.text[2 * i + 1] = (char)(0x9f + i);
        line.tags[i] = {1000 + 25 * i, 2 * i};
        expected += tagText(line.tags[i].time) + std::string(line.text + 2 * i, 2);
    }
    line.text[2 * kCharacters] = '\0';
    line.tags[kCharacters] = {2600, 2 * kCharacters};  // the closing tag, before the next line's start
    expected += tagText(2600);
    snprintf(lyrics.lines[1].text, kLineTextSize, "next");
    lyrics.lines[1].tags[0] = {3000, 0};
    lyrics.lastLine = 1;
    static LyricsDocument saved;
    saved = lyrics;

    static char bytes[kMaxLyricsFileSize];
    int32_t size = formatLyricsFile(lyrics, settings.DefaultFont, bytes, sizeof bytes);
    ASSERT_GT(size, 0);
    std::string file(bytes, (size_t)size);
    EXPECT_NE(file.find("\r\n" + expected + "\r\n"), std::string::npos) << file;
    LyricsSourceReport report = {"", kShiftJis, 0, 0, 0, 0, 0};
    resetLyricsFont(lyrics, settings.DefaultFont, settings.DefaultFontSize);
    ASSERT_EQ(parseLyricsData(lyrics, bytes, size, kFormMoa, {0, 0}, &report), 1);
    EXPECT_EQ(rowSummary(lyrics.lines[0]), rowSummary(saved.lines[0]));
    EXPECT_EQ(differences(saved, lyrics), "");
    EXPECT_EQ(report.droppedTags + report.mergedWordTags, 0);
}

TEST_F(LyricsRoundTrip, FullDocumentSavedAndReadFromItsFile) {
    // 500 rows of 159 bytes with a tag in every slot: far more than 50000 bytes on disk.
    useDefaultFont("Default", 32);
    clearSongInfo(lyrics.songInfo);
    resetLyricsFont(lyrics, "Default", 32);
    fillFullDocument(lyrics);
    static LyricsDocument saved;
    saved = lyrics;
    std::string path = scratchDir("full") + "/full.moa";
    lyricsLoaded = 1;
    ASSERT_EQ(writeLyrics(path.c_str(), settings.DefaultFont), 1);
    EXPECT_GT(readFile(path).size(), 100000u);
    clearLyricsRows(lyrics);
    ASSERT_EQ(readLyrics(lyrics, path.c_str(), songPath, testReadOptions()), 1);
    EXPECT_EQ(differences(saved, lyrics), "");
    remove(path.c_str());
}

namespace {

// Three rows "la la" starting at the given times, each with a tag after "la" `inner` hundredths
// later and closed by the next row's start (the last one 1 s after its start).
void setThreeRows(LyricsDocument &doc, const int32_t starts[3], int32_t inner) {
    clearLyricsRows(doc);
    clearSongInfo(doc.songInfo);
    snprintf(doc.fontName, sizeof doc.fontName, "%s", settings.DefaultFont);
    doc.fontSize = settings.DefaultFontSize;
    for (int32_t r = 0; r < 3; r++) {
        snprintf(doc.lines[r].text, kLineTextSize, "la la");
        doc.lines[r].tags[0] = {starts[r], 0};
        doc.lines[r].tags[1] = {starts[r] + inner, 2};
        doc.lines[r].tags[2] = {r < 2 ? starts[r + 1] : starts[r] + 100, 5};
        if (r < 2) doc.lines[r].tags[3] = {0, 0};  // the terminator the reader gives all but the last row
    }
    doc.lastLine = 2;
}

std::string savedAndReadBack(const int32_t starts[3], int32_t inner, std::string *file) {
    static LyricsDocument saved;
    setThreeRows(lyrics, starts, inner);
    saved = lyrics;
    std::string path = scratchDir("edges") + "/edges.moa";
    lyricsLoaded = 1;
    if (writeLyrics(path.c_str(), settings.DefaultFont) != 1) return "not saved";
    *file = readFile(path);
    clearLyricsRows(lyrics);
    if (readLyrics(lyrics, path.c_str(), songPath, testReadOptions()) != 1) return "not read";
    remove(path.c_str());
    return differences(saved, lyrics);
}

}  // namespace

// 10:55.35 is a time like any other: as a line's start or inside a line it is saved, read back,
// and the lines after it stay.
TEST_F(LyricsRoundTrip, TimeOfTenFiftyFiveThirtyFiveIsKept) {
    useDefaultFont("Default", 32);
    struct Case {
        int32_t starts[3];
        int32_t inner;
    } cases[] = {
        {{100, 65535, 65600}, 20},
        {{65400, 65500, 65700}, 35},
        {{65535, 65535, 70000}, 1},
    };
    for (const Case &c : cases) {
        std::string file;
        EXPECT_EQ(savedAndReadBack(c.starts, c.inner, &file), "") << file;
        EXPECT_NE(file.find("[10:55:35]"), std::string::npos) << file;
    }
}

// Times of 100 minutes and more have minutes of three digits and more: the reader takes them as
// the writer writes them.
TEST_F(LyricsRoundTrip, HundredMinutesAndMoreSavedAndReadFromTheFile) {
    useDefaultFont("Default", 32);
    struct Case {
        int32_t starts[3];
        int32_t inner;
        const char *written;
    } cases[] = {
        {{599900, 600000, 600100}, 50, "[100:00:00]la[100:00:50] la"},
        {{5999899, 6000000, 6000100}, 100, "[999:58:99]la[999:59:99] la"},
        {{6000000, 60000000, 60000100}, 1, "[1000:00:00]la[1000:00:01] la"},
        {{100, 200, kLatestTime - 100}, 50, "[71582:46:29]la[71582:46:79] la"},
    };
    for (const Case &c : cases) {
        std::string file;
        EXPECT_EQ(savedAndReadBack(c.starts, c.inner, &file), "") << file;
        EXPECT_NE(file.find(c.written), std::string::npos) << file;
    }
}

}  // namespace lyrics_roundtrip_test
