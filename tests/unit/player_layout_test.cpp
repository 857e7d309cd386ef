#include "player/player_layout.h"

#include <gtest/gtest.h>

// Each test file keeps its helpers in a namespace of its own: the files are compiled in batches.
namespace player_layout_test {

TEST(PlayerLayout, ScreenRowsAndBands) {
    struct Case {
        int32_t fs, row0, row1, band3;
    } cases[] = {
        {32, 374, 416, 126},
        {36, 361, 408, 138},
        {110, 117, 260, 360},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(slotScreenRow(c.fs, 0, 480), c.row0) << c.fs;
        EXPECT_EQ(slotScreenRow(c.fs, 1, 480), c.row1) << c.fs;
        EXPECT_EQ(bandTop(c.fs, 3), c.band3) << c.fs;
        EXPECT_LE(bandTop(c.fs, 4), 480) << "four bands fit the lyric surface";
    }
}

TEST(PlayerLayout, RowsPresentedFromTheBackBuffer) {
    struct Case {
        const char *name;
        int whole;
        int32_t fs, screenHeight;
        PresentedRows rows;
    } cases[] = {
        {"whole", 1, 32, 480, {1, {{0, 480}, {0, 0}}}},
        {"font 32: overlay and both slots", 0, 32, 480, {2, {{0, 64}, {374, 458}}}},
        {"font 110: the lower band cut by the screen", 0, 110, 480, {2, {{0, 64}, {117, 380}}}},
        {"slots reaching into the overlay: one span", 0, 60, 240, {1, {{0, 190}, {0, 0}}}},
    };
    for (const Case &c : cases) {
        PresentedRows rows = presentedRows(c.whole, c.fs, c.screenHeight);
        ASSERT_EQ(rows.count, c.rows.count) << c.name;
        for (int32_t i = 0; i < rows.count; i++) {
            EXPECT_EQ(rows.spans[i].top, c.rows.spans[i].top) << c.name << " span " << i;
            EXPECT_EQ(rows.spans[i].bottom, c.rows.spans[i].bottom) << c.name << " span " << i;
        }
    }
}

TEST(PlayerLayout, FontHeightStaysWithinTheSurface) {
    struct Case {
        int32_t fontSize, height;
    } cases[] = {{32, 32}, {0, 2}, {-7, 2}, {110, 110}, {111, 110}, {2000000000, 110}};
    for (const Case &c : cases) EXPECT_EQ(playerFontHeight(c.fontSize), c.height) << c.fontSize;
}

TEST(PlayerLayout, SlotColumns) {
    struct Case {
        int32_t lineWidth, fs, slot, x;
    } cases[] = {
        {300, 32, 0, 167},   // (640 - 305) / 2
        {300, 32, 1, 199},   // moved right by fs
        {600, 32, 1, 0},     // would reach past the right edge
        {635, 32, 0, 0},     // d = 0: x 0
        {700, 32, 0, 0},     // too wide: drawn from the left edge, cut at the right
    };
    for (const Case &c : cases) EXPECT_EQ(slotScreenColumn(c.lineWidth, c.fs, c.slot, 640), c.x) << c.lineWidth;
}

TEST(PlayerLayout, CopiesStayOnTheScreen) {
    EXPECT_EQ(rowsOnScreen(416, 42, 480), 42);
    EXPECT_EQ(rowsOnScreen(470, 20, 480), 10);
    EXPECT_EQ(rowsOnScreen(480, 20, 480), 0);
}

TEST(PlayerLayout, TitleScreen) {
    TextOrigin title = titleScreenOrigin(0, 200, 42, 640, 480);
    TextOrigin artist = titleScreenOrigin(1, 101, 42, 640, 480);
    EXPECT_EQ(title.x, 220);
    EXPECT_EQ(title.y, 177);
    EXPECT_EQ(artist.x, 269);  // (640 - 101) / 2, truncated
    EXPECT_EQ(artist.y, 240);

    // A reserved song's title screen: left of centre by a tenth of the width, closer to the middle.
    title = reservedTitleOrigin(0, 200, 42, 640, 480);
    artist = reservedTitleOrigin(1, 101, 42, 640, 480);
    EXPECT_EQ(title.x, 200);   // (640 - 200) / 2 - 20
    EXPECT_EQ(title.y, 198);   // (480 - 42) / 2 - 21
    EXPECT_EQ(artist.x, 259);  // (640 - 101) / 2 - 10, each division truncated
    EXPECT_EQ(artist.y, 240);
    EXPECT_EQ(reservedTitleOrigin(0, 800, 42, 640, 480).x, -160);  // wider than the screen

    EXPECT_FALSE(isCurtainRunning(1, 3000, 0));  // waits three seconds
    EXPECT_TRUE(isCurtainRunning(1, 3001, 0));
    EXPECT_FALSE(isCurtainRunning(1, 5000, 1));  // not with an animation
    int32_t x = 0, on = 1, steps = 0;
    while (on && steps < 1000) {
        advanceCurtain(&x, &on, 640);
        steps++;
    }
    EXPECT_EQ(steps, 129);  // 5 pixels a step until past 640
    EXPECT_EQ(x, 645);
}

TEST(PlayerLayout, Clock) {
    struct Case {
        uint32_t posMs;
        int32_t playState;
        const char *text;
    } cases[] = {
        {63210, 1, "01:03:21"}, {0, 1, "00:00:00"},   {599990, 3, "09:59:99"},
        {63210, 0, ""},         {1199990, 1, "19:59:99"}, {1200000, 1, ""},
    };
    for (const Case &c : cases) {
        char text[kClockTextSize];
        int32_t n = formatPlayerClock(text, sizeof text, c.posMs, c.playState);
        EXPECT_STREQ(text, c.text) << c.posMs;
        EXPECT_EQ(n, (int32_t)strlen(c.text));
    }
    char tiny[4];
    formatPlayerClock(tiny, sizeof tiny, 63210, 1);
    EXPECT_STREQ(tiny, "01:");
}

}  // namespace player_layout_test
