// DirectDraw set-up and the two drawing primitives of the player. Every failure of the set-up is
// one error box without owner and a 0 result; the release functions are safe on partly built state
// and when called twice.
#include "display/surface_win32.h"

#include <stdlib.h>
#include <string.h>

#include "display/screen_areas.h"
#include "display/surface_clip.h"
#include "host/module_state.h"
#include "host/host_link_win32.h"
#include "resources/texts.h"

// Null until createDirectDraw succeeds and again after releaseDirectDraw; every set-up and release
// function from setModeAndPrimary on returns at once while it is null.
IDirectDraw *ddraw;
// Only stored by setCooperativeFlags and applied in setModeAndPrimary, so they must be set first;
// releaseSurfaces restores the display mode only when they include DDSCL_EXCLUSIVE.
DWORD coopFlags;
IDirectDrawSurface *primarySurface;
IDirectDrawSurface *backBuffer;
IDirectDrawSurface *lyricSurface;
IDirectDrawSurface *backgroundSurface;

int createDirectDraw() {
    return DirectDrawCreate(NULL, &ddraw, NULL) == DD_OK ? 1 : 0;
}

int setCooperativeFlags(DWORD flags) {
    coopFlags = flags;
    return 1;
}

// A failure at any step returns 0 and leaves the earlier steps in place (level, mode, primary) for
// releaseSurfaces to undo.
int setModeAndPrimary() {
    if (!ddraw) {
        showError(NULL, kTextDirectDrawMissing);
        return 0;
    }
    if (ddraw->SetCooperativeLevel(mainWindow, coopFlags) != DD_OK) {
        showError(NULL, kTextCooperativeLevelFailed);
        return 0;
    }
    if (ddraw->SetDisplayMode(displayWidth, displayHeight, 16) != DD_OK) {
        showError(NULL, kTextDisplayModeFailed);
        return 0;
    }
    DDSURFACEDESC desc;
    memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    // The back buffer is built as part of this complex flipping primary, so it exists only through
    // GetAttachedSurface below, not as a surface of its own.
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    desc.dwBackBufferCount = 1;
    if (ddraw->CreateSurface(&desc, &primarySurface, NULL) != DD_OK) {
        primarySurface = NULL;
        showError(NULL, kTextSurfaceNotCreated);
        return 0;
    }
    DDSCAPS caps;
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    if (primarySurface->GetAttachedSurface(&caps, &backBuffer) != DD_OK) {
        backBuffer = NULL;
        showError(NULL, kTextAttachedSurfaceFailed);
        return 0;
    }
    return 1;
}

// Clearing the pointer first means every 0 result, including one from a missing DirectDraw object,
// leaves it null.
int makeOffscreenSurface(IDirectDrawSurface **where, int width, int height) {
    *where = NULL;
    if (!ddraw) return 0;
    DDSURFACEDESC desc;
    memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    desc.dwWidth = width;
    desc.dwHeight = height;
    if (ddraw->CreateSurface(&desc, where, NULL) == DD_OK) return 1;
    *where = NULL;
    return 0;
}

int createOffscreenSurface(IDirectDrawSurface **where, int width, int height) {
    if (!ddraw) return 0;
    if (!makeOffscreenSurface(where, width, height)) {
        // A failed surface takes down every surface already made, and the display mode, before the
        // error box is shown.
        releaseSurfaces();
        showError(NULL, kTextSurfaceNotCreated);
        return 0;
    }
    return 1;
}

static void releaseSurface(IDirectDrawSurface **surface) {
    // Nulling after Release makes a second releaseSurfaces skip this surface.
    if (*surface) (*surface)->Release();
    *surface = NULL;
}

void releaseSurfaces() {
    if (!ddraw) return;
    releaseSurface(&primarySurface);
    // The back buffer went with its primary; keep no dangling pointer to it.
    backBuffer = NULL;
    releaseSurface(&lyricSurface);
    releaseSurface(&backgroundSurface);
    if (coopFlags & DDSCL_EXCLUSIVE) ddraw->RestoreDisplayMode();
}

void releaseDirectDraw() {
    if (!ddraw) return;
    ddraw->Release();
    ddraw = NULL;
}

HRESULT fillSurfaceRect(IDirectDrawSurface *surface, int left, int top, int right, int bottom, DWORD colour) {
    if (!surface) return DDERR_INVALIDPARAMS;
    // Only columns are clipped: left -10 and right 700 on a 640-wide display fill 0 to 640, and
    // that clipped rectangle is what gets noted.
    ClipRect c = clipFillRect(left, top, right, bottom, displayWidth);
    RECT r = {c.left, c.top, c.right, c.bottom};
    if (surface == primarySurface) noteScreenDrawn(c.left, c.top, c.right, c.bottom);
    DDBLTFX fx;
    memset(&fx, 0, sizeof fx);
    fx.dwSize = sizeof fx;
    fx.dwFillColor = colour;
    return surface->Blt(&r, NULL, NULL, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}

HRESULT blitClipped(IDirectDrawSurface *target, int x, int y, IDirectDrawSurface *source,
                    int left, int top, int right, int bottom, DWORD flags) {
    if (!target || !source) return DDERR_INVALIDPARAMS;
    BlitPlan p = clipBlit(x, y, left, top, right, bottom, displayWidth);
    RECT r = {p.source.left, p.source.top, p.source.right, p.source.bottom};
    // The noted rectangle is the copy's destination after clipping: x -20 with source 0 to 100
    // becomes a copy of source 20 to 100 at x 0, noted as 0 to 80.
    if (target == primarySurface)
        noteScreenDrawn(p.x, p.y, p.x + (r.right - r.left), p.y + (r.bottom - r.top));
    return target->BltFast(p.x, p.y, source, &r, flags);
}

int drawWholeEveryFrame() {
    // -1 marks the environment as not yet read; it is read on the first call only, and any value
    // other than exactly "1" gives 0.
    static int whole = -1;
    if (whole < 0) {
        const char *forced = getenv("KARAOKE_DRAW_WHOLE");
        whole = forced && strcmp(forced, "1") == 0;
    }
    return whole;
}

int keepsScreenPixels(IDirectDrawSurface *target) {
    // A null target, the back buffer and the off-screen surfaces never keep pixels.
    return target && target == primarySurface && !drawWholeEveryFrame();
}
