// The skin bitmap's portable side: its size, read from the file's header before anything loads it,
// and the shape of the window it gives. The window keeps every pixel that is not pure white, plus
// one extra column at the right and one extra row at the bottom; the shape is built from
// horizontal runs of kept pixels, one rectangle per run, row by row from the top and left to right
// in a row (the order a region's rectangle list takes).
#pragma once
#include <stdint.h>

#include "skin/skin_positions.h"

enum {
    // A skin is a small window on the desktop; one larger than a large screen is refused before
    // it is loaded, so that a damaged or hostile header cannot stall the recorder's start.
    kMaxSkinSide = 2048,
    // A window shape of more rectangles than this is refused: drawn skins have a few per row,
    // and a window system may fail on a shape of tens of thousands (under X a shape request that
    // large ends the process).
    kMaxSkinShapeRects = 16000,
};

enum : uint32_t { kSkinTransparentColor = 0xFFFFFF };

// 1 when a skin of this size is loaded: 1 to kMaxSkinSide pixels a side.
int isSkinSizeUsable(int64_t width, int64_t height);

// The most runs skinRowRuns gives for a row of `width` pixels (alternating kept and white pixels,
// the extra column a run of its own).
int32_t maxSkinRowRuns(int32_t width);

// The runs of row y: the kept pixels of `row` (0x00RRGGBB, the top byte ignored; only
// kSkinTransparentColor is cut out) and the extra column at x = width. Writes at most
// maxSkinRowRuns(width) rectangles to `out`; returns how many.
int32_t skinRowRuns(const uint32_t *row, int32_t width, int32_t y, SkinRect *out);

// The extra row under a skin of this size: one run across the whole window.
SkinRect skinBottomRun(int32_t width, int32_t height);
