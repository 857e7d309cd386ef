#include "player/player_fonts_win32.h"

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
    lyricFont = createPlainFont(face, 32, 500, 0);
    titleFont = createPlainFont(face, 42, 800, 1);
    smallFont = createPlainFont(face, 16, 800, 1);
    largeFont = createPlainFont(face, 64, 500, 0);
}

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
