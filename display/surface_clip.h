// Clipping of the player's rectangle fills and fast copies against the display width. Portable so
// that the arithmetic is tested natively; the DirectDraw calls live in surface_win32.cpp.
#pragma once
#include <stdint.h>

struct ClipRect {
    int32_t left, top, right, bottom;
};

// Fill rectangle: left raised to 0, right lowered to the display width; rows are not clipped.
ClipRect clipFillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t displayWidth);

struct BlitPlan {
    int32_t x, y;
    ClipRect source;
};

// Fast copy of source rectangle (left, top, right, bottom) to (x, y): a negative x moves the
// source's left edge instead; a copy reaching past the display's right edge ends one pixel before
// it. Rows are not clipped: callers stay inside the screen.
BlitPlan clipBlit(int32_t x, int32_t y, int32_t left, int32_t top, int32_t right, int32_t bottom,
                  int32_t displayWidth);
