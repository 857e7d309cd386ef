// Saving the lyrics document as a ".moa" file that the reader reads back to the same document.
#pragma once
#include <stdint.h>

#include "lyrics/lyrics_document.h"

enum {
    // Header: two blank lines, five song fields, the two font lines, one blank line.
    kMaxHeaderBytes = 4 + 5 * (16 + kSongInfoSize) + 2 + (16 + kFontNameSize) + 32 + 2,
    // One row at its longest: a blank line, the start tag, a text piece followed by a tag for each
    // in-line slot (pieces may overlap when edited positions go backwards), the rest of the text,
    // and the line end with the blank line of a long gap.
    kMaxRowBytes = 2 + kMaxTimeTagLength + (kWorkingSlots - 1) * (kLineTextSize - 1 + kMaxTimeTagLength) +
                   (kLineTextSize - 1) + 4,
    kMaxLyricsFileSize = kMaxHeaderBytes + kMaxLines * kMaxRowBytes,
};

// Builds the whole file into `out`. As the file format requires, a timed row without in-line tag
// gets the `pos` of slot 1 set to its text length. Returns the byte count, or -1 when `outSize` is
// too small (never with kMaxLyricsFileSize).
int32_t formatLyricsFile(LyricsDocument &doc, const char *defaultFont, char *out, int32_t outSize);

// Saves the document to `path` with the extension "moa": the bytes go to a temporary file beside
// it (its name no longer than the target's), which replaces the old file only once it is
// completely written; a read-only file is not replaced. Returns 1, or 0 when nothing was saved
// (no lyrics loaded, or any step failed; `lyricsWriteFailure` then says which, in Japanese).
int writeLyrics(const char *path, const char *defaultFont);
const char *lyricsWriteFailure();
// Makes `why` the reason `lyricsWriteFailure` gives, for a writer that failed before its file was
// created. Returns 0.
int failLyricsWrite(const char *why);

// Writes `size` bytes to `target` the same way: through a temporary file beside it that replaces
// the old file only once it is completely written. Returns 1, or 0 with `lyricsWriteFailure`
// saying which step failed.
int writeFileReplacing(const char *target, const char *bytes, int32_t size);

// Writes `size` bytes to a new file beside `target` under the temporary name the two above use (in
// `temporary`), for a caller that completes the file before it replaces `target` with
// `replaceFileHook`. Returns 1, or 0 with nothing left behind.
int writeTemporaryBeside(const char *target, const char *bytes, int32_t size, char *temporary,
                         int32_t temporarySize);

// Moves `from` over `to`, replacing it. Returns 1 or 0. The portable default renames; the Windows
// layer installs a replacement that the system carries out in one step.
extern int (*replaceFileHook)(const char *from, const char *to);
