// Index:
//   [SECTION] Song information
//   [SECTION] Lyric edit
//   [SECTION] Tag adjust
//   [SECTION] After an edit
#include "recorder/edit_dialogs.h"

#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "recorder/recorder_frame.h"
#include "recorder/tag_edit.h"
#include "recorder/tap_timing.h"
#include "resources/resource_ids.h"
#include "resources/texts.h"
#include "settings/settings_dialog_model.h"

// An edit control counts its limit in characters: twice the field's bytes hold any text it can
// give, so the cut at a whole character is ours, not the control's.
enum { kSongInfoReadSize = 2 * kSongInfoSize, kLineReadSize = 2 * kLineTextSize, kNumberReadSize = 32 };

// Copies `text` into the field of `size` bytes, cut at a whole character; 1 when the field changed.
static int storeText(char *field, int32_t size, const char *text) {
    // Works in a scratch buffer of kSongInfoSize bytes, so a larger `size` is clamped and only
    // that many bytes are compared or written.
    char cut[kSongInfoSize];
    if (size > (int32_t)sizeof cut) size = (int32_t)sizeof cut;
    // Takes whole characters from `text` while they fit in `size` bytes with the terminator, and
    // returns the byte length kept.
    int32_t length = appendWholeCharacters(cut, size, 0, text, kSongInfoReadSize);
    // Compares at most `size` bytes, so a stored field that lacks its terminator but matches over
    // its full size counts as unchanged.
    if (strncmp(field, cut, (size_t)size) == 0) return 0;
    // Copies the terminator too, so the field always ends within `size` bytes.
    memcpy(field, cut, (size_t)length + 1);
    return 1;
}

//-----------------------------------------------------------------------------
// [SECTION] Song information
//-----------------------------------------------------------------------------

struct SongInfoField {
    int32_t controlId;
    size_t offset;  // in SongInfo
};

// The fill and store functions both walk this table, so one entry is all a text field of SongInfo
// needs to get its control.
static const SongInfoField kSongInfoFields[] = {
    {IDC_SONGINFO_TITLE, offsetof(SongInfo, title)}, {IDC_SONGINFO_ARTIST, offsetof(SongInfo, artist)},
    {IDC_SONGINFO_WORDS, offsetof(SongInfo, words)}, {IDC_SONGINFO_MUSIC, offsetof(SongInfo, music)},
    {IDC_SONGINFO_MOA_BY, offsetof(SongInfo, moaBy)},
};

// The field is found by adding its byte offset to the start of the struct; the const overload
// serves the fill path.
static char *songInfoField(SongInfo &info, const SongInfoField &field) { return (char *)&info + field.offset; }
static const char *songInfoField(const SongInfo &info, const SongInfoField &field) {
    return (const char *)&info + field.offset;
}

// Puts each song information text into its control, then writes the font size as unsigned decimal.
void fillSongInfoControls(const LyricsDocument &doc, const DialogControls *c) {
    char text[kSongInfoSize];
    for (const SongInfoField &field : kSongInfoFields) {
        // A field read without its terminator is still shown within its size.
        snprintf(text, sizeof text, "%.*s", kSongInfoSize - 1, songInfoField(doc.songInfo, field));
        c->setText(c->context, field.controlId, text);
    }
    char number[16];
    snprintf(number, sizeof number, "%lu", (unsigned long)(uint32_t)doc.fontSize);
    c->setText(c->context, IDC_SONGINFO_FONT_SIZE, number);
}

// Text that does not parse gives `defaultFontSize`; for example "12" gives 12.
int32_t fontSizeFromField(const char *text, int32_t defaultFontSize) {
    int32_t value = 0;
    // parseNumberField holds values past 32 bits at INT32_MAX; a size that large is no size.
    if (!parseNumberField(text, 0, &value) || value == INT32_MAX) return defaultFontSize;
    return value;
}

// Reads each control back and stores only whole characters; a control whose text cannot be read
// leaves its field as it was.
int storeSongInfoControls(const DialogControls *c, int32_t defaultFontSize, LyricsDocument &doc) {
    int changed = 0;
    char text[kSongInfoReadSize];
    for (const SongInfoField &field : kSongInfoFields) {
        if (!c->getText(c->context, field.controlId, text, sizeof text)) continue;
        changed |= storeText(songInfoField(doc.songInfo, field), kSongInfoSize, text);
    }
    if (c->getText(c->context, IDC_SONGINFO_FONT_LIST, text, sizeof text))
        changed |= storeText(doc.fontName, kFontNameSize, text);
    // Starts empty so a failed read never parses leftover stack bytes.
    char number[kNumberReadSize] = "";
    c->getText(c->context, IDC_SONGINFO_FONT_SIZE, number, sizeof number);
    int32_t size = fontSizeFromField(number, defaultFontSize);
    // Compared before the assignment below, so a size that falls back to the default still counts
    // as a change when it differs.
    changed |= size != doc.fontSize;
    doc.fontSize = size;
    return changed;
}

// Centres the text in the box and adds 2 to each axis; a 100x40 box with 60x20 text gives (22,
// 12). Integer division drops half a pixel on odd differences, and text larger than the box gives
// a negative origin.
PreviewOrigin songInfoPreviewOrigin(int32_t boxWidth, int32_t boxHeight, int32_t textWidth,
                                    int32_t textHeight) {
    return {(boxWidth - textWidth) / 2 + 2, (boxHeight - textHeight) / 2 + 2};
}

//-----------------------------------------------------------------------------
// [SECTION] Lyric edit
//-----------------------------------------------------------------------------

int32_t editedLineRow(const LyricsDocument &doc, const LineSlot slots[2], int32_t hoverText) {
    // hoverText 1 or 2 picks slot 0 or 1; any other value means no text is under the mouse.
    if (hoverText != 1 && hoverText != 2) return -1;
    int32_t row = slots[hoverText - 1].line;
    return isRowInDocument(doc, row) ? row : -1;
}

// Rows outside the line array are ignored; the text is copied by its stored length and then
// terminated.
void fillLineEditControls(const LyricsDocument &doc, int32_t row, const DialogControls *c) {
    if (row < 0 || row >= kMaxLines) return;
    char text[kLineTextSize];
    const LyricLine &line = doc.lines[row];
    memcpy(text, line.text, (size_t)textLengthOf(line));
    text[textLengthOf(line)] = '\0';
    c->setText(c->context, IDC_LYRIC_TEXT, text);
}

// The first character boundary at or after `pos`: a tag never stands between a lead byte and its
// trail byte. Walking from the line start tells lead bytes from trail bytes of the same value
// (the trail byte of "メ" is 0x81, itself a lead byte).
static int32_t wholeCharacterBoundary(const char *text, int32_t length, int32_t pos) {
    // Steps one character at a time from the line start; in a line starting "メa", pos 1 falls
    // inside the two-byte character and moves on to 2.
    int32_t at = 0;
    while (at < pos) at += shiftJisCharacterSize(text, at, length);
    return at;
}

// Slot 0 is left as it is. A tag past the new text's end, or at a negative position, is cleared to
// kNoTime at position 0, which marks the slot empty. Any other nonzero position moves forward to a
// character boundary.
static void fitTagsToText(LyricLine &line) {
    int32_t length = textLengthOf(line);
    for (int32_t k = 1; k < kWorkingSlots; k++) {
        TimeTag &tag = line.tags[k];
        if (tag.pos > length || tag.pos < 0) {
            tag.time = kNoTime;
            tag.pos = 0;
        } else if (tag.pos > 0) {
            tag.pos = wholeCharacterBoundary(line.text, length, tag.pos);
        }
    }
}

int32_t applyLineEdit(LyricsDocument &doc, int32_t row, const char *edited) {
    if (row < 0 || row >= kMaxLines || !edited) return kLineEditRefused;
    // A line break would split the line when the file is written.
    int32_t end = (int32_t)strcspn(edited, "\r\n");
    char text[kLineTextSize];
    int32_t length = appendWholeCharacters(text, kLineTextSize, 0, edited, end);
    // An edit that leaves no text is refused and the line stays untouched.
    if (length == 0) return kLineEditRefused;
    LyricLine &line = doc.lines[row];
    // A copy of the whole line, tags included, lets the result tell an edit that only moved tags
    // from one that changed nothing.
    LyricLine before = line;
    memcpy(line.text, text, (size_t)length + 1);
    fitTagsToText(line);
    // Runs after the tags are fitted, so it sees the new text length.
    addClosingTag(doc, row, 1);
    return memcmp(&before, &line, sizeof line) == 0 ? kLineEditUnchanged : kLineEditChanged;
}

// Reads into twice the line's bytes so that applyLineEdit, not the control, decides where the text
// is cut.
int32_t storeLineEditControls(const DialogControls *c, LyricsDocument &doc, int32_t row) {
    char text[kLineReadSize];
    if (!c->getText(c->context, IDC_LYRIC_TEXT, text, sizeof text)) return kLineEditRefused;
    return applyLineEdit(doc, row, text);
}

//-----------------------------------------------------------------------------
// [SECTION] Tag adjust
//-----------------------------------------------------------------------------

int findAdjustedTag(const LyricsDocument &doc, const LineSlot slots[2], int32_t mouseY,
                    int32_t hoverTag, AdjustedTag *out) {
    // The mouse row picks the list entry and hoverTag, which counts from 1, picks the slot. Slot 0
    // is always accepted; other slots need a nonzero position.
    int32_t listRow = tagListRowAt(mouseY);
    int32_t slot = hoverTag - 1;
    if (listRow < 0 || slot < 0 || slot >= kWorkingSlots) return 0;
    int32_t line = slots[listRow].line;
    if (!isRowInDocument(doc, line)) return 0;
    if (slot > 0 && doc.lines[line].tags[slot].pos == 0) return 0;  // an empty slot holds no tag
    *out = {listRow, line, slot};
    return 1;
}

// The time counts hundredths: 12345 gives 2 minutes, 123 % 60 = 3 seconds and 45 hundredths.
void fillTagAdjustControls(int32_t time, const DialogControls *c) {
    uint32_t t = (uint32_t)time;
    char number[16];
    snprintf(number, sizeof number, "%lu", (unsigned long)(t / 6000u));
    c->setText(c->context, IDC_TAG_MINUTES, number);
    snprintf(number, sizeof number, "%lu", (unsigned long)(t / 100u % 60u));
    c->setText(c->context, IDC_TAG_SECONDS, number);
    snprintf(number, sizeof number, "%lu", (unsigned long)(t % 100u));
    c->setText(c->context, IDC_TAG_HUNDREDTHS, number);
}

// A field that does not parse counts as 0. The 64-bit result keeps the weighted sum in
// tagTimeFromFields from overflowing.
static int64_t unsignedField(const char *text) {
    int32_t value = 0;
    return parseNumberField(text, 0, &value) ? value : 0;
}

// Fields carry over: minutes "1", seconds "75" and hundredths "5" give 5 + 7500 + 6000 = 13505.
// Totals past kLatestTime are clamped to it.
int32_t tagTimeFromFields(const char *minutes, const char *seconds, const char *hundredths) {
    int64_t total = unsignedField(hundredths) + 100 * unsignedField(seconds) + 6000 * unsignedField(minutes);
    return total > kLatestTime ? kLatestTime : (int32_t)total;
}

// Returns 0 when nothing changed or the tag is out of range, 1 when stored, and kTagAdjustRefused
// when the time falls outside the tag's bounds.
int storeTagAdjustControls(const DialogControls *c, LyricsDocument &doc, const AdjustedTag &tag) {
    if (tag.line < 0 || tag.line >= kMaxLines || tag.slot < 0 || tag.slot >= kWorkingSlots) return 0;
    char minutes[kNumberReadSize] = "", seconds[kNumberReadSize] = "", hundredths[kNumberReadSize] = "";
    c->getText(c->context, IDC_TAG_MINUTES, minutes, sizeof minutes);
    c->getText(c->context, IDC_TAG_SECONDS, seconds, sizeof seconds);
    c->getText(c->context, IDC_TAG_HUNDREDTHS, hundredths, sizeof hundredths);
    int32_t time = tagTimeFromFields(minutes, seconds, hundredths);
    TimeTag &target = doc.lines[tag.line].tags[tag.slot];
    // Checked before the bounds, so entering the current time again is never refused, even if that
    // time lies outside the bounds.
    if (target.time == time) return 0;
    TagTimeBounds bounds = tagTimeBounds(doc.lines[tag.line], tag.slot);
    if (time < bounds.earliest || time > bounds.latest) return kTagAdjustRefused;
    target.time = time;
    return 1;
}

int32_t formatTagAdjustRefusal(char *out, int32_t outSize, const LyricsDocument &doc, const AdjustedTag &tag) {
    if (!out || outSize <= 0) return 0;
    out[0] = '\0';
    if (tag.line < 0 || tag.line >= kMaxLines || tag.slot < 0 || tag.slot >= kWorkingSlots) return 0;
    TagTimeBounds bounds = tagTimeBounds(doc.lines[tag.line], tag.slot);
    char earliest[kMaxTimeTagLength + 1], latest[kMaxTimeTagLength + 1];
    // The bounds are in hundredths and are multiplied by 10 before formatTimeTag gets them.
    formatTimeTag(earliest, sizeof earliest, (uint32_t)bounds.earliest * 10u);
    formatTimeTag(latest, sizeof latest, (uint32_t)bounds.latest * 10u);
    // When the upper bound is kLatestTime, only the earliest allowed time is shown.
    int n = bounds.latest == kLatestTime ? snprintf(out, (size_t)outSize, kTextTagTimeFrom, earliest)
                                         : snprintf(out, (size_t)outSize, kTextTagTimeBetween, earliest, latest);
    // Returns the characters written; when snprintf truncated the text, that is outSize - 1.
    return n < 0 ? 0 : (n >= outSize ? outSize - 1 : n);
}

//-----------------------------------------------------------------------------
// [SECTION] After an edit
//-----------------------------------------------------------------------------

static void markRowDirty(LineSlot slots[2], int32_t row) {
    // Both slots may show the same row, and each such slot is marked for redraw.
    for (int32_t s = 0; s < 2; s++)
        if (slots[s].line == row) slots[s].dirty = 1;
}

// Unlike noteTagAdjusted, this also drops the undo entries held for the row.
void noteLineEdited(RecorderState &state, LineSlot slots[2], int32_t row) {
    state.modified = 1;
    markRowDirty(slots, row);
    dropUndoOfLine(state, row);
}

void noteTagAdjusted(RecorderState &state, LineSlot slots[2], int32_t row) {
    state.modified = 1;
    markRowDirty(slots, row);
}
