/*
 * Declares the weakly defined fallbacks, through their headers plus renderPlayerFrame.
 */
#pragma once
#include "lyrics/lookup_win32.h"
#include "settings/settings_dialog_win32.h"
#include "settings/settings_win32.h"
struct VisModule;
void renderPlayerFrame(VisModule *module);
