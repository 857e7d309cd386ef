// The one lyrics document of the plug-in: fixed capacity, process-wide, edited in place by every
// module. Text is Shift-JIS bytes; positions and lengths are byte counts; times are centiseconds.
#pragma once
#include <stdint.h>

enum {
    kMaxLines = 500,
    kLineTextSize = 160,   // 159 text bytes and the terminator
    kTagSlots = 20,        // room per line; only slots 0 to 9 are worked on
    kWorkingSlots = 10,
    kSongInfoSize = 500,
    kFontNameSize = 100,
    kPathSize = 500,
};

enum : int32_t { kNoTime = 65535 };

struct TimeTag {
    int32_t time;  // centiseconds; kNoTime = not set
    int32_t pos;   // byte offset in the line text
};

struct LyricLine {
    char text[kLineTextSize];
    TimeTag tags[kTagSlots];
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
