#include "display/frame_events_win32.h"

#include <string.h>

#include "display/frame_events.h"
#include "display/line_slot.h"
#include "display/play_position.h"
#include "display/song_lyrics_win32.h"
#include "host/host_link_win32.h"
#include "host/module_state.h"
#include "lyrics/lyrics_document.h"
#include "settings/settings.h"

int readFrameEvents(VisModule *module, PositionCorrection correction) {
    uint32_t hostPosMs = 0;
    int hasPosition = queryHostPositionMs(module, &hostPosMs);
    hostPlayState = (int32_t)queryHost(module, 0, kQueryPlayState);
    playlistIndex = (int32_t)queryHost(module, 0, kQueryPlaylistPosition);
    copyHostSongPath(module, playlistIndex);
    // A host that draws frames while stopped reports no position: the lines stay where they are
    // (no seek, nothing placed again, the scroll keys' rows kept) until it reports one.
    int songChanged = isSongChange(songPath, playlistIndex, prevSongPath, shownPlaylistIndex);
    if (!hasPosition) {
        if (songChanged) playPosMs = backgroundPosMs = 0;  // a song chosen while stopped starts at 0
        return songChanged;
    }
    playPosMs = hostPosMs;
    // The recorder applies no drift correction: the user times against what is heard.
    if (correction == kDriftAndMidiDelay)
        playPosMs = correctForDrift(playPosMs, settings.delay_ctrl, settings.ctrl_time, songLengthSec);
    backgroundPosMs = playPosMs;
    playPosMs = correctForMidiDelay(playPosMs, settings.use_soft, settings.soft_delay, isMidi);
    if (isPositionJump(playPosMs, lastPosMs)) placeLineSlots(lineSlots, lyrics, playPosMs);
    lastPosMs = playPosMs;
    return songChanged;
}

void acceptSongChange() {
    memcpy(prevSongPath, songPath, kPathSize);
    shownPlaylistIndex = playlistIndex;
}

int loadSongLyrics(VisModule *module, int32_t index, ReaderMode mode) {
    ReadOptions options = {settings.DefaultFont, settings.DefaultFontSize, mode};
    int found = loadHostSongLyrics(module, index, settings.Lyrics_path, options);
    if (!found) return 0;  // an empty playlist changes nothing
    resetLineSlots(lineSlots);
    return 1;
}
