#include "player/prepared_lines.h"

#include <gtest/gtest.h>

#include "display/line_versions.h"
#include "player/player_layout.h"
#include "tests/unit/player_test_song.h"

// Each test file keeps its helpers in a namespace of its own: the files are compiled in batches.
namespace prepared_lines_test {

static LyricsDocument song;

TEST(PreparedLines, TheRowASlotShowsNext) {
    makeEvenSong(song, 6);
    struct Case {
        int32_t line, dirty, expected;
    } cases[] = {
        {0, 0, 2},               // two rows on: a slot shows every second row
        {3, 0, 5},
        {4, 0, kNoPreparedRow},  // row 6 is past the song's end
        {5, 0, kNoPreparedRow},
        {1, 1, kNoPreparedRow},  // its own line still waits to be rendered (a seek placed it)
        {-1, 0, kNoPreparedRow},
    };
    for (const Case &c : cases) {
        LineSlot slot = {};
        slot.line = c.line;
        slot.dirty = c.dirty;
        EXPECT_EQ(rowToPrepare(slot, song), c.expected) << "slot at row " << c.line;
    }
    song.lines[3].tags[0].time = kNoTime;  // a row that never starts is never shown
    LineSlot slot = {};
    slot.line = 1;
    EXPECT_EQ(rowToPrepare(slot, song), kNoPreparedRow);
}

TEST(PreparedLines, TheSoonerRowFirst) {
    struct Case {
        int32_t rows[2];
        int first;
    } cases[] = {{{2, 3}, 0}, {{4, 3}, 1}, {{kNoPreparedRow, 3}, 1}, {{6, kNoPreparedRow}, 0}};
    for (const Case &c : cases) EXPECT_EQ(firstSlotToPrepare(c.rows), c.first) << c.rows[0] << " " << c.rows[1];
}

// The steps a line goes through, as the drawing side reports them.
TEST(PreparedLines, StagesOfALine) {
    makeEvenSong(song, 4);
    LinePreparation p;
    startPreparation(p, 2, song);
    EXPECT_EQ(p.stage, kPrepareStart);
    noteLineWidth(p, 640, 640, 110);  // fits the screen exactly: the song's font
    EXPECT_EQ(p.stage, kPrepareText);
    EXPECT_EQ(prepareStepCost(p), 1);
    EXPECT_EQ(p.shrunk, 0);
    noteTextCalls(p, kLineTextCalls - 1);
    EXPECT_EQ(p.stage, kPrepareText);
    noteTextCalls(p, 1);
    EXPECT_EQ(p.stage, kPrepareDone);

    // Wider: heights from the song's down, one a step, until one fits.
    startPreparation(p, 2, song);
    noteLineWidth(p, 641, 640, 110);
    EXPECT_EQ(p.stage, kPrepareFitting);
    EXPECT_EQ(prepareStepCost(p), kPrepareStepsPerFrame);  // a new size of the face: a frame's steps
    EXPECT_EQ(p.fitHeight, 109);
    noteFittingTry(p, 0);
    EXPECT_EQ(p.fitHeight, 108);
    noteFittingTry(p, 1);
    EXPECT_EQ(p.stage, kPrepareText);
    EXPECT_EQ(p.shrunk, 1);

    // None fits down to the smallest height: drawn in the song's font.
    startPreparation(p, 2, song);
    noteLineWidth(p, 9999, 640, kMinLyricFontHeight + 1);
    EXPECT_EQ(p.fitHeight, kMinLyricFontHeight);
    noteFittingTry(p, 0);
    EXPECT_EQ(p.stage, kPrepareText);
    EXPECT_EQ(p.shrunk, 0);
    startPreparation(p, 2, song);
    noteLineWidth(p, 9999, 640, kMinLyricFontHeight);
    EXPECT_EQ(p.stage, kPrepareText);
}

TEST(PreparedLines, APreparationServesOnlyItsRowAndText) {
    makeEvenSong(song, 4);
    LinePreparation p;
    startPreparation(p, 2, song);
    EXPECT_TRUE(isPreparationOf(p, 2, song));
    EXPECT_FALSE(isPreparationOf(p, 3, song));
    EXPECT_FALSE(isPreparationOf(p, kNoPreparedRow, song));
    snprintf(song.lines[2].text, sizeof song.lines[2].text, "%s", "another");  // the lyrics read again
    EXPECT_FALSE(isPreparationOf(p, 2, song));
    startPreparation(p, kNoPreparedRow, song);
    EXPECT_EQ(p.stage, kPrepareDone);
    EXPECT_TRUE(isPreparationOf(p, kNoPreparedRow, song));
    EXPECT_FALSE(isPreparationOf(p, 2, song));
}

// A slot placed again at the row its bands hold keeps them, with the widths they were measured at,
// while the row's text and tag places are those it was drawn with.
TEST(PreparedLines, BandsKeptForTheSameLine) {
    makeEvenSong(song, 4);
    LineSlot drawn = {};
    drawn.line = 2;
    drawn.lineWidth = 100;
    drawn.segmentWidth[0] = 50;
    drawn.segmentWidth[1] = 54;
    SlotBands bands;
    noteSlotBands(bands, drawn, song);

    LineSlot placed = {};
    placed.line = 2;
    ASSERT_TRUE(takeSlotBands(bands, placed, song));
    EXPECT_EQ(placed.lineWidth, 100);
    EXPECT_EQ(placed.segmentWidth[1], 54);

    placed.line = 0;  // another row
    EXPECT_FALSE(takeSlotBands(bands, placed, song));
    placed.line = 2;
    song.lines[2].tags[1].pos = 4;  // a tag moved: the widths are measured again
    EXPECT_FALSE(takeSlotBands(bands, placed, song));
    song.lines[2].tags[1].pos = 5;
    song.lines[2].text[0] = 'X';  // another text
    EXPECT_FALSE(takeSlotBands(bands, placed, song));
    song.lines[2].text[0] = 'a';
    EXPECT_TRUE(takeSlotBands(bands, placed, song));
    forgetSlotBands(bands);  // the lyric surface cleared
    EXPECT_FALSE(takeSlotBands(bands, placed, song));
}

// The text calls of a line: each version's 5 x 5 outer block, 3 x 3 inner block and face, in the
// order the drawing has always had (the outer ring column by column, then the inner, the face last).
TEST(PreparedLines, TextCallsOfALine) {
    int outer[2][5][5] = {}, inner[2][5][5] = {}, faces[2] = {};
    for (int32_t i = 0; i < kLineTextCalls; i++) {
        LineTextCall c = lineTextCall(i);
        ASSERT_EQ(c.version, i < kVersionTextCalls ? 0 : 1);
        ASSERT_TRUE(c.dx >= 0 && c.dx < 5 && c.dy >= 0 && c.dy < 5);
        if (c.ring == kRingOuter) outer[c.version][c.dx][c.dy]++;
        if (c.ring == kRingInner) inner[c.version][c.dx][c.dy]++;
        if (c.ring == kRingFace) faces[c.version]++;
    }
    for (int v = 0; v < 2; v++)
        for (int x = 0; x < 5; x++)
            for (int y = 0; y < 5; y++) {
                EXPECT_EQ(outer[v][x][y], 1);
                EXPECT_EQ(inner[v][x][y], (x >= 1 && x <= 3 && y >= 1 && y <= 3) ? 1 : 0);
            }
    EXPECT_EQ(faces[0], 1);
    EXPECT_EQ(faces[1], 1);
    EXPECT_EQ(lineTextCall(1).dy, 1);  // the outer ring goes down a column first
    EXPECT_EQ(lineTextCall(5).dx, 1);
    EXPECT_EQ(lineTextCall(kVersionTextCalls - 1).ring, kRingFace);
    EXPECT_EQ(lineTextCall(kVersionTextCalls - 1).dx, 2);
}

}  // namespace prepared_lines_test
