#include "lyrics/lyrics_lookup.h"

#include <stdio.h>
#include <string.h>

#include "lyrics/id3v2.h"
#include "lyrics/disk_file.h"
#include "lyrics/lyrics_document.h"
#include "lyrics/lyrics_path.h"
#include "lyrics/lyrics_reader.h"
#include "resources/texts.h"

enum { kId3v1Size = 128, kId3v1FieldSize = 30, kStatusSize = 2 * kSongInfoSize + 192 };

// Copies a fixed-width tag field: up to its first NUL, trailing spaces removed.
static void copyTagField(char *out, int32_t outSize, const char *field, int32_t width) {
    int32_t length = (int32_t)strnlen(field, (size_t)width);
    while (length > 0 && field[length - 1] == ' ') length--;
    if (length > outSize - 1) length = outSize - 1;
    memcpy(out, field, (size_t)length);
    out[length] = '\0';
}

int readId3v1TitleArtist(const char *path, char *title, int32_t titleSize, char *artist,
                         int32_t artistSize) {
    FILE *file = openDiskFile(path);
    if (!file) return -1;
    char tag[kId3v1Size];
    bool complete = fseek(file, -kId3v1Size, SEEK_END) == 0 &&
                    fread(tag, 1, sizeof tag, file) == sizeof tag;
    fclose(file);
    if (!complete || memcmp(tag, "TAG", 3) != 0) return 0;
    copyTagField(title, titleSize, tag + 3, kId3v1FieldSize);
    copyTagField(artist, artistSize, tag + 3 + kId3v1FieldSize, kId3v1FieldSize);
    return 1;
}

void titleFromPlaylistEntry(char *out, int32_t outSize, const char *entryTitle) {
    copyTruncated(out, outSize, entryTitle);
    static const char *const kCutExtensions[] = {".mid", ".mp3", ".wav", ".wma"};
    for (const char *extension : kCutExtensions) {
        char *found = strstr(out, extension);
        if (found) *found = '\0';
    }
}

// Compares the extension (after the dot) with a lower-case one, in any case.
static bool extensionIs(const char *extension, const char *lower) {
    for (; *lower; extension++, lower++) {
        char c = *extension;
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
        if (c != *lower) return false;
    }
    return *extension == '\0';
}

int isMidiSongPath(const char *path) {
    const char *dot = strrchr(fileNamePart(path), '.');
    if (!dot) return 0;
    static const char *const kMidiExtensions[] = {"mid", "midi", "kar"};
    for (const char *extension : kMidiExtensions)
        if (extensionIs(dot + 1, extension)) return 1;
    return 0;
}

void formatLoadedStatus(char *out, int32_t outSize, const char *title, const char *artist,
                        const LyricsSourceReport *read) {
    snprintf(out, (size_t)outSize, kTextLyricsLoaded, title, artist);
    if (!read) return;
    size_t used = strlen(out);
    if (read->droppedRows > 0 && used < (size_t)outSize)
        snprintf(out + used, (size_t)outSize - used, kTextLyricsRowsDropped, (int)kMaxLines, (int)read->droppedRows);
    used = strlen(out);
    if (read->cutLines > 0 && used < (size_t)outSize)
        snprintf(out + used, (size_t)outSize - used, kTextLyricsLinesCut, (int)read->cutLines, (int)(kLineTextSize - 1));
    // Word tags of LRC lines merged and ".moa" tags left out alike join the piece before them.
    int32_t merged = read->mergedWordTags + read->droppedTags;
    used = strlen(out);
    if (merged > 0 && used < (size_t)outSize)
        snprintf(out + used, (size_t)outSize - used, kTextLyricsTagsMerged, (int)kWorkingSlots, (int)merged);
}

// The lyrics folder's candidate for the song: the folder and the song's file name. Empty when no
// folder is set or the joined path would not fit (a cut path is never tried).
static void lyricsFolderCandidate(char *out, int32_t outSize, const char *lyricsFolder) {
    out[0] = '\0';
    if (!lyricsFolder || lyricsFolder[0] == '\0') return;
    joinFolderAndName(out, outSize, lyricsFolder, fileNamePart(songPath));
}

static void readSongLyrics(const char *lyricsFolder, const ReadOptions &options) {
    lyricsLoaded = 0;
    lyricsPath[0] = '\0';
    clearSongInfo(lyrics.songInfo);

    char candidate[kPathSize];
    lyricsFolderCandidate(candidate, sizeof candidate, lyricsFolder);
    if (candidate[0] != '\0' && readLyrics(lyrics, candidate, songPath, options)) {
        lyricsLoaded = 1;
        copyTruncated(lyricsPath, sizeof lyricsPath, candidate);
    } else if (readLyrics(lyrics, songPath, songPath, options)) {
        lyricsLoaded = 1;
        copyTruncated(lyricsPath, sizeof lyricsPath, songPath);
    } else if (readLyrics(lyrics, kEmbeddedLyricsSource, songPath, options)) {
        // Lyrics from inside the song are saved into the lyrics folder when one is configured.
        lyricsLoaded = 1;
        copyTruncated(lyricsPath, sizeof lyricsPath, candidate[0] != '\0' ? candidate : songPath);
    }
}

static void fillIfEmpty(char *field, int32_t fieldSize, const char *from) {
    if (field[0] == '\0') copyTruncated(field, fieldSize, from);
}

// Each field from the first source that has it: the lyrics file, the version 2 tag (full length,
// its own encoding), the version 1 tag (30 bytes), and for the title the playlist. An empty field
// in one source never hides the next. A song file that cannot be opened gives no title at all.
static void completeTitleAndArtist(const SongHost &host) {
    SongInfo &info = lyrics.songInfo;
    char title[kSongInfoSize], artist[kSongInfoSize];
    if (info.title[0] == '\0' || info.artist[0] == '\0') {
        int found = readId3v2TitleArtist(songPath, title, sizeof title, artist, sizeof artist);
        if (found < 0) return;
        if (found == 1) {
            fillIfEmpty(info.title, sizeof info.title, title);
            fillIfEmpty(info.artist, sizeof info.artist, artist);
        }
    }
    if (info.title[0] == '\0' || info.artist[0] == '\0') {
        if (readId3v1TitleArtist(songPath, title, sizeof title, artist, sizeof artist) == 1) {
            fillIfEmpty(info.title, sizeof info.title, title);
            fillIfEmpty(info.artist, sizeof info.artist, artist);
        }
    }
    if (info.title[0] != '\0') return;
    const char *entryTitle = host.entryTitle ? host.entryTitle(host.ctx, playlistIndex) : nullptr;
    titleFromPlaylistEntry(info.title, sizeof info.title, entryTitle ? entryTitle : "");
}

int loadLyricsForSong(const SongHost &host, int32_t index, const char *lyricsFolder, const ReadOptions &options) {
    if (host.playlistLength(host.ctx) == 0) return 0;
    playlistIndex = index;
    const char *path = host.entryPath ? host.entryPath(host.ctx, index) : nullptr;
    if (!copyWholePath(songPath, sizeof songPath, path ? path : "")) {
        // A path cut to fit could name another song, whose lyrics would be read and saved over:
        // such a song has no lyrics here, and the user is told why.
        lyricsLoaded = 0;
        lyricsPath[0] = '\0';
        clearSongInfo(lyrics.songInfo);
        isMidi = 0;
        songLengthSec = host.lengthSec ? host.lengthSec(host.ctx) : 0;
        char status[kStatusSize];
        snprintf(status, sizeof status, kTextSongPathTooLong, (int)(kPathSize - 1));
        if (host.showStatus) host.showStatus(host.ctx, status);
        return 1;
    }

    readSongLyrics(lyricsFolder, options);
    isMidi = (uint8_t)isMidiSongPath(songPath);
    completeTitleAndArtist(host);
    songLengthSec = host.lengthSec ? host.lengthSec(host.ctx) : 0;

    char status[kStatusSize];
    formatLoadedStatus(status, sizeof status, lyrics.songInfo.title, lyrics.songInfo.artist,
                       lyricsLoaded ? &lastLyricsSource() : nullptr);
    if (host.showStatus) host.showStatus(host.ctx, status);
    return 1;
}
