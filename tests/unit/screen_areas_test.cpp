#include "display/screen_areas.h"

#include <gtest/gtest.h>

// Each test file keeps its helpers in a namespace of its own: the files are compiled in batches.
namespace screen_areas_test {

static const ClipRect kOverlayRows = {0, 0, 640, 64};
static const ClipRect kUpperRows = {0, 374, 640, 411};

TEST(ScreenAreas, AnAreaIsKeptUntilSomethingIsDrawnOverIt) {
    resetScreenAreas();
    EXPECT_TRUE(takeScreenDrawnOver(kScreenOverlay, kOverlayRows));  // nothing kept at first
    EXPECT_TRUE(takeScreenDrawnOver(kScreenUpperSlot, kUpperRows));
    EXPECT_FALSE(takeScreenDrawnOver(kScreenOverlay, kOverlayRows));
    noteScreenDrawn(100, 380, 200, 390);  // over the upper slot only
    EXPECT_FALSE(takeScreenDrawnOver(kScreenOverlay, kOverlayRows));
    EXPECT_TRUE(takeScreenDrawnOver(kScreenUpperSlot, kUpperRows));
    EXPECT_FALSE(takeScreenDrawnOver(kScreenUpperSlot, kUpperRows));  // the note is taken once
    noteScreenDrawn(0, 64, 640, 374);  // touching both edges, over neither
    EXPECT_FALSE(takeScreenDrawnOver(kScreenOverlay, kOverlayRows));
    EXPECT_FALSE(takeScreenDrawnOver(kScreenUpperSlot, kUpperRows));
    noteScreenDrawnWhole();
    EXPECT_TRUE(takeScreenDrawnOver(kScreenOverlay, kOverlayRows));
    EXPECT_TRUE(takeScreenDrawnOver(kScreenUpperSlot, kUpperRows));
}

// Strips drawn over an area (a curtain's) are told by their columns, within the area, so that only
// they are drawn again; more than can be noted, or a drawing of unknown extent, spoil it whole.
TEST(ScreenAreas, ColumnsDrawnOver) {
    resetScreenAreas();
    const ClipRect lines = {0, 117, 640, 232};
    EXPECT_TRUE(takeScreenDrawnColumns(kScreenUpperSlot, lines).whole);  // nothing kept at first
    noteScreenDrawn(30, 80, 36, 320);
    noteScreenDrawn(604, 81, 650, 320);  // cut at the area's right edge
    noteScreenDrawn(30, 0, 36, 117);     // above the area: not over it
    DrawnColumns d = takeScreenDrawnColumns(kScreenUpperSlot, lines);
    EXPECT_FALSE(d.whole);
    ASSERT_EQ(d.count, 2);
    EXPECT_EQ(d.spans[0].left, 30);
    EXPECT_EQ(d.spans[0].right, 36);
    EXPECT_EQ(d.spans[1].left, 604);
    EXPECT_EQ(d.spans[1].right, 640);
    EXPECT_EQ(takeScreenDrawnColumns(kScreenUpperSlot, lines).count, 0);  // taken once
    EXPECT_FALSE(takeScreenDrawnOver(kScreenUpperSlot, lines));

    for (int i = 0; i <= kDrawnSpansNoted; i++) noteScreenDrawn(10 * i, 120, 10 * i + 6, 130);
    d = takeScreenDrawnColumns(kScreenUpperSlot, lines);
    EXPECT_TRUE(d.whole);
    EXPECT_EQ(d.count, 0);
    noteScreenDrawn(30, 80, 36, 320);
    noteScreenDrawnWhole();
    EXPECT_TRUE(takeScreenDrawnColumns(kScreenUpperSlot, lines).whole);
    noteScreenDrawn(30, 80, 36, 320);
    EXPECT_TRUE(takeScreenDrawnColumns(kScreenUpperSlot, {0, 117, 640, 233}).whole);  // it moved
}

TEST(ScreenAreas, AnAreaThatMovesIsNotKept) {
    resetScreenAreas();
    takeScreenDrawnOver(kScreenLowerSlot, {0, 416, 640, 453});
    EXPECT_TRUE(takeScreenDrawnOver(kScreenLowerSlot, {0, 416, 640, 460}));
    EXPECT_FALSE(takeScreenDrawnOver(kScreenLowerSlot, {0, 416, 640, 460}));
    resetScreenAreas();
    EXPECT_TRUE(takeScreenDrawnOver(kScreenLowerSlot, {0, 416, 640, 460}));
}

TEST(ScreenAreas, KeptWipeCopiesOnlyWhatChanged) {
    struct Case {
        int32_t shown, now;
        WipeSpan want;
    } cases[] = {
        {0, 30, {0, 30, 1}},     // wiped further: the sung version over the new pixels
        {30, 30, {30, 30, 1}},   // standing still: nothing
        {120, 40, {40, 120, 0}}, // a step back: the unsung version back over what was wiped
    };
    for (const Case &c : cases) {
        WipeSpan s = keptWipeChange(c.shown, c.now);
        EXPECT_EQ(c.want.from, s.from) << c.shown << " to " << c.now;
        EXPECT_EQ(c.want.to, s.to) << c.shown << " to " << c.now;
        if (s.from != s.to) EXPECT_EQ(c.want.sung, s.sung) << c.shown << " to " << c.now;
    }
}

}  // namespace screen_areas_test
