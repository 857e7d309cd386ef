// Mouse tracking: while the song plays, the user draws the pointer along the current line in step
// with the singing; the moments the pointer passes each character give the line's tags.
//
// How the window uses it (it keeps `recorder.mouseX`/`mouseY` up to date first):
//   mouse move                    TrackingResult r = trackMouseMove(edit, measureWithWindowFont, dc,
//                                                                   displayOnly, hostPlayState);
//   right button while tracking   TrackingResult r = switchTrackingRow(recorder);
// then, for r.rowSwitched, put the pointer at the start of the new current row (mouseX is 16 again)
// and redraw; r.trackingEnded means tracking stopped by itself (a row without text was reached).
// trackMouseMove does nothing unless `recorder.trackingActive` is set, the window edits (not
// display-only) and the host is not stopped. The measure callback gives the pixel width of the
// first `count` bytes of a text in the font the window draws the line with. Now is the edit's
// posMs / 10.
#pragma once
#include <stdint.h>

#include "player/player_slot.h"
#include "recorder/recorder_state.h"
#include "recorder/tag_edit.h"

enum {
    kTrackingTextLeft = 16,      // the line text starts 16 pixels from the window's left edge
    kTrackingStartFromX = 17,    // sampling starts once the pointer is right of this column
    kTrackingPaceTolerance = 40, // centiseconds a sample may differ from the pace and keep it
    kTrackingMinTagGap = 20,     // centiseconds between a change of pace and the tag before it
    kTrackingLastInLineSlot = 8, // the slot of the eighth change of pace gets the closing tag
    kTrackingPointerCountdown = 5,
};

struct TrackingResult {
    int lineFinished;   // the tracked line received its tags
    int rowSwitched;    // the other row is current now: the pointer goes back to its start
    int trackingEnded;  // tracking stopped at a row without text
};

// Tracking goes on after a modal question or dialog: from the left end of the current row, with
// the pointer pinned again shortly.
void resumeMouseTracking(RecorderState &state);
// Tracking starts on the first row (the T key, and a new song while RunAfterMode is on).
void startMouseTracking(RecorderState &state);

TrackingResult trackMouseMove(const EditTarget &edit, MeasureTextFn measure, void *context, int displayOnlyWindow,
                              int32_t hostPlayState);
// Esc while tracking records: tracking stops. A line the pointer had started on keeps the tags its
// passage gave so far (its start and the changes of pace up to the pointer, no closing tag), as
// one edit that Z takes back. Returns 1 when tags were kept.
int endTrackingKeepingTags(const EditTarget &edit);
// Leaves the tracked line as it was and goes on with the other row.
TrackingResult switchTrackingRow(RecorderState &state);
