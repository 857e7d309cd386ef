// Timing by key: a tap (Enter) times the next unit of the line being timed at the play position,
// a nudge (",", ".") moves one tag by a few hundredths, and the replay key asks the host to play
// the line again. The decisions are here; the window procedure only calls them.
//
// How the window uses it:
//   Enter          tapTag(edit, settings.TapOffset)
//   Backspace      takeBackTap(edit)
//   Z, undo menu   undoWithTapCursor(edit)           (a tap taken back moves the cursor back too)
//   , . < >        nudgeTag(edit, deltaCs)
//   P              the host jumps to startReplay(edit)
//   each frame     tapMarker(...)                    (where the next tap lands, underlined)
// Texts go to tagEditStatusSink, as those of the other edits.
#pragma once
#include <stdint.h>

#include "display/line_slot.h"
#include "lyrics/lyrics_document.h"
#include "recorder/tag_edit.h"
#include "recorder/window_rules.h"

// ---- Units ----

// The end of the unit starting at byte `pos` of a text of `length` bytes: the next unit's start,
// or `length`. A unit is one whole Shift-JIS character, or a run of ASCII letters, digits and
// apostrophes (a word); the spaces after it (ASCII and full-width) belong to it.
int32_t unitEnd(const char *text, int32_t length, int32_t pos);

// The place after `pos` where the tap cursor stops next in `row`: the end of the unit at `pos`
// or an existing tag before it, whichever comes first (so that a timed line is retimed tag by
// tag); the text's length at most.
int32_t nextTapStop(const LyricLine &row, int32_t pos);

// ---- The tap cursor ----

// Where the next tap goes: row `line`, byte `pos` (0 the start tag, the text's length the
// closing tag). `line` is -1 when there is nothing to time.
struct TapCursor {
    int32_t line;
    int32_t pos;
};

// The cursor the next tap uses: the state's own while it stands near the lines on screen (on
// or up to two rows past one of them), else the start of the current row's line. Past the last
// line it stays there (line lastLine + 1): the song is timed to its end.
TapCursor tapCursorNow(const EditTarget &edit);

// Enter: a tag at now minus `offsetMs` (the reaction time, kept to the song's start) on the
// cursor's place: the tag standing there is retimed, else one is added. The cursor moves to the
// next stop, after the closing tag to the start of the next row with text. One undo step.
// A line without room for another tag is said on the status bar and the cursor goes on to its
// closing tag. Returns 1 when the document changed.
int tapTag(const EditTarget &edit, int32_t offsetMs);
// Backspace: takes back the newest tap (while it is the newest edit) and puts the cursor back
// on its place.
int takeBackTap(const EditTarget &edit);
// Undo (Z) that also puts the tap cursor back when the edit undone was a tap.
int undoWithTapCursor(const EditTarget &edit);

// ---- Nudging ----

// The times a tag may take without passing its neighbours: from the tag before it to the one
// after it (each when set), within 0..kLatestTime.
struct TagTimeBounds {
    int32_t earliest, latest;
};
TagTimeBounds tagTimeBounds(const LyricLine &row, int32_t slot);

// The tag a nudge moves: the label under the pointer, else the tag the newest edit placed
// (tap, click or nudge). 0 when there is none.
struct NudgedTag {
    int32_t line, slot;
};
int findNudgedTag(const EditTarget &edit, NudgedTag *out);

// "," and ".": moves that tag by `deltaCs` (-1/+1, with Shift -10/+10), held between its
// neighbours; the status bar says the new time. One undo step; 0 (and no step) when it could not
// move.
int nudgeTag(const EditTarget &edit, int32_t deltaCs);

// ---- Replay ----

// The row the replay key plays again: that of the tap cursor while taps are timing, else the
// current row's; -1 without one.
int32_t replayLine(const EditTarget &edit);
// Two seconds before the start of `line` (the nearest timed row before it when it has none yet),
// never before the song's start.
uint32_t replayPositionMs(const LyricsDocument &doc, int32_t line);
// P: where the host is to jump. While taps are timing, the tap cursor goes back to the start of
// the row played again, so that the next taps time it afresh.
uint32_t startReplay(const EditTarget &edit);

// ---- The marker of the next unit ----

enum { kClosingMarkerWidth = 8, kTapMarkerBelow = 19, kTapMarkerHeight = 2 };

struct TapMarker {
    int32_t row;       // the editor row (0 or 1) showing the cursor's line, or -1: no marker
    int32_t x, width;  // window columns of the underline
};

// The underline under the unit the next tap times (a short one after the text for the closing
// tag), in the editor row that shows the cursor's line, measured in that row's font. Only once
// taps are timing: a recorder never tapped in shows no marker.
TapMarker tapMarker(const LyricsDocument &doc, const RecorderState &state, const LineSlot slots[2],
                    const TextMeasurer &measure);
