// The per-frame step of one line slot: how far its line is wiped at a play position, when it
// moves on to its next row, and whether it is shown. Shared by the player and the recorder
// displays; pure functions of the slot, the document and the position (the only write to the
// document is the closing tag a line gets when it is about to be wiped to its end).
#pragma once
#include <stdint.h>

#include "display/line_slot.h"
#include "lyrics/lyrics_document.h"

enum {
    kLastSegment = kWorkingSlots - 2,  // segment k runs from tag slot k to k + 1; the last slot ends the last
    kMeasuredSegments = kWorkingSlots - 1,
    kOutlineExtraWidth = 4,            // the two-ring outline widens the last segment
};

// Fraction of the segment from startCs to endCs wiped at posMs: 0 before the start, clamped to
// 0..1, and 0 for a result that is not a number (a zero-length segment exactly at its start).
float segmentFraction(uint32_t posMs, int32_t startCs, int32_t endCs);

// 1 when tag slot `slot` of the line stands at the end of its text (the closing tag).
int isClosingTag(const LyricLine &line, int32_t slot);

// A slot whose row lies outside the document, or whose row never starts, has nothing to wipe
// or show.
int isSlotIdle(const LineSlot &slot, const LyricsDocument &doc);

// What a display decides for itself in the step: whether a row has anything to wipe, and whether
// a finished line makes room for the next row of its slot (p in centiseconds).
struct SlotStepRules {
    int (*rowHasLine)(const LyricsDocument &doc, int32_t row);
    int (*mayLeaveFinishedLine)(const LyricsDocument &doc, int32_t row, int32_t closingSlot, int64_t p,
                                const void *context);
    const void *context;
};

// Advances slot `slot` to posMs: closing tag, fraction, line advance, segment advance and the
// skip of a backward segment, in that order. Returns the fraction of the current segment.
float stepSlot(LineSlot &slot, LyricsDocument &doc, uint32_t posMs, const SlotStepRules &rules);
// The player's step: rows that start, and a finished line that leaves after its successor begins
// within a second or a second after it ended.
float stepLineSlot(LineSlot &slot, LyricsDocument &doc, uint32_t posMs);

// 1 when the slot's line is shown at posMs: lines starting in the first three seconds at once,
// other lines at most four seconds before they begin, and any line whose wipe has begun.
int isSlotVisible(const LineSlot &slot, const LyricsDocument &doc, uint32_t posMs);

// Pixels of the line wiped with the fraction f of the current segment, within 0..lineWidth + 5.
int32_t wipeWidth(const LineSlot &slot, float f);

// Measures the width of `count` bytes of text.
typedef int32_t (*MeasureTextFn)(void *context, const char *bytes, int32_t count);

// A line has entered the slot: lineWidth and segmentWidth[0..kLastSegment] from the line's tag positions
// (the segment that ends at the end of the text is 4 pixels wider for the outline). The wipe's
// progress is left alone: placement and line advance start it afresh, and a slot that is only
// redrawn (after a seek's first catch-up step, or lost surfaces) keeps its place.
void measureSlotLine(LineSlot &slot, const LyricLine &line, MeasureTextFn measure, void *context);
