// Lifecycle state shared by both modules (only one runs at a time).
#pragma once
#include <stdint.h>

extern int32_t activeModule;    // 0 player, 1 recorder; set first thing in Init
extern int32_t renderBusy;      // 1 while a Render call is drawing
extern int32_t quitting;        // set at the start of Quit, never cleared
extern int32_t fullScreenMode;  // 1 while the player owns the full screen
extern int32_t displayOnly;     // recorder: easy_print as it was at Init
extern int32_t animEditActive;  // recorder: AnimEdit as it was at Init
extern int32_t skinLoaded;
extern int32_t displayWidth, displayHeight;
