// The two versions of a lyric line that both displays render once per line: unsung (A colours)
// and sung (B colours), each with a two-ring outline around the face.
#pragma once
#include <windows.h>
#include <stdint.h>

// Draws the text at band row `top`: a 5 x 5 block of the outer colour, a 3 x 3 block of the inner
// colour and the face, so the face gets a 1-pixel inner and a 1-pixel outer edge.
void drawLineVersion(HDC dc, int32_t top, const char *text, int32_t length, COLORREF outer, COLORREF inner,
                     COLORREF face);

// The pixel width of the first `count` bytes of `bytes` in the font selected into the drawing
// context `dc` (an HDC): the measure callback of the portable layout code.
int32_t measureTextWithDc(void *dc, const char *bytes, int32_t count);
