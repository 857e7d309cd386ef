// The stand-in host's player side: the log, the playlist and play state, and the host window that
// answers the plug-in's queries and carries out its commands.
//
// [SECTION] Log
// [SECTION] Playlist and play state
// [SECTION] Host window
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "standin/host.h"

//-----------------------------------------------------------------------------
// [SECTION] Log
//-----------------------------------------------------------------------------

static CRITICAL_SECTION logLock;

// Must run before the first logLine, since logLine enters logLock; the lock keeps lines written
// from different threads whole and unmixed.
void initLog() {
    InitializeCriticalSection(&logLock);
}

// Shift-JIS bytes (the plug-in's texts) to UTF-8 for the log.
static void toUtf8(const char *sjis, char *out, int outSize) {
    WCHAR wide[2048];
    // Code page 932 is Shift-JIS; a length of -1 converts through the terminator. If the text does
    // not fit the 2048-character buffer or cannot be converted, n is 0 and the raw bytes are
    // logged instead.
    int n = MultiByteToWideChar(932, 0, sjis, -1, wide, 2048);
    if (n <= 0) {
        lstrcpynA(out, sjis, outSize);
        return;
    }
    // When the UTF-8 form does not fit outSize, the line is logged empty rather than cut short.
    if (!WideCharToMultiByte(CP_UTF8, 0, wide, -1, out, outSize, NULL, NULL)) out[0] = 0;
}

void logLine(const char *format, ...) {
    char sjis[4096];
    va_list args;
    va_start(args, format);
    // Formatting stops at 4095 bytes, and _vsnprintf leaves no terminator when it cuts a line
    // short, hence the explicit zero after it.
    _vsnprintf(sjis, sizeof sjis - 1, format, args);
    va_end(args);
    sjis[sizeof sjis - 1] = 0;
    char utf8[8192];
    toUtf8(sjis, utf8, sizeof utf8);
    EnterCriticalSection(&logLock);
    fputs(utf8, stdout);
    fputc('\n', stdout);
    fflush(stdout);
    LeaveCriticalSection(&logLock);
}

// Logs the reason and ends the process with exit code 2; it never returns to its caller.
void fail(const char *what) {
    logLine("error %s", what);
    fflush(stdout);
    ExitProcess(2);
}

//-----------------------------------------------------------------------------
// [SECTION] Playlist and play state
//-----------------------------------------------------------------------------

struct Entry {
    char path[kEntryText];
    char title[kEntryText];
    int lengthSec;
};

static Entry playlist[kMaxEntries];
// Raised only after the new entry is fully written, so every index below the count always names a
// filled entry.
static volatile LONG entryCount;
static volatile LONG currentEntry;
static volatile LONG playState;    // 0 stopped, 1 playing, 3 paused
volatile LONG positionMs;
// In real time the position is now minus this tick: started at tick 10000 and read at tick 12500
// gives 2500 ms.
static DWORD playStartTick;        // real-time mode: tick at which position 0 was
static DWORD pausedAtMs;
int realTime;
static volatile LONG queryMode = kQueriesAnswered;
static volatile LONG playlistMode = kPlaylistWalks;
HWND hostWindow;

void appendEntry(const char *path, const char *title, int lengthSec) {
    if (entryCount >= kMaxEntries) {
        logLine("playlist full: %s left out", path);
        return;
    }
    Entry &e = playlist[entryCount];
    lstrcpynA(e.path, path, kEntryText);
    // A missing or empty title falls back to the part after the last backslash: "C:\songs\a.mp3"
    // becomes "a.mp3", and a path with no backslash is used whole.
    if (title && *title) {
        lstrcpynA(e.title, title, kEntryText);
    } else {
        const char *slash = strrchr(path, '\\');
        lstrcpynA(e.title, slash ? slash + 1 : path, kEntryText);
    }
    e.lengthSec = lengthSec;
    InterlockedIncrement(&entryCount);
}

// In scripted mode the position is whatever positionMs was last set to; in real time it comes from
// the tick count, frozen while paused and 0 when stopped.
static LONG currentPositionMs() {
    if (!realTime) return positionMs;
    if (playState == 1) return (LONG)(GetTickCount() - playStartTick);
    if (playState == 3) return (LONG)pausedAtMs;
    return 0;
}

void setPlayState(LONG state) {
    if (realTime) {
        // Resuming from pause rebases the start tick so the clock goes on from pausedAtMs: paused
        // at 4000 and resumed at tick 50000 gives playStartTick 46000. Starting from stopped
        // resumes from positionMs instead.
        if (state == 1 && playState == 3)
            playStartTick = GetTickCount() - pausedAtMs;
        else if (state == 1 && playState != 1)
            playStartTick = GetTickCount() - positionMs;
        else if (state == 3)
            pausedAtMs = (DWORD)currentPositionMs();
    }
    playState = state;
}

LONG currentPlayState() {
    return playState;
}

static void seekBy(LONG deltaMs) {
    // The result is clamped at 0: at 3000 ms, going back 5000 ms lands on 0. Both real-time fields
    // are set, so the new position holds whether playing or paused.
    LONG pos = currentPositionMs() + deltaMs;
    if (pos < 0) pos = 0;
    positionMs = pos;
    if (realTime) {
        playStartTick = GetTickCount() - pos;
        pausedAtMs = pos;
    }
}

// Request 106: play on from `ms` (the plug-in's replay of a line). Logged, so that a test sees
// the position asked for.
static LRESULT jumpTo(WPARAM ms) {
    logLine("jump %lu", (unsigned long)ms);
    // The delta is taken from the current position so that seekBy lands exactly on `ms`.
    seekBy((LONG)ms - currentPositionMs());
    return 0;
}

// Makes entry `index` current at position 0; outside the playlist nothing changes, so the player's
// next and previous stop at its ends.
void changeEntry(LONG index) {
    if (index < 0 || index >= entryCount) return;
    currentEntry = index;
    positionMs = 0;
    if (realTime) playStartTick = GetTickCount();
}

void setQueryMode(QueryMode mode) {
    queryMode = mode;
}

void setPlaylistMode(PlaylistMode mode) {
    playlistMode = mode;
}

void logPlaylistState() {
    logLine("state entry %ld of %ld, play %ld, position %ld", currentEntry, entryCount, playState,
            currentPositionMs());
}

//-----------------------------------------------------------------------------
// [SECTION] Host window
//-----------------------------------------------------------------------------

static LRESULT answerQuery(WPARAM wParam, LPARAM query) {
    // kQueriesNone answers 0 to every query; kQueriesNull answers only the play state.
    if (queryMode == kQueriesNone) return 0;
    if (queryMode == kQueriesNull && query != kQueryPlayState) return 0;
    switch (query) {
    case kQueryPlayState: return playState;
    case kQueryPosition:
        // With wParam 1 this returns the current entry's length in seconds, or -1 for an empty
        // playlist; otherwise it returns the position in ms, or -1 while stopped.
        if (wParam == 1) return entryCount ? playlist[currentEntry].lengthSec : -1;
        return playState == 0 ? -1 : currentPositionMs();
    case kQueryPlaylistLength: return entryCount;
    case kQueryPlaylistPosition: return currentEntry;
    case kQueryEntryPath:
        // The index is bounds-checked as a signed count, and the answer is a pointer into this
        // process's playlist storage.
        return (LONG)wParam < entryCount ? (LRESULT)playlist[wParam].path : 0;
    case kQueryEntryTitle:
        return (LONG)wParam < entryCount ? (LRESULT)playlist[wParam].title : 0;
    case kRequestJumpToTime: return jumpTo(wParam);
    default: return 0;
    }
}

static void moveInPlaylist(LONG delta) {
    // In fixed mode previous and next leave the current entry as it is.
    if (playlistMode == kPlaylistFixed) return;
    changeEntry(currentEntry + delta);
}

static void carryOutCommand(int id) {
    logLine("command %d", id);
    switch (id) {
    case kCmdPrevious: moveInPlaylist(-1); break;
    case kCmdPlay: setPlayState(1); break;
    case kCmdStop:
        setPlayState(0);
        // Zeroing positionMs makes the next play start from 0 in real time too, since setPlayState
        // rebases the start tick from positionMs.
        positionMs = 0;
        break;
    case kCmdNext: moveInPlaylist(1); break;
    case kCmdForward5s: seekBy(5000); break;
    case kCmdBack5s: seekBy(-5000); break;
    default: break;  // volume: nothing to do without sound
    }
}

static LRESULT onCopyData(const COPYDATASTRUCT *cd) {
    char path[kEntryText] = "";
    if (cd->lpData && cd->cbData > 0) {
        // At most kEntryText - 1 bytes are copied, leaving room for the terminator that is always
        // added.
        DWORD n = cd->cbData < kEntryText ? cd->cbData : kEntryText - 1;
        memcpy(path, cd->lpData, n);
        path[n] = 0;
    }
    logLine("copydata %lu %s", (unsigned long)cd->dwData, path);
    // Only the add-file message changes the playlist; its title comes from the file name and its
    // length is 0.
    if (cd->dwData == kCopyDataAddFile) appendEntry(path, NULL, 0);
    return TRUE;
}

static LRESULT CALLBACK hostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_USER: return answerQuery(wParam, lParam);
    case WM_COMMAND: carryOutCommand(LOWORD(wParam)); return 0;
    case WM_COPYDATA: return onCopyData((const COPYDATASTRUCT *)lParam);
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

const char *registerHostClass(const char *name, WNDPROC proc) {
    WNDCLASSA wc;
    memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = name;
    // The result is not checked, so a second registration of the same name fails quietly and
    // creation uses the class already registered.
    RegisterClassA(&wc);
    return name;
}

void createHostWindow() {
    const char *cls = registerHostClass("KaraokeHostWindow", hostWindowProc);
    hostWindow = CreateWindowExA(0, cls, "karaoke host", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, NULL, NULL,
                                 GetModuleHandleA(NULL), NULL);
    if (!hostWindow) fail("cannot create the host window");
}
