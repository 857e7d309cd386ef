/*
 * Defines the shared lifecycle values; resetModuleState returns all but fullScreenMode to their
 * start, so an Init never inherits another module's modes or size.
 */
#include "host/module_state.h"

int32_t activeModule;
int32_t renderBusy;
int32_t quitting;
int32_t fullScreenMode;
int32_t displayOnly;
int32_t animEditActive;
int32_t skinLoaded;
int32_t displayWidth = kPlayerScreenWidth, displayHeight = kPlayerScreenHeight;

void resetModuleState(int32_t module) {
    activeModule = module;
    renderBusy = 0;
    quitting = 0;
    displayOnly = 0;
    animEditActive = 0;
    skinLoaded = 0;
    displayWidth = kPlayerScreenWidth;
    displayHeight = kPlayerScreenHeight;
}
