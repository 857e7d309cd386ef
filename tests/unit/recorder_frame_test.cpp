/*
 * Tests the recorder's frame helpers: how a line slot steps through a song and when it moves on,
 * the rectangles copied from the memory bitmap into a text box, caret placement, tag label layout
 * and when a tag list is redrawn, frame counters, and the title and message texts. Every test
 * rebuilds the one shared document, song, before it uses it, so no test or case depends on the
 * order they run in. Text is measured by callbacks with a fixed width per byte, so every expected
 * pixel value can be worked out by hand.
 */
#include "recorder/recorder_frame.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "resources/texts.h"
#include "tests/unit/player_test_song.h"

// Each test file keeps its helpers in a namespace of its own: the files are compiled in batches.
namespace recorder_frame_test {

// Shared by every test. makeEvenSong or clearTestSong resets it when each test starts, so none
// relies on what an earlier one left.
static LyricsDocument song;

// Width callback for lyrics text. The context pointer is unused and each byte is 10 pixels, so
// "plain" is 50 wide.
static int32_t tenPixelsPerByte(void *, const char *, int32_t count) { return 10 * count; }
// The labels' font in these tests: 7 pixels a byte, "[00:01:00]" 70 wide.
static int32_t sevenPixelsPerByte(void *, const char *, int32_t count) { return 7 * count; }

// Builds a slot showing row and measures it as the frame code does. row must lie inside
// song.lines, since it is indexed directly.
static LineSlot slotAt(int32_t row) {
    LineSlot slot = {};
    slot.line = row;
    measureSlotLine(slot, song.lines[row], tenPixelsPerByte, nullptr);
    return slot;
}

// Going by these tests, setting the first flag gives display-only mode, and setting the second
// holds the current line as space held down does.
static const RecorderStepMode kEditing = {0, 0};
static const RecorderStepMode kDisplayOnly = {1, 0};
static const RecorderStepMode kLocked = {0, 1};

// Steps the slot frame by frame up to posMs, the way the frames of a playing song do.
static float playSlotTo(LineSlot &slot, uint32_t fromMs, uint32_t toMs, const RecorderStepMode &mode) {
    float f = 0;
    // Steps every 25 ms from fromMs through toMs inclusive. If the span is not a multiple of 25,
    // the last step falls short of toMs.
    for (uint32_t ms = fromMs; ms <= toMs; ms += 25) {
        f = stepRecorderSlot(slot, song, ms, mode);
        // A slot that moved is remeasured for its new row before the next step, as a frame would
        // do. isRowInDocument keeps song.lines from being read for a row past the document.
        if (slot.dirty && isRowInDocument(song, slot.line)) {
            slot.dirty = 0;
            measureSlotLine(slot, song.lines[slot.line], tenPixelsPerByte, nullptr);
        }
    }
    // Only the last step's wipe fraction is returned.
    return f;
}

TEST(RecorderSlot, WhoMovesOnAtTheEndOfALine) {
    // Six lines every two seconds, each closed 1.5 s after its start (makeEvenSong).
    struct Case {
        const char *what;
        int32_t row;
        RecorderStepMode mode;
        uint32_t toMs;
        int32_t expectedRow;
    } cases[] = {
        {"editor waits for the next line", 2, kEditing, 6500, 2},
        {"editor moves on a second after the line ended", 2, kEditing, 6550, 4},
        {"space held keeps the line", 2, kLocked, 9000, 2},
        {"editor keeps the last line of its slot", 4, kEditing, 20000, 4},
        {"display-only moves past the end a second after", 4, kDisplayOnly, 20000, 6},
        {"display-only waits within that second", 4, kDisplayOnly, 9550, 4},
    };
    for (const Case &c : cases) {
        // The document and the slot are built afresh for each case.
        makeEvenSong(song, 6);
        LineSlot slot = slotAt(c.row);
        // Playing starts at the row's own start time, c.row × 2000 ms.
        playSlotTo(slot, (uint32_t)c.row * 2000, c.toMs, c.mode);
        EXPECT_EQ(slot.line, c.expectedRow) << c.what;
    }
}

TEST(RecorderSlot, HoldingSpaceKeepsBothLinesFullyWiped) {
    makeEvenSong(song, 6);
    LineSlot slots[2] = {slotAt(0), slotAt(1)};
    float f[2] = {};
    // Rows 0 and 1 close at 1500 and 3500 ms, so both have closed by 6000. With space held, each
    // slot keeps its row anyway.
    for (int s = 0; s < 2; s++) f[s] = playSlotTo(slots[s], 0, 6000, kLocked);
    for (int s = 0; s < 2; s++) {
        EXPECT_EQ(slots[s].line, s);
        EXPECT_EQ(wipeWidth(slots[s], f[s]), slots[s].lineWidth + 4);  // wiped to the outline's end
        EXPECT_TRUE(isRecorderSlotVisible(slots[s], song, 6000));
    }
    // Letting go moves both on at the next frame.
    for (int s = 0; s < 2; s++) stepRecorderSlot(slots[s], song, 6025, kEditing);
    // One editing-mode step at 6025 moves each slot on by two rows: 0 to 2 and 1 to 3.
    EXPECT_EQ(slots[0].line, 2);
    EXPECT_EQ(slots[1].line, 3);
}

TEST(RecorderSlot, PlainTextShowsAtOnceAndMovesOnWhenComplete) {
    clearTestSong(song);
    song.timed = 0;
    for (int row = 0; row < 4; row++) setTestLine(song, row, "plain", {});
    LineSlot slot = slotAt(0);
    EXPECT_TRUE(isRecorderSlotVisible(slot, song, 0));
    EXPECT_EQ(stepRecorderSlot(slot, song, 0, kEditing), 0.0f);
    EXPECT_EQ(slot.line, 0);
    // The line gets timed while it plays (as the tag editing does); once complete it moves on.
    song.lines[0].tags[0] = {100, 0};
    song.lines[0].tags[1] = {200, 5};
    stepRecorderSlot(slot, song, 2000, kEditing);
    EXPECT_EQ(slot.line, 2);
    EXPECT_TRUE(slot.dirty);
    EXPECT_TRUE(isRecorderSlotVisible(slot, song, 2000));
}

TEST(RecorderSlot, RowsOutsideTheDocumentAreNeverTouched) {
    makeEvenSong(song, 3);
    // Rows below 0 and from the line count up are all outside a three-line document. Every call
    // must return 0 or false for them, whatever the slot's segment holds.
    for (int32_t row : {-2, 3, 499, 501, 100000}) {
        LineSlot slot = {};
        slot.line = row;
        slot.segment = 77;
        EXPECT_EQ(stepRecorderSlot(slot, song, 5000, kDisplayOnly), 0.0f) << row;
        EXPECT_FALSE(isRecorderSlotVisible(slot, song, 5000)) << row;
        EXPECT_EQ(layoutTagLabels(song, row, slot.segmentWidth, sevenPixelsPerByte, nullptr, nullptr), 0) << row;
    }
}

TEST(RecorderSlot, ScrollRequestStaysWithinTheDocument) {
    struct Case {
        int32_t request, row0, row1, expected0, expected1;
    } cases[] = {
        {+1, 0, 1, 2, 3},
        {-1, 2, 3, 0, 1},
        {-1, 0, 1, 0, 1},  // at the first line
        {+1, 4, 3, 4, 5},  // only the slot that stays within lastLine moves
        {+1, 4, 5, 4, 5},  // at the last lines
    };
    // A request of +1 or -1 moves each slot two rows, but only if its new row stays within
    // 0..lastLine. From rows 4 and 3, 4 + 2 = 6 is past row 5, so only the second slot moves, to
    // 5. The request is set to 0 even when nothing moves, and a slot that moves is marked dirty.
    makeEvenSong(song, 6);
    for (const Case &c : cases) {
        LineSlot slots[2] = {};
        slots[0].line = c.row0;
        slots[1].line = c.row1;
        int32_t request = c.request;
        applyScrollRequest(slots, song, &request);
        EXPECT_EQ(request, 0);
        EXPECT_EQ(slots[0].line, c.expected0);
        EXPECT_EQ(slots[1].line, c.expected1);
        EXPECT_EQ(slots[0].dirty, c.expected0 != c.row0);
    }
}

TEST(RecorderCopies, DisplayOnlyBoxCentresOrScrolls) {
    const TextBox box = {15, 15, 115, 40};  // 100 wide, 25 high; font 16 → y 19
    struct Case {
        const char *what;
        int32_t lineWidth, wiped;
        int32_t sungSrc, sungWidth, sungDest, unsungSrc, unsungWidth, unsungDest;
    } cases[] = {
        {"narrow line centred", 50, 20, 0, 20, 40, 20, 35, 60},
        {"wide line at its start", 300, 30, 0, 30, 15, 30, 70, 45},
        {"wipe held in the middle", 300, 150, 100, 50, 15, 150, 50, 65},
        {"end of the line in view", 300, 270, 205, 65, 15, 270, 35, 80},
        {"fully wiped", 300, 305, 205, 100, 15, 305, 0, 115},
    };
    // For a 300-pixel line, the sung source starts at wiped - 50, which holds the wipe at the
    // box's centre (wiped 150 gives source 100). It never goes below 0 or beyond 205, which is 300
    // + 5 - 100. A 50-pixel line is centred instead, starting at 15 + (100 - 50) / 2 = 40. The
    // unsung band reaches either 5 pixels past the line (20 + 35 = 55) or the box's right edge.
    for (const Case &c : cases) {
        SlotCopies copies;
        ASSERT_TRUE(displayOnlySlotCopies(box, 0, 16, c.lineWidth, c.wiped, &copies)) << c.what;
        EXPECT_EQ(copies.sung.srcX, c.sungSrc) << c.what;
        EXPECT_EQ(copies.sung.width, c.sungWidth) << c.what;
        EXPECT_EQ(copies.sung.destX, c.sungDest) << c.what;
        // Slot 0 takes its sung band from bitmap band 1 and its unsung band from band 0.
        EXPECT_EQ(copies.sung.srcY, bandTop(16, 1)) << c.what;
        EXPECT_EQ(copies.sung.destY, 19) << c.what;
        // For an empty unsung copy, only its zero width is checked, not its source.
        if (c.unsungWidth) {
            EXPECT_EQ(copies.unsung.srcX, c.unsungSrc) << c.what;
            EXPECT_EQ(copies.unsung.srcY, bandTop(16, 0)) << c.what;
        }
        EXPECT_EQ(copies.unsung.width, c.unsungWidth) << c.what;
        if (c.unsungWidth) EXPECT_EQ(copies.unsung.destX, c.unsungDest) << c.what;
        // Nothing leaves the box.
        for (const BandCopy &b : {copies.sung, copies.unsung}) {
            if (!b.width) continue;
            EXPECT_GE(b.destX, box.left) << c.what;
            EXPECT_LE(b.destX + b.width, box.right) << c.what;
            EXPECT_LE(b.destY + b.height, box.bottom) << c.what;
        }
    }
}

TEST(RecorderCopies, EmptyOrTooLowBoxesDrawNothing) {
    // The boxes are: a zero box; one 15 pixels high, too low for font 16; one whose right lies
    // left of its left; and one whose bottom lies above its top. None of them gives copies.
    const TextBox boxes[] = {{0, 0, 0, 0}, {15, 15, 365, 30}, {50, 15, 40, 40}, {15, 40, 365, 15}};
    for (const TextBox &box : boxes) {
        SlotCopies copies;
        EXPECT_FALSE(displayOnlySlotCopies(box, 1, 16, 100, 50, &copies)) << box.left << "," << box.top;
    }
    TextOrigin at;
    EXPECT_FALSE(notFoundOrigin(boxes[0], 80, &at));
    // The 80-pixel not-found text is centred across a 350-pixel box: 15 + (350 - 80) / 2 = 150.
    ASSERT_TRUE(notFoundOrigin({15, 15, 365, 40}, 80, &at));
    EXPECT_EQ(at.x, 150);
    EXPECT_EQ(at.y, 19);
}

TEST(RecorderCopies, EditingAndTrackingStayInTheBitmap) {
    // Editing slot 1 copies from band 3. Its unsung part starts right after the 80 wiped pixels,
    // at 16 + 80 = 96, and is 200 - 80 + 5 = 125 wide.
    SlotCopies edit = editingSlotCopies(1, 16, 200, 80);
    EXPECT_EQ(edit.sung.srcY, bandTop(16, 3));
    EXPECT_EQ(edit.sung.width, 80);
    EXPECT_EQ(edit.sung.destY, 48);
    EXPECT_EQ(edit.unsung.destX, 96);
    EXPECT_EQ(edit.unsung.width, 125);
    EXPECT_EQ(edit.unsung.height, 22);

    // Tracking copies follow the pointer's x. Left of the line nothing is sung. Past the line, the
    // sung part covers all 600 pixels plus 5, and nothing is left unsung.
    SlotCopies left = trackingSlotCopies(0, 16, 200, 3);  // pointer left of the line
    EXPECT_EQ(left.sung.width, 0);
    EXPECT_EQ(left.unsung.srcX, 0);
    SlotCopies right = trackingSlotCopies(0, 16, 600, 900);  // beyond the bitmap
    EXPECT_EQ(right.sung.width, 605);
    EXPECT_EQ(right.unsung.width, 0);

    // A huge font from a tall box is kept to what the bitmap holds.
    EXPECT_EQ(boxFontHeight({0, 0, 100, 500}), kMaxRecorderFontHeight);
    EXPECT_EQ(boxFontHeight({0, 0, 100, 8}), 2);
    // Even at the largest font height, slot 1's band still ends inside the bitmap.
    SlotCopies lowest = editingSlotCopies(1, kMaxRecorderFontHeight, 100, 50);
    EXPECT_LE(lowest.sung.srcY + lowest.sung.height, kRecorderBitmapHeight);
}

// A skin's positions file may give any boxes: the line height is that of the lower box, and every
// copy of either line stays inside the memory bitmap and inside its box.
TEST(RecorderFrameCopies, SkinBoxesFromAnyPositionsFile) {
    // These are the extreme int32 values. The lower one is written as -2147483647 - 1 because the
    // literal 2147483648 is not an int. The checks below add in int64_t, so the test's own sums
    // cannot overflow.
    const int32_t big = 2147483647, small = -2147483647 - 1;
    struct Case {
        TextBox box0, box1;
        int32_t fs;
    } cases[] = {
        {{15, 15, 365, 40}, {15, 42, 365, 67}, 17},
        {{18, 52, 462, 88}, {18, 92, 462, 128}, 28},
        {{0, 0, 400, 100}, {0, 100, 400, 120}, 12},   // unequal: the lower box's height
        {{0, 0, 0, 0}, {0, 0, 0, 0}, 2},
        {{10, 40, 300, 20}, {300, 10, 10, 60}, 2},    // upside down, right of left
        {{small, small, big, big}, {-1, -1, big, 5}, 2},
        {{small, 0, big, 1000}, {0, 0, 640, 1000}, kMaxRecorderFontHeight},
    };
    for (const Case &c : cases) {
        // In the third case the height follows the 20-pixel lower box and gives 12, not the
        // 100-pixel upper box. Empty, inverted and extreme boxes give 2.
        int32_t fs = skinBoxFontHeight(c.box0, c.box1);
        EXPECT_EQ(c.fs, fs) << c.box0.top << " " << c.box1.bottom;
        for (int s = 0; s < 2; s++) {
            const TextBox &box = s == 0 ? c.box0 : c.box1;
            // Line widths run from empty to 2000, and each is tried with nothing, half and all of
            // it wiped.
            for (int32_t lineWidth : {0, 50, 300, 635, 2000}) {
                for (int32_t wiped : {0, lineWidth / 2, lineWidth}) {
                    SlotCopies copies;
                    // Boxes the function refuses are skipped. Only the copies it does return must
                    // fit both the bitmap and the box.
                    if (!displayOnlySlotCopies(box, s, fs, lineWidth, wiped, &copies)) continue;
                    for (const BandCopy &b : {copies.sung, copies.unsung}) {
                        if (b.width <= 0 || b.height <= 0) continue;
                        EXPECT_GE(b.srcX, 0);
                        EXPECT_LE((int64_t)b.srcX + b.width, kRecorderBitmapWidth);
                        EXPECT_GE(b.srcY, 0);
                        EXPECT_LE((int64_t)b.srcY + b.height, kRecorderBitmapHeight);
                        EXPECT_GE(b.destX, box.left);
                        EXPECT_LE((int64_t)b.destX + b.width, box.right);
                        EXPECT_GE(b.destY, box.top);
                        EXPECT_LE((int64_t)b.destY + b.height, box.bottom);
                    }
                }
            }
        }
    }
}

TEST(RecorderCaret, RowsAndWholeCharacters) {
    // Rows: y 0 to 39 is row 0, 40 to 77 is row 1, and 78 or more is no row. Display-only and anim
    // editing give no caret at any y.
    struct RowCase {
        int32_t mouseY;
        int displayOnly, animEdit;
        int32_t row;
    } rows[] = {{0, 0, 0, 0}, {39, 0, 0, 0}, {40, 0, 0, 1}, {77, 0, 0, 1}, {78, 0, 0, kNoCaretRow},
                {20, 1, 0, kNoCaretRow}, {20, 0, 1, kNoCaretRow}};
    for (const RowCase &c : rows) EXPECT_EQ(caretRowAt(c.mouseY, c.displayOnly, c.animEdit), c.row) << c.mouseY;

    // "aかb" in Shift-JIS: a, a double-byte character, b; 10 pixels a byte.
    const char text[] = "a\x82\xa9" "b";
    struct Case {
        int32_t mouseX, pos, x;
    } cases[] = {
        {0, 0, 16},    {24, 0, 16},  {25, 1, 26},   {34, 1, 26},  {35, 3, 46},  // never inside the character
        {54, 3, 46},   {55, 4, 56},  {500, 4, 56},
    };
    for (const Case &c : cases) {
        // Text starts at x 16 and each byte is 10 pixels, so the boundaries are at x 16, 26, 46
        // and 56 for byte positions 0, 1, 3 and 4. Position 2, between the two bytes of the
        // double-byte character, is never returned.
        CaretPlace place = findCaretPlace(text, 4, c.mouseX, tenPixelsPerByte, nullptr);
        EXPECT_EQ(place.pos, c.pos) << c.mouseX;
        EXPECT_EQ(place.x, c.x) << c.mouseX;
    }
    // A lead byte at the very end has no trail byte: the caret still stops at the end.
    EXPECT_EQ(findCaretPlace("ab\x82", 3, 999, tenPixelsPerByte, nullptr).pos, 3);
    EXPECT_EQ(findCaretPlace("", 0, 999, tenPixelsPerByte, nullptr).pos, 0);
}

TEST(RecorderTagList, LabelRowsAndStops) {
    clearTestSong(song);
    // Tags 3 bytes apart share the label rows in turn; a gap of 10 bytes starts again at row 0.
    setTestLine(song, 0, "0123456789abcdefghijklmnopqrstuvwxyz",
                {{100, 0}, {110, 3}, {120, 6}, {130, 9}, {140, 20}, {150, 23}, {160, 36}});
    setTestLine(song, 1, "next", {{160, 0}, {170, 4}});
    LineSlot slot = slotAt(0);
    TagLabel labels[kMaxTagLabels];
    int32_t count = layoutTagLabels(song, 0, slot.segmentWidth, sevenPixelsPerByte, nullptr, labels);
    ASSERT_EQ(count, 6);  // the closing tag equals the next line's start: no label
    // Labels are 70 pixels wide and the first tags are 30 apart, so x 0, 30 and 60 take rows 0, 1
    // and 2, and x 90 is free on row 0 again because 0 + 70 ≤ 90. The tag at x 200 starts again on
    // row 0. The one at 230 goes to row 1, since row 0 is taken until 270.
    int32_t expectedRows[] = {0, 1, 2, 0, 0, 1};
    int32_t expectedX[] = {0, 30, 60, 90, 200, 230};
    for (int32_t j = 0; j < count; j++) {
        EXPECT_EQ(labels[j].tag, j);
        EXPECT_EQ(labels[j].row, expectedRows[j]) << j;
        EXPECT_EQ(labels[j].x, expectedX[j]) << j;
        EXPECT_TRUE(labels[j].shown);
    }
    // Tag times are centiseconds, so 110 becomes 1100 ms.
    EXPECT_EQ(labels[1].timeMs, 1100u);
    EXPECT_EQ(tagLabelTop(0, 1), 136);
    EXPECT_EQ(tagLabelTop(1, 2), 232);

    // The last line's closing tag differs from the next (missing) start: it has a label; a time
    // of 650 s or more has none.
    setTestLine(song, 1, "next", {{64990, 0}, {65100, 4}});
    EXPECT_EQ(layoutTagLabels(song, 1, slot.segmentWidth, sevenPixelsPerByte, nullptr, labels), 2);
    EXPECT_TRUE(labels[0].shown);
    EXPECT_FALSE(labels[1].shown);

    // A line of plain text has no labels.
    setTestLine(song, 1, "next", {});
    EXPECT_EQ(layoutTagLabels(song, 1, slot.segmentWidth, sevenPixelsPerByte, nullptr, labels), 0);
}

// Lines timed closely: every label is whole and no two of a row overlap, stacked on the three
// label rows first, then shortened within the minute, then set right of the row that ends first.
// Text 10 pixels a byte, labels 7 a byte ("[00:23:25]" 70 wide, "23.25" 35).
TEST(RecorderTagList, CloseLabelsAreStackedOrShortenedWithoutOverlap) {
    struct Case {
        const char *what;
        int32_t step;       // bytes between tags
        int32_t timeStep;   // centiseconds between tags
        int32_t tags;
        const char *texts;  // the labels' texts, rows and shifts: "text@row" or "text@row>x"
    } const cases[] = {
        {"far apart: whole, on the first row", 20, 100, 3, "[00:23:00]@0 [00:24:00]@0 [00:25:00]@0"},
        {"three close ones share the rows", 3, 25, 4, "[00:23:00]@0 [00:23:25]@1 [00:23:50]@2 [00:23:75]@0"},
        {"closer: shortened within the minute, whole in a new one", 2, 1000, 6,
         "[00:23:00]@0 33.00@1 43.00@2 53.00@1 [01:03:00]@2 13.00@0"},
        {"one byte apart: shortened, then set right", 1, 10, 6,
         "[00:23:00]@0 23.10@1 23.20@2 23.30@1>47 23.40@2>57 23.50@0>72"},
    };
    for (const Case &c : cases) {
        clearTestSong(song);
        std::string text(64, 'x');
        setTestLine(song, 0, text.c_str(), {});
        // Tag k sits at byte k × step with time 2300 + k × timeStep. The closing tag at byte 64
        // and time 9000 matches the next row's start, so it gets no label.
        for (int32_t k = 0; k < c.tags; k++) song.lines[0].tags[k] = {2300 + k * c.timeStep, k * c.step};
        song.lines[0].tags[c.tags] = {9000, 64};
        setTestLine(song, 1, "next", {{9000, 0}});
        LineSlot slot = slotAt(0);
        TagLabel labels[kMaxTagLabels];
        int32_t count = layoutTagLabels(song, 0, slot.segmentWidth, sevenPixelsPerByte, nullptr, labels);
        std::string got;
        for (int32_t i = 0; i < count; i++) {
            const TagLabel &l = labels[i];
            EXPECT_EQ(l.tickX, l.tag * c.step * 10) << c.what;
            EXPECT_EQ(l.width, 7 * l.length) << c.what;
            got += (i ? " " : "") + std::string(l.text) + "@" + std::to_string(l.row);
            // A label that was moved right is written as text@row>x. In the last case no row is
            // free at tick 30, since the rows end at 70, 45 and 55. So 23.30 goes 2 pixels past
            // the row that ends first, at 45 + 2 = 47. The same rule gives 57 on row 2 and 72 on
            // row 0.
            if (l.x != l.tickX) got += ">" + std::to_string(l.x);
            // No label overlaps another one of its row.
            for (int32_t k = 0; k < i; k++)
                if (labels[k].row == l.row) EXPECT_GE(l.x, labels[k].x + labels[k].width) << c.what << " " << i;
        }
        EXPECT_EQ(got, c.texts) << c.what;
    }
}

TEST(RecorderTagList, HoverBoxes) {
    // The right and bottom edges are outside. With left 16, top 120, width 40 and height 16, both
    // x 56 and y 136 miss.
    EXPECT_TRUE(isPointInBox(16, 120, 16, 120, 40, 16));
    EXPECT_FALSE(isPointInBox(56, 120, 16, 120, 40, 16));
    EXPECT_FALSE(isPointInBox(20, 136, 16, 120, 40, 16));
    EXPECT_FALSE(isPointerOverListText(16, 100, 96, 50, 16));
    EXPECT_TRUE(isPointerOverListText(17, 96, 96, 50, 16));
    EXPECT_FALSE(isPointerOverListText(66, 100, 96, 50, 16));
}

// A list is drawn again only when what it shows changed: each case changes one thing after the
// list of row 2 (slot 0) was drawn with nothing hovered.
TEST(RecorderTagList, KeptUntilWhatItShowsChanges) {
    struct Hover {
        int32_t text, tag, tagList;
    };
    struct Case {
        const char *what;
        void (*change)(LyricsDocument &doc);
        Hover hover;
        int kept;
    } const cases[] = {
        {"nothing changed", [](LyricsDocument &) {}, {0, 0, 0}, 1},
        {"a tag's time", [](LyricsDocument &d) { d.lines[2].tags[1].time += 1; }, {0, 0, 0}, 0},
        {"a tag's place", [](LyricsDocument &d) { d.lines[2].tags[1].pos = 4; }, {0, 0, 0}, 0},
        {"the closing tag's time", [](LyricsDocument &d) { d.lines[2].tags[2].time = 520; }, {0, 0, 0}, 0},
        {"a tag added past the closing one", [](LyricsDocument &d) { d.lines[2].tags[63] = {900, 10}; }, {0, 0, 0}, 0},
        {"the next row's start, where the labels end", [](LyricsDocument &d) { d.lines[3].tags[0].time = 560; },
         {0, 0, 0}, 0},
        {"the last row: no next start", [](LyricsDocument &d) { d.lastLine = 2; }, {0, 0, 0}, 0},
        {"the next row's other tags", [](LyricsDocument &d) { d.lines[3].tags[1].time = 690; }, {0, 0, 0}, 1},
        {"a character of the text", [](LyricsDocument &d) { d.lines[2].text[3] = 'X'; }, {0, 0, 0}, 0},
        {"the text shortened", [](LyricsDocument &d) { d.lines[2].text[8] = 0; }, {0, 0, 0}, 0},
        {"bytes after the text's end", [](LyricsDocument &d) { d.lines[2].text[20] = 'X'; }, {0, 0, 0}, 1},
        {"another row's text", [](LyricsDocument &d) { d.lines[4].text[0] = 'X'; }, {0, 0, 0}, 1},
        {"the text hovered", [](LyricsDocument &) {}, {1, 0, 0}, 0},
        {"the other list's text hovered", [](LyricsDocument &) {}, {2, 0, 0}, 1},
        {"a label hovered", [](LyricsDocument &) {}, {0, 2, 0}, 0},
        {"a label of the other list hovered", [](LyricsDocument &) {}, {0, 2, 1}, 1},
        {"no label hovered, whichever list named", [](LyricsDocument &) {}, {0, 0, 1}, 1},
    };
    for (const Case &c : cases) {
        makeEvenSong(song, 6);
        // The list is first built for slot 0, row 2, with nothing hovered. Then the change and the
        // hover are applied, and the two contents are compared.
        TagListContent shown = tagListContent(song, 0, 2, 0, 0, 0);
        c.change(song);
        TagListContent now = tagListContent(song, 0, 2, c.hover.text, c.hover.tag, c.hover.tagList);
        // Only what the list shows counts. Bytes past the text's terminator, another row's text
        // and the next row's tags after its first all leave the list kept. Hovering matters only
        // for this list's text or for a label while tagList is 0.
        EXPECT_EQ(isTagListKept(shown, now), c.kept) << c.what;
    }

    // Another row; a row outside the document shows nothing, and nothing again is kept.
    makeEvenSong(song, 6);
    TagListContent row2 = tagListContent(song, 0, 2, 0, 0, 0);
    EXPECT_FALSE(isTagListKept(row2, tagListContent(song, 0, 4, 0, 0, 0)));
    EXPECT_FALSE(isTagListKept(row2, tagListContent(song, 0, 7, 0, 0, 0)));
    EXPECT_TRUE(isTagListKept(tagListContent(song, 0, 7, 0, 0, 0), tagListContent(song, 0, -3, 0, 0, 0)));
    // A forgotten record (erased, painted over) keeps nothing.
    TagListContent forgotten = row2;
    forgotten.kept = 0;
    EXPECT_FALSE(isTagListKept(forgotten, row2));
    // Two default contents are not kept either, so a list that was never drawn gets drawn.
    EXPECT_FALSE(isTagListKept(TagListContent{}, TagListContent{}));
}

TEST(RecorderFrames, Counters) {
    int32_t tick = 0, drawn = 0;
    // Called once per frame, it answers true on 3 of 9 frames.
    for (int frame = 0; frame < 9; frame++) drawn += isTagListFrame(&tick);
    EXPECT_EQ(drawn, 3);
    tick = 0;
    int retries = 0, firstRetry = -1;
    for (int frame = 1; frame <= 300; frame++)
        if (isLookupRetryFrame(&tick)) {
            if (firstRetry < 0) firstRetry = frame;
            retries++;
        }
    // The lookup is first retried on the 101st frame, and twice in all over 300 frames.
    EXPECT_EQ(firstRetry, 101);
    EXPECT_EQ(retries, 2);
}

static SongInfo infoOf(const char *title, const char *artist) {
    // The whole record is zeroed, so every other field is an empty string. Title and artist are
    // then copied with snprintf, which cuts and terminates them within their fields.
    SongInfo info;
    memset(&info, 0, sizeof info);
    snprintf(info.title, sizeof info.title, "%s", title);
    snprintf(info.artist, sizeof info.artist, "%s", artist);
    return info;
}

TEST(RecorderTexts, WindowTitle) {
    char out[kRecorderTitleSize];
    SongInfo info = infoOf("Song", "Band");
    struct Case {
        int displayOnly, playState;
        uint32_t posMs;
        const char *expected;
    } cases[] = {
        {0, 1, 63210, "Song/Band --- TIME [01:03:21]"},
        {0, 3, 5, "Song/Band --- TIME [00:00:00]"},
        {0, 0, 63210, "Song/Band --- STOPPED"},
        {1, 1, 63210, "Song/Band"},
    };
    // 63210 ms shows as [01:03:21]: 1 minute, 3 seconds and 21 hundredths. Play state 0 shows
    // STOPPED, states 1 and 3 show the time, and display-only shows the names alone.
    for (const Case &c : cases) {
        formatRecorderTitle(out, sizeof out, info, c.displayOnly, c.playState, c.posMs);
        EXPECT_STREQ(out, c.expected);
    }
    snprintf(info.words, sizeof info.words, "W");
    snprintf(info.music, sizeof info.music, "M");
    snprintf(info.moaBy, sizeof info.moaBy, "Me");
    // In display-only mode the credits follow the names, each field after its kText prefix.
    formatRecorderTitle(out, sizeof out, info, 1, 0, 0);
    EXPECT_EQ(std::string(out), std::string("Song/Band") + kTextTitleWords + "W" + kTextTitleMusic + "M)" +
                                    kTextTitleMoaBy + "Me]");
    info.music[0] = 0;  // words alone are not shown
    formatRecorderTitle(out, sizeof out, info, 1, 0, 0);
    EXPECT_EQ(std::string(out), std::string("Song/Band") + kTextTitleMoaBy + "Me]");
}

TEST(RecorderTexts, LongFieldsAreCutAtWholeCharacters) {
    SongInfo info;
    memset(&info, 0x82, sizeof info);  // every field full of lead bytes and unterminated
    for (char *field : {info.title, info.artist, info.words, info.music, info.moaBy})
        for (int i = 1; i < kSongInfoSize; i += 2) field[i] = (char)0xa0;
    char out[kRecorderTitleSize];
    // Every odd byte is a trail byte, so each field is a run of whole double-byte characters with
    // no terminator. The title must still fit the buffer, and the length returned must equal its
    // strlen.
    int32_t n = formatRecorderTitle(out, sizeof out, info, 1, 1, 0);
    EXPECT_EQ(n, (int32_t)strlen(out));
    EXPECT_LT(n, kRecorderTitleSize);

    char small[8];
    info = infoOf("\x82\xa0\x82\xa0\x82\xa0\x82\xa0", "x");  // four double-byte characters
    // An 8-byte buffer holds 7 bytes: three whole characters and the slash fit, while the fourth
    // character and the artist do not.
    EXPECT_EQ(formatRecorderTitle(small, sizeof small, info, 0, 0, 0), 7);
    EXPECT_STREQ(small, "\x82\xa0\x82\xa0\x82\xa0/");

    char question[kSaveQuestionSize];
    formatSaveQuestion(question, sizeof question, infoOf("T", "A"), 0);
    EXPECT_EQ(std::string(question), std::string("T/A") + kTextSaveQuestionTail);
    // With the last argument set to 1, the title is followed by "(anm) ".
    formatSaveQuestion(question, sizeof question, infoOf("T", "A"), 1);
    EXPECT_EQ(strncmp(question, "T(anm) ", 7), 0);
}

TEST(RecorderFrame, SaveDoneNamesTheFileSaved) {
    struct Case {
        const char *path, *name;
        int32_t size;
    } cases[] = {
        {"C:\\songs\\a.moa", "a.moa", 200},
        {"C:/songs/b.anm", "b.anm", 200},
        {"c.moa", "c.moa", 200},
        {"C:\\\x82\xa0\x82\xa0.moa", "\x82\xa0", (int32_t)sizeof kTextSaved + 2},  // cut at a whole character
    };
    for (const Case &c : cases) {
        char text[200];
        // The file name is what follows the last backslash or slash. In the last case, sizeof
        // kTextSaved counts its terminator, so the size leaves room for the text plus two bytes.
        // Only one double-byte character of the name fits, and ".moa" is cut.
        formatSaveDone(text, c.size, c.path);
        EXPECT_EQ(std::string(text), std::string(kTextSaved) + c.name) << c.path;
    }
}

TEST(RecorderFrame, SaveFailureNamesTheMoaFileItWentTo) {
    struct Case {
        const char *lyricsPath, *target;
    } cases[] = {
        {"C:\\songs\\a.txt", "C:\\songs\\a.moa"},
        {"C:\\songs\\a.lrc", "C:\\songs\\a.moa"},
        {"C:\\songs\\a.moa", "C:\\songs\\a.moa"},
        {"C:\\songs\\a.mp3", "C:\\songs\\a.moa"},  // lyrics read from the song's own tail
    };
    for (const Case &c : cases) {
        char text[600];
        // Whatever the lyrics file's extension, even .mp3, the message names the same path ending
        // in .moa.
        formatSaveFailure(text, sizeof text, c.lyricsPath, "disk full");
        char expected[600];
        snprintf(expected, sizeof expected, kTextLyricsNotSaved, c.target, "disk full");
        EXPECT_STREQ(text, expected) << c.lyricsPath;
    }
    char small[16];
    // A 16-byte buffer gets 15 bytes plus the terminator, and 15 is the count returned.
    EXPECT_EQ(formatSaveFailure(small, sizeof small, "C:\\a.txt", "x"), 15);
}

}  // namespace recorder_frame_test
