// Timing by key. Index:
//   [SECTION] Units
//   [SECTION] The tap cursor
//   [SECTION] Taps
//   [SECTION] Nudging
//   [SECTION] Replay
//   [SECTION] The marker of the next unit
#include "recorder/tap_timing.h"

#include <stdio.h>
#include <string.h>

#include "recorder/recorder_frame.h"
#include "resources/texts.h"

// An out-of-range k counts as untimed, so callers may pass slot - 1 or slot + 1 without checking
// bounds first.
static int isTimedSlot(const LyricLine &row, int32_t k) {
    return k >= 0 && k < kWorkingSlots && isSlotInUse(row, k) && row.tags[k].time != kNoTime;
}

//-----------------------------------------------------------------------------
// [SECTION] Units
//-----------------------------------------------------------------------------

static int isWordByte(uint8_t b) {
    // ASCII letters, digits and the apostrophe form one unit together, so a word such as don't
    // takes one tap; any other byte starts a unit of one character.
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '\'';
}

// Returns the bytes of space starting at pos: 1 for an ASCII space, 2 for the full-width one, 0
// otherwise; pos must be below length.
static int32_t spaceSizeAt(const char *text, int32_t length, int32_t pos) {
    if ((uint8_t)text[pos] == ' ') return 1;
    // The full-width space of Shift-JIS.
    if (pos + 1 < length && (uint8_t)text[pos] == 0x81 && (uint8_t)text[pos + 1] == 0x40) return 2;
    return 0;
}

// A unit is a run of word bytes or one character, plus the spaces after it, so a tap never stops
// in front of a space. Example: in "go home" from 0, "go" ends at 2 and the space moves the end to
// 3.
int32_t unitEnd(const char *text, int32_t length, int32_t pos) {
    // A negative start counts as the line start; a start at or past the end gives the end.
    if (pos < 0) pos = 0;
    if (pos >= length) return length;
    int32_t at = pos;
    if (isWordByte((uint8_t)text[at])) {
        while (at < length && isWordByte((uint8_t)text[at])) at++;
    } else {
        // Other bytes advance by the size shiftJisCharacterSize gives for the character at `at`.
        at += shiftJisCharacterSize(text, at, length);
    }
    for (int32_t space; at < length && (space = spaceSizeAt(text, length, at)) > 0;) at += space;
    // The clamp keeps the result within the text if a character size runs past length.
    return at < length ? at : length;
}

// Stops at an earlier in-line tag already inside the unit, so taps retime existing tags instead of
// stepping over them. Example: the unit from 0 ends at 6 and a tag stands at 3, so the stop is 3.
// The loop ends at the first unused slot.
int32_t nextTapStop(const LyricLine &row, int32_t pos) {
    int32_t length = textLengthOf(row);
    int32_t stop = unitEnd(row.text, length, pos);
    for (int32_t k = 1; k < kWorkingSlots && isSlotInUse(row, k); k++) {
        int32_t at = row.tags[k].pos;
        if (at > pos && at < stop) stop = at;
    }
    return stop;
}

//-----------------------------------------------------------------------------
// [SECTION] The tap cursor
//-----------------------------------------------------------------------------

// The cursor may stand on the lines on screen or a little past them: a line's closing tap moves
// it on to the next row before the slots have moved there. Anywhere else (after a seek, or
// another song) the next tap starts again at the current row's line.
enum { kCursorRowsAhead = 2 };

// True when line is a shown row or up to two rows past one; when neither slot shows a document
// row, every line passes.
static int isNearShownLines(const EditTarget &edit, int32_t line) {
    int shown = 0;
    for (int32_t s = 0; s < 2; s++) {
        int32_t at = edit.slots[s].line;
        if (!isRowInDocument(edit.doc, at)) continue;
        shown = 1;
        if (line >= at && line <= at + kCursorRowsAhead) return 1;
    }
    return !shown;
}

// The row just after the last line is where the last line's closing tap leaves the cursor.
static int isPastLastLine(const EditTarget &edit, int32_t line) {
    return edit.doc.lastLine >= 0 && line == edit.doc.lastLine + 1;
}

// A kept cursor counts only while it lies near the shown lines and its position fits the line's
// text. Otherwise the cursor falls back to position 0 of the current row's line.
TapCursor tapCursorNow(const EditTarget &edit) {
    const RecorderState &state = edit.state;
    if (state.tapActive) {
        int32_t line = state.tapLine;
        if (isPastLastLine(edit, line) && isNearShownLines(edit, line)) return {line, 0};
        if (isRowInDocument(edit.doc, line) && isNearShownLines(edit, line) && state.tapPos >= 0 &&
            state.tapPos <= textLengthOf(edit.doc.lines[line]))
            return {line, state.tapPos};
    }
    int32_t line = currentLine(edit);
    // With no current line, row 0 is taken when it exists; otherwise line stays -1 and tapTag does
    // nothing.
    if (line < 0 && isRowInDocument(edit.doc, 0)) line = 0;
    return {line, 0};
}

// The first row after `line` with text, or lastLine + 1: rows without text have nothing to time.
static int32_t nextRowWithText(const LyricsDocument &doc, int32_t line) {
    int32_t row = line + 1;
    while (isRowInDocument(doc, row) && textLengthOf(doc.lines[row]) == 0) row++;
    return row;
}

// Every cursor move also sets tapActive, so the cursor is kept from then on.
static void moveCursor(RecorderState &state, int32_t line, int32_t pos) {
    state.tapActive = 1;
    state.tapLine = line;
    state.tapPos = pos;
}

// The cursor after a tap at `at`: the next stop of its line, after the closing tag the next row.
static void advanceCursor(const EditTarget &edit, TapCursor at) {
    // A tap before the text end moves to the next stop. A tap at the end, which is the closing
    // tag, moves to position 0 of the next row with text.
    const LyricLine &row = edit.doc.lines[at.line];
    if (at.pos < textLengthOf(row))
        moveCursor(edit.state, at.line, nextTapStop(row, at.pos));
    else
        moveCursor(edit.state, nextRowWithText(edit.doc, at.line), 0);
}

//-----------------------------------------------------------------------------
// [SECTION] Taps
//-----------------------------------------------------------------------------

// The slot of the tag at `pos` (the start tag at 0), or -1.
static int32_t slotAt(const LyricLine &row, int32_t pos) {
    // Position 0 always means the start slot, even when it is untimed; other positions are
    // searched among the used slots only.
    if (pos == 0) return 0;
    for (int32_t k = 1; k < kWorkingSlots && isSlotInUse(row, k); k++)
        if (row.tags[k].pos == pos) return k;
    return -1;
}

// Where a new tag at `pos` goes: after every tag in front of it.
static int32_t insertSlotFor(const LyricLine &row, int32_t pos) {
    // Starts at 1 so the start tag stays first. Example: with tags at 0, 4 and 9, pos 6 gives k =
    // 2.
    int32_t k = 1;
    while (k < kWorkingSlots && isSlotInUse(row, k) && row.tags[k].pos <= pos) k++;
    return k;
}

// An in-line tag leaves room for the closing tag the line still lacks: a line timed to its end
// with fewer in-line tags plays better than one that never ends.
static int hasRoomFor(const LyricLine &row, int32_t slot, int32_t pos) {
    // A closing tag, or a line that already has one, always has room. Otherwise the slot may be at
    // most kWorkingSlots - 3, which keeps kWorkingSlots - 2, the highest index insertTag takes,
    // free for the closing tag.
    int32_t length = textLengthOf(row);
    if (pos == length) return 1;
    for (int32_t k = 1; k < kWorkingSlots && isSlotInUse(row, k); k++)
        if (row.tags[k].pos == length) return 1;
    return slot <= kWorkingSlots - 3;
}

// The key offset is taken off the play position, and the result is kept within 0..kLatestTime in
// centiseconds. Example: posMs 12345 with offset 150 gives 12195 ms, which is 1219 cs.
static int32_t tapTime(uint32_t posMs, int32_t offsetMs) {
    int64_t ms = (int64_t)posMs - offsetMs;
    if (ms < 0) ms = 0;
    int64_t cs = ms / 10;
    return cs > kLatestTime ? kLatestTime : (int32_t)cs;
}

// Lines are shown counting from 1; the time goes back to milliseconds for formatTimeTag.
static void sayTapped(int32_t line, int32_t time) {
    char at[kMaxTimeTagLength + 1];
    formatTimeTag(at, sizeof at, (uint32_t)time * 10u);
    char text[160];
    snprintf(text, sizeof text, kTextTapPlaced, (long)line + 1, at);
    tellEditStatus(text);
}

static void sayLineFull(int32_t line) {
    char text[200];
    snprintf(text, sizeof text, kTextTapLineFull, (long)line + 1);
    tellEditStatus(text);
}

// Sets the time of the tag standing at the cursor, or inserts a new one there; then records undo,
// moves the cursor on and reports. At the row past the last line it only reports the song end.
int tapTag(const EditTarget &edit, int32_t offsetMs) {
    TapCursor at = tapCursorNow(edit);
    if (at.line < 0) return 0;
    if (isPastLastLine(edit, at.line)) {
        tellEditStatus(kTextTapSongEnd);
        return 0;
    }
    LyricLine &row = edit.doc.lines[at.line];
    int32_t time = tapTime(edit.posMs, offsetMs);
    TimeTag before[kWorkingSlots];
    // The slots as they were before the tap, for the undo record.
    memcpy(before, row.tags, sizeof before);
    int32_t slot = slotAt(row, at.pos);
    if (slot >= 0) {
        row.tags[slot].time = time;
    } else {
        slot = insertSlotFor(row, at.pos);
        // A refused tag still moves the cursor, so taps do not stick. From an in-line position it
        // jumps to the line end for the closing tap; from the closing position it moves to the
        // next row.
        if (!hasRoomFor(row, slot, at.pos) || !insertTag(edit.doc, at.line, slot, at.pos, time)) {
            sayLineFull(at.line);
            int32_t length = textLengthOf(row);
            if (at.pos < length)
                moveCursor(edit.state, at.line, length);
            else
                moveCursor(edit.state, nextRowWithText(edit.doc, at.line), 0);
            return 0;
        }
    }
    pushRowUndo(edit.state, Tapped, at.line, before, row);
    // pushRowUndo has just pushed, so the newest record sits at undoCount - 1. Its index feeds
    // nudging and its pos feeds takeBackTap.
    UndoRecord &record = edit.state.undoHistory[edit.state.undoCount - 1];
    record.index = slot;
    record.pos = at.pos;
    advanceCursor(edit, at);
    edit.state.modified = 1;
    markBothSlotsDirty(edit);
    sayTapped(at.line, time);
    return 1;
}

// The newest undo record, or null.
static const UndoRecord *newestEdit(const RecorderState &state) {
    // An out-of-range count gives null here instead of being clamped.
    int32_t n = state.undoCount;
    return n > 0 && n <= kUndoPlaces ? &state.undoHistory[n - 1] : nullptr;
}

// Undoes only when the newest edit was a tap, then returns the cursor to where that tap stood.
// line and pos are read before undoLast lowers the count.
int takeBackTap(const EditTarget &edit) {
    const UndoRecord *newest = newestEdit(edit.state);
    if (!newest || newest->kind != Tapped) {
        tellEditStatus(kTextNoTapToTakeBack);
        return 0;
    }
    int32_t line = newest->line, pos = newest->pos;
    if (!undoLast(edit)) return 0;
    moveCursor(edit.state, line, pos);
    tellEditStatus(kTextTapTakenBack);
    return 1;
}

// A general undo that also moves the cursor back when the undone edit was a tap; other edits leave
// the cursor where it is.
int undoWithTapCursor(const EditTarget &edit) {
    const UndoRecord *newest = newestEdit(edit.state);
    int wasTap = newest && newest->kind == Tapped;
    int32_t line = wasTap ? newest->line : 0, pos = wasTap ? newest->pos : 0;
    int undone = undoEdit(edit);
    if (undone && wasTap) moveCursor(edit.state, line, pos);
    return undone;
}

//-----------------------------------------------------------------------------
// [SECTION] Nudging
//-----------------------------------------------------------------------------

TagTimeBounds tagTimeBounds(const LyricLine &row, int32_t slot) {
    // Without a timed neighbour the bound stays 0 or kLatestTime. Example: neighbours at 500 and
    // 620 allow 500..620.
    TagTimeBounds bounds = {0, kLatestTime};
    if (isTimedSlot(row, slot - 1)) bounds.earliest = row.tags[slot - 1].time;
    if (isTimedSlot(row, slot + 1))
        bounds.latest = row.tags[slot + 1].time;
    // Neighbours already out of order: the tag may go anywhere between them.
    if (bounds.earliest > bounds.latest) {
        int32_t t = bounds.earliest;
        bounds.earliest = bounds.latest;
        bounds.latest = t;
    }
    return bounds;
}

// The slot an undo record says its edit placed, or -1 for edits that placed none.
static int32_t placedSlot(const UndoRecord &record) {
    // Added records store the slot in front of the new tag, so the placed tag is one slot higher.
    switch (record.kind) {
    case Added: return record.index + 1;
    case Retimed:
    case Tapped:
    case Nudged: return record.index;
    default: return -1;
    }
}

// A hovered tag marker comes first, else the slot the newest edit placed. The slot must still be
// in use and timed, which turns down delete and shift records (slot -1).
int findNudgedTag(const EditTarget &edit, NudgedTag *out) {
    const RecorderState &state = edit.state;
    NudgedTag tag = {-1, -1};
    if (state.hoverTag >= 1 && (state.hoverTagList == 0 || state.hoverTagList == 1)) {
        tag = {edit.slots[state.hoverTagList].line, state.hoverTag - 1};
    } else if (const UndoRecord *newest = newestEdit(state)) {
        tag = {newest->line, placedSlot(*newest)};
    }
    if (!isRowInDocument(edit.doc, tag.line) || !isTimedSlot(edit.doc.lines[tag.line], tag.slot)) return 0;
    *out = tag;
    return 1;
}

static void sayTime(const char *format, int32_t time) {
    char at[kMaxTimeTagLength + 1];
    formatTimeTag(at, sizeof at, (uint32_t)time * 10u);
    char text[160];
    snprintf(text, sizeof text, format, at);
    tellEditStatus(text);
}

// Clamps the wanted time to the neighbours' bounds and reports when it was stopped there.
int nudgeTag(const EditTarget &edit, int32_t deltaCs) {
    NudgedTag tag;
    if (!findNudgedTag(edit, &tag)) {
        tellEditStatus(kTextNoTagToNudge);
        return 0;
    }
    LyricLine &row = edit.doc.lines[tag.line];
    TagTimeBounds bounds = tagTimeBounds(row, tag.slot);
    int64_t wanted = (int64_t)row.tags[tag.slot].time + deltaCs;
    int32_t time = wanted < bounds.earliest ? bounds.earliest
                   : wanted > bounds.latest ? bounds.latest
                                            : (int32_t)wanted;
    if (time != wanted) sayTime(kTextTagNudgeStopped, time);
    // A nudge that leaves the time as it was records no undo.
    if (time == row.tags[tag.slot].time) return 0;
    TimeTag before[kWorkingSlots];
    memcpy(before, row.tags, sizeof before);
    row.tags[tag.slot].time = time;
    pushRowUndo(edit.state, Nudged, tag.line, before, row);
    edit.state.undoHistory[edit.state.undoCount - 1].index = tag.slot;
    edit.state.modified = 1;
    markBothSlotsDirty(edit);
    if (time == wanted) sayTime(kTextTagNudged, time);
    return 1;
}

//-----------------------------------------------------------------------------
// [SECTION] Replay
//-----------------------------------------------------------------------------

enum { kReplayLeadMs = 2000 };

// While taps are active, replay follows the cursor's line; a cursor past the last line replays the
// last line.
int32_t replayLine(const EditTarget &edit) {
    if (edit.state.tapActive) {
        TapCursor at = tapCursorNow(edit);
        if (isRowInDocument(edit.doc, at.line)) return at.line;
        if (isPastLastLine(edit, at.line)) return edit.doc.lastLine;
    }
    return currentLine(edit);
}

// The nearest row at or before `line` that has a start time, or -1.
static int32_t timedRowFrom(const LyricsDocument &doc, int32_t line) {
    // Clamped so that the backward search starts inside the array.
    if (line >= kMaxLines) line = kMaxLines - 1;
    for (int32_t row = line; row >= 0; row--)
        if (doc.lines[row].tags[0].time != kNoTime) return row;
    return -1;
}

uint32_t replayPositionMs(const LyricsDocument &doc, int32_t line) {
    int32_t row = timedRowFrom(doc, line);
    if (row < 0) return 0;
    // Replay begins two seconds before the row's start, never below 0. Example: a start of 1500 cs
    // gives 15000 - 2000 = 13000 ms.
    int64_t ms = (int64_t)doc.lines[row].tags[0].time * 10 - kReplayLeadMs;
    return ms < 0 ? 0u : (uint32_t)ms;
}

uint32_t startReplay(const EditTarget &edit) {
    int32_t line = replayLine(edit);
    int32_t row = timedRowFrom(edit.doc, line);
    // An active cursor goes back to the start of the replayed timed row, so the next taps retime
    // that row from its beginning.
    if (edit.state.tapActive && isRowInDocument(edit.doc, row)) moveCursor(edit.state, row, 0);
    return replayPositionMs(edit.doc, line);
}

//-----------------------------------------------------------------------------
// [SECTION] The marker of the next unit
//-----------------------------------------------------------------------------

TapMarker tapMarker(const LyricsDocument &doc, const RecorderState &state, const LineSlot slots[2],
                    const TextMeasurer &measure) {
    // Row -1 means no marker: taps are inactive, the cursor is on no document row, or its line is
    // in neither shown slot.
    TapMarker marker = {-1, 0, 0};
    if (!state.tapActive || !isRowInDocument(doc, state.tapLine)) return marker;
    for (int32_t s = 0; s < 2; s++) {
        if (slots[s].line != state.tapLine) continue;
        const LyricLine &row = doc.lines[state.tapLine];
        int32_t length = textLengthOf(row);
        int32_t pos = state.tapPos < 0 ? 0 : state.tapPos > length ? length : state.tapPos;
        // x comes from the text width up to pos in slot s. The marker spans to the next stop, and
        // the closing position gets a fixed width.
        int32_t left = measure.extent(measure.context, s, row.text, pos).width;
        marker.row = s;
        marker.x = kEditLineLeft + left;
        if (pos == length) {
            marker.width = kClosingMarkerWidth;
        } else {
            int32_t end = nextTapStop(row, pos);
            marker.width = measure.extent(measure.context, s, row.text, end).width - left;
        }
        return marker;
    }
    return marker;
}
