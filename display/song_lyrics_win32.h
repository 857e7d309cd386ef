// Loading the lyrics of a playlist entry, asking the host through the module's host window.
#pragma once
#include <stdint.h>

#include "lyrics/lyrics_reader.h"

struct VisModule;

// Looks up and reads the lyrics of playlist entry `index`; the result goes to the recorder's
// status bar. Returns 0 when the playlist is empty (nothing changes), else 1.
int loadHostSongLyrics(VisModule *module, int32_t index, const char *lyricsFolder, const ReadOptions &options);
