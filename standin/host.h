// The stand-in host's parts, shared between its files:
//   host_player.cpp   the log, the playlist, the play state and the host window (queries, commands)
//   host_dialogs.cpp  the dialog hook: answers message boxes, dialogs and pop-up menus as they open
//   host_thread.cpp   the plug-in's thread, the requests it serves and the settle handshake
//   host_capture.cpp  screen, window and dialog captures to BMP files
//   karaoke_host.cpp  the command line, the watchdog and the script's verb table
#pragma once
#include <windows.h>

#include "host/plugin_abi_win32.h"

enum { kMaxEntries = 64, kEntryText = 520 };

// [host_player.cpp] Log: one UTF-8 line per event; the format's %s arguments are Shift-JIS.
void initLog();
void logLine(const char *format, ...);
void fail(const char *what);

// [host_player.cpp] Playlist, play state and the host window.
enum QueryMode {
    kQueriesAnswered,   // every query answered from the playlist and the clock
    kQueriesNull,       // 0 or NULL to every query but 104, as some hosts do
    kQueriesNone,       // 0 to every query, 104 included
};
enum PlaylistMode {
    kPlaylistWalks,     // 40048/40044 move the position, stopping at the ends
    kPlaylistFixed,     // they are logged but change nothing
};
extern volatile LONG positionMs;  // the virtual clock (scripted mode)
extern int realTime;
extern HWND hostWindow;
void appendEntry(const char *path, const char *title, int lengthSec);
void changeEntry(LONG index);
void setPlayState(LONG state);
LONG currentPlayState();
void setQueryMode(QueryMode mode);
void setPlaylistMode(PlaylistMode mode);
void logPlaylistState();
const char *registerHostClass(const char *name, WNDPROC proc);
void createHostWindow();

// [host_dialogs.cpp] The dialog hook, installed on each thread that may open a modal window.
void initDialogHook();
void installDialogHook();
// Script entries for the next dialog or message box, in script order: a dialog takes the control
// actions queued before its answer, and the answer.
void queueAnswer(const char *answer);
void queueDialogAction(int control, const char *verb, const char *value);
void chooseNextMenuCommand(LONG command);
void renderInsideNextBox(LONG frames);
LONG modalsOpened();                 // modal windows opened since the start
int modalsOpenOnThisThread();
void waitForModalsClosed();          // pumps this thread's messages meanwhile
void noteRenderCall();               // counts the frames drawn inside a message box

// [host_capture.cpp]
void captureScreenOrPlugin(const char *file, HWND plugin);
void captureDialog(const char *file, HWND dialog);

// [host_thread.cpp] The plug-in's thread.
extern VisModule *module;
void startPluginThread();
int pluginThreadStarted();
void request(UINT what, WPARAM n, const char *name, LPARAM detail = 0);
// A mouse message sent with the pointer put on its client point first (kRequestPointer).
struct PointerMessage {
    HWND window;
    UINT message;
    WPARAM keys;
    POINT at;
};
void requestFramesInsideBox(int n);
void settle();
HWND findPluginWindow();
void postToPlugin(UINT message, WPARAM wParam, LPARAM lParam);
void pumpFor(DWORD ms);
void runBench(const char *label, int frames, LONG from, int stepMs, LONG jumpTo);
void benchSurfaceCopy(int copies);
// Parts of a frame timed alone, named by the label before its first '-': the host queries a frame
// sends ("queries"), a part the benchmark build of the plug-in exports ("blits", "framecopy",
// "present", "overlay", "screencopy"), or two in turn in each frame ("queries+blits").
void runPartBench(const char *label, int frames);
// A song played through from its start (a song change) to endMs by steps of stepMs, jumping from
// `at` to `to` once for each seek, in rounds; each frame's wall time is the median of its rounds.
// Logs the median, 99th percentile and maximum of the frames (the seeks and the song change
// apart), and the same by what the frames did (the benchmark build of the plug-in says it).
enum { kSongBenchFrames = 8192, kSongBenchRounds = 9, kSongBenchSeeks = 8 };
struct SongSeek {
    LONG at, to;
};
struct SongBench {
    const char *label;
    LONG entry, otherEntry;
    int rounds;
    LONG endMs;
    int stepMs;
    int seekCount;
    SongSeek seeks[kSongBenchSeeks];
};
void runSongBench(const SongBench &run);
void renderFromMainThread(int n);
enum { kRequestInit = WM_APP + 1, kRequestRender, kRequestQuit, kRequestSync, kRequestBench, kRequestCursor,
       kRequestPointer, kRequestSongBench };
