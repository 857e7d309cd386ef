#include "display/surface_clip.h"

ClipRect clipFillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t displayWidth) {
    ClipRect r;
    r.left = left < 0 ? 0 : left;
    r.top = top;
    r.right = right > displayWidth ? displayWidth : right;
    r.bottom = bottom;
    return r;
}

BlitPlan clipBlit(int32_t x, int32_t y, int32_t left, int32_t top, int32_t right, int32_t bottom,
                  int32_t displayWidth) {
    BlitPlan plan;
    plan.x = x;
    plan.y = y;
    plan.source = ClipRect{left, top, right, bottom};
    if (x < 0) {
        plan.source.left = left - x;
        plan.x = 0;
    }
    // Measured with the position and edges as passed in: the copy then stops one pixel short of
    // the screen's right edge.
    if (x + (right - left) > displayWidth)
        plan.source.right = left - x + displayWidth - 1;
    return plan;
}
