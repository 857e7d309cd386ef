// The player's full-screen frame: one call per host tick, and what it owns from Init to Quit (the
// fonts, the window's drawing context, the title curtain and the info overlay).
#pragma once
#include <stdint.h>

struct VisModule;
struct IDirectDrawSurface;

extern int32_t titleCurtainOn;
extern int32_t titleCurtainX;
extern int32_t infoOverlayOn;  // the clock, title and artist at the top of the screen

// After the surfaces exist: a black background on every surface, the fonts, the window's context.
void initPlayerFrame();
void quitPlayerFrame();

void renderPlayerFrame(VisModule *module);
// Reads the lyrics of playlist entry `index` as the player shows them (tags kept, blank lines
// dropped) and starts the slots afresh.
void loadPlayerSongLyrics(VisModule *module, int32_t index);
// The surface a frame composes on: the back buffer with AnimMode, else the visible surface.
IDirectDrawSurface *frameTarget();
// Slot s's line composed whole on `target`, wiped with the fraction f of its current segment.
void composeSlot(IDirectDrawSurface *target, int s, float f);

// The click on the screen: the overlay goes, and its place shows the clean back buffer again, or
// it comes back with the next frame.
void toggleInfoOverlay();
// After the display came back (another program had it): the surfaces and what they held.
void restorePlayerFrame(VisModule *module);
// Puts the back buffer on the screen (before the host stops, so the screen stays as it was).
void showBackBuffer();

// The reservations' drawing on the visible surface: the reservation area's input and notices, the
// title screen of a reserved song and the idle text, and the clean back buffer put back over each
// of them. Texts are drawn over the picture; nothing when the surface's drawing context cannot be
// had.
void drawReservationInput(const char *text);
void drawReservationNotice(const char *text, uint32_t colour);
void restoreReservationArea();
// The song the host was walked to: loaded and set up as at a song change, without the title
// screen, which the reservation draws itself a few ticks later.
void showReservedSong(VisModule *module, int32_t index);
void drawReservedTitleScreen();
void restoreReservedTitleBand();
void drawIdleText(const char *text);
void restoreIdleText();
