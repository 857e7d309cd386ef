/*
 * Weak fallbacks: each does nothing and those returning int give 0; any strong definition of the
 * same name linked in replaces it.
 */
#include "host/pending_win32.h"
__attribute__((weak)) void readPlayerSettings(VisModule *) {}
__attribute__((weak)) void readRecorderSettings(VisModule *) {}
__attribute__((weak)) void writePlayerSettings(VisModule *) {}
__attribute__((weak)) void writeRecorderSettings(VisModule *) {}
__attribute__((weak)) int runSettingsDialog(HINSTANCE, HWND, int) { return 0; }
__attribute__((weak)) int loadLyricsForSong(VisModule *, int32_t) { return 0; }
__attribute__((weak)) void renderPlayerFrame(VisModule *) {}
