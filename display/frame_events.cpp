/*
 * Holds the frame state that both displays share, plus the pure helpers that tell a song change
 * and put the slots and state back to their starting values.
 */
#include "display/frame_events.h"

#include <string.h>

#include "lyrics/lyrics_document.h"

// The song path is compared and copied over kPathSize bytes, so this ties the array's size to that
// constant and keeps those reads and writes inside it.
static_assert(sizeof prevSongPath == kPathSize, "the shown song's path is a song path");

LineSlot lineSlots[2];
uint32_t playPosMs;
uint32_t backgroundPosMs;
uint32_t lastPosMs = kNoFramePosition;
int32_t hostPlayState;
char prevSongPath[500];
int32_t shownPlaylistIndex;

int isSongChange(const char *songPath, int32_t playlistIndex, const char *shownPath, int32_t shownIndex) {
    // Either a different path within the first kPathSize bytes or a different playlist position
    // counts as a change, so the same file queued twice in the playlist loads again.
    return strncmp(songPath, shownPath, kPathSize) != 0 || playlistIndex != shownIndex;
}

// Only the row and the dirty flag are set here; the segment, wipe and width fields keep whatever
// they held.
void resetLineSlots(LineSlot slots[2]) {
    for (int32_t slot = 0; slot < 2; slot++) {
        slots[slot].line = slot;
        slots[slot].dirty = 1;
    }
}

void resetFrameState() {
    memset(lineSlots, 0, sizeof lineSlots);
    playPosMs = 0;
    backgroundPosMs = 0;
    // Starting at kNoFramePosition makes the first frame after Init count as a jump, so the slots
    // are placed at once.
    lastPosMs = kNoFramePosition;
    hostPlayState = 0;
    memset(prevSongPath, 0, sizeof prevSongPath);
    shownPlaylistIndex = 0;
}
