#include "images/animation.h"

#include <string.h>

// One line of the file: its bytes without the line end. Bytes past its end read as 0, so a tag
// cut short by the line end never matches and nothing beyond the line is read.
struct AnimationLine {
    const unsigned char *bytes;
    int32_t length;
};

static unsigned char byteAt(const AnimationLine &line, int32_t i) {
    return i >= 0 && i < line.length ? line.bytes[i] : 0;
}

static unsigned char lowerAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? (unsigned char)(c + 32) : c; }

// `word` (lower case) at `i`, letters in any case.
static int matchesWord(const AnimationLine &line, int32_t i, const char *word) {
    for (int32_t k = 0; word[k]; k++)
        if (lowerAscii(byteAt(line, i + k)) != (unsigned char)word[k]) return 0;
    return 1;
}

// Digits taken as they come: value * 10 + byte - '0', in unsigned arithmetic so any byte wraps.
static uint32_t digitValue(unsigned char c) { return (uint32_t)c - (uint32_t)'0'; }

// The number before the next ',' from `i` (its first 10 bytes count). Returns the index after
// the ',', or -1 when the line has no ',' there.
static int32_t readNumber(const AnimationLine &line, int32_t i, int32_t *number) {
    uint32_t value = 0;
    int32_t k = i;
    while (k < line.length && line.bytes[k] != ',') {
        if (k - i < 10) value = value * 10u + digitValue(line.bytes[k]);
        k++;
    }
    if (k >= line.length) return -1;
    *number = (int32_t)value;
    return k + 1;
}

static uint32_t twoDigits(const AnimationLine &line, int32_t i) {
    return digitValue(byteAt(line, i)) * 10u + digitValue(byteAt(line, i + 1));
}

enum {
    kTimeLength = 8,  // MM:SS:CC; the separators and the closing ']' are not examined
    kMaxMinuteDigits = 6,  // the minutes of the largest time a switch holds
};

static int isDigitAt(const AnimationLine &line, int32_t i) {
    unsigned char c = byteAt(line, i);
    return c >= '0' && c <= '9';
}

// A time of 100 minutes or more, as written: three to six minute digits, then ":SS:CC]" exactly.
// Returns its length without the ']' (0 when the tag is not one), and its value in `time`. A
// two-digit minute field is never read here, so the fixed-position form keeps its meaning.
static int32_t readLongTime(const AnimationLine &line, int32_t at, int32_t *time) {
    int32_t digits = 0;
    uint32_t minutes = 0;
    while (digits <= kMaxMinuteDigits && isDigitAt(line, at + digits)) minutes = minutes * 10u + digitValue(byteAt(line, at + digits++));
    if (digits < 3 || digits > kMaxMinuteDigits) return 0;
    int32_t k = at + digits;
    if (byteAt(line, k) != ':' || !isDigitAt(line, k + 1) || !isDigitAt(line, k + 2) || byteAt(line, k + 3) != ':' ||
        !isDigitAt(line, k + 4) || !isDigitAt(line, k + 5) || byteAt(line, k + 6) != ']')
        return 0;
    int64_t value = ((int64_t)minutes * 60 + twoDigits(line, k + 1)) * 100 + twoDigits(line, k + 4);
    if (value > INT32_MAX) return 0;
    *time = (int32_t)value;
    return digits + 6;
}

// The switch tags of a line starting with '['.
static void readSwitchLine(const AnimationLine &line, SwitchList *switches) {
    int32_t i = 0;
    while (byteAt(line, i) == '[' && matchesWord(line, i + 1, "back=")) {
        FrameSwitch next;
        int32_t at = readNumber(line, i + 6, &next.number);
        if (at < 0) return;
        int32_t length = readLongTime(line, at, &next.time);
        if (length == 0) {
            if (at + kTimeLength > line.length) return;
            next.time = (int32_t)((twoDigits(line, at) * 60u + twoDigits(line, at + 3)) * 100u + twoDigits(line, at + 6));
            length = kTimeLength;
        }
        if (switches->count >= kMaxSwitches) return;
        switches->entries[switches->count++] = next;
        i = at + length + 1;
    }
}

// A frame line starting with "@back". A name that does not fit is kept empty rather than cut, so
// a shortened name never opens another file.
static void readFrameLine(const AnimationLine &line, AnimationFile *file) {
    int32_t i = 5;
    unsigned char c;
    while ((c = byteAt(line, i)) == '=' || c == ' ' || c == '\t') i++;
    FrameDeclaration frame;
    int32_t at = readNumber(line, i, &frame.number);
    if (at < 0 || file->frameCount >= kMaxFrames) return;
    int32_t nameLength = line.length - at;
    const void *nul = memchr(line.bytes + at, 0, (size_t)nameLength);
    if (nul) nameLength = (int32_t)((const unsigned char *)nul - (line.bytes + at));
    if (nameLength > kFrameNameSize - 1) nameLength = 0;
    memcpy(frame.name, line.bytes + at, (size_t)nameLength);
    frame.name[nameLength] = '\0';
    file->frames[file->frameCount++] = frame;
}

// The line at `*offset`; moves `*offset` past its end (CR LF, LF or CR).
static AnimationLine takeLine(const unsigned char *data, int32_t size, int32_t *offset) {
    int32_t begin = *offset, end = begin;
    while (end < size && data[end] != '\r' && data[end] != '\n') end++;
    AnimationLine line = {data + begin, end - begin};
    if (end < size) end += (data[end] == '\r' && end + 1 < size && data[end + 1] == '\n') ? 2 : 1;
    *offset = end;
    return line;
}

void readAnimationFile(const char *data, int32_t size, AnimationFile *file) {
    file->frameCount = 0;
    file->switches.count = 0;
    file->switches.cursor = -1;
    if (!data || size <= 0) return;
    if (size > kMaxAnimationFileBytes) size = kMaxAnimationFileBytes;
    const unsigned char *bytes = (const unsigned char *)data;
    int32_t offset = 0;
    for (int32_t lines = 0; lines < kMaxAnimationLines && offset < size; lines++) {
        AnimationLine line = takeLine(bytes, size, &offset);
        if (byteAt(line, 0) == '[')
            readSwitchLine(line, &file->switches);
        else if (byteAt(line, 0) == '@' && matchesWord(line, 1, "back"))
            readFrameLine(line, file);
    }
    if (file->switches.count > 0) file->switches.cursor = 0;
}

void stepSwitchCursor(SwitchList *switches, uint32_t positionMs) {
    int32_t c = switches->cursor;
    if (c < 0 || c >= switches->count) return;
    int64_t t = positionMs / 10u;
    if (c + 1 < switches->count && switches->entries[c + 1].time < t) c++;
    if (c > 0 && switches->entries[c].time > t) c--;
    switches->cursor = c;
}

int32_t frameIndexFor(const FrameDeclaration *frames, int32_t count, int32_t number) {
    for (int32_t i = 0; i < count; i++)
        if (frames[i].number == number) return i;
    return 0;
}

int32_t currentSwitchNumber(const SwitchList &switches) {
    if (switches.cursor < 0 || switches.cursor >= switches.count) return -1;
    return switches.entries[switches.cursor].number;
}
