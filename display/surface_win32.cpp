// DirectDraw set-up and the two drawing primitives of the player. Every failure of the set-up is
// one error box without owner and a 0 result; the release functions are safe on partly built state
// and when called twice.
#include "display/surface_win32.h"

#include <stdlib.h>
#include <string.h>

#include "display/line_slot.h"
#include "display/player_layout.h"
#include "display/screen_areas.h"
#include "display/surface_clip.h"
#include "host/module_state.h"
#include "host/host_link_win32.h"
#include "images/background.h"
#include "lyrics/lyrics_document.h"
#include "resources/texts.h"
#include "settings/settings.h"

IDirectDraw *ddraw;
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
        releaseSurfaces();
        showError(NULL, kTextSurfaceNotCreated);
        return 0;
    }
    return 1;
}

int enterFullScreen(VisModule *module) {
    if (!createDirectDraw()) {
        ddraw = NULL;
        showError(NULL, kTextDirectDrawNotCreated);
        return 0;
    }
    setCooperativeFlags(DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
    if (!setModeAndPrimary()) {
        showError(NULL, kTextDirectDrawInitFailed);
        return 0;
    }
    if (!createOffscreenSurface(&lyricSurface, displayWidth, displayHeight) ||
        !createOffscreenSurface(&backgroundSurface, displayWidth, displayHeight)) {
        releaseSurfaces();
        showError(NULL, kTextDirectDrawNotCreated);
        return 0;
    }
    fillSurfaceRect(primarySurface, 0, 0, displayWidth, displayHeight, 0);
    fillSurfaceRect(backBuffer, 0, 0, displayWidth, displayHeight, 0);
    fillSurfaceRect(lyricSurface, 0, 0, displayWidth, kLyricSurfaceClearRows, 0);
    DDCOLORKEY key;
    key.dwColorSpaceLowValue = 0;
    key.dwColorSpaceHighValue = 0;
    lyricSurface->SetColorKey(DDCKEY_SRCBLT, &key);
    return 1;
}

static void releaseSurface(IDirectDrawSurface **surface) {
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

static void restoreIfLost(IDirectDrawSurface *surface) {
    if (surface && surface->IsLost() != DD_OK) surface->Restore();
}

// A restored surface holds whatever the memory held: the background is filled again before it is
// copied to the screen, and both lines are rendered again.
PictureSurfaces playerPictureSurfaces() {
    PictureSurfaces s = {primarySurface, backgroundSurface, displayWidth, displayHeight,
                         fillSurfaceRect, blitClipped, createOffscreenSurface, releaseDirectDraw};
    return s;
}

// The loading screen of an animation draws its text straight onto the visible surface.
PictureChoice loadPlayerPictures(VisModule *module) {
    PictureChoice choice =
        chooseBackground(playerPictureSurfaces(), module, settings.AnimMode, settings.Back_path, songPath);
    noteScreenDrawnWhole();
    return choice;
}

void restoreSurfaces(VisModule *module) {
    noteScreenDrawnWhole();
    restoreIfLost(lyricSurface);
    restoreIfLost(backgroundSurface);
    restoreIfLost(primarySurface);
    lineSlots[0].dirty = 1;
    lineSlots[1].dirty = 1;
    if (!primarySurface || !backBuffer || !backgroundSurface || !lyricSurface) return;
    // The background surface may have lost its picture: nothing in it counts as shown any more.
    freeAnimation();
    currentBackgroundPath[0] = '\0';
    fillSurfaceRect(backgroundSurface, 0, 0, displayWidth, displayHeight, 0);
    if (loadPlayerPictures(module) == kPicturesDisplayLost) return;
    blitClipped(primarySurface, 0, 0, backgroundSurface, 0, 0, displayWidth, displayHeight, kBlitPlain);
    blitClipped(backBuffer, 0, 0, backgroundSurface, 0, 0, displayWidth, displayHeight, kBlitPlain);
    fillSurfaceRect(lyricSurface, 0, 0, displayWidth, kLyricSurfaceClearRows, 0);
}

HRESULT fillSurfaceRect(IDirectDrawSurface *surface, int left, int top, int right, int bottom, DWORD colour) {
    if (!surface) return DDERR_INVALIDPARAMS;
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
    if (target == primarySurface)
        noteScreenDrawn(p.x, p.y, p.x + (r.right - r.left), p.y + (r.bottom - r.top));
    return target->BltFast(p.x, p.y, source, &r, flags);
}

int drawWholeEveryFrame() {
    static int whole = -1;
    if (whole < 0) {
        const char *forced = getenv("KARAOKE_DRAW_WHOLE");
        whole = forced && strcmp(forced, "1") == 0;
    }
    return whole;
}

int keepsScreenPixels(IDirectDrawSurface *target) {
    return target && target == primarySurface && !drawWholeEveryFrame();
}
