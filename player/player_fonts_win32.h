// The player's fonts: created at player start (the lyric font again at every song change).
#pragma once
#include <windows.h>

// The fonts' heights in pixels: the lyrics before a song sets its own, the song title, the small
// texts (the clock, the reservation area), the large ones (the reservation notices).
enum {
    kDefaultLyricFontHeight = 32,
    kTitleFontHeight = 42,
    kSmallFontHeight = 16,
    kLargeFontHeight = 64,
};

extern HFONT lyricFont;
extern HFONT titleFont;
extern HFONT smallFont;
extern HFONT largeFont;
extern HFONT stockFont;  // the font the window's drawing context had before titleFont

// A font with the given face and height, DEFAULT_CHARSET, every other option default.
HFONT createPlainFont(const char *face, int height, int weight, int italic);
void createPlayerFonts(const char *face);
void deletePlayerFonts();
