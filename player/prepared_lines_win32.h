// The lines prepared ahead (player/prepared_lines.h) drawn into a memory bitmap of the lyric
// surface's size and pixel format, at the rows the slot's bands have on the lyric surface, and
// copied into the lyric surface when the line enters its slot. Drawing every frame whole (the
// reference way) prepares nothing.
#pragma once
#include <stdint.h>

#include "display/line_versions_win32.h"

// The colours of the player's two versions of a line, from the settings.
LineColours playerLineColours();

// After the lyric surface exists: the memory bitmap in its format (none, and nothing prepared, when
// the format is not one the bitmap can take or it cannot be made).
void initPreparedLines();
void quitPreparedLines();
// What was prepared, and what the lyric surface's bands hold, is for another song's font, colours
// or lines.
void forgetPreparedLines();
// The lyric surface was cleared (or lost): its bands hold nothing known.
void forgetSlotBandsDrawn();
// Slot s's bands were cleared; its line was then drawn into them and measured.
void noteSlotBandsCleared(int s);
void noteSlotLineDrawn(int s);

// A few steps of the preparations of both slots' next rows. Returns the steps taken.
int prepareLinesAhead();

// Slot s's line when its bands on the lyric surface hold it already (placed again at the row it
// shows): its widths are put back. Else, when it was prepared (whole or in part): what is left is
// drawn, the slot's bands are replaced by the prepared ones and the slot's widths are measured.
// Returns 0 when neither holds: the caller then draws it.
int placePreparedLine(int s);
