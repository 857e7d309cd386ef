// Reading a lyrics source into the document: a ".moa" or ".txt" file beside a path, or the
// lyrics block near the end of the playing song's MP3 file. The parsing works on raw code page
// 932 bytes and never looks outside the bytes it was given.
#pragma once
#include <stdint.h>

#include "lyrics/lyrics_document.h"
#include "lyrics/text_encoding.h"
#include "lyrics/lyrics_writer.h"

enum LyricsForm : int32_t { kFormMoa = 0, kFormTxt = 1, kFormLrc = 2 };

enum {
    // Everything the writer can produce is read back (a full document of long tagged lines is
    // well over 50000 bytes).
    kMaxLyricsFileBytes = kMaxLyricsFileSize,
    kEmbeddedTailBytes = 8000,
    kMaxLineLength = 9999,
};

// The source text that names the block inside the song file `songPath`.
#define kEmbeddedLyricsSource "lyrics2000"

// Where the embedded block lies in the song's tail and which form it has.
struct EmbeddedBlock {
    int32_t start;
    int32_t end;  // one past the last byte
    LyricsForm form;
};
// Searches the tail of a song file for the lyrics block. Returns 1 and fills `block`, or 0.
int findEmbeddedBlock(const char *tail, int32_t size, EmbeddedBlock *block);

// What the reader needs to know about the running module.
struct ReaderMode {
    int recorderRunning;  // the recorder is the active module: blank lines of ".txt" are kept
    int dropTags;         // the recorder's mouse tracking is armed: the read ends untimed
};
// The editing recorder keeps blank lines; with mouse tracking armed it also reads the lyrics
// untimed, so that the timing is recorded afresh. A display-only window keeps the tags.
ReaderMode readerModeFor(int recorderRunning, int displayOnly, int trackingArmed);

// Everything a read depends on besides the source: the font and size a file without its own
// font lines gets, and the mode.
struct ReadOptions {
    const char *defaultFont;
    int32_t defaultFontSize;
    ReaderMode mode;
};

// 1 when the text holds LRC tags: a line starting with a time tag with a fraction after a dot
// ("[01:02.50]") or with a header tag ("[ar:...]"). The plain tags "[mm:ss]" and "[mm:ss:xx]" are
// not LRC.
int looksLikeLrc(const char *data, int32_t size);

// Fills `doc` from `size` bytes of the given form (the document's font and `timed` must already be
// reset). Returns 1 when rows were stored, 0 otherwise. Sets `lyricFontHeight` on "@font_size".
// `report`, when given, receives the word tags merged, the rows dropped and the lines cut.
struct LyricsSourceReport;
int parseLyricsData(LyricsDocument &doc, const char *data, int32_t size, LyricsForm form,
                    const ReaderMode &mode, LyricsSourceReport *report = nullptr);

// Fills `doc` from the ".moa", else ".txt", else ".lrc" file beside `source`, or, for the source
// "lyrics2000", from the block inside the song file `song`. Returns 1, or 0 with
// `lyricsReadFailure` saying why (no file, a read error, a file too large to read whole, no rows).
int readLyrics(LyricsDocument &doc, const char *source, const char *song, const ReadOptions &options);
const char *lyricsReadFailure();

// What the last successful read took: "moa", "txt", "lrc" or "embedded", the text encoding it
// converted from, the characters code page 932 could not hold, the word tags merged to fit a
// line's kWorkingSlots tag slots, the rows dropped past the document's kMaxLines, the lines whose
// text was cut at the line length (kLineTextSize - 1 bytes) and the in-line tags of ".moa" lines
// left out past a line's slots.
struct LyricsSourceReport {
    const char *format;
    TextEncoding encoding;
    int32_t replacedCharacters;
    int32_t mergedWordTags;
    int32_t droppedRows;
    int32_t cutLines;
    int32_t droppedTags;
};
const LyricsSourceReport &lastLyricsSource();
