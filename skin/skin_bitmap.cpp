/*
 * Turns a skin bitmap into rectangles for its window shape. Each row gives one rectangle per run
 * of pixels that are not pure white, ignoring the top byte. The last run also takes a one-pixel
 * column at x = width, and a full-width row is added below the bitmap.
 */
#include "skin/skin_bitmap.h"

int isSkinSizeUsable(int64_t width, int64_t height) {
    return width >= 1 && height >= 1 && width <= kMaxSkinSide && height <= kMaxSkinSide;
}

// For width 4 with kept pixels at 0 and 2, the runs are 0-1 and 2-3, then the separate extra
// column 4-5: three runs, which is 4 / 2 + 1.
int32_t maxSkinRowRuns(int32_t width) { return width / 2 + 1; }

static int isKept(uint32_t pixel) { return (pixel & 0xFFFFFF) != kSkinTransparentColor; }

int32_t skinRowRuns(const uint32_t *row, int32_t width, int32_t y, SkinRect *out) {
    int32_t count = 0;
    int32_t x = 0;
    while (x < width) {
        if (!isKept(row[x])) {
            x++;
            continue;
        }
        int32_t left = x;
        while (x < width && isKept(row[x])) x++;
        out[count++] = SkinRect{left, y, x, y + 1};
    }
    // The extra column joins a run that reaches the right edge.
    if (count > 0 && out[count - 1].right == width)
        out[count - 1].right = width + 1;
    else
        out[count++] = SkinRect{width, y, width + 1, y + 1};
    return count;
}

SkinRect skinBottomRun(int32_t width, int32_t height) { return SkinRect{0, height, width + 1, height + 1}; }
