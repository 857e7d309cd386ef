#include "lyrics/lyrics_writer.h"

#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "lyrics/bounded_output.h"
#include "lyrics/disk_file.h"
#include "lyrics/lyrics_path.h"
#include "resources/texts.h"

#ifndef O_BINARY
#define O_BINARY 0  // only Windows tells text files from binary ones
#endif

static void appendFormat(BoundedOutput &out, const char *format, ...) {
    char line[kMaxHeaderBytes];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n < 0 || n >= (int)sizeof line) {
        out.failed = true;
        return;
    }
    appendBytes(out, line, n);
}

static void appendTimeTag(BoundedOutput &out, int32_t centiseconds) {
    char tag[kMaxTimeTagLength + 1];
    int32_t length = formatTimeTag(tag, sizeof tag, (uint32_t)centiseconds * 10u);
    appendBytes(out, tag, length);
}

static const char kLineEnd[] = "\r\n";

static void appendHeader(BoundedOutput &out, const LyricsDocument &doc, const char *defaultFont) {
    appendText(out, kLineEnd);
    appendText(out, kLineEnd);
    struct {
        const char *format;
        const char *value;
    } const songLines[] = {
        {"@Title  = %.*s\r\n", doc.songInfo.title}, {"@Artist = %.*s\r\n", doc.songInfo.artist},
        {"@Words  = %.*s\r\n", doc.songInfo.words}, {"@Music  = %.*s\r\n", doc.songInfo.music},
        {"@MoaBy  = %.*s\r\n", doc.songInfo.moaBy},
    };
    for (const auto &line : songLines) {
        // Each field is printed with its bound, so a field edited without terminator stays inside it.
        if (line.value[0] != '\0') appendFormat(out, line.format, kSongInfoSize - 1, line.value);
    }
    if (doc.fontName[0] != '\0' && strncmp(doc.fontName, defaultFont, kFontNameSize) != 0) {
        appendText(out, kLineEnd);
        appendFormat(out, "@Font_Name = %.*s\r\n", kFontNameSize - 1, doc.fontName);
        appendFormat(out, "@Font_Size = %d\r\n", doc.fontSize);
    }
    appendText(out, kLineEnd);
}

static int32_t clampPos(int32_t pos, int32_t length) { return pos < 0 ? 0 : pos > length ? length : pos; }

static int32_t startTimeOf(const LyricsDocument &doc, int32_t row) {
    return row < kMaxLines ? doc.lines[row].tags[0].time : (int32_t)kNoTime;
}

// Appends the text and in-line tags of `row` after its start tag; returns the slot at which the
// walk ended (its time decides the blank line after a long gap). A walk that takes no tag ends at
// slot 1, as for a line without in-line tags.
static int32_t appendTaggedText(BoundedOutput &out, LyricsDocument &doc, int32_t row) {
    LyricLine &line = doc.lines[row];
    int32_t length = textLengthOf(line);
    if (line.tags[1].pos == 0) {
        line.tags[1].pos = length;
        appendBytes(out, line.text, length);
        return 1;
    }
    int32_t nextStart = startTimeOf(doc, row + 1);
    int32_t taken = 0;  // the last slot whose tag was written
    for (int32_t k = 0; k < kWorkingSlots - 1; k++) {
        const TimeTag &tag = line.tags[k + 1];
        // The first empty slot ends the tag list (a terminator is not a tag at time 0).
        if (tag.time == kNoTime || tag.pos == 0) break;
        int32_t from = clampPos(line.tags[k].pos, length), to = clampPos(tag.pos, length);
        if (to > from) appendBytes(out, line.text + from, to - from);
        taken = k + 1;
        if (to != length) {
            appendTimeTag(out, tag.time);
            continue;
        }
        // The closing tag: left out when the reader restores it from the next line's start.
        if (tag.time != nextStart && tag.time != 0) appendTimeTag(out, tag.time);
        return taken;
    }
    // No closing tag (the last line, a line edited short of it, or one saved before): the text
    // after the last tag is still written.
    int32_t from = clampPos(line.tags[taken].pos, length);
    appendBytes(out, line.text + from, length - from);
    return taken > 0 ? taken : 1;
}

static void appendLyricLines(BoundedOutput &out, LyricsDocument &doc) {
    for (int32_t row = 0; row < kMaxLines && doc.lines[row].tags[0].time != kNoTime; row++) {
        const LyricLine &line = doc.lines[row];
        if (line.blankBefore == 1) appendText(out, kLineEnd);
        appendTimeTag(out, line.tags[0].time);
        int32_t ended = appendTaggedText(out, doc, row);
        appendText(out, kLineEnd);
        int64_t gap = (int64_t)startTimeOf(doc, row + 1) - (int64_t)line.tags[ended].time;
        if (gap > 700) appendText(out, kLineEnd);  // more than seven seconds: an empty line
    }
}

int32_t formatLyricsFile(LyricsDocument &doc, const char *defaultFont, char *bytes, int32_t size) {
    BoundedOutput out = {bytes, size, 0, false};
    appendHeader(out, doc, defaultFont);
    appendLyricLines(out, doc);
    return out.failed ? -1 : out.used;
}

// ---- Saving ----

static int renameReplacing(const char *from, const char *to) {
    if (rename(from, to) == 0) return 1;
    // Where rename does not replace an existing file, the complete new file is already on disk
    // under the temporary name when the old one is removed.
    if (remove(to) != 0) return 0;
    return rename(from, to) == 0;
}

int (*replaceFileHook)(const char *from, const char *to) = renameReplacing;

static const char *writeFailure = "";

const char *lyricsWriteFailure() { return writeFailure; }

static int failWrite(const char *why) {
    writeFailure = why;
    return 0;
}

int failLyricsWrite(const char *why) { return failWrite(why); }

// Writes all `size` bytes and closes the file; 0 when any of it failed.
static int writeAndClose(FILE *file, const char *bytes, int32_t size) {
    bool written = fwrite(bytes, 1, (size_t)size, file) == (size_t)size;
    written = fflush(file) == 0 && written;
    written = fclose(file) == 0 && written;
    return written ? 1 : 0;
}

// A file whose owner may not write it (the read-only attribute on Windows) is not replaced, though
// replacing it by a move would succeed.
static int isReadOnlyFile(const char *path) {
    struct stat info;
    return stat(path, &info) == 0 && (info.st_mode & S_IWUSR) == 0;
}

// Creates a temporary file beside `target` whose name is no longer than the target's, so that it
// fits wherever the target does: the target's name with its last one or two bytes replaced
// ("song.mo~", then "song.m~0" to "song.m~9" for "song.moa"). A file that already has such a name
// is never touched. Returns the open file and its name in `temporary`, or NULL.
static FILE *createTemporaryBeside(const char *target, char *temporary, int32_t temporarySize) {
    size_t length = strlen(target);
    // Targets end in a three-letter extension ("moa", "anm"), so the name keeps its first byte.
    if (length < 3 || length >= (size_t)temporarySize) return NULL;
    for (int attempt = -1; attempt < 10; attempt++) {
        memcpy(temporary, target, length + 1);
        if (attempt < 0) {
            temporary[length - 1] = '~';
        } else {
            temporary[length - 2] = '~';
            temporary[length - 1] = (char)('0' + attempt);
        }
        // Readable and writable as fopen creates files (less the umask where there is one).
        int fd = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_BINARY, 0666);
        if (fd < 0) continue;
        FILE *file = fdopen(fd, "wb");
        if (file) return file;
        close(fd);
        remove(temporary);
    }
    return NULL;
}

// Writes the bytes into the open temporary file, which then replaces `target`. The temporary file
// is removed when any step fails.
static int finishReplacing(FILE *file, const char *temporary, const char *target, const char *bytes, int32_t size) {
    if (!writeAndClose(file, bytes, size)) {
        remove(temporary);
        return failWrite(kTextWriteIncomplete);
    }
    if (!replaceFileHook(temporary, target)) {
        remove(temporary);
        return failWrite(kTextWriteNotReplaced);
    }
    writeFailure = "";
    return 1;
}

int writeLyrics(const char *path, const char *defaultFont) {
    if (!lyricsLoaded) return failWrite(kTextWriteNoLyrics);
    char target[kPathSize];
    char temporary[kPathSize];
    if (!lyricsSavePath(target, sizeof target, path) || strlen(target) > kMaxSystemPathLength)
        return failWrite(kTextWritePathTooLong);
    if (isDeviceName(target)) return failWrite(kTextWriteCannotCreate);
    if (isReadOnlyFile(target)) return failWrite(kTextWriteReadOnly);

    // The temporary file is created before anything else, so a place that cannot be written
    // leaves the document as it was.
    FILE *file = createTemporaryBeside(target, temporary, sizeof temporary);
    if (!file) return failWrite(kTextWriteCannotCreate);
    char *bytes = (char *)malloc(kMaxLyricsFileSize);
    if (!bytes) {
        fclose(file);
        remove(temporary);
        return failWrite(kTextWriteNoMemory);
    }
    int32_t size = formatLyricsFile(lyrics, defaultFont, bytes, kMaxLyricsFileSize);
    int saved = size >= 0 ? finishReplacing(file, temporary, target, bytes, size)
                          : (fclose(file), remove(temporary), failWrite(kTextWriteIncomplete));
    free(bytes);
    return saved;
}

int writeTemporaryBeside(const char *target, const char *bytes, int32_t size, char *temporary,
                         int32_t temporarySize) {
    if (strlen(target) > kMaxSystemPathLength || isDeviceName(target)) return 0;
    FILE *file = createTemporaryBeside(target, temporary, temporarySize);
    if (!file) return 0;
    if (writeAndClose(file, bytes, size)) return 1;
    remove(temporary);
    return 0;
}

int writeFileReplacing(const char *target, const char *bytes, int32_t size) {
    if (strlen(target) > kMaxSystemPathLength) return failWrite(kTextWritePathTooLong);
    if (isDeviceName(target)) return failWrite(kTextWriteCannotCreate);
    if (isReadOnlyFile(target)) return failWrite(kTextWriteReadOnly);
    char temporary[kPathSize];
    FILE *file = createTemporaryBeside(target, temporary, sizeof temporary);
    if (!file) return failWrite(kTextWriteCannotCreate);
    return finishReplacing(file, temporary, target, bytes, size);
}
