#include "display/line_versions_win32.h"

void drawLineVersion(HDC dc, int32_t top, const char *text, int32_t length, COLORREF outer, COLORREF inner,
                     COLORREF face) {
    SetTextColor(dc, outer);
    for (int x = 0; x <= 4; x++)
        for (int y = 0; y <= 4; y++) TextOutA(dc, x, top + y, text, length);
    SetTextColor(dc, inner);
    for (int x = 1; x <= 3; x++)
        for (int y = 1; y <= 3; y++) TextOutA(dc, x, top + y, text, length);
    SetTextColor(dc, face);
    TextOutA(dc, 2, top + 2, text, length);
}

int32_t measureTextWithDc(void *dc, const char *bytes, int32_t count) {
    SIZE size = {0, 0};
    GetTextExtentPoint32A((HDC)dc, bytes, count, &size);
    return size.cx;
}
