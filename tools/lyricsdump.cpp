// lyricsdump: finds and reads the lyrics of a song exactly as the plug-in does, and prints the
// document; with --write it saves it again as the recorder does; with --lrc it prints the lyrics
// as the recorder's Enhanced LRC export writes them instead of the document, so that a folder of
// songs converts in one loop (`for f in *.mp3; do lyricsdump --lrc "$f" > "${f%.*}.lrc"; done`).
//
//   lyricsdump [--recorder] [--lyrics-path DIR] [--default-font NAME] [--default-font-size N]
//              [--title TEXT] [--write OUT] [--lrc] SONG_PATH
//   lyricsdump --version    prints "lyricsdump <the plug-in's version>"
//
// Output: one field per line, TAB-separated, LF line ends, text bytes as they are (Shift-JIS). How
// the file was read (format, encoding, characters replaced, word tags merged, rows dropped and
// lines cut) goes to stderr.
// Output of --lrc: the export's bytes (UTF-8, CR LF line ends) and nothing else.
// Exit status: 0 lyrics loaded, 1 none found (or the save failed), 2 bad arguments.
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "lyrics/file_replace_win32.h"
#include "lyrics/lrc_writer.h"
#include "lyrics/lyrics_document.h"
#include "lyrics/lyrics_lookup.h"
#include "lyrics/lyrics_path.h"
#include "lyrics/lyrics_writer.h"
#include "resources/texts.h"
#include "resources/version.h"

namespace {

struct Arguments {
    bool recorder = false;
    const char *lyricsFolder = "";
    const char *defaultFont = kTextDefaultFont;  // the settings' initial face
    int32_t defaultFontSize = 32;
    const char *title = "";
    const char *writeTo = nullptr;
    bool lrc = false;
    const char *song = nullptr;
};

int usage(const char *why) {
    fprintf(stderr, "lyricsdump: %s (usage: lyricsdump [--recorder] [--lyrics-path DIR] [--default-font NAME] "
                    "[--default-font-size N] [--title TEXT] [--write OUT] [--lrc] SONG_PATH)\n", why);
    return 2;
}

bool parseNumber(const char *text, int32_t *value) {
    char *end = nullptr;
    long n = strtol(text, &end, 10);
    if (!*text || *end || n < 0 || n > 100000) return false;
    *value = (int32_t)n;
    return true;
}

// Returns 0 when the arguments are good, else the exit status after the message.
int parseArguments(int argc, char **argv, Arguments *args) {
    for (int i = 1; i < argc; i++) {
        const char *a = argv[i];
        bool hasValue = i + 1 < argc;
        if (strcmp(a, "--recorder") == 0) {
            args->recorder = true;
        } else if (strcmp(a, "--lyrics-path") == 0 && hasValue) {
            args->lyricsFolder = argv[++i];
        } else if (strcmp(a, "--default-font") == 0 && hasValue) {
            args->defaultFont = argv[++i];
        } else if (strcmp(a, "--default-font-size") == 0 && hasValue) {
            if (!parseNumber(argv[++i], &args->defaultFontSize)) return usage("--default-font-size takes a number");
        } else if (strcmp(a, "--title") == 0 && hasValue) {
            args->title = argv[++i];
        } else if (strcmp(a, "--write") == 0 && hasValue) {
            args->writeTo = argv[++i];
        } else if (strcmp(a, "--lrc") == 0) {
            args->lrc = true;
        } else if (a[0] == '-' && a[1] == '-') {
            return usage(hasValue ? "unknown option" : "option without its value");
        } else if (!args->song) {
            args->song = a;
        } else {
            return usage("more than one song path");
        }
    }
    if (!args->song) return usage("no song path");
    if (strlen(args->lyricsFolder) >= kPathSize) return usage("lyrics folder too long");
    if (strlen(args->song) >= sizeof songPath) return usage("song path too long");
    return 0;
}

// The host of a one-song playlist.
struct ToolHost {
    const Arguments *args;
};

int32_t oneSong(void *) { return 1; }
const char *songOf(void *ctx, int32_t) { return ((ToolHost *)ctx)->args->song; }
const char *titleOf(void *ctx, int32_t) { return ((ToolHost *)ctx)->args->title; }
int32_t noLength(void *) { return 0; }

void printDocument() {
    printf("loaded\t%d\n", lyricsLoaded);
    printf("source\t%s\n", lyricsPath);
    printf("timed\t%d\n", lyrics.timed);
    printf("title\t%s\n", lyrics.songInfo.title);
    printf("artist\t%s\n", lyrics.songInfo.artist);
    printf("words\t%s\n", lyrics.songInfo.words);
    printf("music\t%s\n", lyrics.songInfo.music);
    printf("moaby\t%s\n", lyrics.songInfo.moaBy);
    printf("font_name\t%s\n", lyrics.fontName);
    printf("font_size\t%d\n", lyrics.fontSize);
    printf("font_height\t%d\n", lyricFontHeight);
    printf("last_line\t%d\n", lyrics.lastLine);
    for (int32_t row = 0; row <= lyrics.lastLine && row < kMaxLines; row++) {
        const LyricLine &line = lyrics.lines[row];
        printf("row\t%d\t%d\t%s", row, line.blankBefore, line.text);
        // Ten slots always, as every row was printed when lines held ten tags, then the slots past
        // them up to the last one in use.
        enum { kSlotsAlwaysPrinted = 10 };
        int32_t shown = kSlotsAlwaysPrinted;
        for (int32_t k = shown; k < kWorkingSlots; k++)
            if (line.tags[k].pos != 0) shown = k + 1;
        for (int32_t k = 0; k < shown; k++) {
            if (line.tags[k].time == kNoTime)
                printf("\t-:%d", line.tags[k].pos);  // no time set
            else
                printf("\t%d:%d", line.tags[k].time, line.tags[k].pos);
        }
        printf("\n");
    }
}

// The export on stdout, byte for byte as the recorder's menu writes it. Returns 1, or 0 (and
// nothing printed) when it could not be made.
int printLrcExport() {
    char *bytes = (char *)malloc(kMaxLrcFileSize);
    if (!bytes) return 0;
    int32_t replaced = 0;
    int32_t size = formatLrcFile(lyrics, bytes, kMaxLrcFileSize, &replaced);
    if (size >= 0) fwrite(bytes, 1, (size_t)size, stdout);
    free(bytes);
    if (replaced > 0) fprintf(stderr, "lyricsdump: %d characters code page 932 does not hold written as U+FF1F\n", replaced);
    return size >= 0;
}

}  // namespace

int main(int argc, char **argv) {
    _setmode(_fileno(stdout), _O_BINARY);  // lines end with LF alone
    if (argc == 2 && strcmp(argv[1], "--version") == 0) {
        printf("lyricsdump %s\n", KARAOKE_VERSION);
        return 0;
    }
    Arguments args;
    if (int status = parseArguments(argc, argv, &args)) return status;

    // The player reads as the host's visualisation; --recorder reads as the editing recorder
    // (blank lines of a ".txt" remembered, tracking not armed).
    ReadOptions options = {args.defaultFont, args.defaultFontSize,
                           readerModeFor(args.recorder, /*displayOnly=*/0, /*trackingArmed=*/0)};
    useWin32FileReplace();

    ToolHost tool = {&args};
    SongHost host = {oneSong, songOf, titleOf, noLength, nullptr, &tool};
    loadLyricsForSong(host, 0, args.lyricsFolder, options);
    if (args.lrc) {
        if (lyricsLoaded && !printLrcExport()) return 1;
    } else {
        printDocument();
    }
    fflush(stdout);
    if (lyricsLoaded) {
        // How the file was read, on the diagnostic stream so that the document above stays the
        // same for every file in our own formats.
        const LyricsSourceReport &read = lastLyricsSource();
        fprintf(stderr, "lyricsdump: read %s, %s, %d characters replaced, %d word tags merged\n", read.format,
                textEncodingName(read.encoding), read.replacedCharacters, read.mergedWordTags);
        if (read.droppedRows > 0)
            fprintf(stderr, "lyricsdump: %d rows dropped past the %d a document holds\n", read.droppedRows, kMaxLines);
        if (read.cutLines > 0)
            fprintf(stderr, "lyricsdump: %d lines cut at %d bytes\n", read.cutLines, kLineTextSize - 1);
        if (read.mergedWordTags + read.droppedTags > 0)
            fprintf(stderr, "lyricsdump: %d tags merged into the tag before them past the %d a line holds\n",
                    read.mergedWordTags + read.droppedTags, kWorkingSlots);
    }
    if (!lyricsLoaded) {
        fprintf(stderr, "lyricsdump: no lyrics found for %s\n", args.song);
        return 1;
    }
    if (args.writeTo && !writeLyrics(args.writeTo, args.defaultFont)) {
        fprintf(stderr, "lyricsdump: not saved: %s\n", lyricsWriteFailure());
        return 1;
    }
    return 0;
}
