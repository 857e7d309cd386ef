#include "display/screen_areas.h"

static ClipRect keptArea[kScreenAreaCount];
static int drawnOver[kScreenAreaCount];

static int overlaps(const ClipRect &a, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return a.left < right && left < a.right && a.top < bottom && top < a.bottom;
}

static int sameRect(const ClipRect &a, const ClipRect &b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void noteScreenDrawn(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    for (int i = 0; i < kScreenAreaCount; i++)
        if (overlaps(keptArea[i], left, top, right, bottom)) drawnOver[i] = 1;
}

void noteScreenDrawnWhole() {
    for (int i = 0; i < kScreenAreaCount; i++) drawnOver[i] = 1;
}

int takeScreenDrawnOver(ScreenArea which, ClipRect area) {
    int spoilt = drawnOver[which] || !sameRect(keptArea[which], area);
    keptArea[which] = area;
    drawnOver[which] = 0;
    return spoilt;
}

void resetScreenAreas() {
    for (int i = 0; i < kScreenAreaCount; i++) {
        keptArea[i] = {0, 0, 0, 0};
        drawnOver[i] = 1;
    }
}

WipeSpan keptWipeChange(int32_t shown, int32_t now) {
    if (now >= shown) return {shown, now, 1};
    return {now, shown, 0};
}
