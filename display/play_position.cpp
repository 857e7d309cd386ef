/*
 * Pure arithmetic on positions and rows: clamping to the uint32 range, the two corrections, the
 * seek test and the row scan that places the slots.
 */
#include "display/play_position.h"

static uint32_t clampToPosition(int64_t ms) {
    if (ms < 0) return 0;
    if (ms > (int64_t)UINT32_MAX) return UINT32_MAX;
    return (uint32_t)ms;
}

uint32_t correctForDrift(uint32_t posMs, int32_t delayCtrl, int32_t ctrlTimeMs, int32_t songLengthSec) {
    if (!delayCtrl || songLengthSec <= 0) return posMs;
    // For example, position 300000 ms, ctrlTimeMs 5000 and a 300 s song give 300000 × 5000 /
    // 300000 = a 5000 ms shift, so the result is 305000.
    int64_t shift = (int64_t)posMs * ctrlTimeMs / ((int64_t)songLengthSec * 1000);  // truncates toward 0
    return clampToPosition((int64_t)posMs + shift);
}

uint32_t correctForMidiDelay(uint32_t posMs, int32_t useSoft, int32_t softDelayMs, int32_t isMidi) {
    if (!useSoft || isMidi != 1) return posMs;
    return clampToPosition((int64_t)posMs - softDelayMs);
}

int isPositionJump(uint32_t posMs, uint32_t lastPosMs) {
    int64_t pos = posMs, last = lastPosMs;
    // The values are widened to 64 bits so the ±500 cannot wrap. For example, position 0 against
    // kNoFramePosition 65535 is a jump, and so is any position under 500 ms.
    return pos + kJumpThresholdMs < last || pos - kJumpThresholdMs > last || pos < kJumpThresholdMs;
}

int32_t validLastLine(const LyricsDocument &doc) {
    if (doc.lastLine < 0) return 0;
    if (doc.lastLine >= kMaxLines) return kMaxLines - 1;
    return doc.lastLine;
}

int32_t rowStartTime(const LyricsDocument &doc, int32_t row) {
    if (row < 0 || row > validLastLine(doc)) return kNoTime;
    return doc.lines[row].tags[0].time;
}

static int rowHasStarted(const LyricsDocument &doc, int32_t row, uint32_t p) {
    int32_t start = rowStartTime(doc, row);
    return start != kNoTime && (int64_t)p >= start;
}

int32_t rowInProgress(const LyricsDocument &doc, uint32_t posMs) {
    // Position 0 goes straight to row 0 without a scan.
    if (posMs == 0) return 0;
    // Tag times are in centiseconds, so the position is converted before it is compared with them.
    uint32_t p = posMs / 10;
    // The scan starts at row 1 because row 0 is the answer until row 1 has started.
    int32_t next = 1;
    while (next <= validLastLine(doc) && rowHasStarted(doc, next, p)) next++;
    return next - 1;
}

void placeLineSlots(LineSlot slots[2], const LyricsDocument &doc, uint32_t posMs) {
    int32_t current = rowInProgress(doc, posMs);
    // The row in progress and the row after it fill the two slots by parity. For example, current
    // 3 gives even 4 and odd 3, and current 0 gives even 0 and odd 1.
    int32_t even = (current % 2 == 0) ? current : current + 1;
    int32_t odd = (current % 2 == 0) ? current + 1 : current;
    slots[0].line = even;
    slots[1].line = odd;
    for (int s = 0; s < 2; s++) {
        slots[s].segment = 0;
        slots[s].wipedWidth = 0;
        slots[s].dirty = 1;
    }
}
