// Finding and loading the lyrics of the song the host is playing. The host's answers come through
// a small record of callbacks, so the decision is portable and the Win32 side only asks the host.
#pragma once
#include <stdint.h>

#include "lyrics/lyrics_reader.h"

struct SongHost {
    int32_t (*playlistLength)(void *ctx);
    const char *(*entryPath)(void *ctx, int32_t index);   // null or empty when the host has none
    const char *(*entryTitle)(void *ctx, int32_t index);  // null or empty when the host has none
    int32_t (*lengthSec)(void *ctx);
    void (*showStatus)(void *ctx, const char *text);      // may be null
    void *ctx;
};

// Reads the lyrics of playlist entry `index`: from the lyrics folder, beside the song, or from the
// block inside the song file; then completes the title and artist and reports them.
// Returns 0 when the playlist is empty (nothing changes), otherwise 1 (also without lyrics).
// `lyricsFolder` (may be empty) is searched first; `options` say how to read.
int loadLyricsForSong(const SongHost &host, int32_t index, const char *lyricsFolder, const ReadOptions &options);

// Title and artist from the ID3 version 1 tag at the end of the song file. Returns 1 when the file
// has such a tag, 0 when it has none, -1 when it cannot be opened.
int readId3v1TitleArtist(const char *path, char *title, int32_t titleSize, char *artist,
                         int32_t artistSize);

// The host's playlist title cut at the first ".mid", then ".mp3", ".wav" and ".wma".
void titleFromPlaylistEntry(char *out, int32_t outSize, const char *entryTitle);

// 1 when the song is a MIDI file, told by its file name's own extension in any case: ".mid",
// ".midi" or ".kar" (a folder's name or an earlier dot of the name does not count).
int isMidiSongPath(const char *path);

// The status text "\"title / artist\"  をロードしました。" in code page 932, followed, when the
// read (may be null) dropped rows past kMaxLines or cut lines at the line length, by how many.
void formatLoadedStatus(char *out, int32_t outSize, const char *title, const char *artist,
                        const LyricsSourceReport *read);
