#include "lyrics/lyrics_document.h"

#include <stdio.h>
#include <string.h>

LyricsDocument lyrics = {{}, 0, 1, {}, {}, 0};

char songPath[kPathSize];
int32_t playlistIndex;
int32_t songLengthSec;
uint8_t isMidi;
int32_t lyricsLoaded;
char lyricsPath[kPathSize];
int32_t lyricFontHeight = 36;

static void clearWorkingSlots(LyricLine &line) {
    for (int32_t k = 0; k < kWorkingSlots; k++) {
        line.tags[k].pos = 0;
        line.tags[k].time = kNoTime;
    }
}

void clearLyricsRows(LyricsDocument &doc) {
    for (LyricLine &line : doc.lines) {
        line.blankBefore = 0;
        line.text[0] = '\0';
        clearWorkingSlots(line);
    }
}

void resetLyricsFont(LyricsDocument &doc, const char *defaultFont, int32_t defaultFontSize) {
    snprintf(doc.fontName, sizeof doc.fontName, "%s", defaultFont ? defaultFont : "");
    doc.fontSize = defaultFontSize;
    doc.timed = 1;
}


void dropAllTags(LyricsDocument &doc) {
    doc.timed = 0;
    for (LyricLine &line : doc.lines) clearWorkingSlots(line);
}

void clearSongInfo(SongInfo &info) {
    info.title[0] = info.artist[0] = info.words[0] = info.music[0] = info.moaBy[0] = '\0';
}

int32_t textLengthOf(const LyricLine &line) {
    // A row edited into a state without terminator still measures within its 159 text bytes.
    size_t n = strnlen(line.text, kLineTextSize - 1);
    return (int32_t)n;
}

static int32_t nextStartTime(const LyricsDocument &doc, int32_t row) {
    // The row after the last of the 500 counts as untimed.
    return row + 1 < kMaxLines ? doc.lines[row + 1].tags[0].time : (int32_t)kNoTime;
}

// The line after has no start time (the song's last line): the wipe ends 3 s after the free
// slot's time. A free slot holds no real time (the no-time marker, or 0 after a terminator), so
// the last tag's time stands in for it; the marker plus 300 would keep the last line crawling
// for ever.
static int32_t closingTimeWithoutNextLine(const LyricLine &line, int32_t k) {
    int32_t present = line.tags[k + 1].time;
    if (present != kNoTime && present != 0) return (int32_t)((uint32_t)present + 300u);
    int32_t last = line.tags[k].time;
    return last == kNoTime ? kNoTime : (int32_t)((uint32_t)last + 300u);
}

int32_t addClosingTag(LyricsDocument &doc, int32_t row, int writeTerminator) {
    if (row < 0 || row >= kMaxLines) return -1;
    LyricLine &line = doc.lines[row];
    int32_t length = textLengthOf(line);
    for (int32_t k = 0; k < kWorkingSlots - 1; k++) {
        // A save marks the end of a line without in-line tags (its position, no time): that slot
        // is the closing tag still to be timed, like a free one.
        bool untimedEnd = length > 0 && line.tags[k + 1].pos == length && line.tags[k + 1].time == kNoTime &&
                          line.tags[k].time != kNoTime;
        if (line.tags[k + 1].pos != 0 && !untimedEnd) continue;  // slot k+1 is in use
        // The first free slot: nothing to do when the tag before it already closes the line (the
        // scan must not go on past a terminator and add a second closing tag).
        if (!untimedEnd && line.tags[k].pos == length) return -1;
        TimeTag &closing = line.tags[k + 1];
        int32_t next = nextStartTime(doc, row);
        closing.pos = length;
        closing.time = next != kNoTime ? next : closingTimeWithoutNextLine(line, k);
        if (writeTerminator && k + 2 < kWorkingSlots) {
            line.tags[k + 2].time = 0;
            line.tags[k + 2].pos = 0;
        }
        return k + 1;
    }
    return -1;
}

int32_t formatTimeTag(char *out, int32_t outSize, uint32_t ms) {
    if (!out || outSize <= 0) return 0;
    unsigned minutes = ms / 60000u, seconds = (ms / 1000u) % 60u, hundredths = (ms / 10u) % 100u;
    int n = snprintf(out, (size_t)outSize, "[%02u:%02u:%02u]", minutes, seconds, hundredths);
    if (n < 0) return 0;
    return n < outSize ? n : outSize - 1;
}

static void swapRows(LyricLine &a, LyricLine &b) {
    // blankBefore stays with the row index: it records what stood before that place in the source.
    char text[kLineTextSize];
    memcpy(text, a.text, sizeof text);
    memcpy(a.text, b.text, sizeof text);
    memcpy(b.text, text, sizeof text);
    for (int32_t k = 0; k < kWorkingSlots; k++) {
        TimeTag t = a.tags[k];
        a.tags[k] = b.tags[k];
        b.tags[k] = t;
    }
}

void sortLinesByStartTime(LyricsDocument &doc) {
    int32_t last = doc.lastLine < kMaxLines ? doc.lastLine : kMaxLines - 1;
    for (int32_t pass = 0; pass < last; pass++) {
        bool swapped = false;
        for (int32_t row = 0; row < last; row++) {
            if ((uint32_t)doc.lines[row].tags[0].time > (uint32_t)doc.lines[row + 1].tags[0].time) {
                swapRows(doc.lines[row], doc.lines[row + 1]);
                swapped = true;
            }
        }
        if (!swapped) break;  // already in order: the remaining passes would change nothing
    }
}

int isShiftJisLeadByte(uint8_t byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

int32_t shiftJisCharacterSize(const char *text, int32_t pos, int32_t length) {
    return (isShiftJisLeadByte((uint8_t)text[pos]) && pos + 1 < length) ? 2 : 1;
}

int32_t wholeCharacterPrefix(const char *text, int32_t length, int32_t limit) {
    int32_t cut = 0;
    while (cut < length) {
        int32_t step = shiftJisCharacterSize(text, cut, length);
        if (cut + step > limit) break;
        cut += step;
    }
    return cut;
}
