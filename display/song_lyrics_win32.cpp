// The lookup of the playing song's lyrics, answered by the host's window: playlist length,
// entry path and title, and song length come from WM_USER queries; the result is reported in the
// recorder's status bar.
#include "display/song_lyrics_win32.h"

#include <windows.h>

#include "host/host_link_win32.h"
#include "lyrics/lyrics_lookup.h"

static VisModule *moduleOf(void *ctx) { return (VisModule *)ctx; }

static int32_t hostPlaylistLength(void *ctx) {
    return (int32_t)queryHost(moduleOf(ctx), 0, kQueryPlaylistLength);
}

static const char *hostEntryPath(void *ctx, int32_t index) {
    return (const char *)queryHost(moduleOf(ctx), (WPARAM)index, kQueryEntryPath);
}

static const char *hostEntryTitle(void *ctx, int32_t index) {
    return (const char *)queryHost(moduleOf(ctx), (WPARAM)index, kQueryEntryTitle);
}

static int32_t hostLengthSec(void *ctx) { return (int32_t)queryHost(moduleOf(ctx), 1, kQueryPosition); }

static void statusBarText(void *, const char *text) { showStatus(text); }

int loadHostSongLyrics(VisModule *module, int32_t index, const char *lyricsFolder, const ReadOptions &options) {
    SongHost host = {hostPlaylistLength, hostEntryPath, hostEntryTitle, hostLengthSec,
                     statusBarText, module};
    return loadLyricsForSong(host, index, lyricsFolder, options);
}
