// The player's info overlay: the clock "mm:ss:cc" at the left and the song's title and artist
// centred at the top of the screen, in the surface context's default font on the overlay colour.
// The texts are rendered once into an off-screen cache (the title and artist once per song and
// after a restore, the clock's digits and colon once as a strip of glyphs); a frame only copies
// rectangles from it, so no frame draws text. On the visible surface a frame copies only the clock's
// changed glyphs while nothing else drew over the overlay. Without a cache surface the texts are
// drawn as text every frame, which gives the same pixels.
#pragma once
#include <windows.h>
#include <ddraw.h>
#include <stdint.h>

#include "player/player_layout.h"


// After the surfaces exist. Drawing as text every frame is chosen when the cache cannot be made,
// or when the frame is drawn whole every time (drawWholeEveryFrame, to compare the two ways).
void initPlayerOverlay();
void quitPlayerOverlay();

// The title and artist of the song now loaded (song change, start, restored surfaces).
void renderOverlayTexts();
// After the surfaces were restored: the cache's memory is lost with them.
void restorePlayerOverlay();

// The overlay on `target` for the play position (the clock is hidden while stopped and from 20
// minutes on).
void drawInfoOverlay(IDirectDrawSurface *target, uint32_t posMs, int32_t playState);
