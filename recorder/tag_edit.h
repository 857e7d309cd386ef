// Tag editing of the recorder: placing, overwriting and deleting time tags of the lyrics document,
// shifting one line or all lines in time, and the undo history of the last nine edits.
//
// How the window uses it:
//   at creation             tagEditStatusSink = showStatus;    (texts of the edits go to the status bar)
//   left click at y <= 78   placeTag(edit, ctrlHeld)            (not while tracking, not in animation edit)
//   Delete key              deleteTagAtPointer(edit)
//   A key / M key           oneLineAdjust(edit) / allLinesAdjust(edit)
//   Z key, command 40013    undoEdit(edit)
//   lyrics (re)read         clearUndoHistory(state)
// Every operation works on the EditTarget it is given ("now" is posMs / 10 centiseconds), sets the
// `dirty` flags of the line slots it changes and `modified` for edits (undo leaves `modified`
// alone). They return 1 when the document changed and 0 when nothing was done; the window redraws
// either way. Rows and slots taken from the state are checked: an operation on a row outside the
// document changes nothing.
#pragma once
#include <stdint.h>

#include "display/line_slot.h"
#include "lyrics/lyrics_document.h"
#include "recorder/recorder_state.h"

// Receives the status texts (Shift-JIS); null drops them.
typedef void (*StatusSink)(const char *text);
extern StatusSink tagEditStatusSink;

// What the edits work on: the document, the window's state (caret, current row, hovered tag,
// undo history), the two line slots shown and the play position.
struct EditTarget {
    LyricsDocument &doc;
    RecorderState &state;
    LineSlot *slots;  // the two line slots
    uint32_t posMs;
};

// ---- Shared with mouse tracking and timing by key ----

// Now, in centiseconds.
int32_t nowCs(const EditTarget &edit);
// The document row shown in the current display row, or -1 when that row shows nothing.
int32_t currentLine(const EditTarget &edit);
// The text to tagEditStatusSink, when one is set.
void tellEditStatus(const char *text);
// Both line slots rendered again at the next frame (their tags changed).
void markBothSlotsDirty(const EditTarget &edit);
// A slot above the start tag with position 0 is empty: it ends the line's tag list.
int isSlotInUse(const LyricLine &line, int32_t k);

// ---- Slot primitives on row `line` of the document ----

// Inserts (time, pos) at slot `index` (0..kWorkingSlots - 2), moving the slots from there up by
// one. A closing tag (pos at the end of the text) is followed by an empty slot. Refused (0) when
// the last slot is in use, so that no tag is ever pushed out of the line.
int insertTag(LyricsDocument &doc, int32_t line, int32_t index, int32_t pos, int32_t time);
// Removes slot `index` (0..kWorkingSlots - 2), moving the slots above it down; the last slot
// becomes empty.
int deleteTag(LyricsDocument &doc, int32_t line, int32_t index);

// ---- Undo history ----

// Records an edit; past nine records the oldest is dropped.
void pushUndo(RecorderState &state, const UndoRecord &record);
// Records an edit of row `line` whose slots were `before` and are now those of `after`.
void pushRowUndo(RecorderState &state, int32_t kind, int32_t line, const TimeTag before[kWorkingSlots],
                 const LyricLine &after);
// Puts back the slots the newest edit changed, exactly as they were; 0 with an empty history.
int undoLast(const EditTarget &edit);
// The Z key: says "undone" (also when there was nothing to undo) and reverts the newest edit.
int undoEdit(const EditTarget &edit);
void clearUndoHistory(RecorderState &state);
// Drops the records that would put back slots of row `line`: after its text was edited they hold
// positions in a text that is gone.
void dropUndoOfLine(RecorderState &state, int32_t line);

// ---- Edits at the pointer ----

// A click on the current row's line at `caretPos`: overwrites the tag standing there, or adds
// one; with Ctrl a second tag at the same place, and at the line start the start time together
// with the tag pattern of an earlier identical line (a repeated chorus). A line whose slots are
// all in use takes no new tag, and the status bar says so.
int placeTag(const EditTarget &edit, int ctrlHeld);
// The Delete key: the tag marker under the pointer in the tag lists, else the tag at the caret
// (of two tags at one place the second). The start tag is never deleted.
int deleteTagAtPointer(const EditTarget &edit);
// The Delete key's rows of the two tag lists: 80 pointer rows each from row 112.
enum { kTagListRowsTop = 112 };
// The row of the tag list under the pointer (0 or 1), or -1 outside both lists.
int32_t tagListRowAt(int32_t mouseY);

// ---- Shifts in time ----

// Moves the line whose start is nearest to now so that it starts now (undoable).
int oneLineAdjust(const EditTarget &edit);
// Moves every tag of the document by the same amount (not undoable).
int allLinesAdjust(const EditTarget &edit);
