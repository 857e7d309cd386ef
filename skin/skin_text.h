// The skin's texts, their decisions without the drawing: the song information and the play time
// are drawn into the rectangles of the positions file, each in a font as high as its rectangle
// and cut at a whole character so that it fits the rectangle's width. The Win32 layer measures
// through MeasureTextFn and draws what these functions decide.
#pragma once
#include <stdint.h>

#include "skin/skin_positions.h"

// Width in pixels of the first `count` bytes of a text, as drawn in the caller's font.
typedef int32_t (*MeasureTextFn)(void *context, const char *bytes, int32_t count);

enum { kSkinTimeTextSize = 16 };

// The font height for a rectangle: its height, 2 when that is negative, no more than a skin is
// high.
int32_t skinTextHeight(const SkinRect &r);

// The length of the longest start of `text` (`length` bytes) that fits the rectangle's width:
// whole characters are dropped from the end (a Shift-JIS lead byte with its trail byte) while the
// measured width is larger. An empty text when not even one character fits.
int32_t fitSkinText(const char *text, int32_t length, const SkinRect &r, MeasureTextFn measure, void *context);

// The play time "mm:ss" of the skin's time rectangle; empty while the host is stopped.
// Returns its length.
int32_t formatSkinTime(char *out, int32_t outSize, uint32_t posMs, int32_t hostPlayState);
