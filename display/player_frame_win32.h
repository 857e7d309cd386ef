// The player's full-screen frame: one call per host tick, and what it owns from Init to Quit (the
// fonts, the window's drawing context, the title curtain and the info overlay).
#pragma once
#include <stdint.h>

struct VisModule;

extern int32_t titleCurtainOn;
extern int32_t titleCurtainX;
extern int32_t infoOverlayOn;  // the clock, title and artist at the top of the screen

// After the surfaces exist: a black background on every surface, the fonts, the window's context.
void initPlayerFrame();
void quitPlayerFrame();

void renderPlayerFrame(VisModule *module);

// The click on the screen: the overlay goes, and its place shows the clean back buffer again, or
// it comes back with the next frame.
void toggleInfoOverlay();
// Puts the back buffer on the screen (before the host stops, so the screen stays as it was).
void showBackBuffer();
