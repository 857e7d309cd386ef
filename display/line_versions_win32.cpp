/*
 * Draws the text calls of a line through GDI and measures text for the portable layout code.
 */
#include "display/line_versions_win32.h"

void drawLineTextCalls(HDC dc, const int32_t tops[2], const char *text, int32_t length, const LineColours &colours,
                       int32_t from, int32_t to) {
    for (int32_t i = from; i < to; i++) {
        LineTextCall call = lineTextCall(i);
        SetTextColor(dc, colours.rings[call.version][call.ring]);
        TextOutA(dc, call.dx, tops[call.version] + call.dy, text, length);
    }
}

void drawLineVersion(HDC dc, int32_t top, const char *text, int32_t length, COLORREF outer, COLORREF inner,
                     COLORREF face) {
    // Both versions get the same colours and row, but only calls 0 to 34 run here, so only version
    // 0's entries are ever read.
    const LineColours colours = {{{outer, inner, face}, {outer, inner, face}}};
    const int32_t tops[2] = {top, top};
    drawLineTextCalls(dc, tops, text, length, colours, 0, kVersionTextCalls);
}

int32_t measureTextWithDc(void *dc, const char *bytes, int32_t count) {
    SIZE size = {0, 0};
    // If the extent call fails, the zeroed size stays in place and the width is 0.
    GetTextExtentPoint32A((HDC)dc, bytes, count, &size);
    return size.cx;
}
