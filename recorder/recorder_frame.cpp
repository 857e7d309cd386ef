/*
 * Decides what the recorder window shows: which document rows the two line slots hold and when
 * they move on, how the rendered line bitmap is cut into sung and unsung copies, where the pointer
 * caret and the tag-list labels go, and the texts of the title bar and the save messages.
 * stepRecorderSlot hands the shared stepSlot the recorder's rules through a SlotStepRules bundle
 * whose context is the RecorderStepMode. tagListContent takes a snapshot of everything a tag
 * list's drawing depends on, and isTagListKept compares two snapshots so that an unchanged list
 * need not be drawn again. The text builders append through appendWholeCharacters, which cuts at
 * whole characters with wholeCharacterPrefix.
 */
#include "recorder/recorder_frame.h"

#include <stdio.h>
#include <string.h>

#include "display/play_position.h"
#include "lyrics/lyrics_path.h"
#include "resources/texts.h"

//-----------------------------------------------------------------------------
// Line slots
//-----------------------------------------------------------------------------

int isRowInDocument(const LyricsDocument &doc, int32_t row) { return row >= 0 && row <= validLastLine(doc); }

static int32_t tagTime(const LyricLine &line, int32_t slot) { return line.tags[slot].time; }

// An out-of-range segment is read as 0, which keeps the tag index inside 0..kLastSegment.
static int32_t clampedSegment(const LineSlot &slot) {
    return (slot.segment >= 0 && slot.segment <= kLastSegment) ? slot.segment : 0;
}

// A plain-text document moves on as soon as a line is complete. A timed one moves on when the
// next row of this slot begins within a second or a second has passed since the line ended; the
// editor never moves past the last line, so the line being timed stays in view.
static int recorderMayLeaveFinishedLine(const LyricsDocument &doc, int32_t row, int32_t closingSlot, int64_t p,
                                        const void *context) {
    // The context is the RecorderStepMode that stepRecorderSlot put into the rules.
    const RecorderStepMode &mode = *(const RecorderStepMode *)context;
    if (mode.lyricLock) return 0;
    if (!doc.timed) return 1;
    // Each slot shows every other row, so the next row of this slot is two ahead.
    int32_t successorStart = rowStartTime(doc, row + 2);
    if (!mode.displayOnly && successorStart == kNoTime) return 0;
    // p is in centiseconds, so 100 is one second. At p = 5000, a successor starting at 5080 lets
    // the slot move on, and so does a closing tag at 4890, since 4890 < 4900.
    return successorStart < p + 100 || tagTime(doc.lines[row], closingSlot) < p - 100;
}

float stepRecorderSlot(LineSlot &slot, LyricsDocument &doc, uint32_t posMs, const RecorderStepMode &mode) {
    // isRowInDocument bounds the rows a slot may hold; `mode` only has to outlive this call.
    SlotStepRules rules = {isRowInDocument, recorderMayLeaveFinishedLine, &mode};
    return stepSlot(slot, doc, posMs, rules);
}

int isRecorderSlotVisible(const LineSlot &slot, const LyricsDocument &doc, uint32_t posMs) {
    if (!isRowInDocument(doc, slot.line)) return 0;
    const LyricLine &line = doc.lines[slot.line];
    int32_t k = clampedSegment(slot);
    int64_t p = posMs / 10;
    // A plain-text line without times is always shown.
    if (tagTime(line, k) == kNoTime && !doc.timed) return 1;
    // Tags before 3 seconds and every segment past the first are shown. Otherwise the first
    // segment appears 4 seconds before its start: with tags 1000 and 1200, it is visible for 600 <
    // p < 1200.
    if (tagTime(line, k) < 300 || k != 0) return 1;
    return tagTime(line, k) < p + 400 && p < tagTime(line, k + 1);
}

void applyScrollRequest(LineSlot slots[2], const LyricsDocument &doc, int32_t *request) {
    if (*request != 0) {
        // Only the sign counts: each slot moves two rows, which keeps it on its own rows. A slot
        // whose target lies outside 0..validLastLine stays, so with rows 2 and 3 and a last line
        // of 4 a step down gives 4 and 3.
        int32_t step = *request < 0 ? -2 : 2;
        for (int s = 0; s < 2; s++) {
            int64_t target = (int64_t)slots[s].line + step;
            if (target < 0 || target > validLastLine(doc)) continue;
            slots[s].line = (int32_t)target;
            slots[s].dirty = 1;
        }
    }
    *request = 0;
}

//-----------------------------------------------------------------------------
// Copies of the rendered line
//-----------------------------------------------------------------------------

int32_t recorderFontHeight(int32_t songFontHeight) {
    // Clamped to kMinLyricFontHeight..kMaxRecorderFontHeight.
    if (songFontHeight < kMinLyricFontHeight) return kMinLyricFontHeight;
    return songFontHeight > kMaxRecorderFontHeight ? kMaxRecorderFontHeight : songFontHeight;
}

int32_t boxFontHeight(const TextBox &box) {
    // The box height less 8 pixels of margin, computed in 64 bits so that extreme coordinates
    // cannot overflow.
    int64_t h = (int64_t)box.bottom - box.top - 8;
    if (h < 1) return kMinLyricFontHeight;
    return h > kMaxRecorderFontHeight ? kMaxRecorderFontHeight : (int32_t)h;
}

int32_t skinBoxFontHeight(const TextBox &box0, const TextBox &box1) {
    int32_t h0 = boxFontHeight(box0), h1 = boxFontHeight(box1);
    // The smaller of the two, so that one font fits both boxes.
    return h0 < h1 ? h0 : h1;
}

static int32_t atLeastZero(int64_t v) { return v < 0 ? 0 : (int32_t)v; }

// Keeps the source inside the bitmap; a copy that has nothing left gets width 0.
static BandCopy bandCopy(int64_t srcX, int64_t srcY, int64_t width, int64_t height, int64_t destX, int64_t destY) {
    // Clipping the left edge moves the destination right by the same amount: srcX -5, width 30,
    // destX 10 become srcX 0, width 25, destX 15.
    if (srcX < 0) {
        width += srcX;
        destX -= srcX;
        srcX = 0;
    }
    if (srcX + width > kRecorderBitmapWidth) width = kRecorderBitmapWidth - srcX;
    if (srcY < 0 || srcY >= kRecorderBitmapHeight) height = 0;
    else if (srcY + height > kRecorderBitmapHeight) height = kRecorderBitmapHeight - srcY;
    BandCopy c = {atLeastZero(srcX), atLeastZero(srcY), atLeastZero(width), atLeastZero(height),
                  (int32_t)destX, (int32_t)destY};
    // Both are zeroed when either is, so a caller need test only one.
    if (c.width == 0 || c.height == 0) c.width = c.height = 0;
    return c;
}

// Sung version from the left edge to `wiped`, unsung version from there to the end of the line.
static SlotCopies splitAt(int32_t s, int32_t fs, int32_t lineWidth, int64_t wiped, int32_t rows, int32_t x, int32_t y) {
    // The wipe is clamped to 0..lineWidth + kLineEndMargin. Band 2s+1 holds the sung rendering and
    // band 2s the unsung one, and the unsung copy starts at x + wiped, so the halves join. With
    // wiped 80, pixels 0..80 come from the sung band and 80..end from the unsung one.
    int64_t end = (int64_t)lineWidth + kLineEndMargin;
    if (wiped < 0) wiped = 0;
    if (wiped > end) wiped = end;
    SlotCopies c;
    c.sung = bandCopy(0, bandTop(fs, 2 * s + 1), wiped, rows, x, y);
    c.unsung = bandCopy(wiped, bandTop(fs, 2 * s), end - wiped, rows, (int64_t)x + wiped, y);
    return c;
}

SlotCopies editingSlotCopies(int32_t s, int32_t fs, int32_t lineWidth, int32_t wiped) {
    // Both rows start at kEditLineLeft, and row s sits kEditLineSpacing × s lower; each copy is fs
    // + 6 rows high.
    return splitAt(s, fs, lineWidth, wiped, fs + 6, kEditLineLeft, kEditLineTop + kEditLineSpacing * s);
}

SlotCopies trackingSlotCopies(int32_t s, int32_t fs, int32_t lineWidth, int32_t mouseX) {
    // The wipe follows the pointer's distance from the line's left edge, worked out in 64 bits.
    return splitAt(s, fs, lineWidth, (int64_t)mouseX - kEditLineLeft, fs + 6, kEditLineLeft,
                   kEditLineTop + kEditLineSpacing * s);
}

static int isUsableBox(const TextBox &box, int32_t fs) {
    // A box needs some width and a height of at least the font size.
    return box.right > box.left && (int64_t)box.bottom - box.top >= fs;
}

static int32_t rowsInBox(const TextBox &box, int32_t y, int32_t rows) {
    int64_t room = (int64_t)box.bottom - y;
    // Rows are held to the room left below y inside the box; no room gives 0.
    return rows < room ? rows : atLeastZero(room);
}

int displayOnlySlotCopies(const TextBox &box, int32_t s, int32_t fs, int32_t lineWidth, int32_t wiped,
                          SlotCopies *out) {
    if (!isUsableBox(box, fs)) return 0;
    int64_t bw = (int64_t)box.right - box.left;
    int64_t end = (int64_t)lineWidth + kLineEndMargin;
    // Centres the font height vertically in the box.
    int32_t y = (int32_t)(box.top + ((int64_t)box.bottom - fs - box.top) / 2);
    // A line with more than 6 pixels to spare is centred horizontally and copied whole.
    if ((int64_t)lineWidth + 6 < bw) {
        int32_t x = (int32_t)(box.left + (bw - lineWidth) / 2);
        *out = splitAt(s, fs, lineWidth, wiped, rowsInBox(box, y, fs + 4), x, y);
        return 1;
    }
    // Too wide: a window of the box's width slides along the line with the wipe in its middle,
    // from the line's start until its end comes into view.
    int64_t half = bw / 2;
    int64_t w = wiped < 0 ? 0 : (wiped > end ? end : wiped);
    // With bw 300 and end 1000: w 100 gives start 0; w 500 gives start 350, with 150 sung and 150
    // unsung pixels; w 900 gives start 700, with 200 sung and 100 unsung.
    int64_t start = w - half;
    if (w <= half) start = 0;
    else if (end - w < half) start = end - bw;
    // A line only slightly narrower than the box would otherwise start left of 0.
    if (start < 0) start = 0;
    int32_t rows = rowsInBox(box, y, fs + 2);
    out->sung = bandCopy(start, bandTop(fs, 2 * s + 1), w - start, rows, box.left, y);
    int64_t unsungWidth = start + bw - w;
    // The unsung part stops at the end of the line.
    if (w + unsungWidth > end) unsungWidth = end - w;
    out->unsung = bandCopy(w, bandTop(fs, 2 * s), unsungWidth, rows, box.left + (w - start), y);
    return 1;
}

int notFoundOrigin(const TextBox &box, int32_t textWidth, TextOrigin *out) {
    // An empty box gives 0 and leaves `out` untouched.
    if (box.right <= box.left || box.bottom <= box.top) return 0;
    int64_t x = box.left + ((int64_t)box.right - textWidth - box.left) / 2;
    // Centred horizontally; text wider than the box starts at its left edge, 4 pixels below the
    // top.
    out->x = (int32_t)(x < box.left ? box.left : x);
    out->y = box.top + 4;
    return 1;
}

//-----------------------------------------------------------------------------
// Pointer caret
//-----------------------------------------------------------------------------

int32_t caretRowAt(int32_t mouseY, int displayOnly, int animEdit) {
    // No caret below the caret area, in display-only windows or while animation is edited;
    // otherwise kCaretLowerRowFrom splits the upper row from the lower one.
    if (mouseY >= kCaretAreaBottom || displayOnly || animEdit) return kNoCaretRow;
    return mouseY >= kCaretLowerRowFrom ? 1 : 0;
}

// Walks the character boundaries with shiftJisCharacterSize and stops at the first whose prefix
// width reaches the pointer less the indent. With boundaries at widths 0, 12 and 24 and a target
// of 20, the caret lands on the boundary at 24. A pointer past the text gives the line's end, and
// a target of 0 or less gives position 0.
CaretPlace findCaretPlace(const char *text, int32_t length, int32_t mouseX, MeasureTextFn measure, void *context) {
    int64_t target = (int64_t)mouseX - kCaretTextIndent;
    int32_t pos = 0;
    int32_t width = 0;
    while (pos < length) {
        width = pos > 0 ? measure(context, text, pos) : 0;
        if (width >= target) break;
        pos += shiftJisCharacterSize(text, pos, length);
    }
    if (pos >= length) {
        pos = length;
        width = length > 0 ? measure(context, text, length) : 0;
    }
    // The x is in window coordinates: the prefix width plus kEditLineLeft.
    CaretPlace place = {pos, width + kEditLineLeft};
    return place;
}

//-----------------------------------------------------------------------------
// Tag lists
//-----------------------------------------------------------------------------

static int isNearPreviousTag(const LyricLine &line, int32_t j) {
    // Near when within kTagLabelNearBytes of either of the two tags before it, counting only tags
    // that exist.
    for (int32_t back = 1; back <= 2 && back <= j; back++)
        if (line.tags[j].pos - line.tags[j - back].pos < kTagLabelNearBytes) return 1;
    return 0;
}

// A label's text: the whole time, or, when `shorten` is set and the label before it lies in the
// same minute, its seconds and hundredths alone.
static int32_t formatTagLabel(char *out, int32_t size, uint32_t timeMs, const TagLabel *previous, int shorten) {
    // The minute is ms / 60000. After a label at 61.50 s, a tag at 75230 ms shares minute 1 and
    // reads "15.23".
    if (!shorten || !previous || previous->timeMs / 60000u != timeMs / 60000u)
        return formatTimeTag(out, size, timeMs);
    int n = snprintf(out, (size_t)size, "%02u.%02u", (unsigned)(timeMs / 1000u % 60u), (unsigned)(timeMs / 10u % 100u));
    // snprintf reports the untruncated length, so the result is held to what the buffer took.
    return n < 0 ? 0 : (n < size ? n : size - 1);
}

// How far each label row is taken: a label fits a row that ends left of its tick.
struct LabelRows {
    // Each row's end: the right edge of its last label plus kTagLabelGap, starting at 0.
    int64_t end[kTagLabelRows];
};

// The preferred row first, then the others from the top; -1 when the label fits none.
static int32_t rowThatFits(const LabelRows &rows, int32_t preferred, int64_t x) {
    if (rows.end[preferred] <= x) return preferred;
    for (int32_t r = 0; r < kTagLabelRows; r++)
        if (rows.end[r] <= x) return r;
    return -1;
}

// The row whose labels end furthest left; ties go to the lower index.
static int32_t rowEndingFirst(const LabelRows &rows) {
    int32_t first = 0;
    for (int32_t r = 1; r < kTagLabelRows; r++)
        if (rows.end[r] < rows.end[first]) first = r;
    return first;
}

// Lays the labels out once, whole or (with `shorten`) shortened within the minute; returns the
// number of labels, and in `shifted` whether any stands right of its tick.
static int32_t layOutLabels(const LyricLine &line, int32_t closingTime, const int32_t segmentWidth[],
                            MeasureTextFn measure, void *context, int shorten, TagLabel out[kMaxTagLabels],
                            int *shifted) {
    // One label per tag until the tag whose time equals the next row's start, until a slot after
    // it holds position 0, or until kMaxTagLabels is reached.
    int32_t count = 0, labelRow = 0;
    int64_t x = 0;
    LabelRows rows = {};
    const TagLabel *previous = nullptr;  // the last label shown
    *shifted = 0;
    for (int32_t j = 0; j < kMaxTagLabels; j++) {
        if (tagTime(line, j) == closingTime) break;
        // A tag close to the tags before it moves to the next label row, cycling; any other tag
        // goes back to row 0.
        labelRow = (j > 0 && isNearPreviousTag(line, j)) ? (labelRow + 1) % kTagLabelRows : 0;
        TagLabel &label = out[count++];
        label = TagLabel{};
        label.tag = j;
        label.tickX = label.x = (int32_t)x;
        label.row = labelRow;
        label.timeMs = (uint32_t)tagTime(line, j) * 10u;
        // A hidden label keeps its tick but takes no text, occupies no row and is not used as
        // `previous`.
        label.shown = tagTime(line, j) < kTagLabelHiddenFrom;
        if (label.shown) {
            label.length = formatTagLabel(label.text, sizeof label.text, label.timeMs, previous, shorten);
            label.width = measure(context, label.text, label.length);
            int32_t row = rowThatFits(rows, labelRow, x);
            // When no row fits, the label goes onto the row that ends first and stands right of
            // its tick.
            if (row < 0) {
                row = rowEndingFirst(rows);
                label.x = (int32_t)rows.end[row];
                *shifted = 1;
            }
            rows.end[row] = (int64_t)label.x + label.width + kTagLabelGap;
            label.row = labelRow = row;
            previous = &label;
        }
        // Ticks lie at the cumulative widths of the segments before them.
        x += segmentWidth[j];
        if (line.tags[j + 1].pos == 0) break;
    }
    return count;
}

int32_t layoutTagLabels(const LyricsDocument &doc, int32_t row, const int32_t segmentWidth[],
                        MeasureTextFn measureLabel, void *context, TagLabel out[kMaxTagLabels]) {
    if (!isRowInDocument(doc, row)) return 0;
    const LyricLine &line = doc.lines[row];
    int32_t closingTime = rowStartTime(doc, row + 1);
    int shifted;
    int32_t count = layOutLabels(line, closingTime, segmentWidth, measureLabel, context, 0, out, &shifted);
    // Full times are tried first; when any label had to shift, the shortened form is laid out
    // instead, whether or not it still shifts.
    if (shifted) count = layOutLabels(line, closingTime, segmentWidth, measureLabel, context, 1, out, &shifted);
    return count;
}

int32_t tagListTop(int32_t n) { return kTagListTop + kTagListSpacing * n; }

int32_t tagLabelTop(int32_t n, int32_t labelRow) {
    // Each slot n owns kTagLabelRowsPerSlot label rows.
    return kTagLabelTop + kTagLabelRowHeight * (kTagLabelRowsPerSlot * n + labelRow);
}

int isPointInBox(int32_t x, int32_t y, int32_t left, int32_t top, int32_t width, int32_t height) {
    // A half-open box; the sums are done in 64 bits so that they cannot overflow.
    return x >= left && x < (int64_t)left + width && y >= top && y < (int64_t)top + height;
}

int isPointerOverListText(int32_t x, int32_t y, int32_t top, int32_t textWidth, int32_t textHeight) {
    // Strictly right of kEditLineLeft and left of the text's end.
    return x > kEditLineLeft && x < (int64_t)textWidth + kEditLineLeft && y >= top && y < (int64_t)top + textHeight;
}

//-----------------------------------------------------------------------------
// Kept tag lists
//-----------------------------------------------------------------------------

TagListContent tagListContent(const LyricsDocument &doc, int32_t n, int32_t row, int32_t hoverText,
                              int32_t hoverTag, int32_t hoverTagList) {
    TagListContent c;
    // Zeroing the whole struct also clears the text past `length`. A row outside the document
    // gives row -1 with everything else zero, so two such snapshots compare as kept.
    memset(&c, 0, sizeof c);
    c.kept = 1;
    c.row = -1;
    if (!isRowInDocument(doc, row)) return c;
    const LyricLine &line = doc.lines[row];
    c.row = row;
    c.closingTime = rowStartTime(doc, row + 1);
    // hoverText is 1-based, so list n's text is n + 1; a hovered tag counts only when the hovered
    // list is n.
    c.textHovered = hoverText == n + 1;
    c.hoveredTag = hoverTag > 0 && hoverTagList == n ? hoverTag : 0;
    c.length = textLengthOf(line);
    memcpy(c.text, line.text, (size_t)c.length);
    memcpy(c.tags, line.tags, sizeof c.tags);
    return c;
}

int isTagListKept(const TagListContent &shown, const TagListContent &now) {
    if (!shown.kept || !now.kept) return 0;
    if (shown.row != now.row || shown.closingTime != now.closingTime || shown.textHovered != now.textHovered ||
        shown.hoveredTag != now.hoveredTag || shown.length != now.length)
        return 0;
    // Only the first `length` bytes count; the tags are compared slot by slot across all working
    // slots.
    if (memcmp(shown.text, now.text, (size_t)shown.length) != 0) return 0;
    for (int32_t j = 0; j < kWorkingSlots; j++)
        if (shown.tags[j].time != now.tags[j].time || shown.tags[j].pos != now.tags[j].pos) return 0;
    return 1;
}

//-----------------------------------------------------------------------------
// Frame counters
//-----------------------------------------------------------------------------

int isTagListFrame(int32_t *tick) {
    // A value out of range restarts the count. With a period of 5, the calls return 0, 0, 0, 0, 1
    // and then start over.
    if (*tick < 0 || *tick >= kTagListPeriod) *tick = 0;
    *tick += 1;
    if (*tick < kTagListPeriod) return 0;
    *tick = 0;
    return 1;
}

int isLookupRetryFrame(int32_t *tick) {
    if (*tick < 0) *tick = 0;
    *tick += 1;
    // Returns 1 on the call after kLookupRetryFrames calls have returned 0, then starts over.
    if (*tick <= kLookupRetryFrames) return 0;
    *tick = 0;
    return 1;
}

//-----------------------------------------------------------------------------
// Texts
//-----------------------------------------------------------------------------

int32_t appendWholeCharacters(char *out, int32_t outSize, int32_t length, const char *text, int32_t textMax) {
    if (outSize <= 0) return 0;
    // An invalid length is clamped to the end of the buffer.
    if (length < 0 || length >= outSize) length = outSize - 1;
    // strnlen reads at most textMax bytes, so a field without a terminator is still bounded.
    int32_t n = (int32_t)strnlen(text, (size_t)(textMax < 0 ? 0 : textMax));
    // Only whole characters that fit before the terminator are taken: with outSize 10 and length
    // 7, two bytes fit, giving length 9.
    int32_t taken = wholeCharacterPrefix(text, n, outSize - 1 - length);
    memcpy(out + length, text, (size_t)taken);
    length += taken;
    // `out` is terminated even when nothing was appended.
    out[length] = 0;
    return length;
}

static int32_t appendLiteral(char *out, int32_t outSize, int32_t length, const char *text) {
    return appendWholeCharacters(out, outSize, length, text, (int32_t)strlen(text));
}

static int32_t appendField(char *out, int32_t outSize, int32_t length, const char *field) {
    // A song information field is read up to kSongInfoSize - 1 bytes.
    return appendWholeCharacters(out, outSize, length, field, kSongInfoSize - 1);
}

static int32_t formatTitleAndArtist(char *out, int32_t outSize, const SongInfo &info) {
    int32_t n = appendField(out, outSize, 0, info.title);
    n = appendLiteral(out, outSize, n, "/");
    return appendField(out, outSize, n, info.artist);
}

int32_t formatRecorderTitle(char *out, int32_t outSize, const SongInfo &info, int displayOnly,
                            int32_t hostPlayState, uint32_t posMs) {
    if (outSize <= 0) return 0;
    int32_t n = formatTitleAndArtist(out, outSize, info);
    if (displayOnly) {
        // Words and music appear only when both are filled in.
        if (info.words[0] && info.music[0]) {
            n = appendLiteral(out, outSize, n, kTextTitleWords);
            n = appendField(out, outSize, n, info.words);
            n = appendLiteral(out, outSize, n, kTextTitleMusic);
            n = appendField(out, outSize, n, info.music);
            n = appendLiteral(out, outSize, n, ")");
        }
        if (info.moaBy[0]) {
            n = appendLiteral(out, outSize, n, kTextTitleMoaBy);
            n = appendField(out, outSize, n, info.moaBy);
            n = appendLiteral(out, outSize, n, "]");
        }
        return n;
    }
    // An editing window shows STOPPED for a stopped host and the play time otherwise.
    if (hostPlayState == 0) return appendLiteral(out, outSize, n, " --- STOPPED");
    char tag[kMaxTimeTagLength + 1];
    formatTimeTag(tag, sizeof tag, posMs);
    n = appendLiteral(out, outSize, n, " --- TIME ");
    return appendLiteral(out, outSize, n, tag);
}

int32_t formatSaveDone(char *out, int32_t outSize, const char *savedPath) {
    return formatFileDone(out, outSize, kTextSaved, savedPath);
}

int32_t formatFileDone(char *out, int32_t outSize, const char *done, const char *savedPath) {
    if (outSize <= 0) return 0;
    int32_t n = appendLiteral(out, outSize, 0, done);
    const char *name = fileNamePart(savedPath);
    // Only the file name part of the path is appended, read up to kPathSize bytes.
    return appendWholeCharacters(out, outSize, n, name, (int32_t)strnlen(name, kPathSize));
}

int32_t formatSaveFailure(char *out, int32_t outSize, const char *lyricsPath, const char *reason) {
    if (outSize <= 0) return 0;
    char target[kPathSize] = "";
    // The message names the path the save writes to, which lyricsSavePath derives from lyricsPath.
    lyricsSavePath(target, sizeof target, lyricsPath);
    int n = snprintf(out, (size_t)outSize, kTextLyricsNotSaved, target, reason);
    return n < 0 ? 0 : (n < outSize ? n : outSize - 1);
}

int32_t formatSaveQuestion(char *out, int32_t outSize, const SongInfo &info, int animEdit) {
    if (outSize <= 0) return 0;
    int32_t n;
    // When animation is edited, the question names the title with "(anm)"; otherwise it names
    // title and artist.
    if (animEdit) {
        n = appendField(out, outSize, 0, info.title);
        n = appendLiteral(out, outSize, n, "(anm)");
    } else {
        n = formatTitleAndArtist(out, outSize, info);
    }
    return appendLiteral(out, outSize, n, kTextSaveQuestionTail);
}
