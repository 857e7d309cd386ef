// The Enhanced LRC export over every document the readers give: the input's first byte picks the
// form it is read in (".moa", LRC, ".txt"), the rest is the file. The export must fit its
// worst-case size, and the LRC reader must read it back to the same rows, times and song
// information, unless it holds what LRC cannot say (see lrc_writer.h): characters written as "？",
// rows without a start time, empty rows after the first (each marks where the row before it ends:
// two in a row leave one from the first read and none from the second), texts holding '<' or '[' (a tag shape reads back as a tag), tags
// standing inside a character (the ".moa" reader takes a '[' after a lead byte for a tag), times
// below 0 or past the five minute digits a tag holds (which the ".moa" reader's unchecked digits
// can give), or a line whose tags the reader had to merge to keep a slot for the closing tag.
#include <string.h>

#include "lyrics/lrc_writer.h"
#include "lyrics/lyrics_reader.h"
#include "lyrics/text_encoding.h"

static LyricsDocument first, second;

enum : int32_t { kLongestLrcTime = 99999 * 6000 + 5999 };

static bool exportable(const LyricsDocument &doc) {
    for (int32_t row = 0; row <= doc.lastLine && row < kMaxLines; row++) {
        const LyricLine &line = doc.lines[row];
        if (line.tags[0].time == kNoTime || (row > 0 && line.text[0] == '\0')) return false;
        for (int32_t k = 0; k < kWorkingSlots; k++) {
            int32_t time = line.tags[k].time;
            if (time != kNoTime && (time < 0 || time > kLongestLrcTime)) return false;
        }
        int32_t length = textLengthOf(line);
        bool boundary[kLineTextSize + 1] = {};
        for (int32_t at = 0; at < length; at += shiftJisCharacterSize(line.text, at, length)) boundary[at] = true;
        boundary[length] = true;
        for (int32_t k = 1; k < kWorkingSlots && line.tags[k].time != kNoTime && line.tags[k].pos != 0; k++) {
            int32_t pos = line.tags[k].pos;
            if (pos >= length) break;
            if (pos < 0 || !boundary[pos]) return false;
        }
        if (memchr(line.text, '<', (size_t)length) || memchr(line.text, '[', (size_t)length)) return false;
    }
    return true;
}

// A row's working slots up to its closing tag (a terminator after it changes nothing).
static bool sameRow(const LyricLine &a, const LyricLine &b) {
    if (strncmp(a.text, b.text, kLineTextSize) != 0) return false;
    int32_t length = textLengthOf(a);
    for (int32_t k = 0; k < kWorkingSlots; k++) {
        const TimeTag &x = a.tags[k], &y = b.tags[k];
        bool xEnds = k > 0 && (x.time == kNoTime || x.pos == 0);
        bool yEnds = k > 0 && (y.time == kNoTime || y.pos == 0);
        if (xEnds || yEnds) return xEnds && yEnds;
        if (x.time != y.time || x.pos != y.pos) return false;
        if (k > 0 && x.pos >= length) return true;
    }
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static char exported[kMaxLrcFileSize];
    static char converted[kMaxLrcFileSize];
    if (size < 1) return 0;
    LyricsForm form = (LyricsForm)(data[0] % 3);
    size--;
    if (size > kMaxLyricsFileBytes) size = kMaxLyricsFileBytes;
    ReaderMode mode = {data[0] & 4 ? 1 : 0, 0};
    resetLyricsFont(first, "Default", 32);
    clearSongInfo(first.songInfo);
    if (!parseLyricsData(first, (const char *)data + 1, (int32_t)size, form, mode)) return 0;
    int32_t replaced = 0;
    int32_t length = formatLrcFile(first, exported, sizeof exported, &replaced);
    if (length < 0 || length > kMaxLrcFileSize) __builtin_trap();

    TextEncoding encoding = detectTextEncoding(exported, length);
    int32_t unknown = 0;
    int32_t back = convertToCp932(exported, length, encoding, converted, sizeof converted, &unknown);
    resetLyricsFont(second, "Default", 32);
    clearSongInfo(second.songInfo);
    LyricsSourceReport report = {};
    int read = parseLyricsData(second, converted, back, kFormLrc, mode, &report);
    if (replaced > 0 || !exportable(first) || report.mergedWordTags > 0) return 0;
    if (unknown != 0 || !read || second.lastLine != first.lastLine) __builtin_trap();
    for (int32_t row = 0; row <= first.lastLine && row < kMaxLines; row++) {
        if (!sameRow(first.lines[row], second.lines[row])) __builtin_trap();
        if (mode.recorderRunning && first.lines[row].blankBefore != second.lines[row].blankBefore) __builtin_trap();
    }
    if (strcmp(first.songInfo.title, second.songInfo.title) != 0 || strcmp(first.songInfo.artist, second.songInfo.artist) != 0 ||
        strcmp(first.songInfo.moaBy, second.songInfo.moaBy) != 0)
        __builtin_trap();
    return 0;
}
