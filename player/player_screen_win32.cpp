// The player's full screen: the DirectDraw set-up in the player's mode, the pictures behind its
// lines on the player's surfaces, and what a frame needs again after the display was lost.
#include "player/player_screen_win32.h"

#include "display/line_slot.h"
#include "display/screen_areas.h"
#include "display/surface_win32.h"
#include "host/host_link_win32.h"
#include "host/module_state.h"
#include "images/background.h"
#include "lyrics/lyrics_document.h"
#include "player/player_layout.h"
#include "resources/texts.h"
#include "settings/settings.h"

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

