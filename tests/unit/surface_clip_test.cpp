#include "display/surface_clip.h"

#include <gtest/gtest.h>

// Each test file keeps its helpers in a namespace of its own: the files are compiled in batches.
namespace surface_clip_test {

TEST(SurfaceClip, FillIsClippedToTheDisplayColumns) {
    ClipRect r = clipFillRect(-10, 5, 700, 50, 640);
    EXPECT_EQ(0, r.left);
    EXPECT_EQ(640, r.right);
    EXPECT_EQ(5, r.top);
    EXPECT_EQ(50, r.bottom);
}

TEST(SurfaceClip, BlitCases) {
    struct Case {
        int32_t x, left, right;
        int32_t wantX, wantLeft, wantRight;
    } cases[] = {
        {10, 0, 100, 10, 0, 100},     // inside: unchanged
        {-20, 0, 100, 0, 20, 100},    // off the left edge: source starts 20 further in
        {600, 0, 100, 600, 0, 39},    // off the right edge: columns 600 to 638
        {540, 0, 100, 540, 0, 100},   // ends exactly at the edge: unchanged
        {600, 50, 150, 600, 50, 89},  // source not at 0
    };
    for (const Case &c : cases) {
        BlitPlan p = clipBlit(c.x, 7, c.left, 0, c.right, 32, 640);
        EXPECT_EQ(c.wantX, p.x) << c.x;
        EXPECT_EQ(c.wantLeft, p.source.left) << c.x;
        EXPECT_EQ(c.wantRight, p.source.right) << c.x;
        EXPECT_EQ(7, p.y);
    }
}

}  // namespace surface_clip_test
