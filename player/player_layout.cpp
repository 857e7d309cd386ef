/*
 * Turns the font height, play position and screen size into places on the lyric surface and the
 * screen: the clamped font height, band rows, slot rows and columns, title origins, the curtain's
 * steps and the overlay clock text. presentedRows builds its span from slotScreenRow and
 * rowsOnScreen.
 */
#include "player/player_layout.h"

#include <stdio.h>

int32_t playerFontHeight(int32_t fontSize) {
    if (fontSize < kMinLyricFontHeight) return kMinLyricFontHeight;
    if (fontSize > kMaxLyricFontHeight) return kMaxLyricFontHeight;
    return fontSize;
}

PresentedRows presentedRows(int whole, int32_t fs, int32_t screenHeight) {
    if (whole) return {1, {{0, screenHeight}, {0, 0}}};
    int32_t upper = slotScreenRow(fs, 0, screenHeight), lower = slotScreenRow(fs, 1, screenHeight);
    int32_t top = upper < lower ? upper : lower, bottom = upper > lower ? upper : lower;
    // Extends the lower slot by one band height, cut at the screen's end. For fs 32 on 480 rows
    // the slots sit at 374 and 416, so the second span runs from 374 to 458.
    bottom += rowsOnScreen(bottom, fs + kBandMargin, screenHeight);
    // When the upper slot reaches into the overlay's 64 rows, the two spans would overlap, so a
    // single span from row 0 covers both.
    if (top <= kOverlayRows) return {1, {{0, bottom > kOverlayRows ? bottom : kOverlayRows}, {0, 0}}};
    return {2, {{0, kOverlayRows}, {top, bottom}}};
}

int32_t bandTop(int32_t fs, int32_t band) { return band * (fs + kBandMargin); }

int32_t slotBandsHeight(int32_t fs) { return 2 * fs + 2 * kBandMargin - 1; }

int32_t slotScreenRow(int32_t fs, int32_t slot, int32_t screenHeight) {
    return (int32_t)((double)screenHeight - 3.3 * fs + 1.3 * slot * fs);
}

int32_t slotScreenColumn(int32_t lineWidth, int32_t fs, int32_t slot, int32_t screenWidth) {
    int32_t d = screenWidth + 2 * slot * fs - lineWidth - kLineEndMargin;
    // For a 400-pixel line on a 640-wide screen with fs 32, slot 0 gives (640 - 405) / 2 = 117 and
    // slot 1 gives 149.
    if (d >= 0 && d / 2 + lineWidth + kLineEndMargin < screenWidth) return d / 2;
    return 0;
}

int32_t rowsOnScreen(int32_t y, int32_t rows, int32_t screenHeight) {
    if (y >= screenHeight) return 0;
    return y + rows > screenHeight ? screenHeight - y : rows;
}

TextOrigin titleScreenOrigin(int32_t line, int32_t cx, int32_t cy, int32_t screenWidth, int32_t screenHeight) {
    TextOrigin at;
    at.x = (screenWidth - cx) / 2;
    at.y = line == 0 ? (screenHeight - cy) / 2 - cy : (screenHeight - cy) / 2 + cy / 2;
    return at;
}

TextOrigin reservedTitleOrigin(int32_t line, int32_t cx, int32_t cy, int32_t screenWidth, int32_t screenHeight) {
    TextOrigin at;
    at.x = (screenWidth - cx) / 2 - cx / 10;
    at.y = line == 0 ? (screenHeight - cy) / 2 - cy / 2 : (screenHeight - cy) / 2 + cy / 2;
    return at;
}

int isCurtainRunning(int32_t curtainOn, uint32_t posMs, int32_t animMode) {
    // The wait ends strictly after 3000 ms, so the curtain is still stopped at exactly three
    // seconds.
    return curtainOn == 1 && posMs > kCurtainDelayMs && !animMode;
}

void advanceCurtain(int32_t *curtainX, int32_t *curtainOn, int32_t screenWidth) {
    *curtainX += kCurtainStep;
    if (*curtainX > screenWidth) *curtainOn = 0;
}

static void formatTwoDigits(char *out, uint32_t value) {
    snprintf(out, 12, value < 10 ? "0%u" : "%u", value);
}

int32_t formatPlayerClock(char *out, int32_t outSize, uint32_t posMs, int32_t hostPlayState) {
    if (outSize <= 0) return 0;
    out[0] = 0;
    if (hostPlayState == 0 || posMs >= kClockHiddenFromMs) return 0;
    char minutes[12], seconds[12], hundredths[12];
    // Minutes below 20 keep this to two digits. For example, 83456 ms gives "01:23:45".
    formatTwoDigits(minutes, posMs / 60000);
    formatTwoDigits(seconds, posMs / 1000 % 60);
    formatTwoDigits(hundredths, posMs / 10 % 100);
    int n = snprintf(out, (size_t)outSize, "%s:%s:%s", minutes, seconds, hundredths);
    if (n < 0) return 0;
    // When snprintf reports a longer text than fits, the length actually written into out is
    // returned.
    return n < outSize ? n : outSize - 1;
}
