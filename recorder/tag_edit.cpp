// Tag editing and undo. Index:
//   [SECTION] Row and slot helpers
//   [SECTION] Slot primitives
//   [SECTION] Undo history
//   [SECTION] Placing a tag
//   [SECTION] Deleting a tag
//   [SECTION] Shifts in time
#include "recorder/tag_edit.h"

#include <assert.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "recorder/recorder_frame.h"
#include "resources/texts.h"

StatusSink tagEditStatusSink;

void tellEditStatus(const char *text) {
    if (tagEditStatusSink) tagEditStatusSink(text);
}

//-----------------------------------------------------------------------------
// [SECTION] Row and slot helpers
//-----------------------------------------------------------------------------

int32_t nowCs(const EditTarget &edit) { return (int32_t)(edit.posMs / 10u); }

static int isValidRow(int32_t line) { return line >= 0 && line < kMaxLines; }

int32_t currentLine(const EditTarget &edit) {
    int32_t row = edit.state.currentRow;
    if (row != 0 && row != 1) return -1;
    int32_t line = edit.slots[row].line;
    return isRowInDocument(edit.doc, line) ? line : -1;
}

void markBothSlotsDirty(const EditTarget &edit) { edit.slots[0].dirty = edit.slots[1].dirty = 1; }

int isSlotInUse(const LyricLine &line, int32_t k) { return k == 0 || line.tags[k].pos != 0; }

// A shifted time never goes below the start of the song: a negative time would be written as a
// huge unsigned one.
static int32_t shiftedTime(int32_t time, int64_t delta) {
    int64_t t = (int64_t)time + delta;
    return t < 0 ? 0 : (t > kLatestTime ? kLatestTime : (int32_t)t);
}

// Moves every set time of the row's working slots.
static void shiftLine(LyricLine &row, int64_t delta) {
    for (int32_t k = 0; k < kWorkingSlots; k++)
        if (row.tags[k].time != kNoTime) row.tags[k].time = shiftedTime(row.tags[k].time, delta);
}

//-----------------------------------------------------------------------------
// [SECTION] Slot primitives
//-----------------------------------------------------------------------------

int insertTag(LyricsDocument &doc, int32_t line, int32_t index, int32_t pos, int32_t time) {
    if (!isValidRow(line) || index < 0 || index > kWorkingSlots - 2) return 0;
    LyricLine &row = doc.lines[line];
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

int deleteTag(LyricsDocument &doc, int32_t line, int32_t index) {
    if (!isValidRow(line) || index < 0 || index > kWorkingSlots - 2) return 0;
    LyricLine &row = doc.lines[line];
    for (int32_t k = index; k < kWorkingSlots - 1; k++) row.tags[k] = row.tags[k + 1];
    // Keeping the last slot would leave the last tag twice in a full line.
    row.tags[kWorkingSlots - 1].time = kNoTime;
    row.tags[kWorkingSlots - 1].pos = 0;
    return 1;
}

//-----------------------------------------------------------------------------
// [SECTION] Undo history
//-----------------------------------------------------------------------------
// An undo record keeps every slot its edit changed as it was before, and undo puts those slots
// back: the document is then exactly as before the edit, whatever the edit moved along (the
// previous line's closing tag, the tags a closing-tag completion wrote) and whatever has filled
// the row since.

enum { kMaxUndoable = kUndoPlaces - 1 };

// The history count is the window's own state; a count out of range is mended rather than trusted
// as an index.
static int32_t undoCountInRange(const RecorderState &state) {
    int32_t n = state.undoCount;
    return n < 0 ? 0 : (n > kMaxUndoable ? kMaxUndoable : n);
}

void clearUndoHistory(RecorderState &state) { state.undoCount = 0; }

static int touchesLine(const UndoRecord &record, int32_t line) {
    if (record.line == line) return 1;
    int32_t n = record.changeCount < kUndoChanges ? record.changeCount : kUndoChanges;
    for (int32_t i = 0; i < n; i++)
        if (record.changes[i].line == line) return 1;
    return 0;
}

void dropUndoOfLine(RecorderState &state, int32_t line) {
    int32_t n = undoCountInRange(state), kept = 0;
    for (int32_t i = 0; i < n; i++) {
        if (touchesLine(state.undoHistory[i], line)) continue;
        if (kept != i) state.undoHistory[kept] = state.undoHistory[i];
        kept++;
    }
    state.undoCount = kept;
}

void pushUndo(RecorderState &state, const UndoRecord &record) {
    int32_t n = undoCountInRange(state);
    state.undoHistory[n] = record;
    if (n < kMaxUndoable) {
        state.undoCount = n + 1;
        return;
    }
    memmove(&state.undoHistory[0], &state.undoHistory[1], kMaxUndoable * sizeof(UndoRecord));
    state.undoCount = kMaxUndoable;
}

static UndoRecord newRecord(int32_t kind, int32_t line, int32_t index, int32_t pos, int32_t time) {
    UndoRecord record = {};
    record.kind = kind;
    record.line = line;
    record.index = index;
    record.pos = pos;
    record.time = time;
    return record;
}

static int isSameTag(const TimeTag &a, const TimeTag &b) { return a.time == b.time && a.pos == b.pos; }

// Notes the slots of row `line` that differ from `before`, all of them or (without room for all)
// none: a row is never put back half.
static void noteRowChanges(UndoRecord &record, int32_t line, const TimeTag before[kWorkingSlots],
                           const LyricLine &after) {
    int32_t changed = 0;
    for (int32_t k = 0; k < kWorkingSlots; k++) changed += !isSameTag(before[k], after.tags[k]);
    if (record.changeCount + changed > kUndoChanges) return;
    for (int32_t k = 0; k < kWorkingSlots; k++) {
        if (isSameTag(before[k], after.tags[k])) continue;
        UndoChange change = {line, k, before[k]};
        record.changes[record.changeCount++] = change;
    }
}

static void copyWorkingSlots(TimeTag out[kWorkingSlots], const LyricLine &row) {
    memcpy(out, row.tags, kWorkingSlots * sizeof(TimeTag));
}

void pushRowUndo(RecorderState &state, int32_t kind, int32_t line, const TimeTag before[kWorkingSlots],
                 const LyricLine &after) {
    UndoRecord record = newRecord(kind, line, 0, 0, 0);
    noteRowChanges(record, line, before, after);
    pushUndo(state, record);
}

static void putBack(LyricsDocument &doc, const UndoRecord &record) {
    assert(record.changeCount >= 0 && record.changeCount <= kUndoChanges && "an undo record holds its changes");
    for (int32_t i = record.changeCount - 1; i >= 0; i--) {
        const UndoChange &c = record.changes[i];
        assert(isValidRow(c.line) && c.slot >= 0 && c.slot < kWorkingSlots && "a change names a working slot");
        doc.lines[c.line].tags[c.slot] = c.before;
    }
}

int undoLast(const EditTarget &edit) {
    int32_t n = undoCountInRange(edit.state);
    if (n == 0) {
        edit.state.undoCount = 0;
        return 0;
    }
    edit.state.undoCount = n - 1;
    putBack(edit.doc, edit.state.undoHistory[n - 1]);
    markBothSlotsDirty(edit);
    return 1;
}

int undoEdit(const EditTarget &edit) {
    tellEditStatus(kTextUndone);
    return undoLast(edit);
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

// The previous row keeps ending where this one begins: its closing tag moves along when it stood
// at this row's old start.
static void moveClosingTagOfPreviousRow(LyricsDocument &doc, int32_t line, int32_t oldStart, int32_t now,
                                        UndoRecord &record) {
    if (line <= 0) return;
    LyricLine &prev = doc.lines[line - 1];
    int32_t length = textLengthOf(prev);
    if (length == 0) return;  // an empty row has no closing tag, only empty slots at position 0
    for (int32_t j = 1; j < kWorkingSlots; j++) {
        if (prev.tags[j].pos != length) continue;
        if (prev.tags[j].time != oldStart) return;
        TimeTag before[kWorkingSlots];
        copyWorkingSlots(before, prev);
        prev.tags[j].time = now;
        noteRowChanges(record, line - 1, before, prev);
        return;
    }
}

// A new time for slot `slot`; at the line start (without Ctrl) the previous row's closing tag
// goes along.
static void retimeWithUndo(const EditTarget &edit, int32_t line, int32_t slot, int32_t now, int withPreviousRow) {
    LyricLine &row = edit.doc.lines[line];
    UndoRecord record = newRecord(Retimed, line, slot, 0, row.tags[slot].time);
    TimeTag before[kWorkingSlots];
    copyWorkingSlots(before, row);
    if (withPreviousRow) moveClosingTagOfPreviousRow(edit.doc, line, row.tags[0].time, now, record);
    tellEditStatus(kTextTagOverwritten);
    row.tags[slot].time = now;
    noteRowChanges(record, line, before, row);
    pushUndo(edit.state, record);
}

// A click on a full line places nothing; the status bar says why, or the click would look taken.
static void tellLineFull() {
    char text[128];
    snprintf(text, sizeof text, kTextLineTagsFull, (int)kWorkingSlots);
    tellEditStatus(text);
}

// The new tag goes right after the `before` tags in front of it.
static int addTagAfter(const EditTarget &edit, int32_t line, int32_t before, int32_t caret, int32_t now) {
    int32_t slot = before + 1;
    LyricLine &row = edit.doc.lines[line];
    if (slot > kWorkingSlots - 2 || isSlotInUse(row, kWorkingSlots - 1)) {
        tellLineFull();
        return 0;
    }
    UndoRecord record = newRecord(Added, line, before, row.tags[before].pos, row.tags[before].time);
    TimeTag old[kWorkingSlots];
    copyWorkingSlots(old, row);
    tellEditStatus(kTextTagAdded);
    int inserted = insertTag(edit.doc, line, slot, caret, now);
    noteRowChanges(record, line, old, row);
    pushUndo(edit.state, record);
    return inserted;
}

// The first earlier timed row whose text begins with the whole (non-empty) text of `line`.
static int32_t findEarlierOccurrence(const LyricsDocument &doc, int32_t line) {
    const LyricLine &row = doc.lines[line];
    int32_t length = textLengthOf(row);
    if (length == 0) return -1;
    for (int32_t k = 0; k < line; k++) {
        const LyricLine &earlier = doc.lines[k];
        if (earlier.tags[0].time != kNoTime && memcmp(earlier.text, row.text, (size_t)length) == 0) return k;
    }
    return -1;
}

// Gives `line` (which starts now) the in-line tags of the earlier row `k`, at the same distances
// from the start. Tags of `k` past the end of this line's text are not taken: its list ends there.
static void copyTagPattern(LyricsDocument &doc, int32_t line, int32_t k, int32_t now) {
    LyricLine &row = doc.lines[line];
    const LyricLine &from = doc.lines[k];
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

static void startRepeatedLine(LyricsDocument &doc, int32_t line, int32_t now) {
    doc.lines[line].tags[0].time = now;
    int32_t k = findEarlierOccurrence(doc, line);
    if (k >= 0) copyTagPattern(doc, line, k, now);
}

static int placeTagAt(const EditTarget &edit, int32_t line, int32_t caret, int ctrlHeld, int32_t now) {
    const LyricLine &row = edit.doc.lines[line];
    TagAtCaret at = findTagAtCaret(row, caret);
    int32_t i = at.found;
    if (i < 0) return addTagAfter(edit, line, at.before, caret, now);
    if (ctrlHeld && caret == 0) {
        startRepeatedLine(edit.doc, line, now);
        return 1;
    }
    if (ctrlHeld) {
        if (hasSecondTag(row, i)) {
            retimeWithUndo(edit, line, i + 1, now, 0);
            return 1;
        }
        return addTagAfter(edit, line, i, caret, now);
    }
    retimeWithUndo(edit, line, i, now, caret == 0);
    return 1;
}

int placeTag(const EditTarget &edit, int ctrlHeld) {
    int32_t line = currentLine(edit);
    if (line < 0) return 0;
    int32_t caret = edit.state.caretPos;
    if (caret < 0 || caret > textLengthOf(edit.doc.lines[line])) return 0;
    edit.slots[edit.state.currentRow].dirty = 1;
    if (!placeTagAt(edit, line, caret, ctrlHeld, nowCs(edit))) return 0;
    edit.state.modified = 1;
    return 1;
}

//-----------------------------------------------------------------------------
// [SECTION] Deleting a tag
//-----------------------------------------------------------------------------

int32_t tagListRowAt(int32_t mouseY) {
    int32_t row = (mouseY - kTagListRowsTop) / kTagListSpacing;
    return (row == 0 || row == 1) ? row : -1;
}

// The slot the Delete key means, or -1: the hovered tag marker, else the tag at the caret (the
// second of two at one place).
static int32_t slotToDelete(const EditTarget &edit, int32_t line) {
    if (edit.state.hoverTag >= 2) return edit.state.hoverTag - 1;
    const LyricLine &row = edit.doc.lines[line];
    for (int32_t i = 0; i < kWorkingSlots - 1; i++) {
        if (!isSlotInUse(row, i) || row.tags[i].pos != edit.state.caretPos) continue;
        return hasSecondTag(row, i) ? i + 1 : i;
    }
    return -1;
}

// Closing-tag completion of rows 0 to lastLine - 1, as the reader does it. The deleted row comes
// first so that its own changes always find room in the record.
static void completeClosingTags(LyricsDocument &doc, int32_t line, const TimeTag lineBefore[kWorkingSlots],
                                UndoRecord &record) {
    int32_t last = doc.lastLine < kMaxLines ? doc.lastLine : kMaxLines - 1;
    if (line < last) addClosingTag(doc, line, 1);
    noteRowChanges(record, line, lineBefore, doc.lines[line]);
    for (int32_t row = 0; row < last; row++) {
        if (row == line) continue;
        TimeTag before[kWorkingSlots];
        copyWorkingSlots(before, doc.lines[row]);
        if (addClosingTag(doc, row, 1) >= 0) noteRowChanges(record, row, before, doc.lines[row]);
    }
}

int deleteTagAtPointer(const EditTarget &edit) {
    if (edit.state.hoverTag >= 2) {
        int32_t listRow = tagListRowAt(edit.state.mouseY);
        if (listRow < 0) return 0;
        edit.state.currentRow = listRow;
    }
    int32_t line = currentLine(edit);
    if (line < 0) return 0;
    int32_t i = slotToDelete(edit, line);
    if (i < 1 || i > kWorkingSlots - 2) return 0;  // never the start tag, never the last slot
    const TimeTag tag = edit.doc.lines[line].tags[i];
    if (tag.pos == 0) return 0;  // an empty slot holds no tag
    UndoRecord record = newRecord(Deleted, line, i, tag.pos, tag.time);
    TimeTag before[kWorkingSlots];
    copyWorkingSlots(before, edit.doc.lines[line]);
    tellEditStatus(kTextTagDeleted);
    deleteTag(edit.doc, line, i);
    edit.state.modified = 1;
    completeClosingTags(edit.doc, line, before, record);
    pushUndo(edit.state, record);
    markBothSlotsDirty(edit);
    return 1;
}

//-----------------------------------------------------------------------------
// [SECTION] Shifts in time
//-----------------------------------------------------------------------------

// How far from now a row's start may be for the row to be moved to now.
enum : int32_t { kNearestStartRange = 65535 };

struct NearestStart {
    int32_t line;   // -1 when no row starts within kNearestStartRange cs of now
    int32_t delta;  // now - its start
};

// Untimed rows are passed over: their marker is no start time.
static NearestStart findNearestStart(const LyricsDocument &doc, int32_t now) {
    NearestStart nearest = {-1, kNearestStartRange};
    int64_t best = kNearestStartRange;
    for (int32_t k = 0; k < kMaxLines; k++) {
        int32_t start = doc.lines[k].tags[0].time;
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

static void finishShift(const EditTarget &edit) {
    markBothSlotsDirty(edit);
    edit.state.modified = 1;
}

int oneLineAdjust(const EditTarget &edit) {
    int32_t now = nowCs(edit);
    NearestStart nearest = findNearestStart(edit.doc, now);
    if (nearest.line < 0) return 0;
    UndoRecord record = newRecord(LineShifted, nearest.line, 0, 0, nearest.delta);
    LyricLine &row = edit.doc.lines[nearest.line];
    TimeTag before[kWorkingSlots];
    copyWorkingSlots(before, row);
    tellEditStatus(kTextOneLineAdjusted);
    shiftLine(row, nearest.delta);
    row.tags[0].time = now;
    noteRowChanges(record, nearest.line, before, row);
    pushUndo(edit.state, record);
    finishShift(edit);
    return 1;
}

int allLinesAdjust(const EditTarget &edit) {
    NearestStart nearest = findNearestStart(edit.doc, nowCs(edit));
    if (nearest.line < 0) return 0;
    for (LyricLine &row : edit.doc.lines) shiftLine(row, nearest.delta);
    finishShift(edit);
    tellEditStatus(kTextAllLinesAdjusted);
    return 1;
}
