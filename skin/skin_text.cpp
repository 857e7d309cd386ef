/*
 * Makes the skin text decisions without drawing: the font height comes from the rectangle, the
 * fitted length comes from measuring repeatedly, and the time is formatted as "mm:ss".
 */
#include "skin/skin_text.h"

#include <stdio.h>

#include "skin/skin_bitmap.h"
#include "lyrics/lyrics_document.h"

int32_t skinTextHeight(const SkinRect &r) {
    int64_t h = (int64_t)r.bottom - r.top;
    if (h < 0) return 2;
    return h > kMaxSkinSide ? kMaxSkinSide : (int32_t)h;
}

int32_t fitSkinText(const char *text, int32_t length, const SkinRect &r, MeasureTextFn measure, void *context) {
    int64_t width = (int64_t)r.right - r.left;
    int32_t fitted = length;
    while (fitted > 0 && measure(context, text, fitted) > width) fitted = wholeCharacterPrefix(text, fitted, fitted - 1);  // the last character goes
    return fitted;
}

int32_t formatSkinTime(char *out, int32_t outSize, uint32_t posMs, int32_t hostPlayState) {
    if (outSize <= 0) return 0;
    out[0] = '\0';
    if (hostPlayState == 0) return 0;
    // Minutes are not capped at 59: 3,725,000 ms gives "62:05".
    int n = snprintf(out, (size_t)outSize, "%02u:%02u", (unsigned)(posMs / 60000), (unsigned)(posMs / 1000 % 60));
    if (n < 0) return 0;
    return n < outSize ? n : outSize - 1;
}
