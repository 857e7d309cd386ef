// The player's play position: the corrections applied to the host's position, the seek test and
// the placement of the two line slots after a seek. Pure functions of their arguments, so the
// whole chain from the host's milliseconds to the rows on screen is tested natively.
#pragma once
#include <stdint.h>

#include "display/line_slot.h"
#include "lyrics/lyrics_document.h"

enum : uint32_t {
    kJumpThresholdMs = 500,  // a position change larger than this is a seek
};

// Drift correction: the shift grows linearly from 0 at the start to ctrlTimeMs at the end of the
// song. 64-bit arithmetic: position × 5000 overflows 32 bits after seven minutes. A result below 0
// (a negative shift on a position far past the song's length) is 0.
uint32_t correctForDrift(uint32_t posMs, int32_t delayCtrl, int32_t ctrlTimeMs, int32_t songLengthSec);

// MIDI delay: the lyrics of a MIDI song run softDelayMs behind the host's position, never below 0.
uint32_t correctForMidiDelay(uint32_t posMs, int32_t useSoft, int32_t softDelayMs, int32_t isMidi);

// 1 when the position moved more than half a second either way since the last frame, and during
// the first half second of a song (which includes the first frame, where lastPosMs is kNoFramePosition).
int isPositionJump(uint32_t posMs, uint32_t lastPosMs);

// Start time (centiseconds) of row `row`, or kNoTime for any row outside 0..lastLine, so that
// nothing past the end of the document is ever read or shown.
int32_t rowStartTime(const LyricsDocument &doc, int32_t row);

// lastLine kept inside the table (a document that was never filled may hold anything).
int32_t validLastLine(const LyricsDocument &doc);

// The row in progress at posMs: the last row from 0 on whose start time is at most the position
// (row 0 before the first row starts). Rows that never start (kNoTime) end the scan.
int32_t rowInProgress(const LyricsDocument &doc, uint32_t posMs);

// After a seek: the row in progress and its neighbour go into the slots, the even one into slot 0
// and the odd one into slot 1; both slots start unwiped and are rendered again.
void placeLineSlots(LineSlot slots[2], const LyricsDocument &doc, uint32_t posMs);
