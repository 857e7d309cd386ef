// Exporting the lyrics document as an Enhanced LRC file, the form most players and lyric tools
// read: UTF-8 without a byte-order mark, CR LF line ends, the headers "[ti:]", "[ar:]" and "[by:]"
// from the song information (each only when the field is set; "by" is who made the timing, as the
// LRC reader fills it), then one line a row: the line tag "[mm:ss.xx]", and in the text a word tag
// "<mm:ss.xx>" at each in-line tag and at the closing tag. Minutes take three digits and more from
// 100 minutes on. The LRC reader reads the export back to the same rows, times, title, artist and
// "by", except what LRC cannot say:
// - a row without a start time is written as its bare text, which LRC readers pass over;
// - a row with an empty text is its bare line tag, which marks where the line before it ends (as
//   the ".moa" save writes it);
// - a character code page 932 does not hold becomes "？", and a text that itself holds the shape of
//   a time tag ("<01:02.03>") is read back as a tag.
#pragma once
#include <stdint.h>

#include "lyrics/lyrics_document.h"

enum {
    // "[71582:47.29]" and longer: the minutes of the largest time a tag holds.
    kMaxLrcTimeTagLength = 14,
    // A field is at most 499 bytes, each of which (a half-width katakana) takes three in UTF-8.
    kMaxLrcHeaderBytes = 3 * (4 + 3 * (kSongInfoSize - 1) + 1 + 2),
    // A blank line, the line tag, the text in UTF-8, a word tag at every other working slot and
    // the line end.
    kMaxLrcRowBytes = 2 + kMaxLrcTimeTagLength + 3 * (kLineTextSize - 1) +
                      (kWorkingSlots - 1) * kMaxLrcTimeTagLength + 2,
    kMaxLrcFileSize = kMaxLrcHeaderBytes + kMaxLines * kMaxLrcRowBytes,
};

// Builds the export of `doc` into `out`. Returns the byte count, or -1 when `outSize` is too small
// (never with kMaxLrcFileSize). `*replaced`, when given, counts the characters written as "？".
int32_t formatLrcFile(const LyricsDocument &doc, char *out, int32_t outSize, int32_t *replaced = nullptr);

// Writes the export of `doc` to `path` by the save's temporary-file replace: a failure leaves the
// old file whole. Returns 1, or 0 with `lyricsWriteFailure` saying which step failed.
int writeLrcFile(const LyricsDocument &doc, const char *path);
