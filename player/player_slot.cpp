#include "player/player_slot.h"

#include "player/player_layout.h"
#include "display/play_position.h"

static int32_t tagTime(const LyricLine &line, int32_t slot) { return line.tags[slot].time; }

float segmentFraction(uint32_t posMs, int32_t startCs, int32_t endCs) {
    int64_t start = (int64_t)startCs * 10;
    int64_t span = (int64_t)endCs * 10 - start;
    int64_t done = (int64_t)posMs - start;
    if (done < 0) return 0.0f;
    if (span == 0) return done > 0 ? 1.0f : 0.0f;  // 0/0 is not a number: below 0
    float f = (float)done / (float)span;
    if (!(f > 0.0f)) return 0.0f;
    return f > 1.0f ? 1.0f : f;
}

int isClosingTag(const LyricLine &line, int32_t slot) { return line.tags[slot].pos == textLengthOf(line); }

int isSlotIdle(const LineSlot &slot, const LyricsDocument &doc) { return rowStartTime(doc, slot.line) == kNoTime; }

// The wipe cannot go past the last working slot: a line whose tags never reach the end of its
// text ends there.
static int endsLine(const LyricLine &line, int32_t slot) {
    return isClosingTag(line, slot) || slot >= kWorkingSlots - 1;
}

// Segment k ends before it starts. An empty slot k + 1 is no tag at all: the closing tag fills it
// before it is wiped to.
static int isBackwardSegment(const LyricLine &line, int32_t k) {
    int slotInUse = line.tags[k + 1].pos != 0 || isClosingTag(line, k + 1);
    return slotInUse && tagTime(line, k) > tagTime(line, k + 1);
}

static void advanceSegment(LineSlot &slot) {
    slot.wipedWidth += slot.segmentWidth[slot.segment];
    slot.segment += 1;
}

// The finished line makes room for the next row of this slot when that row begins within a
// second, when a second has passed since the line ended, or at the very start of the song.
static int playerMayLeaveFinishedLine(const LyricsDocument &doc, int32_t row, int32_t closingSlot, int64_t p,
                                      const void *) {
    int32_t successorStart = rowStartTime(doc, row + 2);
    if (successorStart != kNoTime && p + 100 > successorStart) return 1;
    if (p - 100 > tagTime(doc.lines[row], closingSlot)) return 1;
    return p < 100;
}

static int rowStarts(const LyricsDocument &doc, int32_t row) { return rowStartTime(doc, row) != kNoTime; }

static void moveToNextRow(LineSlot &slot) {
    slot.line += 2;
    slot.segment = 0;
    slot.wipedWidth = 0;
    slot.dirty = 1;
}

float stepSlot(LineSlot &slot, LyricsDocument &doc, uint32_t posMs, const SlotStepRules &rules) {
    if (!rules.rowHasLine(doc, slot.line)) return 0.0f;
    if (slot.segment < 0 || slot.segment > kLastSegment) slot.segment = 0;
    int64_t p = posMs / 10;
    LyricLine *line = &doc.lines[slot.line];
    int32_t k = slot.segment;

    // A line about to be wiped past its last tag gets its closing tag (without the terminator
    // the reader writes), and so does a timed line whose end a save marked without a time.
    bool untimedEnd = doc.timed && line->tags[k + 1].pos != 0 && isClosingTag(*line, k + 1) &&
                      tagTime(*line, k + 1) == kNoTime;
    if ((line->tags[k + 1].pos == 0 && !isClosingTag(*line, k)) || untimedEnd) addClosingTag(doc, slot.line, 0);
    float f = segmentFraction(posMs, tagTime(*line, k), tagTime(*line, k + 1));
    // A last segment that ends before it starts is skipped like any backward segment: the line
    // is then wiped to its end, so that it still finishes and makes room for the next.
    if (isBackwardSegment(*line, k) && endsLine(*line, k + 1)) f = 1.0f;

    if (f == 1.0f && endsLine(*line, k + 1)) {
        if (!rules.mayLeaveFinishedLine(doc, slot.line, k + 1, p, rules.context)) return f;
        moveToNextRow(slot);
        if (!rules.rowHasLine(doc, slot.line)) return 0.0f;
        line = &doc.lines[slot.line];
        // The new line starts unwiped, not with the finished line's full fraction.
        f = segmentFraction(posMs, tagTime(*line, 0), tagTime(*line, 1));
    } else if (f == 1.0f) {
        advanceSegment(slot);
        f = 0.0f;
    }

    k = slot.segment;
    if (isBackwardSegment(*line, k)) {
        if (endsLine(*line, k + 1)) return 1.0f;
        advanceSegment(slot);
        f = 0.0f;
    }
    return f;
}

float stepLineSlot(LineSlot &slot, LyricsDocument &doc, uint32_t posMs) {
    static const SlotStepRules kPlayerRules = {rowStarts, playerMayLeaveFinishedLine, nullptr};
    return stepSlot(slot, doc, posMs, kPlayerRules);
}

int isSlotVisible(const LineSlot &slot, const LyricsDocument &doc, uint32_t posMs) {
    if (isSlotIdle(slot, doc)) return 0;
    int64_t p = posMs / 10;
    const LyricLine &line = doc.lines[slot.line];
    if (tagTime(line, 0) < 300 || slot.segment != 0) return 1;
    return tagTime(line, 0) < p + 400 && tagTime(line, 1) > p;
}

int32_t wipeWidth(const LineSlot &slot, float f) {
    int32_t segment = (slot.segment >= 0 && slot.segment < kWorkingSlots) ? slot.segment : 0;
    int64_t w = (int64_t)slot.wipedWidth + (int64_t)((float)slot.segmentWidth[segment] * f);
    int64_t lineEnd = (int64_t)slot.lineWidth + kLineEndMargin;
    if (w < 0) return 0;
    return (int32_t)(w > lineEnd ? lineEnd : w);
}

void measureSlotLine(LineSlot &slot, const LyricLine &line, MeasureTextFn measure, void *context) {
    int32_t length = textLengthOf(line);
    slot.lineWidth = measure(context, line.text, length);
    for (int32_t j = 0; j < kWorkingSlots; j++) slot.segmentWidth[j] = 0;
    for (int32_t j = 0; j < kMeasuredSegments; j++) {
        int32_t from = line.tags[j].pos, to = line.tags[j + 1].pos;
        if (from >= 0 && from < length && to > from) {
            int32_t count = (to > length ? length : to) - from;
            slot.segmentWidth[j] = measure(context, line.text + from, count);
        }
        if (to == length) slot.segmentWidth[j] += kOutlineExtraWidth;
    }
}
