// Small lyrics documents for the player's tests, built the way the reader leaves them: rows in
// start order, unused slots cleared, rows past the last line never starting.
#pragma once
#include <stdio.h>
#include <string.h>

#include <initializer_list>

#include "lyrics/lyrics_document.h"

struct TestTag {
    int32_t time, pos;
};

inline void clearTestSong(LyricsDocument &doc) {
    memset(&doc, 0, sizeof doc);
    for (auto &line : doc.lines)
        for (int j = 0; j < kWorkingSlots; j++) line.tags[j] = {kNoTime, 0};
    doc.timed = 1;
    doc.fontSize = 32;
}

// Row `row` with `text` and tags given as (time, pos); slot 0 is the start tag.
inline void setTestLine(LyricsDocument &doc, int row, const char *text, std::initializer_list<TestTag> tags) {
    LyricLine &line = doc.lines[row];
    for (int j = 0; j < kWorkingSlots; j++) line.tags[j] = {kNoTime, 0};
    snprintf(line.text, sizeof line.text, "%s", text);
    int j = 0;
    for (const TestTag &t : tags) line.tags[j++] = {t.time, t.pos};
    if (row > doc.lastLine) doc.lastLine = row;
}

// `count` lines of 10 bytes each, one every two seconds from 0, each with one in-line tag in
// its middle and a closing tag 1.5 s after its start.
inline void makeEvenSong(LyricsDocument &doc, int count) {
    clearTestSong(doc);
    for (int row = 0; row < count; row++) {
        int32_t start = row * 200;
        setTestLine(doc, row, "abcdefghij", {{start, 0}, {start + 80, 5}, {start + 150, 10}});
    }
}
