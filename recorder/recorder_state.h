// The recorder window's state: read and written by the window procedure, the recorder display
// and the tag editing.
#pragma once
#include <stdint.h>

#include "lyrics/lyrics_document.h"

enum { kUndoPlaces = 10, kTrackingSampleCount = 2 * 160 };

enum UndoKind : int32_t {
    Retimed = 1,
    Added = 2,
    Deleted = 3,
    LineShifted = 5,
    TrackedInPart = 6,
    Tapped = 7,   // index: the slot tapped; pos: the tap cursor's place before the tap
    Nudged = 8,   // index: the slot moved
};

// One tag slot as it was before an edit.
struct UndoChange {
    int32_t line;
    int32_t slot;
    TimeTag before;
};

// An edit changes the slots of its own row (all ten at most), the previous row's closing tag, and
// through the closing-tag completion two slots of each row it completes.
enum { kUndoChanges = 2 * kWorkingSlots + 4 };

struct UndoRecord {
    int32_t kind;  // what the edit was (UndoKind) and where
    int32_t line;
    int32_t index;
    int32_t pos;
    int32_t time;
    int32_t changeCount;  // the slots it changed, put back by undo
    UndoChange changes[kUndoChanges];
};

struct RecorderState {
    int32_t currentRow;
    int32_t mouseX, mouseY;
    // What the pointer points at, taken from its position when it moves and when the lines change
    // (applyPointerTargets); the drawing shows these.
    int32_t caretPos;     // byte position of the caret in the current row's line
    int32_t caretX;       // window column of the caret
    int32_t caretTarget;  // 0, or 1 + the editor row under the pointer
    int32_t hoverTag;     // 0, or 1 + the tag slot whose label is under the pointer
    int32_t hoverTagList; // the list (0 or 1) of that label
    int32_t hoverText;    // 0, or 1 + the list whose line text is under the pointer
    int32_t lyricLock;
    int32_t scrollRequest;
    int32_t modified;
    int32_t dragging;
    int32_t pointerCountdown;
    int32_t trackingArmed;
    int32_t trackingActive;
    int32_t trackingStarted;
    int32_t trackingStartTime;
    int32_t trackingSamples[kTrackingSampleCount];  // room for every character of a 159-byte line
    int32_t trackingHigh;
    UndoRecord undoHistory[kUndoPlaces];
    int32_t undoCount;
    // The tap cursor (tap_timing.h): where the next Enter places its tag, once taps have begun.
    int32_t tapActive;
    int32_t tapLine;
    int32_t tapPos;
};

extern RecorderState recorder;
// All of it zero, as a module's Init starts.
void resetRecorderState();
