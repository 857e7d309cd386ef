/*
 * Draws each step of the title curtain on the primary surface, with two keyed blits from an
 * offscreen source or, when none can be built, with one-row blits from the background. The shared
 * state is source and sourceState. releaseSource and forgetTitleCurtainSource return the state to
 * missing, so the next step builds the source again: it keeps the surface when the source was only
 * forgotten and makes a new one when it was released.
 */
#include "player/title_curtain_win32.h"

#include <windows.h>
#include <ddraw.h>

#include "display/surface_win32.h"
#include "host/module_state.h"
#include "images/picture_win32.h"
#include "player/title_curtain.h"

enum SourceState { kSourceMissing, kSourceReady, kSourceUnusable };

static IDirectDrawSurface *source;
static SourceState sourceState;

static void releaseSource() {
    if (source) source->Release();
    source = NULL;
    sourceState = kSourceMissing;
}

void initTitleCurtain() {
    releaseSource();
    if (!drawWholeEveryFrame()) makeOffscreenSurface(&source, displayWidth, kCurtainSourceRows);
}

void quitTitleCurtain() { releaseSource(); }

void forgetTitleCurtainSource() { sourceState = kSourceMissing; }

void restoreTitleCurtain() { releaseSource(); }

// The source from the background's curtain rows, keyed with a colour they do not hold; 0 when
// there is none or a surface cannot be made, read or written.
static int buildSource() {
    if (drawWholeEveryFrame() || !backgroundSurface) return 0;
    // The surface is absent after releaseSource, or when initTitleCurtain skipped it.
    if (!source && !makeOffscreenSurface(&source, displayWidth, kCurtainSourceRows)) return 0;
    DDSURFACEDESC backgroundDesc, sourceDesc;
    PixelBuffer background, pixels;
    if (!lockSurfacePixels(backgroundSurface, &backgroundDesc, &background)) return 0;
    uint16_t key = 0;
    int filled = 0;
    // The source is locked only once a key has been found.
    if (findAbsentPixel(background, kCurtainTop, kCurtainBottom, &key) &&
        lockSurfacePixels(source, &sourceDesc, &pixels)) {
        filled = fillCurtainSource(background, pixels, key);
        source->Unlock(sourceDesc.lpSurface);
    }
    // Unlocked on every path once it was locked, whether or not the fill worked.
    backgroundSurface->Unlock(backgroundDesc.lpSurface);
    if (!filled) return 0;
    DDCOLORKEY colourKey;
    // Low and high are the same value, so only that one colour is transparent.
    colourKey.dwColorSpaceLowValue = key;
    colourKey.dwColorSpaceHighValue = key;
    return source->SetColorKey(DDCKEY_SRCBLT, &colourKey) == DD_OK;
}

static void copyRowByRow(int32_t x, int32_t screenWidth) {
    int32_t mirrored = screenWidth - x;
    // j runs over odd rows because kCurtainTop is even: row j - 1 is copied at x and row j at the
    // mirrored column.
    for (int32_t j = kCurtainFirstRow; j <= kCurtainLastRow; j += 2) {
        blitClipped(primarySurface, x, j - 1, backgroundSurface, x, j - 1, x + kCurtainStripWidth, j, kBlitPlain);
        blitClipped(primarySurface, mirrored, j, backgroundSurface, mirrored, j, mirrored + kCurtainStripWidth, j + 1,
                    kBlitPlain);
    }
}

void drawTitleCurtainStep(int32_t curtainX, int32_t screenWidth) {
    // A new curtain: its title screen may stand over another picture than the last one.
    if (curtainX == 0) forgetTitleCurtainSource();
    // A failed build leaves kSourceUnusable until a new curtain or a release resets it, so the
    // build is not retried on every step.
    if (sourceState == kSourceMissing) sourceState = buildSource() ? kSourceReady : kSourceUnusable;
    if (sourceState != kSourceReady) {
        copyRowByRow(curtainX, screenWidth);
        return;
    }
    CurtainCopies copies = curtainCopies(curtainX, screenWidth);
    for (const CurtainCopy &c : copies.strip)
        blitClipped(primarySurface, c.x, c.y, source, c.left, c.top, c.right, c.bottom, kBlitKeyed);
}
