#include <gtest/gtest.h>

#include <string.h>

#include "lyrics/lyrics_document.h"
#include "lyrics_test_support.h"

// Each test file keeps its helpers in a namespace of its own: the files are compiled in batches.
namespace lyrics_document_test {

using ClosingTag = LyricsTest;
using FormatTimeTag = LyricsTest;
using SortLines = LyricsTest;

TEST_F(FormatTimeTag, WritesMinutesSecondsHundredths) {
    struct Case {
        uint32_t ms;
        const char *text;
    } const cases[] = {
        {0, "[00:00:00]"},
        {62030, "[01:02:03]"},
        {655350, "[10:55:35]"},
        {5999990, "[99:59:99]"},
        {6000000, "[100:00:00]"},               // minutes of 100 or more take three digits
        {4294967295u, "[71582:47:29]"},         // the longest there is
    };
    for (const Case &c : cases) {
        char out[32];
        EXPECT_EQ(formatTimeTag(out, sizeof out, c.ms), (int32_t)strlen(c.text)) << c.ms;
        EXPECT_STREQ(out, c.text);
    }
    char small[5];
    EXPECT_EQ(formatTimeTag(small, sizeof small, 62030), 4);
    EXPECT_STREQ(small, "[01:");
}

// One line "abc" at row 0 with the given in-line slots; row 1 starts at `nextStart`.
static void setUpLine(const TimeTag *slots, int count, int32_t nextStart) {
    clearLyricsRows(lyrics);
    strcpy(lyrics.lines[0].text, "abc");
    lyrics.lines[0].tags[0] = {100, 0};
    for (int k = 0; k < count; k++) lyrics.lines[0].tags[k + 1] = slots[k];
    strcpy(lyrics.lines[1].text, "next");
    lyrics.lines[1].tags[0] = {nextStart, 0};
    lyrics.lastLine = 1;
}

TEST_F(ClosingTag, CompletesTheFirstOpenSlot) {
    struct Case {
        const char *name;
        TimeTag slots[9];
        int count;
        int32_t nextStart;
        int terminator;
        const char *after;
    } const cases[] = {
        {"no in-line tag", {}, 0, 500, 1, "abc|100:0 500:3 0:0"},
        {"without terminator", {}, 0, 500, 0, "abc|100:0 500:3"},
        {"after an in-line tag", {{150, 1}}, 1, 500, 1, "abc|100:0 150:1 500:3 0:0"},
        {"already closed", {{150, 1}, {200, 3}}, 2, 500, 1, "abc|100:0 150:1 200:3"},
        // The song's last line ends 3 s after its last tag, whatever the free slot held.
        {"next row untimed, slot after a terminator", {{0, 0}}, 1, kNoTime, 1, "abc|100:0 400:3 0:0"},
        {"next row untimed, cleared slot", {}, 0, kNoTime, 0, "abc|100:0 400:3"},
    };
    for (const Case &c : cases) {
        setUpLine(c.slots, c.count, c.nextStart);
        addClosingTag(lyrics, 0, c.terminator);
        EXPECT_EQ(rowSummary(lyrics.lines[0]), c.after) << c.name;
    }
}

TEST_F(ClosingTag, EveryInlineSlotInUseLeavesNoRoom) {
    enum { kInline = kWorkingSlots - 1 };
    TimeTag full[kInline];
    for (int k = 0; k < kInline; k++) full[k] = {200 + k, 1};
    setUpLine(full, kInline, 500);
    EXPECT_EQ(addClosingTag(lyrics, 0, 1), -1);
    EXPECT_EQ(lyrics.lines[0].tags[kWorkingSlots - 1].time, 200 + kInline - 1);
}

TEST_F(SortLines, StableByUnsignedStartTimeWithBlankBeforeInPlace) {
    clearLyricsRows(lyrics);
    const char *texts[] = {"untimed", "b1", "a", "b2"};
    int32_t times[] = {kNoTime, 500, 100, 500};
    for (int row = 0; row < 4; row++) {
        strcpy(lyrics.lines[row].text, texts[row]);
        lyrics.lines[row].tags[0].time = times[row];
    }
    lyrics.lines[1].blankBefore = 1;
    lyrics.lastLine = 3;
    sortLinesByStartTime(lyrics);
    EXPECT_EQ(documentSummary(lyrics), "a|100:0\n^b1|500:0\nb2|500:0\nuntimed|-:0");
}

TEST(ShiftJis, WholeCharacterPrefix) {
    struct Case {
        const char *text;
        int32_t limit, prefix;
    } const cases[] = {
        {"abc", 2, 2},
        {"\x82\xa0\x82\xa2", 3, 2},          // never half a character
        {"\x83\x81\x83\x81", 3, 2},          // "メメ": the trail byte 0x81 is no lead byte here
        {"\x83\x81\x83\x81", 2, 2},
        {"a\x83\x81", 2, 1},
        {"\x82", 5, 1},                      // a lead byte without its trail byte counts alone
        {"\x82\xa0", 0, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(wholeCharacterPrefix(c.text, (int32_t)strlen(c.text), c.limit), c.prefix) << c.limit;
}

}  // namespace lyrics_document_test
