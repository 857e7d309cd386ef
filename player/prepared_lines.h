// Lines prepared ahead: the row a slot shows next is known while the slot still shows its present
// line (a slot shows every second row), so its two versions are drawn off screen a few text calls
// a frame, and the frame that brings the row in only copies them. What a preparation has done,
// and what it does next, is decided here; the drawing is in prepared_lines_win32.cpp.
#pragma once
#include <stdint.h>

#include "display/line_slot.h"
#include "display/line_versions.h"
#include "lyrics/lyrics_document.h"

enum {
    kNoPreparedRow = -1,
    // The steps of all preparations in one frame: text calls; one font height tried (a new size
    // of the face, its glyphs made) takes a frame's steps alone.
    kPrepareStepsPerFrame = 4,
};

// The row slot `slot` moves to when its line has been sung, when that row starts and the slot's
// own line is in place (not waiting to be rendered); else kNoPreparedRow.
int32_t rowToPrepare(const LineSlot &slot, const LyricsDocument &doc);

// The slot whose row comes first, which is prepared first; kNoPreparedRow rows come last.
int firstSlotToPrepare(const int32_t rows[2]);

enum PrepareStage {
    kPrepareStart,    // the bands are cleared and the line measured in the song's font
    kPrepareFitting,  // wider than the screen: smaller heights are tried, one a step
    kPrepareText,     // the text calls of both versions
    kPrepareDone,
};

struct LinePreparation {
    int32_t row;  // kNoPreparedRow: none
    PrepareStage stage;
    int32_t fitHeight;  // while fitting: the height tried next
    int32_t textCalls;  // drawn so far
    int32_t shrunk;     // 1 when a smaller font than the song's was found
    char text[kLineTextSize];  // the text it draws: a row read again may hold another
};

// A preparation of `row` (or of none) from its start.
void startPreparation(LinePreparation &p, int32_t row, const LyricsDocument &doc);
// 1 when `p` is (or is being) drawn for row `row` with the text the row holds now (or `p` and
// `row` are both none).
int isPreparationOf(const LinePreparation &p, int32_t row, const LyricsDocument &doc);

// What a slot's two bands on the lyric surface hold: a row's line as it was drawn and measured.
// A slot placed again at the row it shows (every frame of a song's first half second, for one)
// keeps its bands and widths.
struct SlotBands {
    int32_t row;  // kNoPreparedRow: nothing known
    char text[kLineTextSize];
    int32_t tagPos[kWorkingSlots];  // the tags' places the widths were measured at
    int32_t lineWidth;
    int32_t segmentWidth[kWorkingSlots];
};

// The slot's line was just drawn into its bands and measured.
void noteSlotBands(SlotBands &b, const LineSlot &slot, const LyricsDocument &doc);
void forgetSlotBands(SlotBands &b);
// 1 when the bands hold the slot's line as the row is now: its widths are then put back.
int takeSlotBands(const SlotBands &b, LineSlot &slot, const LyricsDocument &doc);

// The share of a frame's steps the next step of `p` takes.
int32_t prepareStepCost(const LinePreparation &p);

// The steps' results: the line's width in the song's font against the screen's; whether the
// height tried fits; text calls drawn.
void noteLineWidth(LinePreparation &p, int32_t width, int32_t screenWidth, int32_t fontHeight);
void noteFittingTry(LinePreparation &p, int fits);
void noteTextCalls(LinePreparation &p, int32_t calls);
