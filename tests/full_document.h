// The largest lyrics document: 500 rows of 159 bytes, each with a tag in every slot. Shared by
// the round-trip test and the lyrics benchmark.
#pragma once
#include "lyrics/lyrics_document.h"

inline void fillFullDocument(LyricsDocument &doc) {
    clearLyricsRows(doc);
    for (int r = 0; r < kMaxLines; r++) {
        LyricLine &line = doc.lines[r];
        for (int i = 0; i < kLineTextSize - 1; i++) line.text[i] = (char)('a' + (r + i) % 26);
        line.text[kLineTextSize - 1] = '\0';
        line.tags[0] = {r * 100, 0};
        for (int k = 1; k < kWorkingSlots; k++) line.tags[k] = {r * 100 + k, k * (kLineTextSize - 1) / kWorkingSlots};
    }
    doc.lastLine = kMaxLines - 1;
}
