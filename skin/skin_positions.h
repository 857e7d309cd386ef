// A skin's positions file: where the display-only window draws its two lyric lines, the song
// information and the time, and in which face and colour the information is drawn. The file is
// text beside the skin bitmap ("moa_x.txt" for "moa_x.bmp"), one "@Key = value" a line:
//
//   @LyricsPos1 = 10,20,300,44       a rectangle: left, top, right, bottom in skin pixels
//   @font_name = ＭＳ ゴシック        the rest of the line
//   @font_color = FF8000             RRGGBB in hexadecimal
//
// The reader is lenient (unknown lines are skipped, garbage inside a number is passed over) and
// never unsafe: it reads at most kSkinPositionsMaxBytes, and a rectangle may come out negative or
// huge, so every user of a rectangle clips it to what it draws on.
#pragma once
#include <stdint.h>

enum {
    kSkinPositionsMaxBytes = 50000,
    kSkinNumberMaxChars = 10,  // characters of a rectangle's number that count
    kSkinFontNameSize = 100,
};

enum : uint32_t { kSkinDefaultFontColor = 0x909090 };

struct SkinRect {
    int32_t left, top, right, bottom;
};

// Empty rectangles (all zero) are not drawn.
struct SkinLayout {
    SkinRect lyricsRect[2];
    SkinRect titleRect, artistRect, wordsRect, musicRect, moaByRect, timeRect;
};

// What a skin says about its texts: the layout, the face and the GDI colour (0x00BBGGRR).
struct SkinLook {
    SkinLayout layout;
    char fontName[kSkinFontNameSize];
    uint32_t fontColor;
};

// The look before a skin's positions file is read: the two default lyric boxes
// (15, 15)-(365, 40) and (15, 42)-(365, 67), nothing else drawn, `defaultFont` in grey.
void resetSkinLook(SkinLook &look, const char *defaultFont);

// Applies the lines of a positions file (its first kSkinPositionsMaxBytes bytes) to `look`; later
// lines override earlier ones. Returns the number of lines that set something.
int32_t readSkinPositions(SkinLook &look, const char *data, int32_t size);

// 1 when an item has a place: a rectangle whose right and bottom are not 0.
int isSkinRectDrawn(const SkinRect &r);
