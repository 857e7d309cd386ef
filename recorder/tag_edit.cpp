// Tag editing and undo. Index:
//   [SECTION] Row and slot helpers
//   [SECTION] Slot primitives
//   [SECTION] Undo history
//   [SECTION] Placing a tag
//   [SECTION] Deleting a tag
//   [SECTION] Shifts in time
#include "recorder/tag_edit.h"

#include <stdlib.h>
#include <string.h>

#include "display/line_slot.h"
#include "lyrics/lyrics_document.h"
#include "display/recorder_frame.h"
#include "resources/texts.h"

StatusSink tagEditStatusSink;

static void tellStatus(const char *text) {
    if (tagEditStatusSink) tagEditStatusSink(text);
}

//-----------------------------------------------------------------------------
// [SECTION] Row and slot helpers
//-----------------------------------------------------------------------------

int32_t nowCs() { return (int32_t)(playPosMs / 10u); }

static int isValidRow(int32_t line) { return line >= 0 && line < kMaxLines; }

int32_t currentLine() {
    if (recorder.currentRow != 0 && recorder.currentRow != 1) return -1;
    int32_t line = lineSlots[recorder.currentRow].line;
    return isRowInDocument(lyrics, line) ? line : -1;
}

static void markBothSlotsDirty() { lineSlots[0].dirty = lineSlots[1].dirty = 1; }

// A slot above the start tag with position 0 is empty: it ends the line's tag list.
static int isSlotInUse(const LyricLine &line, int32_t k) { return k == 0 || line.tags[k].pos != 0; }

// A shifted time never goes below the start of the song: a negative time would be written as a
// huge unsigned one.
static int32_t shiftedTime(int32_t time, int64_t delta) {
    int64_t t = (int64_t)time + delta;
    return t < 0 ? 0 : (t > INT32_MAX ? INT32_MAX : (int32_t)t);
}

// Moves every set time of the row's working slots.
static void shiftLine(LyricLine &row, int64_t delta) {
    for (int32_t k = 0; k < kWorkingSlots; k++)
        if (row.tags[k].time != kNoTime) row.tags[k].time = shiftedTime(row.tags[k].time, delta);
}

//-----------------------------------------------------------------------------
// [SECTION] Slot primitives
//-----------------------------------------------------------------------------

int insertTag(int32_t line, int32_t index, int32_t pos, int32_t time) {
    if (!isValidRow(line) || index < 0 || index > kWorkingSlots - 2) return 0;
    LyricLine &row = lyrics.lines[line];
    // A full line would lose its last tag (often the closing one) without a word: refuse instead.
    if (isSlotInUse(row, kWorkingSlots - 1)) return 0;
    for (int32_t k = kWorkingSlots - 1; k > index; k--) row.tags[k] = row.tags[k - 1];
    row.tags[index].time = time;
    row.tags[index].pos = pos;
    if (pos == textLengthOf(row)) {
        row.tags[index + 1].time = kNoTime;
        row.tags[index + 1].pos = 0;
    }
    return 1;
}

int deleteTag(int32_t line, int32_t index) {
    if (!isValidRow(line) || index < 0 || index > kWorkingSlots - 2) return 0;
    LyricLine &row = lyrics.lines[line];
    for (int32_t k = index; k < kWorkingSlots - 1; k++) row.tags[k] = row.tags[k + 1];
    // Keeping slot 9 would leave the last tag twice in a full line.
    row.tags[kWorkingSlots - 1].time = kNoTime;
    row.tags[kWorkingSlots - 1].pos = 0;
    return 1;
}

//-----------------------------------------------------------------------------
// [SECTION] Undo history
//-----------------------------------------------------------------------------

enum { kMaxUndoable = kUndoPlaces - 1 };

static int32_t undoCountInRange() {
    int32_t n = recorder.undoCount;
    return n < 0 ? 0 : (n > kMaxUndoable ? kMaxUndoable : n);
}

void clearUndoHistory() { recorder.undoCount = 0; }

void pushUndo(const UndoRecord &record) {
    int32_t n = undoCountInRange();
    recorder.undoHistory[n] = record;
    if (n < kMaxUndoable) {
        recorder.undoCount = n + 1;
        return;
    }
    memmove(&recorder.undoHistory[0], &recorder.undoHistory[1], kMaxUndoable * sizeof(UndoRecord));
    recorder.undoCount = kMaxUndoable;
}

static void revert(const UndoRecord &r) {
    if (!isValidRow(r.line) || r.index < 0 || r.index >= kWorkingSlots) return;
    switch (r.kind) {
    case Retimed: lyrics.lines[r.line].tags[r.index].time = r.time; break;
    case Added: deleteTag(r.line, r.index + 1); break;
    case Deleted: insertTag(r.line, r.index, r.pos, r.time); break;
    case LineShifted: shiftLine(lyrics.lines[r.line], -(int64_t)r.time); break;
    default: break;
    }
}

int undoLast() {
    int32_t n = undoCountInRange();
    if (n == 0) {
        recorder.undoCount = 0;
        return 0;
    }
    recorder.undoCount = n - 1;
    revert(recorder.undoHistory[n - 1]);
    markBothSlotsDirty();
    return 1;
}

int undoEdit() {
    tellStatus(kTextUndone);
    return undoLast();
}

static void recordEdit(int32_t kind, int32_t line, int32_t index, int32_t pos, int32_t time) {
    UndoRecord record = {kind, line, index, pos, time};
    pushUndo(record);
}

//-----------------------------------------------------------------------------
// [SECTION] Placing a tag
//-----------------------------------------------------------------------------

struct TagAtCaret {
    int32_t found;   // slot whose position is the caret's, or -1
    int32_t before;  // in-line tags before the caret
};

static TagAtCaret findTagAtCaret(const LyricLine &row, int32_t caret) {
    TagAtCaret at = {-1, 0};
    for (int32_t i = 0; i < kWorkingSlots; i++) {
        int32_t pos = row.tags[i].pos;
        if (isSlotInUse(row, i) && pos == caret) {
            at.found = i;
            return at;
        }
        if (pos != 0 && pos < caret) at.before++;
    }
    return at;
}

// 1 when slot i has a second tag at the same place right after it.
static int hasSecondTag(const LyricLine &row, int32_t i) {
    return i + 1 < kWorkingSlots && isSlotInUse(row, i + 1) && row.tags[i + 1].pos == row.tags[i].pos;
}

static void retimeWithUndo(int32_t line, int32_t slot, int32_t now) {
    TimeTag &tag = lyrics.lines[line].tags[slot];
    recordEdit(Retimed, line, slot, 0, tag.time);
    tellStatus(kTextTagOverwritten);
    tag.time = now;
}

// The new tag goes right after the `before` tags in front of it.
static int addTagAfter(int32_t line, int32_t before, int32_t caret, int32_t now) {
    int32_t slot = before + 1;
    LyricLine &row = lyrics.lines[line];
    if (slot > kWorkingSlots - 2 || isSlotInUse(row, kWorkingSlots - 1)) return 0;
    recordEdit(Added, line, before, row.tags[before].pos, row.tags[before].time);
    tellStatus(kTextTagAdded);
    return insertTag(line, slot, caret, now);
}

// The first earlier timed row whose text begins with the whole (non-empty) text of `line`.
static int32_t findEarlierOccurrence(int32_t line) {
    const LyricLine &row = lyrics.lines[line];
    int32_t length = textLengthOf(row);
    if (length == 0) return -1;
    for (int32_t k = 0; k < line; k++) {
        const LyricLine &earlier = lyrics.lines[k];
        if (earlier.tags[0].time != kNoTime && memcmp(earlier.text, row.text, (size_t)length) == 0) return k;
    }
    return -1;
}

// Gives `line` (which starts now) the in-line tags of the earlier row `k`, at the same distances
// from the start. Tags of `k` past the end of this line's text are not taken: its list ends there.
static void copyTagPattern(int32_t line, int32_t k, int32_t now) {
    LyricLine &row = lyrics.lines[line];
    const LyricLine &from = lyrics.lines[k];
    int32_t length = textLengthOf(row);
    int32_t offset = now - from.tags[0].time;
    int ended = 0;
    for (int32_t j = 1; j < kWorkingSlots; j++) {
        const TimeTag &src = from.tags[j];
        if (ended || src.pos > length) {
            ended = 1;
            row.tags[j].time = kNoTime;
            row.tags[j].pos = 0;
        } else if (src.pos == 0 || src.time == kNoTime) {
            row.tags[j] = src;
        } else {
            row.tags[j].time = shiftedTime(src.time, offset);
            row.tags[j].pos = src.pos;
        }
    }
}

static void startRepeatedLine(int32_t line, int32_t now) {
    lyrics.lines[line].tags[0].time = now;
    int32_t k = findEarlierOccurrence(line);
    if (k >= 0) copyTagPattern(line, k, now);
}

// The previous row keeps ending where this one begins: its closing tag moves along when it stood
// at this row's old start.
static void moveClosingTagOfPreviousRow(int32_t line, int32_t oldStart, int32_t now) {
    if (line <= 0) return;
    LyricLine &prev = lyrics.lines[line - 1];
    int32_t length = textLengthOf(prev);
    if (length == 0) return;  // an empty row has no closing tag, only empty slots at position 0
    for (int32_t j = 1; j < kWorkingSlots; j++) {
        if (prev.tags[j].pos != length) continue;
        if (prev.tags[j].time == oldStart) prev.tags[j].time = now;
        return;
    }
}

static int placeTagAt(int32_t line, int32_t caret, int ctrlHeld, int32_t now) {
    const LyricLine &row = lyrics.lines[line];
    TagAtCaret at = findTagAtCaret(row, caret);
    int32_t i = at.found;
    if (i < 0) return addTagAfter(line, at.before, caret, now);
    if (ctrlHeld && caret == 0) {
        startRepeatedLine(line, now);
        return 1;
    }
    if (ctrlHeld) {
        if (hasSecondTag(row, i)) {
            retimeWithUndo(line, i + 1, now);
            return 1;
        }
        return addTagAfter(line, i, caret, now);
    }
    if (caret == 0) moveClosingTagOfPreviousRow(line, row.tags[0].time, now);
    retimeWithUndo(line, i, now);
    return 1;
}

int placeTag(int ctrlHeld) {
    int32_t line = currentLine();
    if (line < 0) return 0;
    int32_t caret = recorder.caretPos;
    if (caret < 0 || caret > textLengthOf(lyrics.lines[line])) return 0;
    lineSlots[recorder.currentRow].dirty = 1;
    if (!placeTagAt(line, caret, ctrlHeld, nowCs())) return 0;
    recorder.modified = 1;
    return 1;
}

//-----------------------------------------------------------------------------
// [SECTION] Deleting a tag
//-----------------------------------------------------------------------------

int32_t tagListRowAt(int32_t mouseY) {
    int32_t row = (mouseY - 112) / kTagListSpacing;
    return (row == 0 || row == 1) ? row : -1;
}

// The slot the Delete key means, or -1: the hovered tag marker, else the tag at the caret (the
// second of two at one place).
static int32_t slotToDelete(int32_t line) {
    if (recorder.hoverTag >= 2) return recorder.hoverTag - 1;
    const LyricLine &row = lyrics.lines[line];
    for (int32_t i = 0; i < kWorkingSlots - 1; i++) {
        if (!isSlotInUse(row, i) || row.tags[i].pos != recorder.caretPos) continue;
        return hasSecondTag(row, i) ? i + 1 : i;
    }
    return -1;
}

static void completeClosingTags() {
    int32_t last = lyrics.lastLine < kMaxLines ? lyrics.lastLine : kMaxLines - 1;
    for (int32_t row = 0; row < last; row++) addClosingTag(lyrics, row, 1);
}

int deleteTagAtPointer() {
    if (recorder.hoverTag >= 2) {
        int32_t listRow = tagListRowAt(recorder.mouseY);
        if (listRow < 0) return 0;
        recorder.currentRow = listRow;
    }
    int32_t line = currentLine();
    if (line < 0) return 0;
    int32_t i = slotToDelete(line);
    if (i < 1 || i > kWorkingSlots - 2) return 0;  // never the start tag, never slot 9
    const TimeTag tag = lyrics.lines[line].tags[i];
    if (tag.pos == 0) return 0;  // an empty slot holds no tag
    recordEdit(Deleted, line, i, tag.pos, tag.time);
    tellStatus(kTextTagDeleted);
    deleteTag(line, i);
    recorder.modified = 1;
    completeClosingTags();
    markBothSlotsDirty();
    return 1;
}

//-----------------------------------------------------------------------------
// [SECTION] Shifts in time
//-----------------------------------------------------------------------------

struct NearestStart {
    int32_t line;   // -1 when no row starts within 65535 cs of now
    int32_t delta;  // now - its start
};

// Untimed rows are passed over: their marker 65535 is no start time.
static NearestStart findNearestStart(int32_t now) {
    NearestStart nearest = {-1, kNoTime};
    int64_t best = kNoTime;
    for (int32_t k = 0; k < kMaxLines; k++) {
        int32_t start = lyrics.lines[k].tags[0].time;
        if (start == kNoTime) continue;
        int64_t d = (int64_t)now - start;
        if (llabs(d) < best) {
            best = llabs(d);
            nearest.line = k;
            nearest.delta = (int32_t)d;
        }
    }
    return nearest;
}

static void finishShift() {
    markBothSlotsDirty();
    recorder.modified = 1;
}

int oneLineAdjust() {
    int32_t now = nowCs();
    NearestStart nearest = findNearestStart(now);
    if (nearest.line < 0) return 0;
    recordEdit(LineShifted, nearest.line, 0, 0, nearest.delta);
    tellStatus(kTextOneLineAdjusted);
    LyricLine &row = lyrics.lines[nearest.line];
    shiftLine(row, nearest.delta);
    row.tags[0].time = now;
    finishShift();
    return 1;
}

int allLinesAdjust() {
    NearestStart nearest = findNearestStart(nowCs());
    if (nearest.line < 0) return 0;
    for (LyricLine &row : lyrics.lines) shiftLine(row, nearest.delta);
    finishShift();
    tellStatus(kTextAllLinesAdjusted);
    return 1;
}
