// Drawing the two versions of a lyric line that both displays render once per line (the order of
// the text calls: display/line_versions.h).
#pragma once
#include <windows.h>
#include <stdint.h>

#include "display/line_versions.h"

// The colours of a line's two versions: [version][ring].
struct LineColours {
    COLORREF rings[2][kRingCount];
};

// Text calls from .. to - 1 of a line, version v at band row tops[v], in the font selected into
// `dc` (background transparent).
void drawLineTextCalls(HDC dc, const int32_t tops[2], const char *text, int32_t length, const LineColours &colours,
                       int32_t from, int32_t to);

// One version whole at band row `top`.
void drawLineVersion(HDC dc, int32_t top, const char *text, int32_t length, COLORREF outer, COLORREF inner,
                     COLORREF face);

// The pixel width of the first `count` bytes of `bytes` in the font selected into the drawing
// context `dc` (an HDC): the measure callback of the portable layout code.
int32_t measureTextWithDc(void *dc, const char *bytes, int32_t count);
