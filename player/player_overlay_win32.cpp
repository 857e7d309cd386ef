#include "player/player_overlay_win32.h"

#include <string.h>

#include "player/player_layout.h"
#include "display/screen_areas.h"
#include "display/surface_win32.h"
#include "host/module_state.h"
#include "lyrics/lyrics_document.h"

enum : COLORREF {
    kOverlayText = 0xFF7F7F,
    kOverlayBack = 0x503232,
};

enum {
    kOverlayTitleRow = 16,
    kOverlayArtistRow = 34,
    kOverlayClockX = 16,
    kCacheTextRows = kOverlayRows,  // the overlay's rows, at their places on the screen
    kGlyphStripTop = kCacheTextRows,
    kGlyphStripRows = 48,
    kClockRowTop = kGlyphStripTop + kGlyphStripRows,  // the clock composed from the glyphs
    kCacheRows = kClockRowTop + kGlyphStripRows,
};

static const char kClockGlyphs[] = "0123456789:";
enum { kClockGlyphCount = sizeof kClockGlyphs - 1 };

static IDirectDrawSurface *cache;
static int drawAsText;
static RECT titleRect, artistRect;  // where the texts stand, on the screen and in the cache alike
static RECT glyphRect[kClockGlyphCount];

// A clock text and the glyphs it is made of.
struct ClockText {
    char text[kClockTextSize];
    int32_t length;
};
static ClockText rowClock;    // what the cache's clock row holds
static ClockText shownClock;  // what the last frame left on the visible surface
static int shownOnScreen;     // the last frame copied the whole overlay from the cache onto it

//-----------------------------------------------------------------------------
// Drawn as text (without a cache, and into the cache)
//-----------------------------------------------------------------------------

static void prepareTextContext(HDC dc) {
    SetBkColor(dc, kOverlayBack);
    SetBkMode(dc, OPAQUE);
    SetTextColor(dc, kOverlayText);
}

// Draws a text centred on the screen's width at row y; returns the rectangle it covers.
static RECT drawCentredText(HDC dc, const char *text, int y) {
    int length = (int)strnlen(text, kSongInfoSize - 1);
    SIZE size = {0, 0};
    GetTextExtentPoint32A(dc, text, length, &size);
    int x = (displayWidth - size.cx) / 2;
    TextOutA(dc, x, y, text, length);
    RECT covered = {x < 0 ? 0 : x, y, x + size.cx > displayWidth ? displayWidth : x + size.cx, y + size.cy};
    if (length == 0) covered.right = covered.left;
    return covered;
}

static void drawOverlayAsText(IDirectDrawSurface *target, const char *clock, int32_t clockLength) {
    HDC dc;
    if (target == primarySurface) noteScreenDrawn(0, 0, displayWidth, kCacheTextRows);
    if (target->GetDC(&dc) != DD_OK) return;
    prepareTextContext(dc);
    if (clockLength > 0) TextOutA(dc, kOverlayClockX, kOverlayTitleRow, clock, clockLength);
    drawCentredText(dc, lyrics.songInfo.title, kOverlayTitleRow);
    drawCentredText(dc, lyrics.songInfo.artist, kOverlayArtistRow);
    target->ReleaseDC(dc);
}

//-----------------------------------------------------------------------------
// The cache
//-----------------------------------------------------------------------------

static int createCacheSurface() {
    return makeOffscreenSurface(&cache, displayWidth, kCacheRows);
}

// Each glyph of the clock drawn on its own, side by side, as TextOutA would place it in a text.
static void renderGlyphStrip() {
    HDC dc;
    if (!cache || cache->GetDC(&dc) != DD_OK) return;
    prepareTextContext(dc);
    int x = 0;
    for (int i = 0; i < kClockGlyphCount; i++) {
        SIZE size = {0, 0};
        GetTextExtentPoint32A(dc, kClockGlyphs + i, 1, &size);
        TextOutA(dc, x, kGlyphStripTop, kClockGlyphs + i, 1);
        glyphRect[i] = {x, kGlyphStripTop, x + size.cx, kGlyphStripTop + size.cy};
        if (size.cy > kGlyphStripRows) glyphRect[i].bottom = kGlyphStripTop + kGlyphStripRows;
        x += size.cx;
    }
    cache->ReleaseDC(dc);
}

// Nothing of the cache's clock row and of the overlay on the screen counts as shown any more.
static void forgetShownOverlay() {
    rowClock.length = shownClock.length = 0;
    shownOnScreen = 0;
}

void renderOverlayTexts() {
    forgetShownOverlay();
    if (!cache) return;
    fillSurfaceRect(cache, 0, 0, displayWidth, kCacheTextRows, 0);
    HDC dc;
    if (cache->GetDC(&dc) != DD_OK) return;
    prepareTextContext(dc);
    titleRect = drawCentredText(dc, lyrics.songInfo.title, kOverlayTitleRow);
    artistRect = drawCentredText(dc, lyrics.songInfo.artist, kOverlayArtistRow);
    cache->ReleaseDC(dc);
}

void initPlayerOverlay() {
    drawAsText = drawWholeEveryFrame() || !createCacheSurface();
    memset(&titleRect, 0, sizeof titleRect);
    memset(&artistRect, 0, sizeof artistRect);
    forgetShownOverlay();
    renderGlyphStrip();
}

void quitPlayerOverlay() {
    if (cache) cache->Release();
    cache = NULL;
}

void restorePlayerOverlay() {
    if (!cache) return;
    if (cache->IsLost() != DD_OK) cache->Restore();
    forgetShownOverlay();
    renderGlyphStrip();
    renderOverlayTexts();
}

//-----------------------------------------------------------------------------
// Copied from the cache
//-----------------------------------------------------------------------------

static RECT emptyRect() {
    RECT r = {0, 0, 0, 0};
    return r;
}

// Copies `from` of the cache to (x, y); returns the rectangle it covered there.
static RECT copyFromCache(IDirectDrawSurface *target, int x, int y, RECT from) {
    if (from.right <= from.left || from.bottom <= from.top) return emptyRect();
    RECT covered = {x, y, x + from.right - from.left, y + from.bottom - from.top};
    if (target == primarySurface) noteScreenDrawn(covered.left, covered.top, covered.right, covered.bottom);
    target->BltFast(x, y, cache, &from, DDBLTFAST_WAIT);
    return covered;
}

// The glyph of each character of the clock, or 0 when one has none in the strip.
static int findClockGlyphs(const ClockText &clock, const RECT **glyphs) {
    if (clock.length > kClockTextSize) return 0;
    for (int32_t i = 0; i < clock.length; i++) {
        const char *found = clock.text[i] ? strchr(kClockGlyphs, clock.text[i]) : NULL;
        if (!found) return 0;
        glyphs[i] = &glyphRect[found - kClockGlyphs];
    }
    return 1;
}

static int glyphWidth(const RECT *glyph) { return glyph->right - glyph->left; }

// The first character where two clocks differ (the shorter length where one begins the other).
static int32_t firstChangedCharacter(const ClockText &before, const ClockText &now) {
    int32_t i = 0;
    while (i < now.length && i < before.length && before.text[i] == now.text[i]) i++;
    return i;
}

// Brings the cache's clock row to `clock`, drawing only the glyphs from the first changed one on
// (the glyphs after a changed one may stand elsewhere). Returns the row's width of the clock.
static int composeClockRow(const ClockText &clock, const RECT **glyphs) {
    int32_t first = firstChangedCharacter(rowClock, clock);
    int x = 0;
    for (int32_t i = 0; i < clock.length; i++) {
        if (i >= first) copyFromCache(cache, x, kClockRowTop, *glyphs[i]);
        x += glyphWidth(glyphs[i]);
    }
    rowClock = clock;
    return x;
}

// Copies the clock's row onto the screen from character `from` on; returns what it covered.
static RECT copyClockFrom(IDirectDrawSurface *target, const RECT **glyphs, int32_t length, int32_t from,
                          int width) {
    int left = 0, rows = 0;
    for (int32_t i = 0; i < length; i++) {
        if (i < from) left += glyphWidth(glyphs[i]);
        if (glyphs[i]->bottom - glyphs[i]->top > rows) rows = glyphs[i]->bottom - glyphs[i]->top;
    }
    RECT fromRow = {left, kClockRowTop, width, kClockRowTop + rows};
    return copyFromCache(target, kOverlayClockX + left, kOverlayTitleRow, fromRow);
}

static int meets(const RECT &a, const RECT &b) {
    RECT both;
    return IntersectRect(&both, &a, &b);
}

// The title is drawn after the clock and the artist after both: what the clock's copy covered of
// them is copied again, and the artist again where the title's copy covered it.
static void copyTextsOver(IDirectDrawSurface *target, RECT clock, int all) {
    RECT title = emptyRect();
    if (all || meets(clock, titleRect)) title = copyFromCache(target, titleRect.left, titleRect.top, titleRect);
    if (all || meets(clock, artistRect) || meets(title, artistRect))
        copyFromCache(target, artistRect.left, artistRect.top, artistRect);
}

void drawInfoOverlay(IDirectDrawSurface *target, uint32_t posMs, int32_t playState) {
    ClockText clock;
    clock.length = formatPlayerClock(clock.text, sizeof clock.text, posMs, playState);
    const RECT *glyphs[kClockTextSize];
    if (drawAsText || !cache || !findClockGlyphs(clock, glyphs)) {
        drawOverlayAsText(target, clock.text, clock.length);
        shownOnScreen = 0;
        return;
    }
    // On the visible surface the last frame's overlay is still there, unless something was drawn
    // over it: only the clock's changed glyphs are copied then.
    int keeping = keepsScreenPixels(target);
    ClipRect area = {0, 0, displayWidth, kCacheTextRows};
    int kept = keeping && !takeScreenDrawnOver(kScreenOverlay, area) && shownOnScreen;
    int width = composeClockRow(clock, glyphs);
    int32_t from = kept ? firstChangedCharacter(shownClock, clock) : 0;
    RECT copied = from < clock.length ? copyClockFrom(target, glyphs, clock.length, from, width) : emptyRect();
    copyTextsOver(target, copied, !kept);
    shownClock = clock;
    shownOnScreen = keeping;
    if (keeping) takeScreenDrawnOver(kScreenOverlay, area);  // its own copies do not spoil it
}
