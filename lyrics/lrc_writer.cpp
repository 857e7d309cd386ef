#include "lyrics/lrc_writer.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "lyrics/bounded_output.h"
#include "lyrics/lyrics_writer.h"
#include "lyrics/text_encoding.h"
#include "resources/texts.h"

namespace {

// The export's bytes and the characters written as "？".
struct LrcOutput {
    BoundedOutput buffer;
    int32_t replaced;
};

void appendAscii(LrcOutput &out, const char *text) { appendText(out.buffer, text); }

// One character of document text in UTF-8. A line end inside a text (which no reader gives) is
// written as a space, so that it cannot split the row.
void appendCharacter(LrcOutput &out, const char *text, int32_t at, int32_t length, int32_t *step) {
    uint32_t cp;
    *step = cp932CharacterAt(text, at, length, &cp);
    if (cp == '\r' || cp == '\n') cp = ' ';
    if (cp == 0xFFFD) {
        cp = 0xFF1F;  // "？", as the readers show a character they cannot hold
        out.replaced++;
    }
    BoundedOutput &b = out.buffer;
    if (!b.failed && !appendUtf8(cp, b.bytes, b.size, &b.used)) b.failed = true;
}

void appendText(LrcOutput &out, const char *text, int32_t from, int32_t to) {
    for (int32_t at = from, step = 1; at < to; at += step) appendCharacter(out, text, at, to, &step);
}

// "[mm:ss.xx]" or "<mm:ss.xx>"; a time below 0 (which no reader gives) is written as 0.
void appendTime(LrcOutput &out, int32_t centiseconds, char open, char close) {
    uint32_t cs = centiseconds < 0 ? 0u : (uint32_t)centiseconds;
    char tag[kMaxLrcTimeTagLength + 1];
    snprintf(tag, sizeof tag, "%c%02u:%02u.%02u%c", open, cs / 6000u, cs / 100u % 60u, cs % 100u, close);
    appendAscii(out, tag);
}

const char kLineEnd[] = "\r\n";

void appendHeaders(LrcOutput &out, const SongInfo &info) {
    struct {
        const char *key;
        const char *value;
    } const headers[] = {{"[ti:", info.title}, {"[ar:", info.artist}, {"[by:", info.moaBy}};
    for (const auto &header : headers) {
        int32_t length = (int32_t)strnlen(header.value, kSongInfoSize - 1);
        if (length == 0) continue;
        appendAscii(out, header.key);
        appendText(out, header.value, 0, length);
        appendAscii(out, "]");
        appendAscii(out, kLineEnd);
    }
}

// The text with a word tag before the character each in-line tag stands at, and the closing tag
// after it. The tags are those the ".moa" save writes: the slots after the start up to the first
// empty one or the closing tag. A tag standing inside a character, or before the tag ahead of it
// (positions edited backwards), is written at the next place the text allows: the text is written
// once, in order.
void appendTaggedText(LrcOutput &out, const LyricLine &line) {
    int32_t length = textLengthOf(line);
    int32_t slot = 1;
    for (int32_t at = 0, step = 1; at <= length; at += step) {
        while (slot < kWorkingSlots && line.tags[slot].time != kNoTime && line.tags[slot].pos != 0 &&
               line.tags[slot].pos <= at) {
            appendTime(out, line.tags[slot].time, '<', '>');
            if (line.tags[slot].pos >= length) {
                slot = kWorkingSlots;  // the closing tag ends the line's tags
                break;
            }
            slot++;
        }
        if (at == length) break;
        appendCharacter(out, line.text, at, length, &step);
    }
    // Tags past the end of the text (a text edited short of them) close the line at its end.
    if (slot < kWorkingSlots && line.tags[slot].time != kNoTime && line.tags[slot].pos != 0)
        appendTime(out, line.tags[slot].time, '<', '>');
}

void appendRows(LrcOutput &out, const LyricsDocument &doc) {
    int32_t last = doc.lastLine < kMaxLines ? doc.lastLine : kMaxLines - 1;
    for (int32_t row = 0; row <= last; row++) {
        const LyricLine &line = doc.lines[row];
        if (line.blankBefore == 1) appendAscii(out, kLineEnd);
        if (line.tags[0].time == kNoTime) {
            appendText(out, line.text, 0, textLengthOf(line));
        } else {
            appendTime(out, line.tags[0].time, '[', ']');
            appendTaggedText(out, line);
        }
        appendAscii(out, kLineEnd);
    }
}

}  // namespace

int32_t formatLrcFile(const LyricsDocument &doc, char *bytes, int32_t size, int32_t *replaced) {
    LrcOutput out = {{bytes, size, 0, false}, 0};
    appendHeaders(out, doc.songInfo);
    appendRows(out, doc);
    if (replaced) *replaced = out.replaced;
    return out.buffer.failed ? -1 : out.buffer.used;
}

int writeLrcFile(const LyricsDocument &doc, const char *path) {
    char *bytes = (char *)malloc(kMaxLrcFileSize);
    if (!bytes) return failLyricsWrite(kTextWriteNoMemory);
    int32_t size = formatLrcFile(doc, bytes, kMaxLrcFileSize);
    int written = size >= 0 ? writeFileReplacing(path, bytes, size) : failLyricsWrite(kTextWriteIncomplete);
    free(bytes);
    return written;
}
