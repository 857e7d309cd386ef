#include "recorder/mouse_tracking.h"

#include <gtest/gtest.h>

#include <string>

#include "display/line_slot.h"
#include "recorder/recorder_state.h"
#include "tests/unit/lyrics_test_support.h"
#include "tests/unit/player_test_song.h"

// Each test file keeps its helpers in a namespace of its own: the files are compiled in batches.
namespace mouse_tracking_test {

// Every byte is this many pixels wide.
static int32_t pixelsPerByte = 10;
static int onlyDisplay;  // the window is the display-only one
static int32_t measureBytes(void *, const char *, int32_t count) { return pixelsPerByte * count; }

class MouseTracking : public ::testing::Test {
  protected:
    void SetUp() override {
        clearTestSong(doc);
        state = RecorderState{};
        state.trackingArmed = 1;
        state.trackingActive = 1;
        state.mouseX = 16;
        slots[0] = LineSlot{};
        slots[1] = LineSlot{};
        slots[1].line = 1;
        playState = 1;
        onlyDisplay = 0;
        posMs = 0;
        pixelsPerByte = 10;
    }

    // Row `row` with its text, shown in display row `row`.
    void showLine(int row, const char *text, std::initializer_list<TestTag> tags = {{kNoTime, 0}}) {
        setTestLine(doc, row, text, tags);
        slots[row & 1].line = row;
        slots[row & 1].lineWidth = pixelsPerByte * (int32_t)strlen(text);
    }

    TrackingResult moveTo(int32_t x, int32_t cs) {
        state.mouseX = x;
        posMs = (uint32_t)cs * 10u;
        return trackMouseMove(EditTarget{doc, state, slots, posMs}, measureBytes, nullptr, onlyDisplay, playState);
    }

    // Draws the pointer from the line start one pixel per centisecond from `startCs`, resting
    // `pauseCs` once it is `pauseAt` pixels into the text, until the line is finished.
    TrackingResult sweep(int32_t startCs, int32_t pauseAt = 100000, int32_t pauseCs = 0) {
        TrackingResult r = {};
        for (int32_t x = 0; x < 20000 && !r.lineFinished; x++)
            r = moveTo(16 + x, startCs + x + (x > pauseAt ? pauseCs : 0));
        return r;
    }

    std::string row(int r) { return rowSummary(doc.lines[r]); }

    LyricsDocument doc;
    RecorderState state;
    LineSlot slots[2];
    uint32_t posMs = 0;
    int32_t playState = 0;
};

TEST_F(MouseTracking, SteadyMovementGivesOnlyTheStartAndTheClosingTag) {
    showLine(0, "abcdefghij");
    showLine(1, "next");
    TrackingResult r = sweep(1000);
    EXPECT_EQ(r.lineFinished, 1);
    EXPECT_EQ(r.rowSwitched, 1);
    EXPECT_EQ(r.trackingEnded, 0);
    EXPECT_EQ(row(0), "abcdefghij|1002:0 1100:10");  // started once past column 17
    EXPECT_EQ(state.currentRow, 1);
    EXPECT_EQ(state.mouseX, 16);
    EXPECT_EQ(state.trackingHigh, 0);
    EXPECT_EQ(state.trackingStarted, 0);
    EXPECT_EQ(state.pointerCountdown, 5);
    EXPECT_EQ(state.modified, 1);
    EXPECT_EQ(slots[0].dirty, 1);
    EXPECT_EQ(row(1), "next|-:0");
}

// A rest of 0.6 s after the pointer passed the first third of character 5: the pace breaks where
// the rest began (character 5) and where the movement went on (character 6).
TEST_F(MouseTracking, APauseInsideTheLineGivesInLineTags) {
    showLine(0, "abcdefghij");
    showLine(1, "next");
    sweep(1000, 55, 60);
    EXPECT_EQ(row(0), "abcdefghij|1002:0 1054:5 1120:6 1160:10");
}

// Esc halfway through a line keeps what the passage gave so far, as one edit Z takes back; before
// the pointer started on the line there is nothing to keep. Either way tracking stops for good.
TEST_F(MouseTracking, EscapeHalfwayKeepsTheTagsSoFarAsOneEdit) {
    showLine(0, "abcdefghij", {{500, 0}, {900, 10}});
    showLine(1, "next");
    for (int32_t x = 0; x <= 80; x++) moveTo(16 + x, 1000 + x + (x > 55 ? 60 : 0));
    EXPECT_EQ(endTrackingKeepingTags(EditTarget{doc, state, slots, posMs}), 1);
    EXPECT_EQ(row(0), "abcdefghij|1002:0 1054:5 1120:6");
    EXPECT_EQ(state.trackingActive + state.trackingArmed, 0);
    EXPECT_EQ(state.modified, 1);
    EXPECT_EQ(slots[0].dirty, 1);
    EXPECT_EQ(undoLast(EditTarget{doc, state, slots, posMs}), 1);
    EXPECT_EQ(row(0), "abcdefghij|500:0 900:10");

    state = RecorderState{};
    state.trackingArmed = state.trackingActive = 1;
    moveTo(16, 1000);  // not yet past the start column
    EXPECT_EQ(endTrackingKeepingTags(EditTarget{doc, state, slots, posMs}), 0);
    EXPECT_EQ(row(0), "abcdefghij|500:0 900:10");
    EXPECT_EQ(state.trackingActive + state.trackingArmed + state.modified, 0);
}

// Every character of the longest line has its samples; a rest near its end gives tags there. (The
// two tags before it come from the pace model: extrapolated over sixty samples of alternating
// 6 and 4 cs spacing, its prediction drifts by more than the 40 cs it tolerates.)
TEST_F(MouseTracking, ALineOf159BytesIsTrackedToItsEnd) {
    std::string text(159, 'a');
    showLine(0, text.c_str());
    showLine(1, "next");
    sweep(0, 1505, 60);
    EXPECT_EQ(row(0), text + "|2:0 594:59 1184:118 1504:150 1570:151 1650:159");
    EXPECT_GT(state.trackingSamples[317], 0);
}

// Tags land on character starts: a double-byte character is never split.
TEST_F(MouseTracking, DoubleByteCharactersKeepTheirTagsOnCharacterStarts) {
    // "あいうえお" in Shift-JIS: ten bytes, five characters 20 pixels wide.
    showLine(0, "\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x82\xA8");
    showLine(1, "next");
    sweep(1000, 50, 60);
    const LyricLine &line = doc.lines[0];
    int inLine = 0;
    for (int k = 1; k < kWorkingSlots && line.tags[k].pos != 0; k++) {
        EXPECT_EQ(line.tags[k].pos % 2, 0) << k;
        if (line.tags[k].pos < 10) inLine++;
    }
    EXPECT_GE(inLine, 1);
    EXPECT_EQ(line.tags[inLine + 1].pos, 10);
}

// A line that was timed before keeps nothing of its old tags behind the new closing tag. With
// characters two pixels wide the pointer passes the second point of a character only after the
// first point of the next one: those points count as passed then, and no sample left from the
// line tracked before times this one.
TEST_F(MouseTracking, ANewPassReplacesTheWholeTagList) {
    std::string narrow(40, 'n');
    pixelsPerByte = 2;
    showLine(1, narrow.c_str(), {{5, 0}, {6, 1}, {7, 2}, {8, 3}, {9, 4}, {10, 5}, {11, 6}, {12, 7}, {13, 8}, {14, 40}});
    pixelsPerByte = 10;
    showLine(0, "abcdefghij");
    sweep(1000, 55, 60);
    EXPECT_EQ(state.currentRow, 1);
    pixelsPerByte = 2;
    TrackingResult r = sweep(2000);
    EXPECT_EQ(r.lineFinished, 1);
    EXPECT_EQ(row(1), narrow + "|2002:0 2080:40");
}

TEST_F(MouseTracking, TrackingEndsAtARowWithoutText) {
    struct Case {
        const char *name;
        int32_t nextRow;
    } cases[] = {
        {"empty text", 1},
        {"past the document", 3},
    };
    for (const Case &c : cases) {
        SetUp();
        showLine(0, "abc");
        setTestLine(doc, 1, "", {{kNoTime, 0}});
        slots[1].line = c.nextRow;
        TrackingResult r = sweep(100);
        EXPECT_EQ(r.trackingEnded, 1) << c.name;
        EXPECT_EQ(state.trackingActive, 0) << c.name;
        EXPECT_EQ(state.trackingArmed, 0) << c.name;
        EXPECT_EQ(row(0), "abc|102:0 130:3") << c.name;
    }
}

TEST_F(MouseTracking, RightButtonGoesToTheOtherRowAndLeavesTheLine) {
    showLine(0, "abcdefghij", {{50, 0}, {70, 5}});
    showLine(1, "next");
    moveTo(40, 100);
    moveTo(60, 120);
    EXPECT_EQ(state.trackingStarted, 1);
    TrackingResult r = switchTrackingRow(state);
    EXPECT_EQ(r.rowSwitched, 1);
    EXPECT_EQ(r.lineFinished, 0);
    EXPECT_EQ(state.currentRow, 1);
    EXPECT_EQ(state.mouseX, 16);
    EXPECT_EQ(state.trackingHigh, 0);
    EXPECT_EQ(state.trackingStarted, 0);
    EXPECT_EQ(state.pointerCountdown, 5);
    EXPECT_EQ(row(0), "abcdefghij|50:0 70:5");
    EXPECT_EQ(state.modified, 0);
}

TEST_F(MouseTracking, NothingHappensUnlessTrackingRecords) {
    struct Case {
        const char *name;
        int32_t active, playState, onlyDisplay, currentRow;
    } cases[] = {
        {"not active", 0, 1, 0, 0},
        {"host stopped", 1, 0, 0, 0},
        {"display-only window", 1, 1, 1, 0},
        {"no such display row", 1, 1, 0, 5},
    };
    for (const Case &c : cases) {
        SetUp();
        showLine(0, "abc", {{50, 0}});
        state.trackingActive = c.active;
        playState = c.playState;
        onlyDisplay = c.onlyDisplay;
        state.currentRow = c.currentRow;
        TrackingResult r = moveTo(200, 300);
        EXPECT_EQ(r.lineFinished, 0) << c.name;
        EXPECT_EQ(state.trackingStarted, 0) << c.name;
        EXPECT_EQ(row(0), "abc|50:0") << c.name;
    }
}

}  // namespace mouse_tracking_test
