// Linked only into the benchmark build of the plug-in: the parts of a player frame, one at a time,
// on the plug-in's own surfaces, so that the stand-in host can time each alone against the whole
// frame. Called on the plug-in's thread after its Init, with the song's lines in their slots.
#include <string.h>
#include <windows.h>

#include "player/player_frame_win32.h"
#include "player/player_overlay_win32.h"
#include "display/surface_win32.h"
#include "host/module_state.h"
#include "images/animation_win32.h"

// One run of `part`: "blits" (both slots' lines composed whole, wiped halfway), "framecopy" (the
// frame in force copied onto the back buffer), "present" (the back buffer copied onto the screen),
// "overlay" (the clock, title and artist, the clock 10 ms further on each call) or "screencopy"
// (the clean background copied onto the whole screen). 0 when the part is unknown or the display
// is not there.
extern "C" __declspec(dllexport) int __cdecl karaokeFramePart(const char *part) {
    static uint32_t overlayClockMs = 61000;
    if (!primarySurface || !backBuffer || !backgroundSurface || !lyricSurface || !part) return 0;
    if (!strcmp(part, "blits")) {
        for (int s = 0; s < 2; s++) composeSlot(frameTarget(), s, 0.5f);
    } else if (!strcmp(part, "framecopy")) {
        blitClipped(backBuffer, 0, 0, shownFrameOr(backgroundSurface), 0, 0, displayWidth, displayHeight, kBlitPlain);
    } else if (!strcmp(part, "present")) {
        blitClipped(primarySurface, 0, 0, backBuffer, 0, 0, displayWidth, displayHeight, kBlitPlain);
    } else if (!strcmp(part, "overlay")) {
        drawInfoOverlay(frameTarget(), overlayClockMs += 10, 1);
    } else if (!strcmp(part, "screencopy")) {
        blitClipped(primarySurface, 0, 0, backgroundSurface, 0, 0, displayWidth, displayHeight, kBlitPlain);
    } else {
        return 0;
    }
    return 1;
}

