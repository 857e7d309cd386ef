/*
 * Draws the clock, title and artist over a frame in one of two ways. It either writes them as text
 * through GDI on every call, or copies them from an offscreen cache that holds the title and
 * artist rows at their screen positions plus a strip of single clock glyphs. initPlayerOverlay
 * chooses the mode and draws the strip. renderOverlayTexts draws the current song's texts into the
 * cache. restorePlayerOverlay redraws both after the surface is lost, and quitPlayerOverlay
 * releases the cache.
 */
#include "display/player_overlay_win32.h"

#include <stdlib.h>
#include <string.h>

#include "display/player_layout.h"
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
    // The cache is kCacheTextRows of text rows followed by the glyph strip, so it is 64 + 48 rows
    // tall.
    kCacheTextRows = 64,  // the overlay's rows, at their places on the screen
    kGlyphStripTop = kCacheTextRows,
    kGlyphStripRows = 48,
};

static const char kClockGlyphs[] = "0123456789:";
enum { kClockGlyphCount = sizeof kClockGlyphs - 1 };

static IDirectDrawSurface *cache;
static int drawAsText;
static RECT titleRect, artistRect;  // where the texts stand, on the screen and in the cache alike
static RECT glyphRect[kClockGlyphCount];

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
    // The length is bounded, so a song info field with no terminator is never read past its end.
    int length = (int)strnlen(text, kSongInfoSize - 1);
    SIZE size = {0, 0};
    GetTextExtentPoint32A(dc, text, length, &size);
    // Text wider than the screen gives a negative x. The covered rectangle is clamped to 0 ..
    // displayWidth, so a 700-pixel title on a 640-pixel screen covers 0 .. 640.
    int x = (displayWidth - size.cx) / 2;
    TextOutA(dc, x, y, text, length);
    RECT covered = {x < 0 ? 0 : x, y, x + size.cx > displayWidth ? displayWidth : x + size.cx, y + size.cy};
    // An empty text gives an empty rectangle, which copyFromCache skips.
    if (length == 0) covered.right = covered.left;
    return covered;
}

static void drawOverlayAsText(IDirectDrawSurface *target, const char *clock, int32_t clockLength) {
    HDC dc;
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
    // A failed creation sends the overlay to text drawing in initPlayerOverlay.
    return makeOffscreenSurface(&cache, displayWidth, kCacheTextRows + kGlyphStripRows);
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
        // A glyph taller than the strip is cut at the strip's bottom, so its copy never reads past
        // the cache.
        if (size.cy > kGlyphStripRows) glyphRect[i].bottom = kGlyphStripTop + kGlyphStripRows;
        // Each glyph starts where the last one ended, so each rectangle holds just that
        // character's width.
        x += size.cx;
    }
    cache->ReleaseDC(dc);
}

void renderOverlayTexts() {
    if (!cache) return;
    // The text rows are cleared to 0 first, so nothing of a previous, longer title stays in the
    // cache.
    fillSurfaceRect(cache, 0, 0, displayWidth, kCacheTextRows, 0);
    HDC dc;
    if (cache->GetDC(&dc) != DD_OK) return;
    prepareTextContext(dc);
    titleRect = drawCentredText(dc, lyrics.songInfo.title, kOverlayTitleRow);
    artistRect = drawCentredText(dc, lyrics.songInfo.artist, kOverlayArtistRow);
    cache->ReleaseDC(dc);
}

void initPlayerOverlay() {
    const char *forced = getenv("KARAOKE_OVERLAY_AS_TEXT");
    // The environment variable set to "1" forces text drawing even when the cache could be made.
    drawAsText = (forced && strcmp(forced, "1") == 0) || !createCacheSurface();
    memset(&titleRect, 0, sizeof titleRect);
    memset(&artistRect, 0, sizeof artistRect);
    // With no cache, renderGlyphStrip returns at once, which leaves the glyph rectangles at zero.
    renderGlyphStrip();
}

void quitPlayerOverlay() {
    if (cache) cache->Release();
    cache = NULL;
}

void restorePlayerOverlay() {
    if (!cache) return;
    // A lost surface's pixels are gone even after Restore, so the strip and the texts are drawn
    // again.
    if (cache->IsLost() != DD_OK) cache->Restore();
    renderGlyphStrip();
    renderOverlayTexts();
}

static void copyFromCache(IDirectDrawSurface *target, int x, int y, RECT from) {
    if (from.right > from.left && from.bottom > from.top) target->BltFast(x, y, cache, &from, DDBLTFAST_WAIT);
}

// The clock from the strip; 0 when a character of it has no glyph there.
static int copyClock(IDirectDrawSurface *target, const char *clock, int32_t length) {
    const RECT *glyphs[16];
    // A clock longer than the rectangle table returns 0, and the whole overlay is then drawn as
    // text.
    if (length > (int32_t)(sizeof glyphs / sizeof glyphs[0])) return 0;
    for (int32_t i = 0; i < length; i++) {
        const char *found = strchr(kClockGlyphs, clock[i]);
        // strchr finds the string's terminator when given '\0', so that case is excluded
        // explicitly.
        if (!found || clock[i] == '\0') return 0;
        glyphs[i] = &glyphRect[found - kClockGlyphs];
    }
    int x = kOverlayClockX;
    for (int32_t i = 0; i < length; i++) {
        copyFromCache(target, x, kOverlayTitleRow, *glyphs[i]);
        x += glyphs[i]->right - glyphs[i]->left;
    }
    return 1;
}

void drawInfoOverlay(IDirectDrawSurface *target, uint32_t posMs, int32_t playState) {
    char clock[kClockTextSize];
    int32_t clockLength = formatPlayerClock(clock, sizeof clock, posMs, playState);
    // Text drawing is used when it is forced, when there is no cache, or when the clock holds a
    // character without a glyph. A clockLength of 0 skips the clock and copies only the title and
    // artist.
    if (drawAsText || !cache || (clockLength > 0 && !copyClock(target, clock, clockLength))) {
        drawOverlayAsText(target, clock, clockLength);
        return;
    }
    // The cache rows stand at their screen positions, so each rectangle is copied to its own
    // coordinates.
    copyFromCache(target, titleRect.left, titleRect.top, titleRect);
    copyFromCache(target, artistRect.left, artistRect.top, artistRect);
}
