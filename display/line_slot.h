// The two line positions of the displays: slot 0 (upper) shows even rows, slot 1 (lower) odd rows.
#pragma once
#include <stdint.h>

#include "lyrics/lyrics_document.h"

struct LineSlot {
    int32_t line;  // row of the document shown in the slot (a full integer: songs have 500 rows)
    int32_t segment;
    int32_t wipedWidth;
    int32_t dirty;
    int32_t lineWidth;
    int32_t segmentWidth[kWorkingSlots];
};

// The two slots and the frame state shared by both displays and the window; defined with the
// frame events (display/frame_events.cpp), which keep them current.
extern LineSlot lineSlots[2];
extern uint32_t playPosMs;         // the corrected play position of the current frame
extern uint32_t backgroundPosMs;   // the player's position with the drift correction only: the
                                   // animation behind the lyrics follows the music, not the
                                   // MIDI delay of the lyrics
// lastPosMs before the first frame of a song: far enough from a song's start that the first
// frame is taken as a jump and places the slots.
enum : uint32_t { kNoFramePosition = 65535 };
extern uint32_t lastPosMs;         // the previous frame's; kNoFramePosition before the first frame
extern int32_t hostPlayState;      // 0 stopped, 1 playing, 3 paused
extern char prevSongPath[500];     // the song whose lyrics are shown
extern int32_t shownPlaylistIndex;
