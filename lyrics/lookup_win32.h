// Loading the lyrics of a playlist entry, asking the host through the module's host window.
#pragma once
#include <stdint.h>

struct VisModule;

int loadLyricsForSong(VisModule *module, int32_t index);
