#include "player/player_slot.h"

#include <gtest/gtest.h>

#include "display/play_position.h"
#include "lyrics/lyrics_writer.h"
#include "tests/unit/player_test_song.h"

// Each test file keeps its helpers in a namespace of its own: the files are compiled in batches.
namespace player_slot_test {

static LyricsDocument song;

static int32_t tenPixelsPerByte(void *, const char *, int32_t count) { return 10 * count; }

// What the display does when a slot is dirty: the line enters the slot and is measured.
static void enterLine(LineSlot &slot, const LyricsDocument &doc) {
    slot.dirty = 0;
    if (isSlotIdle(slot, doc)) return;
    measureSlotLine(slot, doc.lines[slot.line], tenPixelsPerByte, nullptr);
}

static LineSlot slotAt(int32_t row) {
    LineSlot slot = {};
    slot.line = row;
    slot.dirty = 1;
    enterLine(slot, song);
    return slot;
}

TEST(PlayerSlot, FractionOfASegment) {
    struct Case {
        uint32_t posMs;
        int32_t start, end;
        float f;
    } cases[] = {
        {63210, 6250, 6340, 710.0f / 900.0f},  // the worked example: 0.79
        {62400, 6250, 6340, 0.0f},              // before the segment
        {64000, 6250, 6340, 1.0f},              // after it
        {62500, 6250, 6250, 0.0f},              // zero length, exactly at its start
        {62510, 6250, 6250, 1.0f},              // zero length completes at once
        {62600, 6250, 6200, 0.0f},              // backward: clamped
    };
    for (const Case &c : cases) EXPECT_FLOAT_EQ(segmentFraction(c.posMs, c.start, c.end), c.f) << c.posMs;
}

TEST(PlayerSlot, WorkedExampleCatchesUpOneSegmentPerFrame) {
    clearTestSong(song);
    for (int row = 0; row < 12; row++) setTestLine(song, row, "x", {{row * 500, 0}, {row * 500 + 100, 1}});
    setTestLine(song, 12, "0123456789ABCDEFGHIJ",
                {{6000, 0}, {6100, 4}, {6200, 8}, {6250, 12}, {6340, 16}, {6400, 20}});
    setTestLine(song, 13, "next", {{6500, 0}, {6600, 4}});
    LineSlot slot = slotAt(12);
    ASSERT_EQ(slot.lineWidth, 200);
    ASSERT_EQ(slot.segmentWidth[4], 44);  // ends at the end of the text: outline included

    int32_t segmentAfterFrame[] = {1, 2, 3, 3};
    float f = 0;
    for (int32_t expected : segmentAfterFrame) {
        f = stepLineSlot(slot, song, 63210);
        EXPECT_EQ(slot.segment, expected);
    }
    EXPECT_NEAR(f, 0.79f, 0.005f);
    EXPECT_EQ(slot.wipedWidth, 120);
    EXPECT_EQ(wipeWidth(slot, f), 120 + 31);  // trunc(40 x 0.789)
    EXPECT_TRUE(isSlotVisible(slot, song, 63210));
}

TEST(PlayerSlot, LineWithoutInlineTagsGetsItsClosingTag) {
    makeEvenSong(song, 6);
    setTestLine(song, 4, "hello", {{800, 0}});
    LineSlot slot = slotAt(4);
    float f = stepLineSlot(slot, song, 9000);
    EXPECT_EQ(song.lines[4].tags[1].pos, 5);
    EXPECT_EQ(song.lines[4].tags[1].time, 1000);  // the next row's start
    EXPECT_EQ(song.lines[4].tags[2].pos, 0);      // no terminator from the display
    EXPECT_FLOAT_EQ(f, 0.5f);
    enterLine(slot, song);  // measured again now that it has its closing tag
    EXPECT_EQ(wipeWidth(slot, f), 27);  // one segment over the whole line: (50 + 4) / 2
}

TEST(PlayerSlot, LastLineClosesThreeSecondsAfterItsEmptySlotsTime) {
    struct Case {
        const char *what;
        int32_t emptySlotTime;
        int32_t closingTime;
    } cases[] = {
        {"empty slot with a time", 700, 1000},
        {"empty slot with a time before its last tag", 200, 500},  // ends backward: finishes at once
    };
    for (const Case &c : cases) {
        makeEvenSong(song, 2);
        setTestLine(song, 2, "abc", {{500, 0}, {550, 2}, {c.emptySlotTime, 0}});
        LineSlot slot = slotAt(2);
        stepLineSlot(slot, song, 5600);  // first segment done
        stepLineSlot(slot, song, 5600);  // the wipe reaches the end of the tags
        EXPECT_EQ(song.lines[2].tags[2].pos, 3) << c.what;
        EXPECT_EQ(song.lines[2].tags[2].time, c.closingTime) << c.what;
        // Finished; it leaves its slot one second after its end, and nothing follows it.
        uint32_t endMs = (uint32_t)c.closingTime * 10;
        EXPECT_FLOAT_EQ(stepLineSlot(slot, song, endMs + 1000), 1.0f) << c.what;
        EXPECT_EQ(slot.line, 2) << c.what;
        EXPECT_TRUE(isSlotVisible(slot, song, endMs + 1000)) << c.what;
        stepLineSlot(slot, song, endMs + 1010);
        EXPECT_EQ(slot.line, 4) << c.what;
        EXPECT_FALSE(isSlotVisible(slot, song, endMs + 1010)) << c.what;
    }
}

TEST(PlayerSlot, LastLineClosesThreeSecondsAfterItsStartAfterASave) {
    // A save marks the end of a line without in-line tags (slot 1 at the text's length) but gives
    // it no time; the wipe still ends 3 s after the line's start, not at the end of the clock.
    static char saved[kMaxLyricsFileSize];
    makeEvenSong(song, 2);
    setTestLine(song, 2, "abc", {{500, 0}});
    ASSERT_GT(formatLyricsFile(song, "Default", saved, sizeof saved), 0);
    ASSERT_EQ(song.lines[2].tags[1].pos, 3);
    LineSlot slot = slotAt(2);
    EXPECT_FLOAT_EQ(stepLineSlot(slot, song, 6500), 0.5f);
    EXPECT_EQ(song.lines[2].tags[1].time, 800);
    EXPECT_FLOAT_EQ(stepLineSlot(slot, song, 8000), 1.0f);
}

TEST(PlayerSlot, FinishedLineMakesRoomWhenItsSuccessorIsNear) {
    struct Case {
        const char *what;
        int32_t successorStart;  // the next row of the same slot; the line ends at 150
        uint32_t posMs;
        int32_t row;
    } cases[] = {
        {"successor 0.5 s later: at once", 200, 1500, 2},
        {"successor 2.5 s later: waits", 400, 1500, 0},
        {"one second before the successor", 400, 3010, 2},
        {"one second after the end", 900, 2510, 2},
        {"not yet one second after the end", 900, 2500, 0},
    };
    for (const Case &c : cases) {
        makeEvenSong(song, 4);
        song.lines[2].tags[0].time = c.successorStart;
        LineSlot slot = slotAt(0);
        stepLineSlot(slot, song, 1000);  // first segment (to 0.8 s) done
        stepLineSlot(slot, song, c.posMs);
        EXPECT_EQ(slot.line, c.row) << c.what;
        EXPECT_EQ(slot.dirty, c.row != 0 ? 1 : 0) << c.what;
    }
}

TEST(PlayerSlot, LineIsShownAtMostFourSecondsAhead) {
    clearTestSong(song);
    setTestLine(song, 0, "early", {{250, 0}, {400, 5}});
    setTestLine(song, 1, "late", {{2000, 0}, {2200, 4}});
    struct Case {
        int32_t row;
        uint32_t posMs;
        int visible;
    } cases[] = {
        {0, 0, 1},        // starts in the first three seconds: at once
        {1, 16000, 0},    // exactly four seconds ahead
        {1, 16010, 1},
        {1, 21990, 1},    // still in its first segment
        {1, 22000, 0},    // past its first tag without being stepped
    };
    for (const auto &c : cases) {
        LineSlot slot = slotAt(c.row);
        EXPECT_EQ(isSlotVisible(slot, song, c.posMs), c.visible) << c.row << " at " << c.posMs;
    }
}

TEST(PlayerSlot, BackwardSegmentsAreSkipped) {
    clearTestSong(song);
    setTestLine(song, 0, "abcdefghi", {{100, 0}, {300, 3}, {200, 6}, {400, 9}});
    LineSlot slot = slotAt(0);
    stepLineSlot(slot, song, 3000);
    EXPECT_EQ(slot.segment, 2);  // segment 1 ran backward
    EXPECT_EQ(slot.wipedWidth, 60);

    // A last segment that ends before it starts: the line still finishes and makes room.
    setTestLine(song, 0, "abcdef", {{100, 0}, {300, 3}, {250, 6}, {0, 0}});
    slot = slotAt(0);
    stepLineSlot(slot, song, 3000);
    EXPECT_FLOAT_EQ(stepLineSlot(slot, song, 3000), 1.0f);
    EXPECT_EQ(slot.segment, 1);
    EXPECT_EQ(wipeWidth(slot, 1.0f), slot.lineWidth + 4);
    stepLineSlot(slot, song, 3600);
    EXPECT_EQ(slot.line, 2);
}

TEST(PlayerSlot, SegmentWidthsFollowTheTagPositions) {
    clearTestSong(song);
    setTestLine(song, 0, "abcdefgh", {{0, 0}, {10, 2}, {20, 7}, {30, 8}, {0, 0}});
    LineSlot slot = slotAt(0);
    int32_t expected[20] = {20, 50, 14};
    for (int j = 0; j < 20; j++) EXPECT_EQ(slot.segmentWidth[j], expected[j]) << j;
    EXPECT_EQ(slot.lineWidth, 80);

    // Positions from a damaged file never measure outside the text.
    setTestLine(song, 0, "abc", {{0, 0}, {10, 200}, {20, -5}});
    slot = slotAt(0);
    EXPECT_EQ(slot.segmentWidth[0], 30);
    EXPECT_EQ(slot.segmentWidth[1], 0);
}

// Plays a song frame by frame, 25 ms apart, the way the player does, and records which rows each
// slot showed and how far each was wiped.
struct PlayThrough {
    int32_t rowsShown[2][kMaxLines + 2] = {};
    int32_t fullyWiped[kMaxLines] = {};
    int32_t maxRowSeen = -1;
};

static void playThrough(PlayThrough &result, uint32_t fromMs, uint32_t toMs, uint32_t countFromMs) {
    LineSlot slots[2] = {};
    uint32_t lastMs = 65535;
    for (uint32_t ms = fromMs; ms <= toMs; ms += 25) {
        if (isPositionJump(ms, lastMs)) placeLineSlots(slots, song, ms);
        lastMs = ms;
        for (int s = 0; s < 2; s++) {
            LineSlot &slot = slots[s];
            float f = stepLineSlot(slot, song, ms);
            if (slot.dirty) enterLine(slot, song);
            ASSERT_EQ(slot.line % 2, s);
            if (slot.line > result.maxRowSeen) result.maxRowSeen = slot.line;
            if (ms < countFromMs || !isSlotVisible(slot, song, ms)) continue;
            result.rowsShown[s][slot.line] = 1;
            if (wipeWidth(slot, f) == slot.lineWidth + 4) result.fullyWiped[slot.line] = 1;
        }
    }
}

TEST(PlayerSlot, FiveHundredLineSongPlaysToItsEnd) {
    makeEvenSong(song, 500);  // 1000 s: well past the 655.35 s of the time marker
    static PlayThrough result;
    result = PlayThrough();
    playThrough(result, 0, 1002000, 0);
    for (int row = 0; row < kMaxLines; row++) {
        EXPECT_TRUE(result.rowsShown[row % 2][row]) << row;
        EXPECT_TRUE(result.fullyWiped[row]) << row;
    }
    EXPECT_EQ(result.maxRowSeen, 501);  // both slots moved past the last line, shown nothing
    EXPECT_FALSE(result.rowsShown[0][500]);
    EXPECT_FALSE(result.rowsShown[1][501]);
}

TEST(PlayerSlot, RowsPastTheEndShowNothingLateInTheSong) {
    makeEvenSong(song, 20);
    static PlayThrough result;
    result = PlayThrough();
    // Right after the seek the last line catches up with its wipe for a frame, then leaves.
    playThrough(result, 700000, 710000, 700100);
    EXPECT_EQ(result.maxRowSeen, 21);
    for (int row = 0; row < kMaxLines; row++) EXPECT_FALSE(result.rowsShown[row % 2][row]) << row;
}

}  // namespace player_slot_test
