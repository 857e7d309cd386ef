// The frame-events step both displays run first in every frame, and the song load both do at a
// song change and at start: asking the host, correcting the position, following a seek, telling a
// song change.
#pragma once
#include <stdint.h>

#include "lyrics/lyrics_reader.h"

struct VisModule;

enum PositionCorrection { kMidiDelayOnly = 0, kDriftAndMidiDelay = 1 };

// Reads position, play state, playlist position and song path from the host into the frame
// state, corrects the position, and re-places the line slots after a seek. Returns 1 when the
// host's song is not the one shown (the caller changes song, then calls acceptSongChange).
int readFrameEvents(VisModule *module, PositionCorrection correction);

// The song the host reports is now the one shown.
void acceptSongChange();

// Reads the lyrics of playlist entry `index` the way `mode` says and starts the slots afresh.
// Returns what the lookup returns (0: an empty playlist, nothing changed).
int loadSongLyrics(VisModule *module, int32_t index, ReaderMode mode);
