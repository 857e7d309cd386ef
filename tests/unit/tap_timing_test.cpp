/*
 * Tests how a tap during playback times the next unit of a lyric line, and how taps, clicks,
 * Backspace, undo, nudges and replays move or read the tap cursor in the recorder state. The
 * TapTiming fixture fills rows with untimed text and taps at a chosen playback position.
 * rowSummary prints a line as "text|time:pos …", where a tap at 1000 ms shows as time 100. A dash
 * stands for an untimed tag.
 */
#include "recorder/tap_timing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recorder/recorder_frame.h"
#include "resources/texts.h"
#include "tests/unit/edit_target_fixture.h"
#include "tests/unit/lyrics_test_support.h"
#include "tests/unit/player_test_song.h"

namespace tap_timing_test {

// Shift-JIS bytes: "a" and "i" in hiragana, the full-width space, "me" in katakana (its trail
// byte 0x81 is itself a lead byte) and half-width katakana "a".
#define HIRA_A "\x82\xa0"
#define HIRA_I "\x82\xa2"
#define WIDE_SPACE "\x81\x40"
#define KATA_ME "\x83\x81"
#define HALF_A "\xb1"

// A word unit runs to the end of its trailing ASCII spaces, and an apostrophe stays inside the
// word while a comma is a unit of its own ("x1'y,z": 0→4, then 4→5). A double-byte character is
// one two-byte unit that also takes ASCII or wide spaces after it. A position at or past the
// length returns the length.
TEST(UnitEnd, WordsAndCharactersTakeTheSpacesAfterThem) {
    struct Case {
        const char *text;
        int32_t pos, end;
    } cases[] = {
        {"Let it be", 0, 4},
        {"Let it be", 4, 7},
        {"Let it be", 7, 9},
        {"don't stop", 0, 6},
        {"x1'y,z", 0, 4},
        {"x1'y,z", 4, 5},
        {HIRA_A HIRA_I, 0, 2},
        {HIRA_A HIRA_I, 2, 4},
        {HIRA_A " " HIRA_I, 0, 3},
        {HIRA_A WIDE_SPACE HIRA_I, 0, 4},
        {HIRA_A "  " WIDE_SPACE, 0, 6},
        {"ab" HIRA_A, 0, 2},
        {HIRA_A "ab cd", 2, 5},
        {KATA_ME KATA_ME, 0, 2},
        {KATA_ME KATA_ME, 2, 4},
        {HALF_A HALF_A, 0, 1},
        {"  lead", 0, 2},
        {"a\x82", 1, 2},  // a lead byte cut off at the end is one unit
        {"abc", 3, 3},
        {"abc", 7, 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(unitEnd(c.text, (int32_t)strlen(c.text), c.pos), c.end) << c.text << " at " << c.pos;
}

// untimed gives a row one kNoTime tag at position 0. tapAt sets the playback position and returns
// tapTag's result, which is 1 when a tag was placed and 0 past the last line.
class TapTiming : public EditTargetTest {
  protected:
    void untimed(int row, const char *text) { setTestLine(doc, row, text, {{kNoTime, 0}}); }

    int tapAt(uint32_t ms, int32_t offset = 0) {
        posMs = ms;
        return tapTag(edit(), offset);
    }
};

// Each tap times the cursor's unit start and moves the cursor to the unit end. The tap at the
// line's end (2500 ms at pos 9) is the closing tag and moves the cursor to the next line's start.
// Seven taps give seven undo steps.
TEST_F(TapTiming, TapsTimeTheStartEachUnitTheEndAndThenTheNextLine) {
    untimed(0, "Let it be");
    untimed(1, HIRA_A HIRA_I);
    struct Step {
        uint32_t ms;
        const char *row0, *row1;
        int32_t cursorLine, cursorPos;
    } steps[] = {
        {1000, "Let it be|100:0", "|-:0", 0, 4},
        {1500, "Let it be|100:0 150:4", "|-:0", 0, 7},
        {2000, "Let it be|100:0 150:4 200:7", "|-:0", 0, 9},
        {2500, "Let it be|100:0 150:4 200:7 250:9", "|-:0", 1, 0},
        {3000, "Let it be|100:0 150:4 200:7 250:9", "|300:0", 1, 2},
        {3500, "Let it be|100:0 150:4 200:7 250:9", "|300:0 350:2", 1, 4},
        {4000, "Let it be|100:0 150:4 200:7 250:9", "|300:0 350:2 400:4", 2, 0},
    };
    for (const Step &s : steps) {
        EXPECT_EQ(tapAt(s.ms), 1) << s.ms;
        EXPECT_EQ(rowSummary(doc.lines[0]), s.row0) << s.ms;
        // Row 1's text is four bytes, so substr(4) leaves only the tag part, starting at "|".
        EXPECT_EQ(rowSummary(doc.lines[1]).substr(4), s.row1) << s.ms;
        EXPECT_EQ(state.tapLine, s.cursorLine) << s.ms;
        EXPECT_EQ(state.tapPos, s.cursorPos) << s.ms;
    }
    EXPECT_EQ(state.modified, 1);
    EXPECT_EQ(state.undoCount, 7);
    // Past the last line nothing more is timed, and the user is told.
    EXPECT_EQ(tapAt(4500), 0);
    EXPECT_EQ(lastStatus, kTextTapSongEnd);
    EXPECT_EQ(state.undoCount, 7);
}

// The offset is subtracted before dividing by ten, so (5000 − 300) / 10 = 470. The division
// truncates, so 5009 gives 500. A result below zero, as with (100 − 500), clamps to 0. SetUp
// resets the fixture for each case.
TEST_F(TapTiming, TheTapOffsetIsTakenFromTheTimeAndNeverGoesBeforeTheSong) {
    struct Case {
        uint32_t ms;
        int32_t offset, time;
    } cases[] = {{5000, 0, 500}, {5000, 300, 470}, {5000, -200, 520}, {5009, 0, 500}, {100, 500, 0}};
    for (const Case &c : cases) {
        SetUp();
        untimed(0, "abc");
        tapAt(c.ms, c.offset);
        EXPECT_EQ(doc.lines[0].tags[0].time, c.time) << c.ms << " " << c.offset;
    }
}

// Existing tags at 0, 2 and 4 are retimed in place. Between 4 and the closing tag at 9 there is no
// tag at the unit end 7, so a tag is inserted there (530:7). The next tap then retimes the 250:9
// closing tag.
TEST_F(TapTiming, OnATimedLineTapsRetimeTheTagsAndAddOnlyWhereNoneStands) {
    // A word timed by clicks in its middle (pos 2) keeps that tag: the cursor stops there too.
    setTestLine(doc, 0, "Let it be", {{100, 0}, {120, 2}, {150, 4}, {250, 9}});
    untimed(1, "next");
    const char *expected[] = {
        "Let it be|500:0 120:2 150:4 250:9",
        "Let it be|500:0 510:2 150:4 250:9",
        "Let it be|500:0 510:2 520:4 250:9",
        "Let it be|500:0 510:2 520:4 530:7 250:9",
        "Let it be|500:0 510:2 520:4 530:7 540:9",
    };
    uint32_t ms = 5000;
    for (const char *row : expected) {
        tapAt(ms);
        ms += 100;
        EXPECT_EQ(rowSummary(doc.lines[0]), row);
    }
    EXPECT_EQ(state.tapLine, 1);
}

// takeBackTap removes the tag at 7 and puts the cursor back there. Undo then removes 150:4 and
// moves the cursor to 4. A tag placed by placeTag at the caret is not a tap, so takeBackTap
// returns 0 and leaves it.
TEST_F(TapTiming, BackspaceAndUndoTakeBackTapsAndTheCursorWithThem) {
    untimed(0, "Let it be");
    untimed(1, "x");
    tapAt(1000);
    tapAt(1500);
    tapAt(2000);
    EXPECT_EQ(takeBackTap(edit()), 1);
    EXPECT_EQ(lastStatus, kTextTapTakenBack);
    EXPECT_EQ(rowSummary(doc.lines[0]), "Let it be|100:0 150:4");
    EXPECT_EQ(state.tapPos, 7);
    EXPECT_EQ(undoWithTapCursor(edit()), 1);
    EXPECT_EQ(rowSummary(doc.lines[0]), "Let it be|100:0");
    EXPECT_EQ(state.tapPos, 4);
    tapAt(1600);
    EXPECT_EQ(rowSummary(doc.lines[0]), "Let it be|100:0 160:4");
    // A click is no tap: Backspace leaves it and says so.
    state.caretPos = 7;
    posMs = 1800;
    placeTag(edit(), 0);
    EXPECT_EQ(takeBackTap(edit()), 0);
    EXPECT_EQ(lastStatus, kTextNoTapToTakeBack);
    EXPECT_EQ(rowSummary(doc.lines[0]), "Let it be|100:0 160:4 180:7");
}

TEST_F(TapTiming, TheCursorStartsAgainAtTheCurrentLineWhenItsLineIsNotNearTheScreen) {
    for (int row = 0; row < 8; row++) untimed(row, "ab");
    struct Case {
        int32_t tapLine, slot0, slot1, currentRow, tappedLine;
    } cases[] = {
        {3, 2, 3, 0, 3},  // on screen
        {4, 2, 3, 0, 4},  // the row after the lines shown: a closing tap moved it there
        {5, 2, 3, 0, 5},
        {6, 2, 3, 1, 3},  // far ahead (a seek back): the current row's line
        {0, 2, 3, 0, 2},  // behind the screen
    };
    for (const Case &c : cases) {
        for (int row = 0; row < 8; row++) untimed(row, "ab");
        state = RecorderState{};
        state.tapActive = 1;
        state.tapLine = c.tapLine;
        state.currentRow = c.currentRow;
        slots[0].line = c.slot0;
        slots[1].line = c.slot1;
        tapAt(1000);
        EXPECT_EQ(doc.lines[c.tappedLine].tags[0].time, 100) << c.tapLine;
    }
}

// The tap at 1100 closes "a" at pos 1 and skips the empty row 1, so the cursor lands on row 2.
TEST_F(TapTiming, RowsWithoutTextArePassedOver) {
    untimed(0, "a");
    untimed(1, "");
    untimed(2, "b");
    tapAt(1000);
    tapAt(1100);
    EXPECT_EQ(state.tapLine, 2);
}

// The count starts after slot 0, which sits at pos 0, and stops at the first empty slot, whose pos
// is 0. A line with more units than slots ends with kWorkingSlots − 1 tags. The last of these is
// the closing tag at the text's end, and the cursor then moves on.
TEST_F(TapTiming, AFullLineKeepsRoomForItsClosingTag) {
    std::string dots(kWorkingSlots + 4, '.');
    untimed(0, dots.c_str());
    untimed(1, "next");
    for (int i = 0; i < kWorkingSlots; i++) tapAt(1000 + 10 * i);
    const LyricLine &row = doc.lines[0];
    int32_t tags = 1;
    while (tags < kWorkingSlots && row.tags[tags].pos != 0) tags++;
    EXPECT_EQ(tags, kWorkingSlots - 1);
    EXPECT_EQ(row.tags[tags - 1].pos, (int32_t)dots.size());
    EXPECT_EQ(state.tapLine, 1);
}

// hoverTag is the slot plus one. A nudge is clamped to the times of the neighbouring tags: slot 1
// at +150 stops at 300. Slot 0 has no earlier tag and stops at 0. Slot 3 has no later tag and
// moves freely.
TEST_F(TapTiming, NudgesStayBetweenTheNeighboursOneUndoStepEach) {
    const char *timed = "abc def gh|100:0 200:4 300:8 400:10";
    struct Case {
        int32_t slot, delta, time;
    } cases[] = {
        {1, +1, 201}, {1, -10, 190}, {1, +150, 300}, {1, -150, 100},
        {0, -10, 90}, {0, +200, 200}, {0, -200, 0}, {3, +10, 410}, {3, -200, 300},
    };
    for (const Case &c : cases) {
        SetUp();
        setTestLine(doc, 0, "abc def gh", {{100, 0}, {200, 4}, {300, 8}, {400, 10}});
        state.hoverTag = c.slot + 1;
        state.hoverTagList = 0;
        EXPECT_EQ(nudgeTag(edit(), c.delta), 1) << c.slot << " " << c.delta;
        EXPECT_EQ(doc.lines[0].tags[c.slot].time, c.time) << c.slot << " " << c.delta;
        EXPECT_EQ(state.undoCount, 1);
        undoWithTapCursor(edit());
        EXPECT_EQ(rowSummary(doc.lines[0]), timed);
    }
    // At its neighbour a tag moves no further, and no undo step is made for it.
    state.hoverTag = 2;
    nudgeTag(edit(), +100);
    EXPECT_EQ(nudgeTag(edit(), +1), 0);
    EXPECT_EQ(lastStatus.find("[00:03:00]") != std::string::npos, true) << lastStatus;
    EXPECT_EQ(state.undoCount, 1);
}

// Before any tag is placed there is nothing to nudge. After the taps, the last placed tag is
// 200:3, and two −10 nudges bring it to 180. The click then makes 300:5 the last placed tag, and
// +10 gives 310.
TEST_F(TapTiming, WithoutAHoveredLabelANudgeMovesTheTagPlacedLast) {
    untimed(0, "ab cd");
    untimed(1, "x");
    EXPECT_EQ(nudgeTag(edit(), 1), 0);
    EXPECT_EQ(lastStatus, kTextNoTagToNudge);
    tapAt(1000);
    tapAt(2000);
    EXPECT_EQ(nudgeTag(edit(), -10), 1);
    EXPECT_EQ(nudgeTag(edit(), -10), 1);
    EXPECT_EQ(rowSummary(doc.lines[0]), "ab cd|100:0 180:3");
    // A click's tag is the last placed one as well.
    state.caretPos = 5;
    posMs = 3000;
    placeTag(edit(), 0);
    EXPECT_EQ(nudgeTag(edit(), 10), 1);
    EXPECT_EQ(rowSummary(doc.lines[0]), "ab cd|100:0 180:3 310:5");
}

// Only the adjacent slots bound a tag, and an untimed neighbour leaves that side open. Slot 1 gets
// kLatestTime because slot 2 is untimed, and slot 3 gets 0 for the same reason.
TEST(TagTimeBounds, FromTheTagBeforeToTheTagAfter) {
    LyricsDocument *doc = new LyricsDocument;
    clearTestSong(*doc);
    setTestLine(*doc, 0, "abcdef", {{100, 0}, {200, 2}, {kNoTime, 4}, {400, 6}});
    struct Case {
        int32_t slot, earliest, latest;
    } cases[] = {{0, 0, 200}, {1, 100, kLatestTime}, {2, 200, 400}, {3, 0, kLatestTime}};
    for (const Case &c : cases) {
        TagTimeBounds b = tagTimeBounds(doc->lines[0], c.slot);
        EXPECT_EQ(b.earliest, c.earliest) << c.slot;
        EXPECT_EQ(b.latest, c.latest) << c.slot;
    }
    delete doc;
}

TEST(ReplayPosition, TwoSecondsBeforeTheLineOrTheTimedLineBeforeIt) {
    LyricsDocument *doc = new LyricsDocument;
    clearTestSong(*doc);
    setTestLine(*doc, 0, "a", {{100, 0}});
    setTestLine(*doc, 1, "b", {{6525, 0}});
    setTestLine(*doc, 2, "c", {{kNoTime, 0}});
    struct Case {
        int32_t line;
        uint32_t ms;
    } cases[] = {{0, 0}, {1, 63250}, {2, 63250}, {-1, 0}, {kMaxLines + 3, 63250}};
    for (const Case &c : cases) EXPECT_EQ(replayPositionMs(*doc, c.line), c.ms) << c.line;
    delete doc;
}

TEST_F(TapTiming, AReplayTakesTheTapCursorBackToTheStartOfTheLinePlayedAgain) {
    untimed(0, "ab cd");
    untimed(1, "ef");
    EXPECT_EQ(startReplay(edit()), 0u);  // nothing timed, no taps: the song's start
    EXPECT_EQ(state.tapActive, 0);
    tapAt(5000);
    tapAt(5500);
    EXPECT_EQ(startReplay(edit()), 3000u);
    EXPECT_EQ(state.tapPos, 0);
    tapAt(5100);
    EXPECT_EQ(rowSummary(doc.lines[0]), "ab cd|510:0 550:3");
    tapAt(5400);
    tapAt(5900);  // the closing tag: the cursor waits at the start of the untimed next line
    EXPECT_EQ(startReplay(edit()), 3100u);
    EXPECT_EQ(state.tapLine, 0);
}

// Ten pixels a byte in row 0's font, twelve in row 1's.
static TextExtent fixedWidth(void *, int32_t font, const char *, int32_t count) {
    return {count * (font == 1 ? 12 : 10), 16};
}

// Both rows start text at x = 16. In row 0, pos 4 is at 16 + 4 × 10 = 56 and "it " is 30 wide. In
// row 1, pos 2 is at 16 + 2 × 12 = 40. An inactive cursor or a line not shown gives row −1.
TEST_F(TapTiming, TheMarkerUnderlinesTheUnitTheNextTapTimes) {
    untimed(0, "Let it be");
    untimed(1, HIRA_A HIRA_I);
    TextMeasurer measure = {fixedWidth, nullptr};
    struct Case {
        int32_t active, line, pos, row, x, width;
    } cases[] = {
        {0, 0, 0, -1, 0, 0},
        {1, 0, 0, 0, 16, 40},
        {1, 0, 4, 0, 56, 30},
        {1, 0, 9, 0, 106, kClosingMarkerWidth},
        {1, 1, 2, 1, 40, 24},
        {1, 3, 0, -1, 0, 0},
    };
    for (const Case &c : cases) {
        state.tapActive = c.active;
        state.tapLine = c.line;
        state.tapPos = c.pos;
        TapMarker m = tapMarker(doc, state, slots, measure);
        EXPECT_EQ(m.row, c.row) << c.line << ":" << c.pos;
        if (m.row < 0) continue;
        EXPECT_EQ(m.x, c.x) << c.line << ":" << c.pos;
        EXPECT_EQ(m.width, c.width) << c.line << ":" << c.pos;
    }
}

}  // namespace tap_timing_test
