/*
 * Holds the single recorder window state and clears it to all zero bytes.
 */
#include "recorder/recorder_state.h"

#include <string.h>

RecorderState recorder;

void resetRecorderState() {
    // Zeroing the whole struct also empties the undo history and turns off the tap cursor.
    memset(&recorder, 0, sizeof recorder);
}
