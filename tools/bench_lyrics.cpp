// Benchmark of the lyrics reader and writer on a full document: 500 rows of 159 bytes with nine
// in-line tags each. Prints the time per parse, per format, per file read and per save, each with
// its ratio to copying the same bytes in memory (memcpy) or to reading the same file with fread.
#include <stdio.h>
#include <string.h>

#include <chrono>

#include "lyrics/file_replace_win32.h"
#include "lyrics/lyrics_reader.h"
#include "lyrics/lyrics_writer.h"
#include "settings/settings.h"
#include "tests/full_document.h"

namespace {

using Clock = std::chrono::steady_clock;

// Returns the mean time of one call in microseconds: the whole loop is timed once and divided by
// `runs`, so the loop's own cost is spread over the calls.
template <typename F>
double microsecondsPerRun(int runs, F work) {
    Clock::time_point start = Clock::now();
    for (int i = 0; i < runs; i++) work();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / runs;
}


// Each timed call stores a result here; being volatile, the store cannot be dropped, so the work
// behind it is kept too.
volatile int sink;

}  // namespace

int main() {
    // Static, so the two buffers of kMaxLyricsFileSize bytes stay off the stack; `bytes` holds the
    // formatted file and `copy` is scratch for the copy, format and fread runs.
    static char bytes[kMaxLyricsFileSize];
    static char copy[kMaxLyricsFileSize];
    snprintf(settings.DefaultFont, sizeof settings.DefaultFont, "Default");
    settings.DefaultFontSize = 32;
    useWin32FileReplace();
    fillFullDocument(lyrics);
    strcpy(lyrics.songInfo.title, "Benchmark");
    // A copy of the filled document: the parse and read runs overwrite `lyrics`, so each format
    // and save run first puts it back from here.
    static LyricsDocument full;
    full = lyrics;
    // A negative size means formatting failed; the program then exits with 1, as it does when the
    // first write fails.
    int32_t size = formatLyricsFile(lyrics, settings.DefaultFont, bytes, sizeof bytes);
    if (size < 0) return 1;

    const int runs = 200;
    // Ten times as many runs (2000), as one copy takes little time; reading its middle byte keeps
    // the copy from being dropped.
    double copyUs = microsecondsPerRun(runs * 10, [&] { memcpy(copy, bytes, (size_t)size); sink = copy[size / 2]; });
    double parseUs = microsecondsPerRun(runs, [&] {
        resetLyricsFont(lyrics, "Default", 32);
        sink = parseLyricsData(lyrics, bytes, size, kFormMoa, {0, 0});
    });
    double formatUs = microsecondsPerRun(runs, [&] {
        lyrics = full;
        sink = formatLyricsFile(lyrics, settings.DefaultFont, copy, sizeof copy);
    });

    const char *path = "bench_lyrics.moa";
    lyricsLoaded = 1;
    lyrics = full;
    if (!writeLyrics(path, settings.DefaultFont)) return 1;
    double freadUs = microsecondsPerRun(runs, [&] {
        FILE *f = fopen(path, "rb");
        sink = (int)fread(copy, 1, sizeof copy, f);
        fclose(f);
    });
    ReadOptions options = {settings.DefaultFont, settings.DefaultFontSize, {0, 0}};
    double readUs = microsecondsPerRun(runs, [&] { sink = readLyrics(lyrics, path, songPath, options); });
    // A quarter of the runs (50) for saving.
    double saveUs = microsecondsPerRun(runs / 4, [&] {
        lyrics = full;
        sink = writeLyrics(path, settings.DefaultFont);
    });
    remove(path);

    printf("full document: %d rows, %d bytes as a file\n", kMaxLines, size);
    printf("memcpy of the file bytes      %9.1f us\n", copyUs);
    printf("parse (.moa, sort, closing)   %9.1f us  = %6.1f x memcpy\n", parseUs, parseUs / copyUs);
    printf("format into the buffer        %9.1f us  = %6.1f x memcpy\n", formatUs, formatUs / copyUs);
    printf("fread of the file             %9.1f us\n", freadUs);
    printf("readLyrics from the file      %9.1f us  = %6.1f x fread\n", readUs, readUs / freadUs);
    printf("writeLyrics (temp + replace)  %9.1f us  = %6.1f x fread\n", saveUs, saveUs / freadUs);
    return 0;
}
