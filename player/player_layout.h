// Where the player puts things on its 640 x 480 screen and on the lyric surface: the bands of the
// rendered lines, the screen rows and columns of the two slots, the title screen, the curtain that
// wipes the title away, and the clock of the info overlay.
#pragma once
#include <stdint.h>

enum {
    kMinLyricFontHeight = 2,
    // Four bands of fs + 10 rows must fit on the 480-row lyric surface.
    kMaxLyricFontHeight = 110,
    kBandMargin = 10,
    kLineEndMargin = 5,
    kLyricSurfaceClearRows = 240,  // the lyric surface's rows that hold the bands of both slots  // a line's copies reach this far past its measured width (the outline)
    kTitleOutlineOffset = 10,
    kCurtainFirstRow = 81,  // odd rows 81..319 and the even row above each
    kCurtainLastRow = 319,
    kCurtainStripWidth = 6,
    kCurtainStep = 5,
    kCurtainDelayMs = 3000,
    kClockHiddenFromMs = 1200000,  // 20 minutes
    kClockTextSize = 16,
    kOverlayRows = 64,  // the screen rows the info overlay draws in, from the top

    // The reservation area at the top right (displayWidth wide, cut by the screen), the band of
    // the reserved song's title screen and the place of the idle text.
    kReservationAreaX = 480,
    kReservationAreaY = 16,
    kReservationAreaHeight = 40,
    kReservationNoticeX = 500,  // the notices start a little right of the input
    kReservedTitleBandTop = 100,
    kReservedTitleBandHeight = 300,
    kIdleTextRectLeft = 100,
    kIdleTextRectTop = 100,
    kIdleTextRectWidth = 539,
    kIdleTextRectHeight = 300,
};

// The font height the player lays out and draws with: the song's font size kept within what the
// lyric surface can hold (a size read from a file may be anything).
int32_t playerFontHeight(int32_t fontSize);

// Top row on the lyric surface of band 0..3: band 2s is slot s unsung, band 2s + 1 sung.
int32_t bandTop(int32_t fs, int32_t band);
// Rows of a slot's two bands that are cleared before its line is rendered again.
int32_t slotBandsHeight(int32_t fs);

// Screen row of slot s: 374 and 416 for font height 32 on a 480-row screen.
int32_t slotScreenRow(int32_t fs, int32_t slot, int32_t screenHeight);

// Screen column of slot s: centred, the lower slot moved right by fs; 0 when that would not fit.
int32_t slotScreenColumn(int32_t lineWidth, int32_t fs, int32_t slot, int32_t screenWidth);

// Number of rows of a copy of `rows` rows to screen row y that stay on the screen.
int32_t rowsOnScreen(int32_t y, int32_t rows, int32_t screenHeight);

struct RowSpan {
    int32_t top, bottom;  // bottom excluded
};
struct PresentedRows {
    int32_t count;
    RowSpan spans[2];
};

// The rows of the back buffer an AnimMode frame copies to the screen: all of them when the frame
// is presented whole; else the overlay's rows and the two slots' rows, in one span when they meet.
PresentedRows presentedRows(int whole, int32_t fs, int32_t screenHeight);

struct TextOrigin {
    int32_t x, y;
};

// Where the title (line 0) and the artist (line 1) of the title screen start, from the measured
// size of the text.
TextOrigin titleScreenOrigin(int32_t line, int32_t cx, int32_t cy, int32_t screenWidth, int32_t screenHeight);

// Where a reserved song's title (line 0) or artist (line 1) starts: left of centre by a tenth of
// its width, the title above the middle and the artist below it.
TextOrigin reservedTitleOrigin(int32_t line, int32_t cx, int32_t cy, int32_t screenWidth, int32_t screenHeight);

// 1 while the title curtain runs: it waits three seconds into the song and never runs with an
// animation (the animation redraws the whole screen).
int isCurtainRunning(int32_t curtainOn, uint32_t posMs, int32_t animMode);

// Moves the curtain one step; clears *curtainOn when it has crossed the screen.
void advanceCurtain(int32_t *curtainX, int32_t *curtainOn, int32_t screenWidth);

// The overlay clock "mm:ss:cc" of posMs, or an empty text when it is hidden: while the host is
// stopped and from 20 minutes on. Returns the text length.
int32_t formatPlayerClock(char *out, int32_t outSize, uint32_t posMs, int32_t hostPlayState);
