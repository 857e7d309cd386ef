// The one lyrics document of the plug-in: fixed capacity, process-wide, edited in place by every
// module. Text is Shift-JIS bytes; positions and lengths are byte counts; times are centiseconds.
#pragma once
#include <stdint.h>

enum {
    kMaxLines = 500,
    kLineTextSize = 160,   // 159 text bytes and the terminator
    // Tag slots per line: the start tag and 63 more, so that a line of 60 characters can be timed
    // character by character. A file keeps ten tags a line readable by every version: readers
    // before this room stop taking tags at the eleventh.
    kWorkingSlots = 64,
    kSongInfoSize = 500,
    kFontNameSize = 100,
    kPathSize = 500,
};

// The no-time marker lies above every time a song can have: times come from tags of at most five
// minute digits, from the host's position in milliseconds (32 bits) and from shifts held at
// kLatestTime, all far below it. (A marker inside the range of times, as 65535 = 10:55.35 was,
// would take such a tag for no time at all.)
enum : int32_t {
    kNoTime = INT32_MAX,
    kLatestTime = 429496729,  // 71582:47:29, the latest time a tag holds: 32 bits of milliseconds
};

struct TimeTag {
    int32_t time;  // centiseconds; kNoTime = not set
    int32_t pos;   // byte offset in the line text
};

struct LyricLine {
    char text[kLineTextSize];
    TimeTag tags[kWorkingSlots];
    int32_t blankBefore;
};

struct SongInfo {
    char title[kSongInfoSize];
    char artist[kSongInfoSize];
    char words[kSongInfoSize];
    char music[kSongInfoSize];
    char moaBy[kSongInfoSize];
};

struct LyricsDocument {
    LyricLine lines[kMaxLines];
    int32_t lastLine;
    int32_t timed;
    SongInfo songInfo;
    char fontName[kFontNameSize];
    int32_t fontSize;
};

extern LyricsDocument lyrics;

// Values of the loaded song, beside the document.
extern char songPath[kPathSize];
extern int32_t playlistIndex;
extern int32_t songLengthSec;
extern uint8_t isMidi;
extern int32_t lyricsLoaded;
extern char lyricsPath[kPathSize];
extern int32_t lyricFontHeight;

// ---- Operations on the document ----

// Reset for reading, in two steps around the opening of the source; neither touches the song
// information. First font, size and `timed`:
void resetLyricsFont(LyricsDocument &doc, const char *defaultFont, int32_t defaultFontSize);
// then, once the source is open, the working slots and texts of all rows and every blankBefore.
void clearLyricsRows(LyricsDocument &doc);
// Drops every tag of every row (texts stay) and marks the document untimed, so the timing can be
// recorded afresh.
void dropAllTags(LyricsDocument &doc);
void clearSongInfo(SongInfo &info);

// Shift-JIS: a lead byte and the trail byte after it make one character.
int isShiftJisLeadByte(uint8_t byte);
// Bytes of the character at `pos` of a text of `length` bytes: 2 for a lead byte with its trail
// byte, else 1.
int32_t shiftJisCharacterSize(const char *text, int32_t pos, int32_t length);
// Bytes of the longest run of whole characters at the start of a text of `length` bytes that
// takes at most `limit` bytes: where the text is cut without splitting a character.
int32_t wholeCharacterPrefix(const char *text, int32_t length, int32_t limit);

// Length of a row's text, bounded by the row's capacity.
int32_t textLengthOf(const LyricLine &line);

// Gives line `row` its closing tag at the end of its text in its first free slot, or in the slot
// a save left at the end of the text without a time (timed by the
// next row's start, or the free slot's time plus 3 s when the next row is untimed), unless the
// tag before that slot already closes the line. With `writeTerminator` the slot after it is
// marked as the end of the tag list. Returns the slot completed, or -1 when none was.
int32_t addClosingTag(LyricsDocument &doc, int32_t row, int writeTerminator);

// Formats a time in milliseconds as "[mm:ss:xx]" into `out` (truncating); returns its length.
int32_t formatTimeTag(char *out, int32_t outSize, uint32_t ms);
// The longest text formatTimeTag can give ("[71582:47:29]"), without the terminator.
enum { kMaxTimeTagLength = 13 };

// Orders rows 0..lastLine by start time (unsigned), keeping equal times in their order.
void sortLinesByStartTime(LyricsDocument &doc);
