/*
 * Tests the recorder's tag edits (placing a timing tag at the caret, deleting the tag under the
 * pointer, shifting line timings) and their undo history, on a lyrics document held by the
 * EditTargetTest fixture. Each test fills rows with setTestLine, sets the caret and playback time
 * with at(), runs an edit through edit(), and checks the row summaries ("text|time:pos ..."), the
 * status text, the modified flag, the slots' dirty flags and the undo count. Looping tests call
 * SetUp() for every case, so no case sees another's document or history. The last test replays
 * random edit sequences and checks that undoing them all restores every row's tags byte for byte.
 */
#include "recorder/tag_edit.h"

#include <gtest/gtest.h>

#include <string>

#include "display/line_slot.h"
#include "recorder/recorder_frame.h"
#include "resources/texts.h"
#include "tests/unit/edit_target_fixture.h"
#include "tests/unit/lyrics_test_support.h"
#include "tests/unit/player_test_song.h"

// Each test file keeps its helpers in a namespace of its own: the files are compiled in batches.
namespace tag_edit_test {

class TagEdit : public EditTargetTest {
  protected:
    // The third argument is in the tags' time unit; posMs gets ten times it, so at(0, 3, 170) sets
    // posMs to 1700 and a tag placed there reads 170 in the row summary.
    void at(int32_t row, int32_t caret, int32_t cs) {
        state.currentRow = row;
        state.caretPos = caret;
        posMs = (uint32_t)cs * 10u;
    }
    std::string row(int r) { return rowSummary(doc.lines[r]); }
};

// Each case shows the caret, the Ctrl flag and the expected row. Without Ctrl, a tag at the caret
// is overwritten. With Ctrl, a second tag is added at the same byte, or, when that byte already
// has two, the second is overwritten.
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
        // The fixture ran SetUp once before the body; calling it again gives each case an empty
        // document and an empty history.
        SetUp();
        setTestLine(doc, 0, "abcdefghij", c.tags);
        std::string before = row(0);
        at(0, c.caret, 170);
        EXPECT_EQ(placeTag(edit(), c.ctrl), 1) << c.name;
        EXPECT_EQ(row(0), c.after) << c.name;
        EXPECT_EQ(lastStatus, c.status) << c.name;
        EXPECT_EQ(state.modified, 1) << c.name;
        EXPECT_EQ(slots[0].dirty, 1) << c.name;
        // After one recorded edit, a single undo must restore the row exactly and empty the
        // history.
        EXPECT_EQ(undoEdit(edit()), 1) << c.name;
        EXPECT_EQ(row(0), before) << c.name;
        EXPECT_EQ(lastStatus, kTextUndone) << c.name;
        EXPECT_EQ(state.undoCount, 0) << c.name;
    }
}

// Clicks that would push a tag out of the line, or reach past its last slot, change nothing and
// leave no undo record; on a full line the status bar says that the line is full.
TEST_F(TagEdit, PlacingIsRefusedWhereTheLineHasNoRoom) {
    // kLength leaves six text bytes beyond the slot count, so the text never limits the slots.
    // kLast is the index of the last slot.
    enum { kLength = kWorkingSlots + 6, kLast = kWorkingSlots - 1 };
    char full[64];
    // The expected status for a full line carries the slot count, formatted the same way the edit
    // formats it.
    snprintf(full, sizeof full, kTextLineTagsFull, (int)kWorkingSlots);
    struct Case {
        const char *name;
        int32_t tags;     // tags at bytes 0, 1, 2, ...
        int closed;       // ... but byte 5, the last of them at the end of the text
        int32_t caret;
        int ctrl;
        const char *status;
    } cases[] = {
        {"every slot in use", kWorkingSlots, 1, 5, 0, full},
        {"after all in-line slots but the last", kWorkingSlots - 1, 0, kLast, 0, full},
        {"ctrl on the last slot", kWorkingSlots, 0, kLast, 1, full},
        {"caret past the text", 2, 0, kLength + 1, 0, ""},
        {"caret negative", 2, 0, -1, 0, ""},
    };
    for (const Case &c : cases) {
        SetUp();
        std::string text;
        // The text cycles through the alphabet: a, b, c, and so on.
        for (int i = 0; i < kLength; i++) text += (char)('a' + i % 26);
        setTestLine(doc, 0, text.c_str(), {});
        // With closed set, the tags from byte 5 on sit one byte further right, and the last one is
        // then moved to the end of the text.
        for (int32_t k = 0; k < c.tags; k++) doc.lines[0].tags[k] = {100 + k, c.closed && k >= 5 ? k + 1 : k};
        if (c.closed) doc.lines[0].tags[c.tags - 1].pos = kLength;
        std::string before = row(0);
        at(0, c.caret, 500);
        EXPECT_EQ(placeTag(edit(), c.ctrl), 0) << c.name;
        EXPECT_EQ(row(0), before) << c.name;
        EXPECT_EQ(state.undoCount, 0) << c.name;
        EXPECT_EQ(lastStatus, c.status) << c.name;
        EXPECT_EQ(state.modified, 0) << c.name;
    }
}

TEST_F(TagEdit, PlacingOnARowOutsideTheDocumentDoesNothing) {
    setTestLine(doc, 0, "abc", {{100, 0}});
    for (int32_t shown : {1, -1, 500, 100000}) {
        slots[1].line = shown;
        at(1, 0, 300);
        EXPECT_EQ(placeTag(edit(), 0), 0) << shown;
    }
    state.currentRow = 7;
    EXPECT_EQ(placeTag(edit(), 0), 0);
    EXPECT_EQ(row(0), "abc|100:0");
}

// Row 1 starts at 200 and gets a new start at 250. Row 0's closing tag moves to 250 only when it
// was 200, that is, when it equalled row 1's old start.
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
        setTestLine(doc, 0, "abc", {{100, 0}, {150, 1}, {c.closing, 3}});
        setTestLine(doc, 1, "def", {{200, 0}, {300, 3}});
        at(1, 0, 250);
        EXPECT_EQ(placeTag(edit(), 0), 1);
        EXPECT_EQ(row(0), c.previousAfter);
        EXPECT_EQ(row(1), "def|250:0 300:3");
        EXPECT_EQ(slots[1].dirty, 1);
    }
}

// Ctrl at the start of row 2 looks for an earlier row with the same text and copies its tags,
// shifted so the first lands at the playback time. In "chorus", 100 becomes 1000, so every tag
// moves by 900. When nothing is found, only the start tag is set and 9:6 stays.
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
        setTestLine(doc, 0, c.firstText, c.firstTags);
        setTestLine(doc, 1, "between", {{500, 0}});
        setTestLine(doc, 2, c.repeatText, {{kNoTime, 0}, {9, 6}});
        // Slot 0 shows row 2, so at(0, ...) edits row 2 and not row 0.
        slots[0].line = 2;
        at(0, 0, 1000);
        EXPECT_EQ(placeTag(edit(), 1), 1) << c.name;
        EXPECT_EQ(row(2), c.after) << c.name;
        // The copy is neither recorded for undo nor announced in the status bar.
        EXPECT_EQ(state.undoCount, 0) << c.name;
        EXPECT_EQ(statusCount, 0) << c.name;
        EXPECT_EQ(state.modified, 1) << c.name;
    }
}

// Byte 5 holds two tags, 150 and 160. The first delete removes 160, the second removes 150, and
// the trailing 0:0 terminator is kept. Two undos bring back both.
TEST_F(TagEdit, DeleteTakesTheSecondOfTwoTagsFirstAndUndoRestoresBoth) {
    setTestLine(doc, 0, "abcdefghij", {{100, 0}, {150, 5}, {160, 5}, {200, 10}, {0, 0}});
    setTestLine(doc, 1, "next", {{300, 0}, {350, 4}});
    std::string original = row(0);
    at(0, 5, 0);
    EXPECT_EQ(deleteTagAtPointer(edit()), 1);
    EXPECT_EQ(row(0), "abcdefghij|100:0 150:5 200:10 0:0");
    EXPECT_EQ(lastStatus, kTextTagDeleted);
    EXPECT_EQ(deleteTagAtPointer(edit()), 1);
    EXPECT_EQ(row(0), "abcdefghij|100:0 200:10 0:0");
    // Deleting a tag also marks row 1's slot dirty.
    EXPECT_EQ(slots[0].dirty & slots[1].dirty, 1);
    EXPECT_EQ(state.modified, 1);
    undoLast(edit());
    undoLast(edit());
    EXPECT_EQ(row(0), original);
}

// Caret 0 is the start tag, byte 3 has no tag, and byte 200 lies past the text. None of these
// deletes anything.
TEST_F(TagEdit, DeleteRefusesTheStartTagAndEmptySlots) {
    setTestLine(doc, 0, "abcdefghij", {{100, 0}});
    for (int32_t caret : {0, 3, 200}) {
        at(0, caret, 0);
        EXPECT_EQ(deleteTagAtPointer(edit()), 0) << caret;
    }
    // hoverTag counts from 1, so 1 is slot 0, the line's start tag.
    state.hoverTag = 1;  // the start tag's marker
    EXPECT_EQ(deleteTagAtPointer(edit()), 0);
    EXPECT_EQ(row(0), "abcdefghij|100:0");
    EXPECT_EQ(state.undoCount, 0);
    EXPECT_EQ(statusCount, 0);
}

// hoverTag picks a slot, and mouseY picks the row whose tag list is under the pointer. At y 200
// that is row 1, so hoverTag 3 removes row 1's slot 2 (380:6), even though the current row is 0.
TEST_F(TagEdit, DeleteOfTheHoveredMarkerUsesTheListRow) {
    setTestLine(doc, 0, "abcdefghij", {{100, 0}, {150, 5}, {200, 10}});
    setTestLine(doc, 1, "klmnopqrst", {{300, 0}, {350, 3}, {380, 6}, {400, 10}});
    struct Case {
        int32_t mouseY, hoverTag, ok;
        const char *row1After;
    } cases[] = {
        {200, 3, 1, "klmnopqrst|300:0 350:3 400:10"},  // list of row 1, slot 2
        {300, 2, 0, "klmnopqrst|300:0 350:3 400:10"},  // below both lists: no row
        {200, 99, 0, "klmnopqrst|300:0 350:3 400:10"}, // no such slot
    };
    // The second and third cases expect row 1 as the first case left it, which shows they changed
    // nothing.
    for (const Case &c : cases) {
        state.currentRow = 0;
        state.mouseY = c.mouseY;
        state.hoverTag = c.hoverTag;
        EXPECT_EQ(deleteTagAtPointer(edit()), c.ok) << c.mouseY;
        EXPECT_EQ(row(1), c.row1After) << c.mouseY;
    }
    EXPECT_EQ(row(0), "abcdefghij|100:0 150:5 200:10");
    // The list rows change at y 192 and y 272, 80 pixels apart. Above 272 is row 0 or 1, and from
    // 272 down there is no row (-1).
    EXPECT_EQ(tagListRowAt(112), 0);
    EXPECT_EQ(tagListRowAt(191), 0);
    EXPECT_EQ(tagListRowAt(192), 1);
    EXPECT_EQ(tagListRowAt(272), -1);
}

// Deleting a closing tag lets the completion give the line a new one at the next row's start;
// undo puts the original back, its terminator included.
TEST_F(TagEdit, DeletingTheClosingTagCompletesTheLineAgain) {
    // Deleting 250:10 leaves the line without a closing tag. The completion then adds 300:10, row
    // 1's start. Undo must return 250, not the completed 300.
    setTestLine(doc, 0, "abcdefghij", {{100, 0}, {150, 5}, {250, 10}, {0, 0}});
    setTestLine(doc, 1, "next", {{300, 0}, {350, 4}});
    at(0, 10, 0);
    EXPECT_EQ(deleteTagAtPointer(edit()), 1);
    EXPECT_EQ(row(0), "abcdefghij|100:0 150:5 300:10 0:0");
    undoLast(edit());
    EXPECT_EQ(row(0), "abcdefghij|100:0 150:5 250:10 0:0");
}

// A full line keeps no copy of its last tag after a deletion, and undo restores it exactly.
TEST_F(TagEdit, DeleteInAFullLineEmptiesSlotNine) {
    // Ten tags fill every slot. Deleting byte 3 moves slots 4 to 9 down by one, so slot 8 now
    // holds the closing tag at byte 10 and slot 9 is emptied to pos 0.
    setTestLine(doc, 0, "abcdefghij",
                {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 10}});
    std::string original = row(0);
    at(0, 3, 0);
    EXPECT_EQ(deleteTagAtPointer(edit()), 1);
    EXPECT_EQ(doc.lines[0].tags[8].pos, 10);
    EXPECT_EQ(doc.lines[0].tags[9].pos, 0);
    undoLast(edit());
    EXPECT_EQ(row(0), original);
}

// Ten overwrites of tag 1 at byte 5, with times 100 to 1000. Only nine are kept, so undoing them
// goes back from 900 to 100. The tenth undo finds nothing, yet it still shows a status text.
TEST_F(TagEdit, UndoHistoryKeepsTheNewestNine) {
    setTestLine(doc, 0, "abcdefghij", {{0, 0}, {50, 5}});
    for (int32_t n = 1; n <= 10; n++) {
        at(0, 5, n * 100);
        placeTag(edit(), 0);
        EXPECT_LE(state.undoCount, 9);
    }
    EXPECT_EQ(doc.lines[0].tags[1].time, 1000);
    for (int32_t undone = 1; undone <= 9; undone++) {
        EXPECT_EQ(undoEdit(edit()), 1);
        EXPECT_EQ(doc.lines[0].tags[1].time, (10 - undone) * 100);
    }
    statusCount = 0;
    EXPECT_EQ(undoEdit(edit()), 0);
    EXPECT_EQ(doc.lines[0].tags[1].time, 100);  // the first edit is no longer undoable
    EXPECT_EQ(statusCount, 1);                      // but the text is shown
    EXPECT_EQ(state.undoCount, 0);
}

// Builds a Retimed record for the given row, slot and time, with all other fields zeroed.
static UndoRecord retimedRecord(int32_t line, int32_t index, int32_t time) {
    UndoRecord record = {};
    record.kind = Retimed;
    record.line = line;
    record.index = index;
    record.time = time;
    return record;
}

// The history count is forced to -5, 10 and 1000 before both a push and an undo. Each time it must
// come back within 0 to 9.
TEST_F(TagEdit, UndoSurvivesAHistoryCountOutOfRange) {
    setTestLine(doc, 0, "abc", {{0, 0}});
    for (int32_t count : {-5, 10, 1000}) {
        state.undoCount = count;
        pushUndo(state, retimedRecord(0, 0, 42));
        EXPECT_GE(state.undoCount, 1);
        EXPECT_LE(state.undoCount, 9);
        state.undoCount = count;
        undoLast(edit());
        EXPECT_GE(state.undoCount, 0);
        EXPECT_LE(state.undoCount, 9);
    }
    state.undoCount = 0;
    pushUndo(state, retimedRecord(600, 12, 42));  // a record naming no row: reverting does nothing
    EXPECT_EQ(undoLast(edit()), 1);
}

// The line whose start is nearest the playback time is shifted as a whole. At 1080, row 0 (1000)
// is 80 away and row 1 (1200) is 120, so row 0 gains 80. At 1100 both are 100 away and row 0 is
// chosen. At 1190 row 1 is 10 away and moves 10 earlier. Row 2 is untimed and never chosen.
TEST_F(TagEdit, OneLineAdjustMovesTheNearestLineAndIsUndone) {
    setTestLine(doc, 0, "a", {{1000, 0}, {1050, 1}});
    setTestLine(doc, 1, "b", {{1200, 0}, {1260, 1}});
    setTestLine(doc, 2, "c", {{kNoTime, 0}});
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
        EXPECT_EQ(oneLineAdjust(edit()), 1) << c.now;
        EXPECT_EQ(row(0), c.row0) << c.now;
        EXPECT_EQ(row(1), c.row1) << c.now;
        EXPECT_EQ(state.modified, 1);
        undoEdit(edit());
        EXPECT_EQ(row(0), before0) << c.now;
        EXPECT_EQ(row(1), before1) << c.now;
    }
}

// The untimed marker is no start: near 655 s it must not attract the adjustment.
TEST_F(TagEdit, AdjustPassesOverUntimedRowsAndNeedsATimedOne) {
    // With only the untimed row, neither adjustment finds a start. Its placeholder time equals the
    // playback time here, and it still must not match.
    setTestLine(doc, 0, "a", {{kNoTime, 0}});
    at(0, 0, 65500);
    EXPECT_EQ(oneLineAdjust(edit()), 0);
    EXPECT_EQ(allLinesAdjust(edit()), 0);
    EXPECT_EQ(row(0), "a|-:0");
    EXPECT_EQ(state.undoCount, 0);
    setTestLine(doc, 1, "b", {{60000, 0}});
    EXPECT_EQ(oneLineAdjust(edit()), 1);
    EXPECT_EQ(row(1), "b|65500:0");
    EXPECT_EQ(row(0), "a|-:0");
}

TEST_F(TagEdit, AllLinesAdjustIsNotRecordedAndNeverGoesBelowZero) {
    setTestLine(doc, 0, "a", {{50, 0}, {120, 1}});
    setTestLine(doc, 1, "b", {{3000, 0}, {3100, 1}});
    at(0, 1, 150);
    // This recorded click makes the history hold exactly one record before the unrecorded
    // adjustment.
    placeTag(edit(), 0);  // an undoable edit before the adjustment: row 0's tag 120 -> 150
    at(0, 0, 2900);
    // Row 1's start of 3000 is 100 from 2900, closer than row 0's 50, so every tag moves 100
    // earlier. Row 0's 50 is held at 0, and its clicked tag 150 becomes 50.
    EXPECT_EQ(allLinesAdjust(edit()), 1);  // the nearest start is row 1's: everything 100 earlier
    EXPECT_EQ(row(0), "a|0:0 50:1");  // 50 - 100 stops at 0
    EXPECT_EQ(row(1), "b|2900:0 3000:1");
    EXPECT_EQ(state.undoCount, 1);
    EXPECT_EQ(slots[0].dirty & slots[1].dirty, 1);
    // The record holds the tag's old time, 120, so undo writes 120 back over the shifted 50, while
    // the shift of row 1 stays.
    undoEdit(edit());  // reverts the click, not the adjustment
    EXPECT_EQ(row(0), "a|0:0 120:1");
    EXPECT_EQ(row(1), "b|2900:0 3000:1");
}

TEST_F(TagEdit, UndoOfALineStartClickRestoresThePreviousLinesClosingTag) {
    setTestLine(doc, 0, "abc", {{100, 0}, {150, 1}, {200, 3}});
    setTestLine(doc, 1, "def", {{200, 0}, {300, 3}});
    std::string before0 = row(0), before1 = row(1);
    // The click moves row 1's start from 200 to 250 and, because row 0 closed at 200, row 0's
    // closing tag too. One undo must restore both rows.
    at(1, 0, 250);
    ASSERT_EQ(placeTag(edit(), 0), 1);
    ASSERT_EQ(row(0), "abc|100:0 150:1 250:3");
    undoEdit(edit());
    EXPECT_EQ(row(0), before0);
    EXPECT_EQ(row(1), before1);
}

// Slot 9 filled after the deletion by an edit that is not recorded (here a repeated line's tags).
TEST_F(TagEdit, UndoOfADeletionRestoresTheTagAfterSlotNineFilled) {
    setTestLine(doc, 0, "aaaaaaaaaa", {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 10}});
    setTestLine(doc, 1, "aaaaaaaaaa", {{100, 0}, {150, 5}, {200, 10}});
    // Slot 0 shows row 1, so the delete at byte 5 removes row 1's 150:5. The Ctrl click at the
    // start then fills row 1 with row 0's ten tags shifted to 300, and no record is made of it.
    slots[0].line = 1;
    at(0, 5, 0);
    ASSERT_EQ(deleteTagAtPointer(edit()), 1);
    at(0, 0, 300);
    ASSERT_EQ(placeTag(edit(), 1), 1);  // Ctrl at the start: row 0's ten tags, shifted
    undoEdit(edit());
    EXPECT_EQ(doc.lines[1].tags[1].pos, 5);
    EXPECT_EQ(doc.lines[1].tags[1].time, 150);
}

// Random documents as the reader leaves them, random sequences of the undoable edits, then undo
// until the history is empty: the document is exactly the one before the first edit.
TEST_F(TagEdit, UndoingEveryEditRestoresTheDocumentExactly) {
    uint32_t seed = 12345;
    // A linear congruential generator with a fixed seed, so every run repeats. below(n) takes the
    // bits above the lowest eight, modulo n, which gives 0 to n - 1.
    auto below = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (int32_t)((seed >> 8) % n);
    };
    for (int run = 0; run < 1500; run++) {
        SetUp();
        // There are 2 to 8 rows, each 0 to 12 bytes of 'a' and 'b', so equal texts occur and Ctrl
        // copies find matches. Each row's start comes 150 to 349 after the previous one.
        int32_t rows = 2 + below(7);
        int32_t start = below(300);
        for (int32_t r = 0; r < rows; r++) {
            char text[16] = "";
            int32_t length = below(13);
            for (int32_t i = 0; i < length; i++) text[i] = (char)('a' + below(2));
            setTestLine(doc, r, text, {{start, 0}});
            LyricLine &line = doc.lines[r];
            // Tags sit 1 to 4 bytes apart at 10 time units per byte. k stops two short of
            // kWorkingSlots, which leaves slots free for closing tags and added tags.
            for (int32_t pos = 1, k = 1; pos < length && k < kWorkingSlots - 2; pos += 1 + below(4), k++)
                line.tags[k] = {start + 10 * pos, pos};
            start += 150 + below(200);
        }
        // Every row before doc.lastLine gets a closing tag, as the reader leaves a document.
        for (int32_t r = 0; r < doc.lastLine; r++) addClosingTag(doc, r, 1);
        static LyricsDocument original;  // large: kept off the stack
        original = doc;

        int32_t recorded = 0;
        // The loop stops once nine edits are recorded. A tenth would drop the oldest record, and
        // then undoing everything could not restore the original.
        for (int step = 0; step < 40 && recorded < 9; step++) {
            // Even rows are shown in slot 0 and odd rows in slot 1. The caret may sit anywhere
            // from the line start to just past the last byte.
            int32_t shown = below(rows);
            state.currentRow = shown & 1;
            slots[shown & 1].line = shown;
            state.caretPos = below(textLengthOf(doc.lines[shown]) + 1);
            state.hoverTag = 0;
            posMs = 10u * (uint32_t)below(3000);
            int32_t kind = below(4);
            if (kind == 0) placeTag(edit(), 0);
            if (kind == 1 && state.caretPos > 0) placeTag(edit(), 1);  // Ctrl at the start is not undoable
            if (kind == 2) {
                if (below(2)) {
                    // Half of the deletes target a hovered marker, slot 1 to 8, in one of the
                    // first two tag lists. The rest delete at the caret.
                    state.hoverTag = 2 + below(8);
                    state.mouseY = kTagListRowsTop + kTagListSpacing * below(2);
                }
                deleteTagAtPointer(edit());
            }
            if (kind == 3) oneLineAdjust(edit());
            recorded = state.undoCount;
        }
        while (state.undoCount > 0) undoLast(edit());
        // The tag arrays of every row are compared byte for byte, up to kMaxLines, so even empty
        // slots and terminators must match.
        for (int32_t r = 0; r < kMaxLines; r++) {
            ASSERT_EQ(memcmp(doc.lines[r].tags, original.lines[r].tags, sizeof original.lines[r].tags), 0)
                << "run " << run << " row " << r << ": " << row(r) << " instead of " << rowSummary(original.lines[r]);
        }
    }
}

}  // namespace tag_edit_test
