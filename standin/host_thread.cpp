// The plug-in's thread: Init, Render and Quit run there and its messages are pumped there, as in
// the player. The script reaches it through a message-only window on that thread, so requests are
// served also while the plug-in runs a modal loop (a message box inside a frame). Every request is
// a handshake: the script waits for the thread's reply, never for time.
//
// [SECTION] Requests
// [SECTION] Thread loops
// [SECTION] Waiting for the thread
// [SECTION] Benchmarks
#include <ddraw.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "plugin/window_win32.h"
#include "standin/host.h"

VisModule *module;
static HANDLE requestDone;
static HANDLE visReady;
static HWND agentWindow;
static DWORD visThreadId;
static HANDLE visThreadHandle;
static volatile LONG syncFoundQueueEmpty;

// A timed run of Render calls on the plug-in thread: each frame moves the clock by `stepMs`, or,
// with `jumpTo` set, alternates between `from` and `jumpTo` (every frame is then a seek that puts
// new lines into both slots).
// `what` says what is timed: the plug-in's frames, or parts of a frame alone (see runPartBench).
enum BenchWhat { kBenchFrames, kBenchParts };
struct BenchRun {
    const char *label;
    int frames;
    int stepMs;
    LONG from;
    LONG jumpTo;
    BenchWhat what;
};
static void serveBench(const BenchRun &run);
static void serveSongBench(const SongBench &run);

//-----------------------------------------------------------------------------
// [SECTION] Requests
//-----------------------------------------------------------------------------

static void renderFrames(WPARAM n) {
    for (WPARAM i = 0; i < n; i++) {
        noteRenderCall();
        module->Render(module);
    }
}

// Nothing posted and no paint is waiting in this thread's queue (a dialog that closed leaves the
// window it covered to be painted; timers are not waited for).
static int queueEmpty() {
    return !(HIWORD(GetQueueStatus(QS_POSTMESSAGE | QS_PAINT)) & (QS_POSTMESSAGE | QS_PAINT));
}

static void dropPendingQuitMessage() {
    MSG pending;
    PeekMessageA(&pending, NULL, WM_QUIT, WM_QUIT, PM_REMOVE);
}

static void logCursor() {
    POINT at;
    GetCursorPos(&at);
    RECT r = {0, 0, 0, 0};
    HWND plugin = findPluginWindow();
    if (plugin) GetWindowRect(plugin, &r);
    logLine("cursor %ld %ld", at.x - r.left, at.y - r.top);
}

// The pointer is read back by the window at once, on this thread: a pointer moved long before, or
// from another thread, is not always where the window then reads it.
static void sendWithPointer(const PointerMessage &m) {
    POINT screen = m.at;
    ClientToScreen(m.window, &screen);
    SetCursorPos(screen.x, screen.y);
    SendMessageA(m.window, m.message, m.keys, MAKELPARAM(m.at.x, m.at.y));
}

static LRESULT CALLBACK agentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kRequestInit: logLine("init %d", module->Init(module)); break;
    case kRequestRender:
        renderFrames(wParam);
        if (lParam) return 0;  // frames asked for inside a message box: nobody waits
        break;
    case kRequestQuit:
        module->Quit(module);
        // Scripted runs go on after Quit: the quit message the plug-in's closed window posted
        // belongs to this Quit, and must not end a later Init in the same run.
        if (!realTime) dropPendingQuitMessage();
        logLine("quit");
        break;
    case kRequestSync: syncFoundQueueEmpty = queueEmpty(); break;
    case kRequestBench: serveBench(*(const BenchRun *)lParam); break;
    case kRequestSongBench: serveSongBench(*(const SongBench *)lParam); break;
    case kRequestCursor: logCursor(); break;
    case kRequestPointer: sendWithPointer(*(const PointerMessage *)lParam); break;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
    SetEvent(requestDone);
    return 0;
}

//-----------------------------------------------------------------------------
// [SECTION] Thread loops
//-----------------------------------------------------------------------------

// Scripted mode: the thread serves requests and the plug-in window's messages. A WM_QUIT (the
// plug-in closed its window) makes it call Quit as the player does; it then goes on serving, so
// that the script can show what later calls do.
static void serveScriptedThread() {
    MSG msg;
    for (;;) {
        BOOL got = GetMessageA(&msg, NULL, 0, 0);
        if (got == -1) break;
        if (got == 0) {
            logLine("visthread quitmessage");
            module->Quit(module);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Real-time mode, as the player runs a visualisation: one waiting message per pass, otherwise a
// frame and a sleep of the module's delay; no frames while paused, one more after playback stops.
static void serveRealTimeThread() {
    LONG lastState = -1;
    for (;;) {
        MSG msg;
        if (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) break;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            continue;
        }
        LONG state = currentPlayState();
        if (state == 1 || (state == 0 && lastState != 0)) module->Render(module);
        lastState = state;
        Sleep(module->delayMs > 0 ? module->delayMs : 25);
    }
    module->Quit(module);
}

// On the virtual clock the plug-in's own timer does not tick: its ticks come from `tick` steps
// only, so a run does the same at any speed. The hook turns the timer's messages into WM_NULL in
// every loop that retrieves them (the thread's own, a message box's, a dialog's).
static LRESULT CALLBACK pluginTimerHook(int code, WPARAM removed, LPARAM lParam) {
    MSG *msg = (MSG *)lParam;
    char cls[16] = "";
    if (code == HC_ACTION && msg->message == WM_TIMER && msg->hwnd && GetClassNameA(msg->hwnd, cls, sizeof cls) &&
        !strcmp(cls, "ZizOdo"))
        msg->message = WM_NULL;
    return CallNextHookEx(NULL, code, removed, lParam);
}

static DWORD WINAPI visThread(void *) {
    const char *cls = registerHostClass("KaraokeHostAgent", agentProc);
    agentWindow = CreateWindowExA(0, cls, "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, GetModuleHandleA(NULL), NULL);
    installDialogHook();
    if (!realTime && !SetWindowsHookExA(WH_GETMESSAGE, pluginTimerHook, NULL, GetCurrentThreadId()))
        fail("cannot install the timer hook");
    MSG msg;
    PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE);  // the thread's queue exists from here
    SetEvent(visReady);
    if (realTime)
        serveRealTimeThread();
    else
        serveScriptedThread();
    return 0;
}

void startPluginThread() {
    requestDone = CreateEventA(NULL, TRUE, FALSE, NULL);
    visReady = CreateEventA(NULL, TRUE, FALSE, NULL);
    visThreadHandle = CreateThread(NULL, 0, visThread, NULL, 0, &visThreadId);
    if (!visThreadHandle) fail("cannot start the plug-in thread");
    HANDLE both[2] = {visReady, visThreadHandle};
    if (WaitForMultipleObjects(2, both, FALSE, INFINITE) != WAIT_OBJECT_0) fail("the plug-in thread ended at its start");
}

int pluginThreadStarted() {
    return visThreadHandle != NULL;
}

//-----------------------------------------------------------------------------
// [SECTION] Waiting for the thread
//-----------------------------------------------------------------------------

static int pluginThreadEnded() {
    return !visThreadHandle || WaitForSingleObject(visThreadHandle, 0) == WAIT_OBJECT_0;
}

static void dispatchWaiting() {
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Waits for the plug-in thread's reply, answering the plug-in's queries meanwhile. Returns 0 when
// the thread ended instead (in real time it ends with the plug-in window, as the player's does).
// The host commands the plug-in posted before its reply are carried out before this returns, so
// the next step sees their effect (the stop and play around an animation's loading).
static int waitForReply() {
    HANDLE waitFor[2] = {requestDone, visThreadHandle};
    for (;;) {
        DWORD r = MsgWaitForMultipleObjects(2, waitFor, FALSE, INFINITE, QS_ALLINPUT);
        if (r == WAIT_OBJECT_0 || r == WAIT_OBJECT_0 + 1) {
            dispatchWaiting();
            return r == WAIT_OBJECT_0;
        }
        dispatchWaiting();
    }
}

static int requestAndWait(UINT what, WPARAM n, LPARAM lParam) {
    if (pluginThreadEnded()) return 0;
    ResetEvent(requestDone);
    PostMessageA(agentWindow, what, n, lParam);
    return waitForReply();
}

void request(UINT what, WPARAM n, const char *name, LPARAM detail) {
    if (!requestAndWait(what, n, detail) && visThreadHandle) logLine("%s: the plug-in thread has ended", name);
}

void requestFramesInsideBox(int n) {
    PostMessageA(agentWindow, kRequestRender, n, 1);
}

// Lets the plug-in thread handle everything posted so far, including what its handlers posted in
// turn and what a message box, dialog or menu it opened on the way led to: sync round trips until
// one finds the thread's queue empty with no modal window opened or open meanwhile.
void settle() {
    enum { kMaxRounds = 64 };
    for (int round = 0; round < kMaxRounds; round++) {
        LONG opened = modalsOpened();
        if (!requestAndWait(kRequestSync, 0, 0)) return;
        int empty = syncFoundQueueEmpty;
        waitForModalsClosed();
        if (empty && opened == modalsOpened()) return;
    }
    logLine("settle: the plug-in thread is still busy after %d rounds", (int)kMaxRounds);
}

// The plug-in window: the top-level window of class "ZizOdo" on the plug-in thread.
HWND findPluginWindow() {
    struct Finder {
        static BOOL CALLBACK check(HWND w, LPARAM out) {
            char cls[64];
            GetClassNameA(w, cls, sizeof cls);
            if (!strcmp(cls, "ZizOdo")) {
                *(HWND *)out = w;
                return FALSE;
            }
            return TRUE;
        }
    };
    HWND found = NULL;
    if (visThreadHandle) EnumThreadWindows(visThreadId, Finder::check, (LPARAM)&found);
    return found;
}

void postToPlugin(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND plugin = findPluginWindow();
    if (!plugin) {
        logLine("no plug-in window");
        return;
    }
    PostMessageA(plugin, message, wParam, lParam);
}

// Lets real time pass (the demo), answering queries meanwhile.
void pumpFor(DWORD ms) {
    DWORD start = GetTickCount();
    for (DWORD elapsed = 0; elapsed < ms; elapsed = GetTickCount() - start) {
        MsgWaitForMultipleObjects(0, NULL, FALSE, ms - elapsed, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

// Calls Render from this (the main) thread instead of the plug-in thread, as some hosts do.
void renderFromMainThread(int n) {
    for (int i = 0; i < n; i++) module->Render(module);
}

//-----------------------------------------------------------------------------
// [SECTION] Benchmarks
//-----------------------------------------------------------------------------

static double secondsNow() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return (double)now.QuadPart / (double)frequency.QuadPart;
}

static double threadCpuSeconds() {
    FILETIME created, exited, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
    ULONGLONG k = ((ULONGLONG)kernel.dwHighDateTime << 32) | kernel.dwLowDateTime;
    ULONGLONG u = ((ULONGLONG)user.dwHighDateTime << 32) | user.dwLowDateTime;
    return (double)(k + u) / 1e7;
}

// The plug-in's heap allocations so far, where the plug-in counts them (its benchmark build
// exports the count); -1 elsewhere.
typedef long(__cdecl *AllocationCountFn)(void);
static long allocationCount() {
    static AllocationCountFn count = (AllocationCountFn)GetProcAddress(module ? (HMODULE)module->hDllInstance : NULL,
                                                                      "karaokeAllocationCount");
    return count ? count() : -1;
}

static void logBench(const char *label, int frames, double wall, double cpu) {
    logLine("bench %s %d frames: %.1f us wall, %.1f us cpu per frame", label, frames, wall * 1e6 / frames,
            cpu * 1e6 / frames);
}

// What a frame asks the host, from the plug-in's thread: position, play state, playlist position
// and the entry's path.
static void askFrameQueries() {
    SendMessageA(hostWindow, WM_USER, 0, 105);
    SendMessageA(hostWindow, WM_USER, 0, 104);
    LRESULT index = SendMessageA(hostWindow, WM_USER, 0, 125);
    SendMessageA(hostWindow, WM_USER, (WPARAM)index, 211);
}

// The part of a frame the benchmark build of the plug-in exports (bench/frame_parts.cpp).
typedef int(__cdecl *FramePartFn)(const char *part);
static FramePartFn framePart() {
    return (FramePartFn)GetProcAddress(module ? (HMODULE)module->hDllInstance : NULL, "karaokeFramePart");
}

// The label names its parts before its first '-': "queries", a part of the plug-in's frame
// ("blits", "overlay", ...), or two of them done one after the other in each frame ("queries+blits").
static void servePartBench(const BenchRun &run) {
    char parts[64];
    snprintf(parts, sizeof parts, "%s", run.label);
    parts[strcspn(parts, "-")] = 0;
    char *second = strchr(parts, '+');
    if (second) *second++ = 0;
    const char *names[2] = {parts, second};
    FramePartFn part = framePart();
    for (int n = 0; n < 2; n++) {
        if (!names[n] || !strcmp(names[n], "queries")) continue;
        if (!part || !part(names[n])) {
            logLine("bench %s unavailable", run.label);
            return;
        }
    }
    double wall = secondsNow(), cpu = threadCpuSeconds();
    for (int i = 0; i < run.frames; i++)
        for (int n = 0; n < 2; n++) {
            if (!names[n]) continue;
            if (!strcmp(names[n], "queries"))
                askFrameQueries();
            else
                part(names[n]);
        }
    logBench(run.label, run.frames, secondsNow() - wall, threadCpuSeconds() - cpu);
}

static void serveBench(const BenchRun &run) {
    if (run.what == kBenchParts) return servePartBench(run);
    positionMs = run.from;
    module->Render(module);  // the starting lines are in place before timing
    long allocations = allocationCount();
    double wall = secondsNow(), cpu = threadCpuSeconds();
    for (int i = 0; i < run.frames; i++) {
        if (run.jumpTo)
            positionMs = (i & 1) ? run.from : run.jumpTo;
        else
            positionMs += run.stepMs;
        module->Render(module);
    }
    logBench(run.label, run.frames, secondsNow() - wall, threadCpuSeconds() - cpu);
    if (allocations >= 0) logLine("bench %s allocations %ld", run.label, allocationCount() - allocations);
}

void runBench(const char *label, int frames, LONG from, int stepMs, LONG jumpTo) {
    BenchRun run = {label, frames > 0 ? frames : 100, stepMs, from, jumpTo, kBenchFrames};
    requestAndWait(kRequestBench, 0, (LPARAM)&run);
}

void runPartBench(const char *label, int frames) {
    BenchRun run = {label, frames > 0 ? frames : 100, 0, 0, 0, kBenchParts};
    requestAndWait(kRequestBench, 0, (LPARAM)&run);
}

// Two off-screen 640 x 480 surfaces of the display's format through a DirectDraw object of our own;
// 0 when they cannot be made (then nothing is left to release).
static int makeBenchSurfaces(IDirectDraw **dd, IDirectDrawSurface *surfaces[2]) {
    surfaces[0] = surfaces[1] = NULL;
    if (DirectDrawCreate(NULL, dd, NULL) != DD_OK) return 0;
    (*dd)->SetCooperativeLevel(hostWindow, DDSCL_NORMAL);
    for (int i = 0; i < 2; i++) {
        DDSURFACEDESC desc;
        memset(&desc, 0, sizeof desc);
        desc.dwSize = sizeof desc;
        desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
        desc.dwWidth = 640;
        desc.dwHeight = 480;
        if ((*dd)->CreateSurface(&desc, &surfaces[i], NULL) != DD_OK) surfaces[i] = NULL;
    }
    if (surfaces[0] && surfaces[1]) return 1;
    for (int i = 0; i < 2; i++)
        if (surfaces[i]) surfaces[i]->Release();
    (*dd)->Release();
    return 0;
}

static void releaseBenchSurfaces(IDirectDraw *dd, IDirectDrawSurface *surfaces[2]) {
    for (int i = 0; i < 2; i++) surfaces[i]->Release();
    dd->Release();
}

// The yardstick of the frame benchmarks: one plain 640 x 480 copy between two off-screen
// DirectDraw surfaces of the display's format, through a DirectDraw object of our own.
void benchSurfaceCopy(int copies) {
    IDirectDraw *dd;
    IDirectDrawSurface *surfaces[2];
    if (!makeBenchSurfaces(&dd, surfaces)) {
        logLine("bench copy unavailable");
        return;
    }
    {
        RECT all = {0, 0, 640, 480};
        double wall = secondsNow(), cpu = threadCpuSeconds();
        for (int i = 0; i < copies; i++) surfaces[0]->BltFast(0, 0, surfaces[1], &all, DDBLTFAST_WAIT);
        wall = secondsNow() - wall;
        cpu = threadCpuSeconds() - cpu;
        logLine("bench copy %d copies: %.1f us wall, %.1f us cpu per copy", copies, wall * 1e6 / copies,
                cpu * 1e6 / copies);
    }
    releaseBenchSurfaces(dd, surfaces);
}

// A song played through in rounds (see runSongBench): each frame's wall time in every round, and
// what the first round's frame did.
enum { kFrameKindSize = 48 };
static float songFrameWall[kSongBenchRounds][kSongBenchFrames];
static char songFrameKind[kSongBenchFrames][kFrameKindSize];
static LONG songFramePos[kSongBenchFrames];
static float songFrameMedian[kSongBenchFrames];
enum { kMaxFrameSteps = 8 };
static float songFrameSteps[kSongBenchRounds][kSongBenchFrames][kMaxFrameSteps];
static const char *stepNames[kMaxFrameSteps];
static int stepCount;

// What the last frame did and the wall time of its steps, where the plug-in says them (its
// benchmark build, bench/frame_steps.cpp); "frame" and no steps elsewhere.
typedef int(__cdecl *FrameKindFn)(char *out, int size);
typedef int(__cdecl *FrameStepsFn)(double *seconds, const char **names, int count);
static FrameKindFn frameKind() {
    return (FrameKindFn)GetProcAddress(module ? (HMODULE)module->hDllInstance : NULL, "karaokeFrameKind");
}
static FrameStepsFn frameSteps() {
    return (FrameStepsFn)GetProcAddress(module ? (HMODULE)module->hDllInstance : NULL, "karaokeFrameSteps");
}

// The frame's steps into its row of songFrameSteps, and their names.
static void noteFrameSteps(FrameStepsFn steps, float *row) {
    double seconds[kMaxFrameSteps] = {0};
    stepCount = steps ? steps(seconds, stepNames, kMaxFrameSteps) : 0;
    for (int i = 0; i < stepCount; i++) row[i] = (float)seconds[i];
}

static int compareFloats(const void *a, const void *b) {
    float x = *(const float *)a, y = *(const float *)b;
    return x < y ? -1 : x > y;
}

static float medianOf(float *values, int n) {
    qsort(values, n, sizeof *values, compareFloats);
    return n ? values[n / 2] : 0.0f;
}

// The frames of one round: the song change at 0, then the clock moved by stepMs, jumping where a
// seek says (each seek once). Returns the number of frames.
static int playSongRound(const SongBench &run, int round, FrameKindFn kind, FrameStepsFn steps) {
    changeEntry(run.otherEntry);
    module->Render(module);
    changeEntry(run.entry);
    if (kind) kind(NULL, 0);
    noteFrameSteps(steps, songFrameSteps[round][0]);
    int used[kSongBenchSeeks] = {0};
    LONG pos = 0;
    int n = 0;
    for (; n < kSongBenchFrames && pos <= run.endMs; n++) {
        positionMs = pos;
        double start = secondsNow();
        module->Render(module);
        songFrameWall[round][n] = (float)(secondsNow() - start);
        noteFrameSteps(steps, songFrameSteps[round][n]);
        char *what = songFrameKind[n];
        LONG next = pos + run.stepMs;
        for (int i = 0; i < run.seekCount; i++)
            if (!used[i] && pos < run.seeks[i].at && next >= run.seeks[i].at) {
                used[i] = 1;
                next = run.seeks[i].to;
            }
        if (round == 0) {
            songFramePos[n] = pos;
            if (n == 0)
                snprintf(what, kFrameKindSize, "song change");
            else if (!kind || !kind(what, kFrameKindSize))
                snprintf(what, kFrameKindSize, "frame");
            if (n > 0 && songFramePos[n - 1] + run.stepMs != pos) snprintf(what, kFrameKindSize, "seek");
        }
        pos = next;
    }
    return n;
}

static void serveSongBench(const SongBench &run) {
    FrameKindFn kind = frameKind();
    FrameStepsFn steps = frameSteps();
    int frames = 0;
    for (int r = 0; r < run.rounds; r++) {
        int n = playSongRound(run, r, kind, steps);
        frames = r ? (n < frames ? n : frames) : n;
    }
    static float column[kSongBenchRounds];
    for (int f = 0; f < frames; f++) {
        for (int r = 0; r < run.rounds; r++) column[r] = songFrameWall[r][f];
        songFrameMedian[f] = medianOf(column, run.rounds);
    }
    // Seeks and the song change are reported apart; the other frames together, then by what they did.
    static float played[kSongBenchFrames];
    int count = 0, worst = -1;
    for (int f = 0; f < frames; f++) {
        if (!strcmp(songFrameKind[f], "seek") || !strcmp(songFrameKind[f], "song change")) continue;
        played[count++] = songFrameMedian[f];
        if (worst < 0 || songFrameMedian[f] > songFrameMedian[worst]) worst = f;
    }
    if (worst < 0) {
        logLine("bench song %s unavailable", run.label);
        return;
    }
    float maximum = songFrameMedian[worst], median = medianOf(played, count);
    float p99 = played[count * 99 / 100 < count ? count * 99 / 100 : count - 1];
    logLine("bench song %s %d frames %d rounds: median %.1f us, p99 %.1f us, max %.1f us at %ld ms (%s)", run.label,
            count, run.rounds, median * 1e6, p99 * 1e6, maximum * 1e6, songFramePos[worst], songFrameKind[worst]);
    // Where the worst frame spent its time: each step's median over the rounds.
    char where[400] = "";
    float inSteps = 0;
    for (int i = 0; i < stepCount; i++) {
        for (int r = 0; r < run.rounds; r++) column[r] = songFrameSteps[r][worst][i];
        float step = medianOf(column, run.rounds);
        inSteps += step;
        size_t used = strlen(where);
        snprintf(where + used, sizeof where - used, "%s %.1f us, ", stepNames[i], step * 1e6);
    }
    size_t used = strlen(where);
    snprintf(where + used, sizeof where - used, "other %.1f us", (maximum - inSteps) * 1e6);
    logLine("bench song %s worst frame: %s", run.label, where);
    static int reported[kSongBenchFrames];
    memset(reported, 0, sizeof reported);
    for (int f = 0; f < frames; f++) {
        if (reported[f]) continue;
        int n = 0, top = f;
        for (int g = f; g < frames; g++) {
            if (reported[g] || strcmp(songFrameKind[g], songFrameKind[f])) continue;
            reported[g] = 1;
            played[n++] = songFrameMedian[g];
            if (songFrameMedian[g] > songFrameMedian[top]) top = g;
        }
        float worstOfKind = songFrameMedian[top];
        logLine("bench song %s kind %s %d frames: median %.1f us, max %.1f us at %ld ms", run.label, songFrameKind[f], n,
                medianOf(played, n) * 1e6, worstOfKind * 1e6, songFramePos[top]);
    }
}

void runSongBench(const SongBench &run) {
    requestAndWait(kRequestSongBench, 0, (LPARAM)&run);
}
