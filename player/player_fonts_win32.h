// The player's fonts: created at player start (the lyric font again at every song change).
#pragma once
#include <windows.h>
#include <stdint.h>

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

// One try of the font a line wider than the screen is drawn in: the song's face at `height`,
// selected into `dc` and returned when the line then fits `width` pixels; else NULL, with
// lyricFont selected again. A line is tried from the song's height down, one height at a time.
HFONT tryFittingFont(HDC dc, const char *face, const char *text, int32_t length, int32_t height, int32_t width);
void deletePlayerFonts();
