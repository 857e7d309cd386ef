/*
 * Holds the player's fonts as shared handles and creates, tries and deletes them.
 * createPlayerFonts makes four fonts from one face, tryFittingFont keeps a smaller candidate only
 * when the measured text fits, and deletePlayerFonts deletes those four and nulls them, leaving
 * stockFont alone.
 */
#include "player/player_fonts_win32.h"

#include "display/line_versions_win32.h"

HFONT lyricFont;
HFONT titleFont;
HFONT smallFont;
HFONT largeFont;
HFONT stockFont;

HFONT createPlainFont(const char *face, int height, int weight, int italic) {
    return CreateFontA(height, 0, 0, 0, weight, italic ? TRUE : FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       0, 0, 0, 0, face);
}

void createPlayerFonts(const char *face) {
    lyricFont = createPlainFont(face, kDefaultLyricFontHeight, FW_MEDIUM, 0);
    titleFont = createPlainFont(face, kTitleFontHeight, FW_EXTRABOLD, 1);
    smallFont = createPlainFont(face, kSmallFontHeight, FW_EXTRABOLD, 1);
    largeFont = createPlainFont(face, kLargeFontHeight, FW_MEDIUM, 0);
}

HFONT tryFittingFont(HDC dc, const char *face, const char *text, int32_t length, int32_t height, int32_t width) {
    HFONT smaller = createPlainFont(face, height, FW_MEDIUM, 0);
    if (!smaller) return NULL;
    SelectObject(dc, smaller);
    if (measureTextWithDc(dc, text, length) <= width) return smaller;
    // lyricFont goes back into the context before the candidate is deleted, so the context never
    // holds a deleted font.
    SelectObject(dc, lyricFont);
    DeleteObject(smaller);
    return NULL;
}

// Nulling the handle makes a second deletion do nothing.
static void deleteFont(HFONT *font) {
    if (*font) DeleteObject(*font);
    *font = NULL;
}

void deletePlayerFonts() {
    deleteFont(&titleFont);
    deleteFont(&smallFont);
    deleteFont(&lyricFont);
    deleteFont(&largeFont);
}
