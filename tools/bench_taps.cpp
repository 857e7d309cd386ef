// Key presses against clicks: times a song again from its bare text, once with Enter taps (one at
// each stop of the tap cursor, at the time the song's own timing gives it) and once with clicks
// (one on each tag's character), both through the recorder's own editing code, and prints what
// each way took and whether it gave back the song's timing.
//
//   bench_taps SONG.moa
#include <stdio.h>
#include <string.h>

#include "lyrics/lyrics_document.h"
#include "lyrics/lyrics_reader.h"
#include "recorder/recorder_state.h"
#include "recorder/tag_edit.h"
#include "recorder/tap_timing.h"
#include "settings/settings.h"

namespace {

LyricsDocument song;  // the timing to reproduce
LyricsDocument work;  // the document timed again
RecorderState state;
LineSlot slots[2];

int32_t tagCount(const LyricLine &row) {
    int32_t n = 1;
    while (n < kWorkingSlots && row.tags[n].pos != 0) n++;
    return n;
}

// The song's time for a stop at `pos` of row `line`: that of its tag there, else that of the
// next tag (a stop the song did not time, such as a comma after a word, is passed as the next
// word starts).
int32_t songTimeAt(int32_t line, int32_t pos) {
    const LyricLine &row = song.lines[line];
    int32_t n = tagCount(row);
    for (int32_t k = 0; k < n; k++)
        if (row.tags[k].pos >= pos) return row.tags[k].time;
    return row.tags[n - 1].time;
}

// The editor shows line n in row n % 2, and the next line in the other row.
void showLine(int32_t line) {
    slots[line & 1].line = line;
    slots[(line + 1) & 1].line = line + 1;
}

void startOver() {
    work = song;
    dropAllTags(work);
    state = RecorderState{};
    memset(slots, 0, sizeof slots);
    showLine(0);
}

// 1 when every tag of the song stands in `work` with the same time (extra tags allowed).
int keepsEveryTag(int32_t *extra) {
    *extra = 0;
    for (int32_t line = 0; line <= song.lastLine; line++) {
        const LyricLine &want = song.lines[line], &got = work.lines[line];
        int32_t wantCount = tagCount(want), gotCount = tagCount(got);
        *extra += gotCount - wantCount;
        for (int32_t k = 0; k < wantCount; k++) {
            int found = 0;
            for (int32_t j = 0; j < gotCount && !found; j++)
                found = got.tags[j].pos == want.tags[k].pos && got.tags[j].time == want.tags[k].time;
            if (!found) return 0;
        }
    }
    return 1;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: bench_taps SONG.moa\n");
        return 2;
    }
    snprintf(settings.DefaultFont, sizeof settings.DefaultFont, "Default");
    settings.DefaultFontSize = 32;
    ReadOptions options = {settings.DefaultFont, settings.DefaultFontSize, readerModeFor(1, 0, 0)};
    if (!readLyrics(song, argv[1], "", options)) {
        fprintf(stderr, "bench_taps: cannot read %s\n", argv[1]);
        return 1;
    }
    int32_t tags = 0;
    for (int32_t line = 0; line <= song.lastLine; line++) tags += tagCount(song.lines[line]);

    // Taps: Enter at each stop, until the cursor has passed the last line.
    startOver();
    int32_t presses = 0;
    for (;;) {
        EditTarget edit = {work, state, slots, 0};
        TapCursor at = tapCursorNow(edit);
        if (at.line < 0 || at.line > song.lastLine) break;
        showLine(at.line);
        edit.posMs = (uint32_t)songTimeAt(at.line, at.pos) * 10u;
        if (!tapTag(edit, 0) && state.tapLine == at.line && state.tapPos == at.pos) break;
        presses++;
    }
    int32_t tapExtra = 0;
    int tapsKeep = keepsEveryTag(&tapExtra);

    // Clicks: one on the character of each tag, in the row that shows its line.
    startOver();
    int32_t clicks = 0, rowChanges = 0;
    for (int32_t line = 0; line <= song.lastLine; line++) {
        showLine(line);
        if (line > 0) rowChanges++;
        const LyricLine &row = song.lines[line];
        for (int32_t k = 0; k < tagCount(row); k++) {
            state.currentRow = line & 1;
            state.caretPos = row.tags[k].pos;
            EditTarget edit = {work, state, slots, (uint32_t)row.tags[k].time * 10u};
            placeTag(edit, 0);
            clicks++;
        }
    }
    int32_t clickExtra = 0;
    int clicksKeep = keepsEveryTag(&clickExtra);

    printf("%-34s %d lines, %d tags\n", "song", (int)(song.lastLine + 1), (int)tags);
    printf("%-34s %4d key presses (Enter), no aim; %d of them on a stop the song leaves untimed "
           "(punctuation); every tag of the song kept: %s\n",
           "timed by taps", (int)presses, (int)tapExtra, tapsKeep ? "yes" : "NO");
    printf("%-34s %4d clicks, each aimed at one character of one of two rows (%d changes of row); "
           "every tag kept: %s\n",
           "timed by clicks", (int)clicks, (int)rowChanges, clicksKeep && clickExtra == 0 ? "yes" : "NO");
    printf("%-34s %.2f key presses per click\n", "taps against clicks", clicks ? (double)presses / clicks : 0.0);
    return tapsKeep && clicksKeep ? 0 : 1;
}
