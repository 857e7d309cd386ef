#include "recorder/tag_edit.h"

#include <gtest/gtest.h>

#include <string>

#include "display/line_slot.h"
#include "resources/texts.h"
#include "tests/unit/lyrics_test_support.h"
#include "tests/unit/player_test_song.h"

static std::string lastStatus;
static int statusCount;

static void captureStatus(const char *text) {
    lastStatus = text;
    statusCount++;
}

class TagEdit : public ::testing::Test {
  protected:
    void SetUp() override {
        clearTestSong(lyrics);
        recorder = RecorderState{};
        lineSlots[0] = LineSlot{};
        lineSlots[1] = LineSlot{};
        lineSlots[1].line = 1;
        playPosMs = 0;
        tagEditStatusSink = captureStatus;
        lastStatus.clear();
        statusCount = 0;
    }
    void TearDown() override { tagEditStatusSink = nullptr; }

    static void at(int32_t row, int32_t caret, int32_t cs) {
        recorder.currentRow = row;
        recorder.caretPos = caret;
        playPosMs = (uint32_t)cs * 10u;
    }
    static std::string row(int r) { return rowSummary(lyrics.lines[r]); }
};

TEST_F(TagEdit, PlacingAtTheCaretAddsOrOverwritesAndZRevertsIt) {
    struct Case {
        const char *name;
        std::initializer_list<TestTag> tags;
        int32_t caret;
        int ctrl;
        const char *after;
        const char *status;
    } cases[] = {
        {"between two tags", {{100, 0}, {150, 5}, {200, 10}}, 3, 0, "abcdefghij|100:0 170:3 150:5 200:10", kTextTagAdded},
        {"on a tag", {{100, 0}, {150, 5}, {200, 10}}, 5, 0, "abcdefghij|100:0 170:5 200:10", kTextTagOverwritten},
        {"ctrl: second tag", {{100, 0}, {150, 5}, {200, 10}}, 5, 1, "abcdefghij|100:0 150:5 170:5 200:10", kTextTagAdded},
        {"ctrl: second tag again", {{100, 0}, {150, 5}, {160, 5}, {200, 10}}, 5, 1,
         "abcdefghij|100:0 150:5 170:5 200:10", kTextTagOverwritten},
        {"plain click on a doubled place", {{100, 0}, {150, 5}, {160, 5}, {200, 10}}, 5, 0,
         "abcdefghij|100:0 170:5 160:5 200:10", kTextTagOverwritten},
        {"closing tag at the end", {{100, 0}, {150, 5}}, 10, 0, "abcdefghij|100:0 150:5 170:10", kTextTagAdded},
        {"line start", {{100, 0}, {150, 5}}, 0, 0, "abcdefghij|170:0 150:5", kTextTagOverwritten},
    };
    for (const Case &c : cases) {
        SetUp();
        setTestLine(lyrics, 0, "abcdefghij", c.tags);
        std::string before = row(0);
        at(0, c.caret, 170);
        EXPECT_EQ(placeTag(c.ctrl), 1) << c.name;
        EXPECT_EQ(row(0), c.after) << c.name;
        EXPECT_EQ(lastStatus, c.status) << c.name;
        EXPECT_EQ(recorder.modified, 1) << c.name;
        EXPECT_EQ(lineSlots[0].dirty, 1) << c.name;
        EXPECT_EQ(undoEdit(), 1) << c.name;
        EXPECT_EQ(row(0), before) << c.name;
        EXPECT_EQ(lastStatus, kTextUndone) << c.name;
        EXPECT_EQ(recorder.undoCount, 0) << c.name;
    }
}

// Clicks that would push a tag out of the line, or reach past slot 9, change nothing and leave no
// undo record.
TEST_F(TagEdit, PlacingIsRefusedWhereTheLineHasNoRoom) {
    struct Case {
        const char *name;
        std::initializer_list<TestTag> tags;
        int32_t caret;
        int ctrl;
    } cases[] = {
        {"ten slots in use", {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 10}}, 5, 0},
        {"after eight in-line tags", {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}}, 9, 0},
        {"ctrl on slot 9", {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}}, 9, 1},
        {"caret past the text", {{0, 0}, {1, 5}}, 11, 0},
        {"caret negative", {{0, 0}, {1, 5}}, -1, 0},
    };
    for (const Case &c : cases) {
        SetUp();
        setTestLine(lyrics, 0, "abcdefghij", c.tags);
        lyrics.lines[0].tags[10] = {77, 9};  // beyond the working slots: never read as a second tag
        std::string before = row(0);
        at(0, c.caret, 500);
        EXPECT_EQ(placeTag(c.ctrl), 0) << c.name;
        EXPECT_EQ(row(0), before) << c.name;
        EXPECT_EQ(lyrics.lines[0].tags[10].time, 77) << c.name;
        EXPECT_EQ(recorder.undoCount, 0) << c.name;
        EXPECT_EQ(statusCount, 0) << c.name;
        EXPECT_EQ(recorder.modified, 0) << c.name;
    }
}

TEST_F(TagEdit, PlacingOnARowOutsideTheDocumentDoesNothing) {
    setTestLine(lyrics, 0, "abc", {{100, 0}});
    for (int32_t shown : {1, -1, 500, 100000}) {
        lineSlots[1].line = shown;
        at(1, 0, 300);
        EXPECT_EQ(placeTag(0), 0) << shown;
    }
    recorder.currentRow = 7;
    EXPECT_EQ(placeTag(0), 0);
    EXPECT_EQ(row(0), "abc|100:0");
}

TEST_F(TagEdit, LineStartMovesThePreviousClosingTagOnlyWhenItMet) {
    struct Case {
        int32_t closing;
        const char *previousAfter;
    } cases[] = {
        {200, "abc|100:0 150:1 250:3"},  // ended where row 1 began: follows the new start
        {190, "abc|100:0 150:1 190:3"},  // ended earlier: stays
    };
    for (const Case &c : cases) {
        SetUp();
        setTestLine(lyrics, 0, "abc", {{100, 0}, {150, 1}, {c.closing, 3}});
        setTestLine(lyrics, 1, "def", {{200, 0}, {300, 3}});
        at(1, 0, 250);
        EXPECT_EQ(placeTag(0), 1);
        EXPECT_EQ(row(0), c.previousAfter);
        EXPECT_EQ(row(1), "def|250:0 300:3");
        EXPECT_EQ(lineSlots[1].dirty, 1);
    }
}

TEST_F(TagEdit, CtrlAtTheLineStartCopiesTheTagsOfTheFirstOccurrence) {
    struct Case {
        const char *name;
        const char *firstText;
        std::initializer_list<TestTag> firstTags;
        const char *repeatText;
        const char *after;
    } cases[] = {
        {"chorus", "lalala", {{100, 0}, {150, 2}, {200, 4}, {260, 6}}, "lalala", "lalala|1000:0 1050:2 1100:4 1160:6"},
        {"first line longer: its tags past the end are not taken",
         "lalala la",
         {{100, 0}, {150, 2}, {200, 6}, {260, 9}},
         "lalala",
         "lalala|1000:0 1050:2 1100:6"},
        {"first occurrence untimed", "lalala", {{kNoTime, 0}}, "lalala", "lalala|1000:0 9:6"},
        {"no earlier occurrence", "other", {{100, 0}, {150, 2}}, "lalala", "lalala|1000:0 9:6"},
        {"empty line matches nothing", "lalala", {{100, 0}, {150, 2}}, "", "|1000:0 9:6"},
    };
    for (const Case &c : cases) {
        SetUp();
        setTestLine(lyrics, 0, c.firstText, c.firstTags);
        setTestLine(lyrics, 1, "between", {{500, 0}});
        setTestLine(lyrics, 2, c.repeatText, {{kNoTime, 0}, {9, 6}});
        lineSlots[0].line = 2;
        at(0, 0, 1000);
        EXPECT_EQ(placeTag(1), 1) << c.name;
        EXPECT_EQ(row(2), c.after) << c.name;
        EXPECT_EQ(recorder.undoCount, 0) << c.name;
        EXPECT_EQ(statusCount, 0) << c.name;
        EXPECT_EQ(recorder.modified, 1) << c.name;
    }
}

TEST_F(TagEdit, DeleteTakesTheSecondOfTwoTagsFirstAndUndoRestoresBoth) {
    setTestLine(lyrics, 0, "abcdefghij", {{100, 0}, {150, 5}, {160, 5}, {200, 10}, {0, 0}});
    setTestLine(lyrics, 1, "next", {{300, 0}, {350, 4}});
    std::string original = row(0);
    at(0, 5, 0);
    EXPECT_EQ(deleteTagAtPointer(), 1);
    EXPECT_EQ(row(0), "abcdefghij|100:0 150:5 200:10 0:0");
    EXPECT_EQ(lastStatus, kTextTagDeleted);
    EXPECT_EQ(deleteTagAtPointer(), 1);
    EXPECT_EQ(row(0), "abcdefghij|100:0 200:10 0:0");
    EXPECT_EQ(lineSlots[0].dirty & lineSlots[1].dirty, 1);
    EXPECT_EQ(recorder.modified, 1);
    undoLast();
    undoLast();
    EXPECT_EQ(row(0), original);
}

TEST_F(TagEdit, DeleteRefusesTheStartTagAndEmptySlots) {
    setTestLine(lyrics, 0, "abcdefghij", {{100, 0}});
    for (int32_t caret : {0, 3, 200}) {
        at(0, caret, 0);
        EXPECT_EQ(deleteTagAtPointer(), 0) << caret;
    }
    recorder.hoverTag = 1;  // the start tag's marker
    EXPECT_EQ(deleteTagAtPointer(), 0);
    EXPECT_EQ(row(0), "abcdefghij|100:0");
    EXPECT_EQ(recorder.undoCount, 0);
    EXPECT_EQ(statusCount, 0);
}

TEST_F(TagEdit, DeleteOfTheHoveredMarkerUsesTheListRow) {
    setTestLine(lyrics, 0, "abcdefghij", {{100, 0}, {150, 5}, {200, 10}});
    setTestLine(lyrics, 1, "klmnopqrst", {{300, 0}, {350, 3}, {380, 6}, {400, 10}});
    struct Case {
        int32_t mouseY, hoverTag, ok;
        const char *row1After;
    } cases[] = {
        {200, 3, 1, "klmnopqrst|300:0 350:3 400:10"},  // list of row 1, slot 2
        {300, 2, 0, "klmnopqrst|300:0 350:3 400:10"},  // below both lists: no row
        {200, 99, 0, "klmnopqrst|300:0 350:3 400:10"}, // no such slot
    };
    for (const Case &c : cases) {
        recorder.currentRow = 0;
        recorder.mouseY = c.mouseY;
        recorder.hoverTag = c.hoverTag;
        EXPECT_EQ(deleteTagAtPointer(), c.ok) << c.mouseY;
        EXPECT_EQ(row(1), c.row1After) << c.mouseY;
    }
    EXPECT_EQ(row(0), "abcdefghij|100:0 150:5 200:10");
    EXPECT_EQ(tagListRowAt(112), 0);
    EXPECT_EQ(tagListRowAt(191), 0);
    EXPECT_EQ(tagListRowAt(192), 1);
    EXPECT_EQ(tagListRowAt(272), -1);
}

// Deleting a closing tag lets the completion give the line a new one at the next row's start;
// undo puts the original back.
TEST_F(TagEdit, DeletingTheClosingTagCompletesTheLineAgain) {
    setTestLine(lyrics, 0, "abcdefghij", {{100, 0}, {150, 5}, {250, 10}, {0, 0}});
    setTestLine(lyrics, 1, "next", {{300, 0}, {350, 4}});
    at(0, 10, 0);
    EXPECT_EQ(deleteTagAtPointer(), 1);
    EXPECT_EQ(row(0), "abcdefghij|100:0 150:5 300:10 0:0");
    undoLast();
    EXPECT_EQ(row(0), "abcdefghij|100:0 150:5 250:10");
}

// A full line keeps no copy of its last tag after a deletion, and undo restores it exactly.
TEST_F(TagEdit, DeleteInAFullLineEmptiesSlotNine) {
    setTestLine(lyrics, 0, "abcdefghij",
                {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 10}});
    std::string original = row(0);
    at(0, 3, 0);
    EXPECT_EQ(deleteTagAtPointer(), 1);
    EXPECT_EQ(lyrics.lines[0].tags[8].pos, 10);
    EXPECT_EQ(lyrics.lines[0].tags[9].pos, 0);
    undoLast();
    EXPECT_EQ(row(0), original);
}

TEST_F(TagEdit, UndoHistoryKeepsTheNewestNine) {
    setTestLine(lyrics, 0, "abcdefghij", {{0, 0}, {50, 5}});
    for (int32_t edit = 1; edit <= 10; edit++) {
        at(0, 5, edit * 100);
        placeTag(0);
        EXPECT_LE(recorder.undoCount, 9);
    }
    EXPECT_EQ(lyrics.lines[0].tags[1].time, 1000);
    for (int32_t undone = 1; undone <= 9; undone++) {
        EXPECT_EQ(undoEdit(), 1);
        EXPECT_EQ(lyrics.lines[0].tags[1].time, (10 - undone) * 100);
    }
    statusCount = 0;
    EXPECT_EQ(undoEdit(), 0);
    EXPECT_EQ(lyrics.lines[0].tags[1].time, 100);  // the first edit is no longer undoable
    EXPECT_EQ(statusCount, 1);                      // but the text is shown
    EXPECT_EQ(recorder.undoCount, 0);
}

TEST_F(TagEdit, UndoSurvivesAHistoryCountOutOfRange) {
    setTestLine(lyrics, 0, "abc", {{0, 0}});
    for (int32_t count : {-5, 10, 1000}) {
        recorder.undoCount = count;
        pushUndo(UndoRecord{Retimed, 0, 0, 0, 42});
        EXPECT_GE(recorder.undoCount, 1);
        EXPECT_LE(recorder.undoCount, 9);
        recorder.undoCount = count;
        undoLast();
        EXPECT_GE(recorder.undoCount, 0);
        EXPECT_LE(recorder.undoCount, 9);
    }
    recorder.undoCount = 0;
    pushUndo(UndoRecord{Retimed, 600, 12, 0, 42});  // a record naming no row: reverting does nothing
    EXPECT_EQ(undoLast(), 1);
}

TEST_F(TagEdit, OneLineAdjustMovesTheNearestLineAndIsUndone) {
    setTestLine(lyrics, 0, "a", {{1000, 0}, {1050, 1}});
    setTestLine(lyrics, 1, "b", {{1200, 0}, {1260, 1}});
    setTestLine(lyrics, 2, "c", {{kNoTime, 0}});
    std::string before0 = row(0), before1 = row(1);
    struct Case {
        int32_t now;
        const char *row0, *row1;
    } cases[] = {
        {1080, "a|1080:0 1130:1", before1.c_str()},  // nearest: row 0
        {1100, "a|1100:0 1150:1", before1.c_str()},  // equal distance: the lower row
        {1190, before0.c_str(), "b|1190:0 1250:1"},  // the line moves earlier
    };
    for (const Case &c : cases) {
        at(0, 0, c.now);
        EXPECT_EQ(oneLineAdjust(), 1) << c.now;
        EXPECT_EQ(row(0), c.row0) << c.now;
        EXPECT_EQ(row(1), c.row1) << c.now;
        EXPECT_EQ(recorder.modified, 1);
        undoEdit();
        EXPECT_EQ(row(0), before0) << c.now;
        EXPECT_EQ(row(1), before1) << c.now;
    }
}

// The untimed marker is no start: near 655 s it must not attract the adjustment.
TEST_F(TagEdit, AdjustPassesOverUntimedRowsAndNeedsATimedOne) {
    setTestLine(lyrics, 0, "a", {{kNoTime, 0}});
    at(0, 0, 65500);
    EXPECT_EQ(oneLineAdjust(), 0);
    EXPECT_EQ(allLinesAdjust(), 0);
    EXPECT_EQ(row(0), "a|65535:0");
    EXPECT_EQ(recorder.undoCount, 0);
    setTestLine(lyrics, 1, "b", {{60000, 0}});
    EXPECT_EQ(oneLineAdjust(), 1);
    EXPECT_EQ(row(1), "b|65500:0");
    EXPECT_EQ(row(0), "a|65535:0");
}

TEST_F(TagEdit, AllLinesAdjustIsNotRecordedAndNeverGoesBelowZero) {
    setTestLine(lyrics, 0, "a", {{50, 0}, {120, 1}});
    setTestLine(lyrics, 1, "b", {{3000, 0}, {3100, 1}});
    at(0, 1, 150);
    placeTag(0);  // an undoable edit before the adjustment: row 0's tag 120 -> 150
    at(0, 0, 2900);
    EXPECT_EQ(allLinesAdjust(), 1);  // the nearest start is row 1's: everything 100 earlier
    EXPECT_EQ(row(0), "a|0:0 50:1");  // 50 - 100 stops at 0
    EXPECT_EQ(row(1), "b|2900:0 3000:1");
    EXPECT_EQ(recorder.undoCount, 1);
    EXPECT_EQ(lineSlots[0].dirty & lineSlots[1].dirty, 1);
    undoEdit();  // reverts the click, not the adjustment
    EXPECT_EQ(row(0), "a|0:0 120:1");
    EXPECT_EQ(row(1), "b|2900:0 3000:1");
}
