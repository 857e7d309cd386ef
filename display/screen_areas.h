// What the player keeps on the visible surface between frames. Without AnimMode each frame draws
// straight onto the visible surface, so what a frame left there (the clock and texts of the overlay,
// the wipe of each slot) is still there at the next one; with AnimMode the whole screen holds the
// back buffer the last frame presented. A frame copies only what changed into such an area, as
// long as nothing else drew over it meanwhile. Everything that draws on the visible surface notes
// where it drew; the owner of an area asks before it keeps its pixels.
#pragma once
#include <stdint.h>

#include "display/surface_clip.h"

enum ScreenArea { kScreenOverlay, kScreenUpperSlot, kScreenLowerSlot, kScreenPresented, kScreenAreaCount };

// Something was drawn on the visible surface over the rectangle (left, top)-(right, bottom).
void noteScreenDrawn(int32_t left, int32_t top, int32_t right, int32_t bottom);
// Everything on the visible surface may have changed (the surfaces were restored, a picture was
// loaded, a text of unknown extent was drawn).
void noteScreenDrawnWhole();
// 1 when `which` cannot be kept: something was drawn over it since the last call, or the area is
// not the one of the last call (it moved, grew, or it is the first call). Either way the area is
// taken as it is given now, with nothing drawn over it.
int takeScreenDrawnOver(ScreenArea which, ClipRect area);

// The same, by columns: what was drawn over the area since the last call as spans of columns
// within it (a curtain's strips), so that only those are drawn again; `whole` when the area cannot
// be kept at all (as above, or drawn over in more places than are noted, or by something of
// unknown extent).
enum { kDrawnSpansNoted = 8 };
struct ColumnSpan {
    int32_t left, right;  // right excluded
};
struct DrawnColumns {
    int whole;
    int32_t count;
    ColumnSpan spans[kDrawnSpansNoted];
};
DrawnColumns takeScreenDrawnColumns(ScreenArea which, ClipRect area);
// Forgets every kept area: the next call for each says it cannot be kept.
void resetScreenAreas();

// The part of a kept slot's line to copy when its wipe moves from `shown` to `now` pixels: the sung
// version over what was newly wiped, or the unsung one back over what a step back unwiped. The rest
// of the line is on the screen already. Empty (from == to) while the wipe stands still.
struct WipeSpan {
    int32_t from, to;
    int sung;
};
WipeSpan keptWipeChange(int32_t shown, int32_t now);
