// Index:
//   [SECTION] Bytes and lines: bounded byte access, line stepping, tag times
//   [SECTION] ".moa" lines: headers, leading and in-line tags, repeated lines
//   [SECTION] ".txt" lines and the plain-text fallback
//   [SECTION] After parsing: sort, closing tags, empty tagged lines
//   [SECTION] The embedded block at the end of a song file
//   [SECTION] readLyrics: the sources
#include "lyrics/lyrics_reader.h"

#include <stdio.h>
#include <string.h>

#include "lyrics/disk_file.h"
#include "lyrics/lyrics_path.h"

// -----------------------------------------------------------------------------------------------
// [SECTION] Bytes and lines
// -----------------------------------------------------------------------------------------------

// One source line: its bytes, without the line end.
struct LineView {
    const unsigned char *bytes;
    int32_t length;
};

// A byte of the line, or 0 past its end: a tag shape that would reach beyond the line does not
// match, and digits beyond it are never read.
static unsigned char byteAt(const LineView &line, int32_t i) {
    return i >= 0 && i < line.length ? line.bytes[i] : 0;
}

static bool isLineEnd(unsigned char c) { return c == '\r' || c == '\n' || c == '\0'; }

// Takes the line at `*offset` and moves `*offset` past its end (CR LF counts as one end). A line
// longer than kMaxLineLength is given as empty and stepped over whole, so that its bytes are never
// taken for lines of their own and a long run without line ends costs one pass.
static LineView takeLine(const char *data, int32_t size, int32_t *offset) {
    int32_t begin = *offset;
    int32_t end = begin;
    while (end < size && !isLineEnd((unsigned char)data[end])) end++;
    LineView line = {(const unsigned char *)data + begin, end - begin};
    if (line.length > kMaxLineLength) line.length = 0;
    if (end < size) end += (data[end] == '\r' && end + 1 < size && data[end + 1] == '\n') ? 2 : 1;
    *offset = end;
    return line;
}

static bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// A byte taken as a decimal digit without testing it; unsigned so that any byte wraps.
static uint32_t digitValue(unsigned char c) { return (uint32_t)c - (uint32_t)'0'; }

static uint32_t twoDigits(const LineView &line, int32_t i) {
    return digitValue(byteAt(line, i)) * 10u + digitValue(byteAt(line, i + 1));
}

// The minutes of a time tag take two bytes at fixed positions, as the format was made; from 100
// minutes on the writer gives them three digits and more (up to "[71582:47:29]"), which are taken
// when that many digits and a ':' follow the '['.
enum { kMaxMinuteDigits = 5 };

static int32_t minuteDigitsAt(const LineView &line, int32_t i) {
    int32_t n = 0;
    while (n < kMaxMinuteDigits && isDigit(byteAt(line, i + 1 + n))) n++;
    return n > 2 && byteAt(line, i + 1 + n) == ':' ? n : 2;
}

static uint32_t minutesAt(const LineView &line, int32_t i, int32_t digits) {
    if (digits == 2) return twoDigits(line, i + 1);
    uint32_t minutes = 0;
    for (int32_t k = 0; k < digits; k++) minutes = minutes * 10u + digitValue(byteAt(line, i + 1 + k));
    return minutes;
}

// Bytes of the tag "[mm:ss:xx]" at `i` (10 with two minute digits).
static int32_t longTagLength(const LineView &line, int32_t i) { return minuteDigitsAt(line, i) + 8; }

// [mm:ss:xx] at `i`, in centiseconds.
static uint32_t longTagTime(const LineView &line, int32_t i) {
    int32_t digits = minuteDigitsAt(line, i);
    int32_t s = i + digits + 2;  // the seconds
    return minutesAt(line, i, digits) * 6000u + twoDigits(line, s) * 100u + twoDigits(line, s + 3);
}

// [mm:ss] at `i`, in centiseconds.
static uint32_t shortTagTime(const LineView &line, int32_t i) {
    int32_t digits = minuteDigitsAt(line, i);
    return (minutesAt(line, i, digits) * 60u + twoDigits(line, i + digits + 2)) * 100u;
}

// Copies the line from `from` into `text`, at most `capacity` - 1 bytes (a row's text takes
// kLineTextSize - 1); returns the length.
static int32_t takeText(const LineView &line, int32_t from, char *text, int32_t capacity = kLineTextSize) {
    int32_t length = line.length - from;
    if (length < 0) length = 0;
    if (length > capacity - 1) length = capacity - 1;
    memcpy(text, line.bytes + from, (size_t)length);
    text[length] = '\0';
    return length;
}

// Rows are stored in order; `count` is the number stored so far (the last stored row is count-1).
// What the document cannot hold is counted: rows past kMaxLines and lines whose text was cut.
struct RowCursor {
    int32_t count;
    int32_t dropped;
    int32_t cut;
    int32_t droppedTags;  // in-line tags past the slots of a line
};

static bool rowsFull(const RowCursor &rows) { return rows.count >= kMaxLines; }

// After a source line: `stored` of its `wanted` rows were kept; a line cut at the line length
// counts once when any of its rows was kept.
static void noteRowsKept(RowCursor *rows, int32_t wanted, int32_t stored, bool textCut) {
    rows->dropped += wanted - stored;
    if (stored > 0 && textCut) rows->cut++;
}

// -----------------------------------------------------------------------------------------------
// [SECTION] ".moa" lines
// -----------------------------------------------------------------------------------------------

enum { kLongTagLength = 10, kShortTagLength = 7, kMaxInlineTags = kWorkingSlots - 1 };

struct HeaderKeyword {
    const char *keyword;  // lower case, compared case-insensitively as a prefix
    char *(*field)(LyricsDocument &doc);
    int32_t fieldSize;
};

static char *titleField(LyricsDocument &doc) { return doc.songInfo.title; }
static char *artistField(LyricsDocument &doc) { return doc.songInfo.artist; }
static char *wordsField(LyricsDocument &doc) { return doc.songInfo.words; }
static char *musicField(LyricsDocument &doc) { return doc.songInfo.music; }
static char *moaByField(LyricsDocument &doc) { return doc.songInfo.moaBy; }
static char *fontNameField(LyricsDocument &doc) { return doc.fontName; }

// Tried in this order; the first keyword that prefixes the line wins ("@titles=x" is a title).
static const HeaderKeyword kHeaderKeywords[] = {
    {"@title", titleField, kSongInfoSize},     {"@artist", artistField, kSongInfoSize},
    {"@words", wordsField, kSongInfoSize},     {"@music", musicField, kSongInfoSize},
    {"@moaby", moaByField, kSongInfoSize},     {"@font_name", fontNameField, kFontNameSize},
    {"@font_size", nullptr, 0},
};

static bool startsWithNoCase(const LineView &line, int32_t at, const char *lowerKeyword) {
    for (int32_t i = 0; lowerKeyword[i]; i++) {
        unsigned char c = byteAt(line, at + i);
        if (c >= 'A' && c <= 'Z') c = (unsigned char)(c - 'A' + 'a');
        if (at + i >= line.length || c != (unsigned char)lowerKeyword[i]) return false;
    }
    return true;
}

static bool isHeaderSeparator(unsigned char c) { return c == '=' || c == ' ' || c == '\t'; }

static void storeFontSize(LyricsDocument &doc, const LineView &line, int32_t from) {
    uint32_t value = 0;
    for (int32_t i = from; i < line.length; i++) value = value * 10u + digitValue(line.bytes[i]);
    doc.fontSize = (int32_t)value;
    lyricFontHeight = value != 0 ? (int32_t)value : 2;
}

static void parseHeaderLine(LyricsDocument &doc, const LineView &line) {
    for (const HeaderKeyword &header : kHeaderKeywords) {
        if (!startsWithNoCase(line, 0, header.keyword)) continue;
        // The keyword is a prefix: the rest of its word ("s" of "@titles=x") is passed over, then
        // the run of separators.
        int32_t from = (int32_t)strlen(header.keyword);
        while (from < line.length && !isHeaderSeparator(line.bytes[from])) from++;
        while (from < line.length && isHeaderSeparator(line.bytes[from])) from++;
        if (!header.field) {
            storeFontSize(doc, line, from);
            return;
        }
        int32_t length = line.length - from;
        if (length > header.fieldSize - 1) length = header.fieldSize - 1;
        char *field = header.field(doc);
        memcpy(field, line.bytes + from, (size_t)length);
        field[length] = '\0';
        return;
    }
}

// In-line tags found in a line's text, in order.
struct InlineTags {
    int32_t count;
    int32_t pos[kMaxInlineTags];
    uint32_t time[kMaxInlineTags];
};

// Removes the [mm:ss:xx] tags from `text`, recording where they stood. A line holds the tags of
// its slots; tags past them are removed too (their text joins the piece before) and counted in
// `dropped`, so that no tag stays behind as text. (Readers with ten slots stopped the scan at the
// eleventh tag and left it in the text.)
static int32_t extractInlineTags(char *text, int32_t length, InlineTags *tags, int32_t *dropped) {
    tags->count = 0;
    int32_t i = 0;
    while (i < length) {
        if (text[i] != '[') {
            i++;
            continue;
        }
        LineView rest = {(const unsigned char *)text, length};
        int32_t m = minuteDigitsAt(rest, i);
        if (byteAt(rest, i + m + 1) == ':' && byteAt(rest, i + m + 4) == ':' && byteAt(rest, i + m + 7) == ']') {
            int32_t tagLength = m + 8;
            if (tags->count < kMaxInlineTags) {
                tags->pos[tags->count] = i;
                tags->time[tags->count] = longTagTime(rest, i);
                tags->count++;
            } else {
                (*dropped)++;
            }
            memmove(text + i, text + i + tagLength, (size_t)(length - i - tagLength + 1));
            length -= tagLength;
            continue;  // the bytes that moved up are examined at the same position
        }
        i++;
    }
    return length;
}

static void storeRowText(LyricLine &row, const char *text, int32_t length) {
    memcpy(row.text, text, (size_t)length);
    row.text[length] = '\0';
}

static void parseMoaLine(LyricsDocument &doc, const LineView &line, RowCursor *rows) {
    int32_t offsets[kMaxLineLength / kLongTagLength + 1];  // where each leading tag starts
    int32_t leading = 0;
    int32_t at = 0;
    while (byteAt(line, at) == '[' && at + longTagLength(line, at) <= line.length) {
        offsets[leading++] = at;
        at += longTagLength(line, at);
    }
    if (leading == 0) {
        if (byteAt(line, 0) == '@') parseHeaderLine(doc, line);
        return;
    }
    // The in-line tags are taken from the whole line before the text is cut to a row's 159 bytes:
    // a line of 159 text bytes with all its tags in it (as the writer makes) keeps every one.
    static char text[kMaxLineLength + 1];
    int32_t length = takeText(line, at, text, sizeof text);
    InlineTags inlineTags;
    int32_t droppedTags = 0;
    length = extractInlineTags(text, length, &inlineTags, &droppedTags);
    bool cut = length > kLineTextSize - 1;
    if (cut) length = kLineTextSize - 1;
    while (inlineTags.count > 0 && inlineTags.pos[inlineTags.count - 1] > length) inlineTags.count--;

    uint32_t firstTime = longTagTime(line, 0);
    int32_t r = 0;
    for (; r < leading && !rowsFull(*rows); r++) {
        uint32_t startTime = longTagTime(line, offsets[r]);
        uint32_t shift = startTime - firstTime;  // each repetition keeps the inner timing
        LyricLine &row = doc.lines[rows->count++];
        storeRowText(row, text, length);
        row.tags[0].pos = 0;
        row.tags[0].time = (int32_t)startTime;
        for (int32_t k = 0; k < inlineTags.count; k++) {
            row.tags[k + 1].pos = inlineTags.pos[k];
            row.tags[k + 1].time = (int32_t)(inlineTags.time[k] + shift);
        }
    }
    noteRowsKept(rows, leading, r, cut);
    if (r > 0) rows->droppedTags += droppedTags;
}

// -----------------------------------------------------------------------------------------------
// [SECTION] ".txt" lines and the plain-text fallback
// -----------------------------------------------------------------------------------------------

struct TxtState {
    bool blankMet;  // a blank line stood since the previous stored line (recorder only)
};

static void parseTxtLine(LyricsDocument &doc, const LineView &line, const ReaderMode &mode,
                         TxtState *state, RowCursor *rows) {
    int32_t offsets[kLineTextSize];
    int32_t leading = 0;
    int32_t at = 0;
    bool lastIsLong = false;
    while (byteAt(line, at) == '[' && leading < (int32_t)(sizeof offsets / sizeof offsets[0])) {
        int32_t minuteDigits = minuteDigitsAt(line, at);
        bool isLong = byteAt(line, at + minuteDigits + 4) == ':';
        int32_t tagLength = minuteDigits + (isLong ? kLongTagLength : kShortTagLength) - 2;
        if (at + tagLength > line.length) break;
        offsets[leading++] = at;
        lastIsLong = isLong;
        at += tagLength;
    }
    if (leading == 0) {
        if (mode.recorderRunning && line.length == 0) state->blankMet = true;
        return;
    }
    char text[kLineTextSize];
    int32_t length = takeText(line, at, text);
    int32_t r = 0;
    for (; r < leading && !rowsFull(*rows); r++) {
        // Every leading tag is read in the form of the line's last one.
        uint32_t time = lastIsLong ? longTagTime(line, offsets[r]) : shortTagTime(line, offsets[r]);
        LyricLine &row = doc.lines[rows->count++];
        storeRowText(row, text, length);
        row.tags[0].pos = 0;
        row.tags[0].time = (int32_t)time;
        if (state->blankMet) row.blankBefore = 1;
    }
    noteRowsKept(rows, leading, r, line.length - at > kLineTextSize - 1);
    state->blankMet = false;
}

// A ".txt" source without any tagged line: every non-empty line becomes an untimed row.
static int parsePlainText(LyricsDocument &doc, const char *data, int32_t size, RowCursor *cursor) {
    doc.timed = 0;
    RowCursor &rows = *cursor;
    rows = {0, 0, 0, 0};
    int32_t offset = 0;
    while (offset < size) {
        LineView line = takeLine(data, size, &offset);
        if (line.length == 0) continue;
        bool full = rowsFull(rows);
        noteRowsKept(&rows, 1, full ? 0 : 1, line.length > kLineTextSize - 1);
        if (full) continue;
        LyricLine &row = doc.lines[rows.count++];
        int32_t length = takeText(line, 0, row.text);
        row.tags[0].pos = 0;
        row.tags[0].time = kNoTime;
        row.tags[1].pos = length;
        row.tags[1].time = kNoTime;
    }
    doc.lastLine = rows.count > 0 ? rows.count - 1 : 0;
    return rows.count > 0;
}

// -----------------------------------------------------------------------------------------------
// [SECTION] LRC lines: time tags [m:ss.xx], word tags <m:ss.xx>, header tags [ti:...]
// -----------------------------------------------------------------------------------------------

enum {
    kMaxLrcLineTags = 64,   // time tags before one text; more are not rows
    kMaxLrcWordTags = 160,  // word tags of one line before the fit to the working slots
    kMaxLrcInlineTags = kWorkingSlots - 1,
    kMaxLrcMinuteDigits = 5,  // as many as a ".moa" tag takes, so every export reads back
    kMaxLrcFractionDigits = 3,
};

struct LrcState {
    TxtState txt;
    int32_t offsetMs;   // "[offset:+500]": positive shows the lyrics earlier
    int32_t mergedWordTags;
};

static bool isAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A time "m:ss", "m:ss.x", "m:ss.xx", "m:ss.xxx" (or ":" before the fraction) from `at` up to the
// closing byte `close`. Returns the tag's length including both brackets, or 0.
static int32_t lrcTimeAt(const LineView &line, int32_t at, unsigned char close, uint32_t *cs) {
    int32_t i = at + 1;
    uint32_t minutes = 0;
    int32_t digits = 0;
    while (isDigit(byteAt(line, i)) && digits < kMaxLrcMinuteDigits) minutes = minutes * 10u + digitValue(byteAt(line, i++)), digits++;
    if (digits == 0 || byteAt(line, i) != ':' || !isDigit(byteAt(line, i + 1)) || !isDigit(byteAt(line, i + 2))) return 0;
    uint32_t seconds = twoDigits(line, i + 1);
    i += 3;
    uint32_t fraction = 0;
    if (byteAt(line, i) == '.' || byteAt(line, i) == ':') {
        int32_t from = ++i;
        while (isDigit(byteAt(line, i)) && i - from < kMaxLrcFractionDigits) fraction = fraction * 10u + digitValue(byteAt(line, i++));
        int32_t count = i - from;
        if (count == 0) return 0;
        fraction = count == 1 ? fraction * 10u : count == 3 ? fraction / 10u : fraction;
    }
    if (byteAt(line, i) != close) return 0;
    *cs = minutes * 6000u + seconds * 100u + fraction;
    return i - at + 1;
}

// "[key:value]" at `at`: the key's letters and where the value lies. Returns the tag's length or 0.
static int32_t lrcHeaderAt(const LineView &line, int32_t at, int32_t *keyLength, int32_t *valueStart, int32_t *valueEnd) {
    int32_t i = at + 1;
    while (isAsciiLetter(byteAt(line, i))) i++;
    *keyLength = i - at - 1;
    if (*keyLength == 0 || byteAt(line, i) != ':') return 0;
    *valueStart = i + 1;
    int32_t end = line.length - 1;
    while (end > *valueStart && byteAt(line, end) != ']') end--;
    if (byteAt(line, end) != ']' || end < *valueStart) return 0;
    *valueEnd = end;
    return end - at + 1;
}

static bool lrcKeyIs(const LineView &line, int32_t at, int32_t keyLength, const char *key) {
    return (int32_t)strlen(key) == keyLength && startsWithNoCase(line, at + 1, key);
}

static void storeLrcField(char *field, int32_t fieldSize, const LineView &line, int32_t from, int32_t to) {
    int32_t length = wholeCharacterPrefix((const char *)line.bytes + from, to - from, fieldSize - 1);
    memcpy(field, line.bytes + from, (size_t)length);
    field[length] = '\0';
}

// ti, ar and by fill the song information, offset shifts every time; other keys (al, length, la,
// re, ve, unknown ones) are only read past.
static void applyLrcHeader(LyricsDocument &doc, LrcState *state, const LineView &line, int32_t at, int32_t keyLength,
                           int32_t from, int32_t to) {
    if (lrcKeyIs(line, at, keyLength, "ti")) {
        storeLrcField(doc.songInfo.title, kSongInfoSize, line, from, to);
    } else if (lrcKeyIs(line, at, keyLength, "ar")) {
        storeLrcField(doc.songInfo.artist, kSongInfoSize, line, from, to);
    } else if (lrcKeyIs(line, at, keyLength, "by")) {
        storeLrcField(doc.songInfo.moaBy, kSongInfoSize, line, from, to);
    } else if (lrcKeyIs(line, at, keyLength, "offset")) {
        int32_t i = from;
        while (i < to && line.bytes[i] == ' ') i++;
        bool negative = i < to && line.bytes[i] == '-';
        if (i < to && (line.bytes[i] == '-' || line.bytes[i] == '+')) i++;
        int32_t value = 0;
        for (; i < to && isDigit(line.bytes[i]) && value < 100000000; i++) value = value * 10 + (line.bytes[i] - '0');
        state->offsetMs = negative ? -value : value;
    }
}

struct WordTags {
    int32_t count;
    int32_t beyond;  // tags past the room of this table, left out
    int32_t pos[kMaxLrcWordTags];
    uint32_t time[kMaxLrcWordTags];
};

// Removes the word tags "<m:ss.xx>" from `text`, recording where they stood. A line tag inside the
// text ("Let it be[02:01.40]ADLIB") is a word tag too.
static int32_t extractWordTags(char *text, int32_t length, WordTags *tags) {
    tags->count = 0;
    tags->beyond = 0;
    for (int32_t i = 0; i < length;) {
        LineView rest = {(const unsigned char *)text, length};
        uint32_t cs;
        int32_t tagLength = text[i] == '<' ? lrcTimeAt(rest, i, '>', &cs) : text[i] == '[' ? lrcTimeAt(rest, i, ']', &cs) : 0;
        if (tagLength == 0) {
            i += shiftJisCharacterSize(text, i, length);
            continue;
        }
        if (tags->count < kMaxLrcWordTags) {
            tags->pos[tags->count] = i;
            tags->time[tags->count] = cs;
            tags->count++;
        } else {
            tags->beyond++;  // its word joins the one before, as a merged one does
        }
        memmove(text + i, text + i + tagLength, (size_t)(length - i - tagLength + 1));
        length -= tagLength;
    }
    return length;
}

static void removeWordTag(WordTags *tags, int32_t k) {
    for (int32_t j = k; j + 1 < tags->count; j++) {
        tags->pos[j] = tags->pos[j + 1];
        tags->time[j] = tags->time[j + 1];
    }
    tags->count--;
}

// A line holds its start and kWorkingSlots - 1 more tags: past that, the tag closest in time to
// the one before it goes (its word joins the word before), until the rest fit. The closing tag at
// the end of the text stays; a line without one keeps a slot free for the closing tag the next
// line gives, so its last word is wiped too. Returns the number of tags merged away.
static int32_t fitWordTags(WordTags *tags, int32_t textLength) {
    bool closed = tags->count > 0 && tags->pos[tags->count - 1] >= textLength;
    int32_t room = closed ? kMaxLrcInlineTags : kMaxLrcInlineTags - 1;
    int32_t merged = 0;
    while (tags->count > room) {
        int32_t best = -1;
        uint32_t bestGap = 0;
        for (int32_t k = 1; k < tags->count; k++) {
            if (k == tags->count - 1 && tags->pos[k] >= textLength) continue;
            uint32_t gap = tags->time[k] - tags->time[k - 1];
            if (best < 0 || gap < bestGap) best = k, bestGap = gap;
        }
        if (best < 0) best = 1;
        removeWordTag(tags, best);
        merged++;
    }
    return merged;
}

static void parseLrcLine(LyricsDocument &doc, const LineView &line, const ReaderMode &mode, LrcState *state,
                         RowCursor *rows) {
    uint32_t times[kMaxLrcLineTags];
    int32_t count = 0, at = 0;
    while (byteAt(line, at) == '[') {
        uint32_t cs;
        int32_t tagLength = lrcTimeAt(line, at, ']', &cs);
        if (tagLength > 0) {
            if (count < kMaxLrcLineTags) times[count++] = cs;
            at += tagLength;
            continue;
        }
        int32_t keyLength, from, to;
        tagLength = count == 0 ? lrcHeaderAt(line, at, &keyLength, &from, &to) : 0;
        if (tagLength == 0) break;
        applyLrcHeader(doc, state, line, at, keyLength, from, to);
        at += tagLength;
    }
    if (count == 0) {
        if (mode.recorderRunning && line.length == 0) state->txt.blankMet = true;
        return;
    }
    static char text[kMaxLineLength + 1];
    int32_t length = takeText(line, at, text, sizeof text);
    static WordTags words;
    length = extractWordTags(text, length, &words);
    int32_t whole = wholeCharacterPrefix(text, length, kLineTextSize - 1);
    bool cut = whole < length;
    length = whole;
    while (words.count > 0 && words.pos[words.count - 1] > length) words.count--;
    // A word tag at the very start is when the first word begins: the line's start.
    int32_t startWord = words.count > 0 && words.pos[0] == 0;
    uint32_t startOffset = startWord ? words.time[0] - times[0] : 0;
    if (startWord) removeWordTag(&words, 0);
    state->mergedWordTags += words.beyond + fitWordTags(&words, length);
    int32_t r = 0;
    for (; r < count && !rowsFull(*rows); r++) {
        uint32_t shift = times[r] - times[0];  // a repeated line keeps its inner timing
        LyricLine &row = doc.lines[rows->count++];
        storeRowText(row, text, length);
        row.tags[0].pos = 0;
        row.tags[0].time = (int32_t)(times[r] + startOffset);
        for (int32_t k = 0; k < words.count; k++) {
            row.tags[k + 1].pos = words.pos[k];
            row.tags[k + 1].time = (int32_t)(words.time[k] + shift);
        }
        if (state->txt.blankMet) row.blankBefore = 1;
    }
    noteRowsKept(rows, count, r, cut);
    state->txt.blankMet = false;
}

// "[offset:+500]" shows every line half a second earlier; it only keeps times from going below 0.
static void applyLrcOffset(LyricsDocument &doc, int32_t rowCount, int32_t offsetMs) {
    if (offsetMs == 0) return;
    int64_t shiftCs = offsetMs / 10;
    for (int32_t row = 0; row < rowCount; row++) {
        for (int32_t k = 0; k < kWorkingSlots; k++) {
            TimeTag &tag = doc.lines[row].tags[k];
            if (tag.time == kNoTime) continue;
            int64_t moved = (int64_t)tag.time - shiftCs;
            tag.time = moved < 0 ? 0 : moved > kLatestTime ? kLatestTime : (int32_t)moved;
        }
    }
}

int looksLikeLrc(const char *data, int32_t size) {
    int32_t offset = 0;
    while (offset < size) {
        LineView line = takeLine(data, size, &offset);
        if (byteAt(line, 0) != '[') continue;
        uint32_t cs;
        int32_t tagLength = lrcTimeAt(line, 0, ']', &cs);
        // Our own tags "[mm:ss]" and "[mm:ss:xx]" have no '.': only a fraction after a dot, or a
        // header tag, says LRC.
        if (tagLength > 0) {
            for (int32_t i = 0; i < tagLength; i++)
                if (line.bytes[i] == '.') return 1;
            continue;
        }
        int32_t keyLength, from, to;
        if (lrcHeaderAt(line, 0, &keyLength, &from, &to)) return 1;
    }
    return 0;
}

// -----------------------------------------------------------------------------------------------
// [SECTION] After parsing
// -----------------------------------------------------------------------------------------------

static void moveRowUp(LyricLine &to, const LyricLine &from) {
    memcpy(to.text, from.text, sizeof to.text);
    for (int32_t k = 0; k < kWorkingSlots; k++) to.tags[k] = from.tags[k];
}

// An empty tagged line only marks where the line before it ends: it gave that line its closing
// time and is removed. The row after the new last line becomes untimed.
static void removeRow(LyricsDocument &doc, int32_t row) {
    for (int32_t r = row; r < doc.lastLine; r++) moveRowUp(doc.lines[r], doc.lines[r + 1]);
    doc.lines[doc.lastLine].tags[0].time = kNoTime;
    doc.lines[doc.lastLine].tags[0].pos = 0;
    doc.lastLine--;
}

static void completeLinesAndRemoveEndMarks(LyricsDocument &doc) {
    for (int32_t row = 0; row < doc.lastLine; row++) {
        addClosingTag(doc, row, 1);
        if (doc.lines[row + 1].text[0] == '\0') removeRow(doc, row + 1);
    }
}

ReaderMode readerModeFor(int recorderRunning, int displayOnly, int trackingArmed) {
    ReaderMode mode;
    mode.recorderRunning = recorderRunning ? 1 : 0;
    mode.dropTags = recorderRunning && !displayOnly && trackingArmed ? 1 : 0;
    return mode;
}

static void reportCounts(LyricsSourceReport *report, const RowCursor &rows, int32_t mergedWordTags) {
    if (!report) return;
    report->mergedWordTags = mergedWordTags;
    report->droppedTags = rows.droppedTags;
    report->droppedRows = rows.dropped;
    report->cutLines = rows.cut;
}

int parseLyricsData(LyricsDocument &doc, const char *data, int32_t size, LyricsForm form,
                    const ReaderMode &mode, LyricsSourceReport *report) {
    clearLyricsRows(doc);
    RowCursor rows = {0, 0, 0, 0};
    TxtState txt = {false};
    LrcState lrc = {{false}, 0, 0};
    int32_t offset = 0;
    // Lines past the last row are still read, to count the rows they would have given.
    while (offset < size) {
        LineView line = takeLine(data, size, &offset);
        if (form == kFormMoa) {
            parseMoaLine(doc, line, &rows);
        } else if (form == kFormLrc) {
            parseLrcLine(doc, line, mode, &lrc, &rows);
        } else {
            parseTxtLine(doc, line, mode, &txt, &rows);
        }
    }
    applyLrcOffset(doc, rows.count, lrc.offsetMs);
    if (rows.count == 0) {
        int stored = form == kFormTxt ? parsePlainText(doc, data, size, &rows) : 0;
        reportCounts(report, rows, 0);
        if (!stored) doc.lastLine = 0;
        return stored;
    }
    reportCounts(report, rows, lrc.mergedWordTags);
    doc.lastLine = rows.count - 1;
    sortLinesByStartTime(doc);
    completeLinesAndRemoveEndMarks(doc);
    if (mode.dropTags) dropAllTags(doc);
    return 1;
}

// -----------------------------------------------------------------------------------------------
// [SECTION] The embedded block
// -----------------------------------------------------------------------------------------------

static const char kLyricsFooter[] = "LYRICS200";
enum { kFooterLength = 9, kFooterSizeDigits = 6 };


static bool readDigits(const LineView &tail, int32_t at, int32_t count, int32_t *value) {
    *value = 0;
    for (int32_t i = at; i < at + count; i++) {
        unsigned char c = byteAt(tail, i);
        if (!isDigit(c)) return false;
        *value = *value * 10 + (c - '0');
    }
    return true;
}

static bool isTagStart(const LineView &tail, int32_t i) {
    return byteAt(tail, i) == '[' && isDigit(byteAt(tail, i + 1)) && isDigit(byteAt(tail, i + 2)) &&
           byteAt(tail, i + 3) == ':' && isDigit(byteAt(tail, i + 4)) && isDigit(byteAt(tail, i + 5));
}

static bool footerAt(const LineView &tail, int32_t i) {
    return i >= 0 && i + kFooterLength <= tail.length &&
           memcmp(tail.bytes + i, kLyricsFooter, kFooterLength) == 0;
}

// The block's end when the last tag has text after it: the end of that line, or, when the
// footer's six size digits and "LYRICS200" follow the text directly (the lyrics field is the last
// of its block), the start of those digits, so the footer never becomes part of the last line.
static int32_t endOfLastTagLine(const LineView &tail, int32_t tagStart) {
    int32_t end = tagStart;
    while (end < tail.length && !isLineEnd(tail.bytes[end])) end++;
    for (int32_t i = tagStart + kShortTagLength + kFooterSizeDigits; i + kFooterLength <= end; i++) {
        int32_t blockSize;
        if (footerAt(tail, i) && readDigits(tail, i - kFooterSizeDigits, kFooterSizeDigits, &blockSize))
            return i - kFooterSizeDigits;
    }
    return end;
}

// The lyrics field of a well-formed Lyrics3 v2 block: "LYRICSBEGIN", fields of a three-letter
// name, five size digits and the data, then six digits giving the block's size and "LYRICS200".
// Searching inside that field keeps the footer and the other fields (album, author, ...) out of
// the last lyric line. Returns 1 and the field's range, or 0 when the tail holds no such block.
static const char kLyricsBegin[] = "LYRICSBEGIN";
enum { kBeginLength = 11, kFieldNameLength = 3, kFieldSizeDigits = 5 };


// The last footer in the tail: "LYRICS200" after six size digits. Gives where the fields end
// (the start of the digits) and the size they give; 0 when the tail holds no footer.
static int findLyrics3Footer(const LineView &tail, int32_t *fieldsEnd, int32_t *blockSize) {
    for (int32_t footer = tail.length - kFooterLength; footer >= kFooterSizeDigits; footer--) {
        if (!footerAt(tail, footer) || !readDigits(tail, footer - kFooterSizeDigits, kFooterSizeDigits, blockSize))
            continue;
        *fieldsEnd = footer - kFooterSizeDigits;
        return 1;
    }
    return 0;
}

static int findLyrics3Field(const LineView &tail, int32_t *fieldStart, int32_t *fieldEnd) {
    int32_t fieldsEnd, blockSize;
    if (!findLyrics3Footer(tail, &fieldsEnd, &blockSize)) return 0;
    int32_t begin = fieldsEnd - blockSize;
    if (begin < 0 || begin + kBeginLength > fieldsEnd || memcmp(tail.bytes + begin, kLyricsBegin, kBeginLength) != 0)
        return 0;
    for (int32_t at = begin + kBeginLength; at + kFieldNameLength + kFieldSizeDigits <= fieldsEnd;) {
        int32_t length;
        if (!readDigits(tail, at + kFieldNameLength, kFieldSizeDigits, &length)) return 0;
        int32_t dataStart = at + kFieldNameLength + kFieldSizeDigits;
        if (length > fieldsEnd - dataStart) return 0;
        if (memcmp(tail.bytes + at, "LYR", kFieldNameLength) == 0) {
            *fieldStart = dataStart;
            *fieldEnd = dataStart + length;
            return 1;
        }
        at = dataStart + length;
    }
    return 0;
}

// The search itself, over `window` (the whole tail, or the lyrics field): from the end towards
// the start, the last tag fixes the block's end, every earlier tag or "@title" moves its start.
// Positions are relative to the window.
static int searchBlock(const LineView &window, EmbeddedBlock *block) {
    bool endFixed = false;
    block->start = 0;
    block->end = 0;
    // A block identified by neither its footer nor "@title" is read in the ".txt" form, which takes
    // both tag forms and, without any tag, the plain text.
    block->form = kFormTxt;
    // Position 0 is examined too: a tag there starts a complete first line.
    for (int32_t i = window.length - 1; i >= 0; i--) {
        if (!endFixed) {
            // An "@title" after the last tag lies beyond the block's end and is not part of it.
            if (!isTagStart(window, i)) continue;
            endFixed = true;
            if (footerAt(window, i + kLongTagLength + kFooterSizeDigits)) {
                block->end = i + kLongTagLength;
            } else if (footerAt(window, i + kShortTagLength + kFooterSizeDigits)) {
                block->end = i + kShortTagLength;
            } else {
                block->end = endOfLastTagLine(window, i);
            }
            continue;
        }
        if (isTagStart(window, i)) {
            block->start = i;
        } else if (startsWithNoCase(window, i, "@title")) {
            block->start = i;
            block->form = kFormMoa;
        }
    }
    return endFixed ? 1 : 0;
}

int findEmbeddedBlock(const char *data, int32_t size, EmbeddedBlock *block) {
    LineView tail = {(const unsigned char *)data, size};
    int32_t fieldStart = 0, fieldEnd = size;
    findLyrics3Field(tail, &fieldStart, &fieldEnd);
    LineView window = {tail.bytes + fieldStart, fieldEnd - fieldStart};
    if (!searchBlock(window, block)) return 0;
    block->start += fieldStart;
    block->end += fieldStart;
    return 1;
}

// -----------------------------------------------------------------------------------------------
// [SECTION] readLyrics
// -----------------------------------------------------------------------------------------------

// The one read buffer: the file, or the song's tail; and the file converted to code page 932.
static char readBuffer[kMaxLyricsFileBytes];
static char convertedBuffer[kMaxLyricsFileBytes];
static LyricsSourceReport sourceReport = {"", kShiftJis, 0, 0, 0, 0, 0};

const LyricsSourceReport &lastLyricsSource() {
    return sourceReport;
}

static const char *formatName(LyricsForm form) {
    return form == kFormMoa ? "moa" : form == kFormLrc ? "lrc" : "txt";
}

static FILE *openBeside(const char *path, const char *extension) {
    char candidate[kPathSize];
    if (!replaceExtension(candidate, sizeof candidate, path, extension)) return nullptr;
    return openDiskFile(candidate);
}

// Reads the last `wanted` bytes of the file (or all of a shorter one) into readBuffer; `offset`
// receives where they start in the file.
static int32_t readTail(FILE *file, int32_t wanted, long *offset) {
    *offset = 0;
    if (fseek(file, 0, SEEK_END) != 0) return 0;
    long size = ftell(file);
    if (size <= 0) return 0;
    long count = size < wanted ? size : wanted;
    *offset = size - count;
    if (fseek(file, *offset, SEEK_SET) != 0) return 0;
    return (int32_t)fread(readBuffer, 1, (size_t)count, file);
}

static int readExactly(FILE *file, long at, char *out, int32_t count) {
    return fseek(file, at, SEEK_SET) == 0 && fread(out, 1, (size_t)count, file) == (size_t)count;
}

// A Lyrics3 v2 block larger than the tail (a long lyrics field): when the tail's footer gives a
// size that leads to "LYRICSBEGIN" before the tail, the fields are walked in the file by their
// own sizes and the lyrics field is read whole into readBuffer. Returns its size, or -1 when the
// tail has no such footer or the block is damaged (the tail is then searched as it is).
static int32_t readLargeLyrics3Field(FILE *song, long tailOffset, int32_t tailSize) {
    LineView tail = {(const unsigned char *)readBuffer, tailSize};
    int32_t tailFieldsEnd, blockSize;
    if (!findLyrics3Footer(tail, &tailFieldsEnd, &blockSize)) return -1;
    long fieldsEnd = tailOffset + tailFieldsEnd;
    long begin = fieldsEnd - blockSize;
    if (begin < 0 || begin >= tailOffset) return -1;  // none, or wholly inside the tail
    char header[kBeginLength];
    if (!readExactly(song, begin, header, kBeginLength) || memcmp(header, kLyricsBegin, kBeginLength) != 0) return -1;
    for (long at = begin + kBeginLength; at + kFieldNameLength + kFieldSizeDigits <= fieldsEnd;) {
        char field[kFieldNameLength + kFieldSizeDigits];
        if (!readExactly(song, at, field, (int32_t)sizeof field)) return -1;
        LineView fieldView = {(const unsigned char *)field, (int32_t)sizeof field};
        int32_t length;
        if (!readDigits(fieldView, kFieldNameLength, kFieldSizeDigits, &length)) return -1;
        long dataStart = at + (long)sizeof field;
        if (length > fieldsEnd - dataStart) return -1;
        if (memcmp(field, "LYR", kFieldNameLength) == 0) {
            static_assert(sizeof readBuffer >= 99999, "a lyrics field of five size digits fits the buffer");
            return readExactly(song, dataStart, readBuffer, length) ? length : -1;
        }
        at = dataStart + length;
    }
    return -1;
}

// Finds the embedded block in the song file and leaves its bytes in readBuffer.
static int readEmbeddedBlock(FILE *song, EmbeddedBlock *block) {
    long tailOffset;
    int32_t tailSize = readTail(song, kEmbeddedTailBytes, &tailOffset);
    int32_t fieldSize = readLargeLyrics3Field(song, tailOffset, tailSize);
    if (fieldSize < 0) return findEmbeddedBlock(readBuffer, tailSize, block);
    LineView field = {(const unsigned char *)readBuffer, fieldSize};
    return searchBlock(field, block);
}

static const char *readFailure = "";

const char *lyricsReadFailure() {
    return readFailure;
}

static int failRead(const char *why) {
    readFailure = why;
    return 0;
}

// Reads the whole file into readBuffer. A file larger than the buffer is refused rather than cut:
// a cut document saved again would lose the rest of the file.
static int readWholeFile(FILE *file, int32_t *size) {
    *size = (int32_t)fread(readBuffer, 1, sizeof readBuffer, file);
    int failed = ferror(file);
    int larger = !failed && *size == (int32_t)sizeof readBuffer && fgetc(file) != EOF;
    fclose(file);
    if (failed) return failRead("the file could not be read");
    if (larger) return failRead("the file is larger than a lyrics file can be");
    return 1;
}

int readLyrics(LyricsDocument &doc, const char *source, const char *song, const ReadOptions &options) {
    resetLyricsFont(doc, options.defaultFont, options.defaultFontSize);
    LyricsForm form;
    const char *data = readBuffer;
    int32_t size;
    bool embedded = strcmp(source, kEmbeddedLyricsSource) == 0;
    if (embedded) {
        FILE *songFile = openDiskFile(song);
        if (!songFile) return failRead("the song file cannot be opened");
        EmbeddedBlock block;
        int found = readEmbeddedBlock(songFile, &block);
        fclose(songFile);
        if (!found) return failRead("the song file holds no lyrics");
        data = readBuffer + block.start;
        size = block.end - block.start;
        form = block.form;
    } else {
        // Our own files first, then what other players and editors write.
        static const struct {
            const char *extension;
            LyricsForm form;
        } kFiles[] = {{"moa", kFormMoa}, {"txt", kFormTxt}, {"lrc", kFormLrc}};
        FILE *file = nullptr;
        form = kFormMoa;
        for (const auto &candidate : kFiles) {
            if ((file = openBeside(source, candidate.extension)) != nullptr) {
                form = candidate.form;
                break;
            }
        }
        if (!file) return failRead("no lyrics file");
        if (!readWholeFile(file, &size)) return 0;
    }
    LyricsSourceReport report = {"embedded", kShiftJis, 0, 0, 0, 0, 0};
    if (!embedded) {
        report.encoding = detectTextEncoding(data, size);
        if (report.encoding != kShiftJis) {
            size = convertToCp932(data, size, report.encoding, convertedBuffer, sizeof convertedBuffer,
                                  &report.replacedCharacters);
            data = convertedBuffer;
        }
        if (form == kFormTxt && looksLikeLrc(data, size)) form = kFormLrc;
        report.format = formatName(form);
    }
    if (!parseLyricsData(doc, data, size, form, options.mode, &report)) return failRead("the file holds no lyrics");
    sourceReport = report;
    readFailure = "";
    return 1;
}
