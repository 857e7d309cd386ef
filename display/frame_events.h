// The events both displays take from the host at the start of every frame: a seek (the position
// jumped) re-places the two line slots, a song change (another path or playlist position) loads
// the new song. The frame state itself is declared in display/line_slot.h.
#pragma once
#include <stdint.h>

#include "display/line_slot.h"

// 1 when the host's song (path and playlist position) is not the one shown.
int isSongChange(const char *songPath, int32_t playlistIndex, const char *shownPath, int32_t shownIndex);

// The state of the slots right after a new document is read: rows 0 and 1, both rendered afresh.
void resetLineSlots(LineSlot slots[2]);

// Puts the frame state back to what a newly loaded library has (each Init starts from it).
void resetFrameState();
