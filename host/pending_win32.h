#pragma once
#include <windows.h>
#include <stdint.h>
struct VisModule;
void readPlayerSettings(VisModule *module);
void readRecorderSettings(VisModule *module);
void writePlayerSettings(VisModule *module);
void writeRecorderSettings(VisModule *module);
int runSettingsDialog(HINSTANCE instance, HWND owner, int mode);
int loadLyricsForSong(VisModule *module, int32_t index);
void renderPlayerFrame(VisModule *module);
