#include "recorder/mouse_tracking.h"

#include <assert.h>
#include <string.h>

#include "display/line_slot.h"
#include "recorder/recorder_frame.h"
#include "lyrics/lyrics_document.h"
#include "recorder/recorder_state.h"
#include "recorder/tag_edit.h"

// Two samples for every character of the longest line.
static_assert(kTrackingSampleCount >= 2 * (kLineTextSize - 1), "a sample pair for every character");

enum { kMaxCharacters = kLineTextSize - 1 };

// Byte offsets of the characters of `text` (a lead byte takes its trail byte along); off[n] is
// the length. Returns n.
static int32_t characterOffsets(const char *text, int32_t length, int32_t off[kMaxCharacters + 1]) {
    int32_t n = 0, pos = 0;
    while (pos < length && n < kMaxCharacters) {
        off[n++] = pos;
        pos += shiftJisCharacterSize(text, pos, length);
    }
    off[n] = length < pos ? length : pos;
    return n;
}

// Points the pointer went past without taking them (a narrow character whose second point lies
// beyond the next one's first, or a jump at the end of the line) count as passed now: otherwise
// the line would be timed with a sample left over from an earlier line.
static void fillSamplesUpTo(RecorderState &state, int32_t last, int32_t now) {
    int32_t from = state.trackingHigh > 1 ? state.trackingHigh - 1 : 0;
    for (int32_t i = from; i <= last && i < kTrackingSampleCount; i++) state.trackingSamples[i] = now;
}

static void takeSample(RecorderState &state, int32_t index, int32_t now) {
    assert(index >= 0 && index < kTrackingSampleCount && "two samples for every character of a line");
    if (index < 0 || index >= kTrackingSampleCount) return;  // kept in builds without asserts
    fillSamplesUpTo(state, index, now);
    state.trackingHigh = index + 2;
}

// Records the moments the pointer first passes one and two thirds of each character.
static void sampleLine(RecorderState &state, const LyricLine &row, int32_t x, int32_t now, MeasureTextFn measure,
                       void *context) {
    int32_t off[kMaxCharacters + 1];
    int32_t n = characterOffsets(row.text, textLengthOf(row), off);
    int32_t prev = 0;
    for (int32_t k = 0; k < n && prev < x; k++) {
        int32_t cur = measure(context, row.text, off[k + 1]);
        int32_t w = cur - prev;
        if (prev + w / 3 < x && state.trackingHigh < 2 * k + 2) takeSample(state, 2 * k, now);
        if (prev + (2 * w) / 3 + 3 < x && state.trackingHigh < 2 * k + 3) takeSample(state, 2 * k + 1, now);
        prev = cur;
    }
}

// The start tag and the tags where the pace of samples 0..end changes, from slot 1 on: up to seven,
// the slot of an eighth change is returned for the closing tag. Returns the slot after them.
static int32_t placePaceTags(const RecorderState &state, LyricLine &row, const int32_t off[], int32_t end) {
    const int32_t *s = state.trackingSamples;
    row.tags[0].time = state.trackingStartTime;
    row.tags[0].pos = 0;
    int32_t t = 1;
    double pace = (double)s[1] - s[0];
    int32_t anchor = 0;
    for (int32_t i = 1; i < end; i++) {
        int32_t cur = s[i + 1];
        double predicted = pace * (i - anchor + 1) + s[anchor];
        if (predicted - kTrackingPaceTolerance < cur && cur < predicted + kTrackingPaceTolerance) {
            pace = (pace + cur - s[i]) * 0.5;
            continue;
        }
        if (!((int64_t)row.tags[t - 1].time + kTrackingMinTagGap < s[i])) continue;
        row.tags[t].time = s[i];
        row.tags[t].pos = (i % 2 == 0) ? off[i / 2] : off[i / 2 + 1];
        pace = (double)cur - s[i];
        anchor = i;
        if (t >= kTrackingLastInLineSlot) break;
        t++;
    }
    return t;
}

static void emptySlotsFrom(LyricLine &row, int32_t first) {
    for (int32_t k = first; k < kWorkingSlots; k++) {
        row.tags[k].time = kNoTime;
        row.tags[k].pos = 0;
    }
}

// A whole line: its pace tags and the closing tag. Slots after the closing tag are emptied so that
// no tag of an earlier timing remains behind it.
static void deriveTags(const RecorderState &state, LyricLine &row, const int32_t off[], int32_t n, int32_t length,
                       int32_t now) {
    int32_t t = placePaceTags(state, row, off, 2 * n - 3);
    row.tags[t].time = now;
    row.tags[t].pos = length;
    emptySlotsFrom(row, t + 1);
}

int endTrackingKeepingTags(const EditTarget &edit) {
    RecorderState &state = edit.state;
    int32_t line = currentLine(edit);
    int32_t sampled = state.trackingHigh - 1;  // samples 0 .. trackingHigh - 2 are taken
    int kept = 0;
    if (state.trackingActive && state.trackingStarted && sampled >= 2 && line >= 0) {
        LyricLine &row = edit.doc.lines[line];
        int32_t off[kMaxCharacters + 1];
        characterOffsets(row.text, textLengthOf(row), off);
        TimeTag before[kWorkingSlots];
        memcpy(before, row.tags, sizeof before);
        // Without a closing tag, the slot an eighth change of pace would give it stays empty too.
        emptySlotsFrom(row, placePaceTags(state, row, off, sampled - 1));
        pushRowUndo(state, TrackedInPart, line, before, row);
        state.modified = 1;
        edit.slots[state.currentRow].dirty = 1;
        kept = 1;
    }
    state.trackingActive = 0;
    state.trackingArmed = 0;
    return kept;
}

static void restartOnOtherRow(RecorderState &state) {
    state.currentRow = 1 - state.currentRow;
    state.mouseX = kTrackingTextLeft;
    state.trackingHigh = 0;
    state.trackingStarted = 0;
    state.pointerCountdown = kTrackingPointerCountdown;
}

static int32_t currentRowTextLength(const EditTarget &edit) {
    int32_t line = currentLine(edit);
    return line < 0 ? 0 : textLengthOf(edit.doc.lines[line]);
}

static TrackingResult finishLine(const EditTarget &edit, int32_t line, int32_t now) {
    RecorderState &state = edit.state;
    LyricLine &row = edit.doc.lines[line];
    int32_t length = textLengthOf(row);
    int32_t off[kMaxCharacters + 1];
    int32_t n = characterOffsets(row.text, length, off);
    fillSamplesUpTo(state, 2 * n - 1, now);
    deriveTags(state, row, off, n, length, now);
    state.modified = 1;
    edit.slots[state.currentRow].dirty = 1;
    restartOnOtherRow(state);
    TrackingResult result = {1, 1, 0};
    // The end of the lyrics: the next row has no text (or lies past the document).
    if (currentRowTextLength(edit) == 0) {
        state.trackingArmed = 0;
        state.trackingActive = 0;
        result.trackingEnded = 1;
    }
    return result;
}

TrackingResult trackMouseMove(const EditTarget &edit, MeasureTextFn measure, void *context, int displayOnlyWindow,
                              int32_t hostPlayState) {
    RecorderState &state = edit.state;
    TrackingResult none = {0, 0, 0};
    if (!state.trackingActive || displayOnlyWindow || hostPlayState == 0 || !measure) return none;
    int32_t line = currentLine(edit);
    if (line < 0) return none;
    int32_t now = nowCs(edit);
    if (!state.trackingStarted && state.mouseX > kTrackingStartFromX) {
        state.trackingStarted = 1;
        state.trackingStartTime = now;
    }
    sampleLine(state, edit.doc.lines[line], state.mouseX - kTrackingTextLeft, now, measure, context);
    if (state.mouseX >= edit.slots[state.currentRow].lineWidth + kTrackingTextLeft) return finishLine(edit, line, now);
    return none;
}

TrackingResult switchTrackingRow(RecorderState &state) {
    TrackingResult result = {0, 0, 0};
    if (state.currentRow != 0 && state.currentRow != 1) state.currentRow = 0;
    restartOnOtherRow(state);
    result.rowSwitched = 1;
    return result;
}
void resumeMouseTracking(RecorderState &state) {
    state.trackingActive = 1;
    state.trackingStarted = 0;
    state.mouseX = kEditLineLeft;
    state.pointerCountdown = kTrackingPointerCountdown;
}

void startMouseTracking(RecorderState &state) {
    state.currentRow = 0;
    state.trackingArmed = 1;
    resumeMouseTracking(state);
}
