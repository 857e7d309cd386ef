// The largest lyrics document: 500 rows of 159 bytes, each with its start tag and nine in-line
// tags. Shared by the round-trip test and the lyrics benchmark.
#pragma once
#include "lyrics/lyrics_document.h"

inline void fillFullDocument(LyricsDocument &doc) {
    clearLyricsRows(doc);
    for (int r = 0; r < kMaxLines; r++) {
        LyricLine &line = doc.lines[r];
        for (int i = 0; i < kLineTextSize - 1; i++) line.text[i] = (char)('a' + (r + i) % 26);
        line.text[kLineTextSize - 1] = '\0';
        line.tags[0] = {r * 100, 0};
        for (int k = 1; k < kWorkingSlots; k++) line.tags[k] = {r * 100 + k * 10, k * 15};
    }
    doc.lastLine = kMaxLines - 1;
}
