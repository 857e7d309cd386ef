// The plug-in's lifecycle record, shared by both modules (only one runs at a time). Plain values
// set by the entry points and read by the Windows layers above the host link; the portable core
// never reads them: it takes what it needs as parameters.
#pragma once
#include <stdint.h>

extern int32_t activeModule;    // 0 player, 1 recorder; set first thing in Init
extern int32_t renderBusy;      // 1 while a Render call is drawing
extern int32_t quitting;        // set at the start of Quit; the next Init starts afresh
extern int32_t fullScreenMode;  // 1 while the player owns the full screen
extern int32_t displayOnly;     // recorder: easy_print as it was at Init
extern int32_t animEditActive;  // recorder: AnimEdit as it was at Init
extern int32_t skinLoaded;
extern int32_t displayWidth, displayHeight;

// What a module's Init starts from: `module` active, no Render or Quit under way, the modes and the
// skin not yet read, the player's screen size. (fullScreenMode follows the screen itself: Quit
// gives the screen back.)
void resetModuleState(int32_t module);

enum {
    kPlayerScreenWidth = 640,
    kPlayerScreenHeight = 480,
    kDisplayOnlyWidth = 380,  // the recorder's display-only window without a skin
    kDisplayOnlyHeight = 81,
};
