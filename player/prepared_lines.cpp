/*
 * Decides which row each slot prepares next and moves a LinePreparation through its stages: start,
 * an optional fitting to smaller font heights, the text calls, done. The drawing code passes each
 * step's result to the note functions, and these choose the stage that follows. SlotBands records
 * the row, text and tag places a slot's bands were drawn and measured for, so their widths can be
 * put back only while all of these still match.
 */
#include "player/prepared_lines.h"

#include <string.h>

#include "display/play_position.h"
#include "player/player_layout.h"

int32_t rowToPrepare(const LineSlot &slot, const LyricsDocument &doc) {
    // Nothing is prepared for a slot with no line, or one whose line still waits to be rendered.
    if (slot.dirty || slot.line < 0) return kNoPreparedRow;
    // A slot on row 5 moves next to row 7; when row 7 has no start time, nothing is prepared.
    int32_t next = slot.line + 2;
    return rowStartTime(doc, next) == kNoTime ? kNoPreparedRow : next;
}

int firstSlotToPrepare(const int32_t rows[2]) {
    if (rows[0] == kNoPreparedRow) return 1;
    if (rows[1] == kNoPreparedRow) return 0;
    // The earlier row goes first, so rows {9, 8} give slot 1; equal rows give slot 0.
    return rows[1] < rows[0] ? 1 : 0;
}

void startPreparation(LinePreparation &p, int32_t row, const LyricsDocument &doc) {
    memset(&p, 0, sizeof p);
    p.row = row;
    p.stage = row == kNoPreparedRow ? kPrepareDone : kPrepareStart;
    // The whole buffer is copied, so a later edit to the row's text makes isPreparationOf fail and
    // the preparation restart.
    if (row != kNoPreparedRow) memcpy(p.text, doc.lines[row].text, sizeof p.text);
}

int isPreparationOf(const LinePreparation &p, int32_t row, const LyricsDocument &doc) {
    if (row == kNoPreparedRow) return p.row == kNoPreparedRow;
    // The range check comes before doc.lines is indexed.
    if (p.row != row || row < 0 || row >= kMaxLines) return 0;
    return memcmp(p.text, doc.lines[row].text, sizeof p.text) == 0;
}

int32_t prepareStepCost(const LinePreparation &p) {
    // A fitting step uses up the frame's whole budget, so prepareLinesAhead takes it only as the
    // first step of a frame.
    return p.stage == kPrepareFitting ? kPrepareStepsPerFrame : 1;
}

void noteLineWidth(LinePreparation &p, int32_t width, int32_t screenWidth, int32_t fontHeight) {
    if (width <= screenWidth) {
        p.stage = kPrepareText;
        return;
    }
    p.stage = kPrepareFitting;
    // Tries start one pixel below the song's font; if that is already under the minimum, the
    // song's font is kept.
    p.fitHeight = fontHeight - 1;
    if (p.fitHeight < kMinLyricFontHeight) p.stage = kPrepareText;
}

void noteFittingTry(LinePreparation &p, int fits) {
    if (fits) {
        p.shrunk = 1;
        p.stage = kPrepareText;
        return;
    }
    p.fitHeight -= 1;
    if (p.fitHeight < kMinLyricFontHeight) p.stage = kPrepareText;  // none fits: the song's font
}

void noteTextCalls(LinePreparation &p, int32_t calls) {
    p.textCalls += calls;
    if (p.textCalls >= kLineTextCalls) {
        // Clamped so the count never passes kLineTextCalls, even when one note reports more calls
        // than are left.
        p.textCalls = kLineTextCalls;
        p.stage = kPrepareDone;
    }
}

void noteSlotBands(SlotBands &b, const LineSlot &slot, const LyricsDocument &doc) {
    forgetSlotBands(b);
    if (slot.line < 0 || slot.line >= kMaxLines) return;
    const LyricLine &line = doc.lines[slot.line];
    b.row = slot.line;
    memcpy(b.text, line.text, sizeof b.text);
    // The widths depend on the tags' places, so these are kept for takeSlotBands to compare.
    for (int32_t j = 0; j < kWorkingSlots; j++) b.tagPos[j] = line.tags[j].pos;
    b.lineWidth = slot.lineWidth;
    memcpy(b.segmentWidth, slot.segmentWidth, sizeof b.segmentWidth);
}

void forgetSlotBands(SlotBands &b) {
    memset(&b, 0, sizeof b);
    b.row = kNoPreparedRow;
}

int takeSlotBands(const SlotBands &b, LineSlot &slot, const LyricsDocument &doc) {
    // Also 0 when the slot has moved to another row since the bands were drawn.
    if (b.row == kNoPreparedRow || b.row != slot.line || slot.line < 0 || slot.line >= kMaxLines) return 0;
    const LyricLine &line = doc.lines[slot.line];
    if (memcmp(b.text, line.text, sizeof b.text) != 0) return 0;
    for (int32_t j = 0; j < kWorkingSlots; j++)
        if (b.tagPos[j] != line.tags[j].pos) return 0;
    slot.lineWidth = b.lineWidth;
    memcpy(slot.segmentWidth, b.segmentWidth, sizeof slot.segmentWidth);
    return 1;
}
