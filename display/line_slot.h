// The two line positions of the displays: slot 0 (upper) shows even rows, slot 1 (lower) odd rows.
#pragma once
#include <stdint.h>

struct LineSlot {
    int32_t line;  // row of the document shown in the slot (a full integer: songs have 500 rows)
    int32_t segment;
    int32_t wipedWidth;
    int32_t dirty;
    int32_t lineWidth;
    int32_t segmentWidth[20];
};

extern LineSlot lineSlots[2];

// Frame state shared by the displays and the window.
extern uint32_t playPosMs;
extern uint32_t lastPosMs;
extern int32_t hostPlayState;
extern char prevSongPath[500];
extern int32_t shownPlaylistIndex;
extern int32_t titleCurtainOn;
extern int32_t titleCurtainX;
extern int32_t infoOverlayOn;
