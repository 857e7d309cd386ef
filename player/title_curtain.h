// The title curtain's source. The curtain erases the title area like a venetian blind: each step
// copies from the background a strip of the even rows 80..318 at its column and a strip of the odd
// rows 81..319 at the mirrored column. Copied row by row that is 240 copies a step; from a source
// that holds the background's curtain rows twice, once with the odd rows and once with the even
// rows set to a colour key found nowhere in them, it is two keyed copies with the same pixels.
#pragma once
#include <stdint.h>

#include "images/pixel_buffer.h"
#include "player/player_layout.h"

enum : int32_t {
    kCurtainTop = kCurtainFirstRow - 1,       // the first screen row the curtain erases
    kCurtainBottom = kCurtainLastRow + 1,     // one past the last
    kCurtainBandRows = kCurtainBottom - kCurtainTop,
    // The left-moving strip's band (the background's even screen rows, the odd ones keyed), then
    // the right-moving strip's (the other way round).
    kCurtainSourceRows = 2 * kCurtainBandRows,
};

// The lowest 16-bit value that occurs nowhere in rows top..bottom - 1 of a 16-bit block of pixels
// (all its columns), in *absent: 1, or 0 when every value occurs there or the rows are not in the
// block.
int findAbsentPixel(const PixelBuffer &pixels, int32_t top, int32_t bottom, uint16_t *absent);

// Fills the curtain's source (kCurtainSourceRows rows) from the background's curtain rows, the
// rows the strip does not erase set to `key`; 1, or 0 (nothing written) when a block is smaller
// than that or either is not 16-bit.
int fillCurtainSource(const PixelBuffer &background, const PixelBuffer &source, uint16_t key);

// A copy of the source rectangle (left, top)-(right, bottom) to (x, y) on the screen.
struct CurtainCopy {
    int32_t x, y;
    int32_t left, top, right, bottom;
};

// The two keyed copies of the step at column `curtainX`: the left-moving strip from the first
// band, the right-moving one at the mirrored column from the second. Each covers only the rows its
// strip erases, from the first to the last.
struct CurtainCopies {
    CurtainCopy strip[2];
};
CurtainCopies curtainCopies(int32_t curtainX, int32_t screenWidth);
