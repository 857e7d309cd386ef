/*
 * Records, for each screen area, which column spans were drawn over the part the caller keeps, or
 * that it was drawn over whole, so the caller can restore only those columns. The note functions
 * add to the record, and the take functions hand it over, clear it and store the area to keep
 * until the next take.
 */
#include "display/screen_areas.h"

static ClipRect keptArea[kScreenAreaCount];
static int drawnOver[kScreenAreaCount];  // over an unknown part, or more parts than are noted
static DrawnColumns drawnColumns[kScreenAreaCount];

static int overlaps(const ClipRect &a, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return a.left < right && left < a.right && a.top < bottom && top < a.bottom;
}

static int sameRect(const ClipRect &a, const ClipRect &b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

static void noteDrawnColumns(int i, int32_t left, int32_t right) {
    DrawnColumns &d = drawnColumns[i];
    // Once every span slot is used, the area is marked as drawn over whole rather than losing a
    // span.
    if (d.count == kDrawnSpansNoted) {
        drawnOver[i] = 1;
        return;
    }
    // The span is clipped to the kept area's columns.
    d.spans[d.count++] = {left > keptArea[i].left ? left : keptArea[i].left,
                          right < keptArea[i].right ? right : keptArea[i].right};
}

void noteScreenDrawn(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    for (int i = 0; i < kScreenAreaCount; i++)
        if (overlaps(keptArea[i], left, top, right, bottom)) noteDrawnColumns(i, left, right);
}

void noteScreenDrawnWhole() {
    for (int i = 0; i < kScreenAreaCount; i++) drawnOver[i] = 1;
}

DrawnColumns takeScreenDrawnColumns(ScreenArea which, ClipRect area) {
    DrawnColumns taken = drawnColumns[which];
    // A drawing over the whole area, or a kept area that differs from the one given now, makes the
    // result whole, and its spans are then dropped.
    taken.whole = drawnOver[which] || !sameRect(keptArea[which], area);
    if (taken.whole) taken.count = 0;
    // The area given now is the one checked against until the next take.
    keptArea[which] = area;
    drawnOver[which] = 0;
    drawnColumns[which].count = 0;
    return taken;
}

int takeScreenDrawnOver(ScreenArea which, ClipRect area) {
    DrawnColumns taken = takeScreenDrawnColumns(which, area);
    return taken.whole || taken.count > 0;
}

void resetScreenAreas() {
    for (int i = 0; i < kScreenAreaCount; i++) {
        keptArea[i] = {0, 0, 0, 0};
        // After a reset, the first take of each area reports it whole.
        drawnOver[i] = 1;
        drawnColumns[i].count = 0;
    }
}

WipeSpan keptWipeChange(int32_t shown, int32_t now) {
    // The span is returned low to high, with the last value 1 when the wipe grew. For example,
    // shown 100 and now 160 give 100, 160, 1, while now 40 gives 40, 100, 0.
    if (now >= shown) return {shown, now, 1};
    return {now, shown, 0};
}
