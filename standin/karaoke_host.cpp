// karaoke_host.exe: a stand-in for the media player that loads a visualisation plug-in DLL and
// drives it as the player does, either in real time (the demo) or step by step from a script with
// a virtual clock (the tests). Everything it sees is logged to stdout, one event a line, in UTF-8.
//
//   karaoke_host [--dll PATH] [--module N] [--realtime] [--timeout S] [--log FILE] SCRIPT
//
// The script language and the log are described in docs/host.md; the host's parts in host.h.
//
// [SECTION] Steps that inspect the plug-in
// [SECTION] Steps (the verb table)
// [SECTION] Watchdog
// [SECTION] Main
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "plugin/window_win32.h"
#include "resources/resource_ids.h"
#include "standin/host.h"

//-----------------------------------------------------------------------------
// [SECTION] Steps that inspect the plug-in
//-----------------------------------------------------------------------------

static void appendMenuText(char *line, size_t size, const char *separator, const char *text) {
    size_t used = strlen(line);
    if (used + 1 < size) _snprintf(line + used, size - used - 1, "%s%s", separator, text);
    line[size - 1] = 0;
}

static void logMenuBar(HMENU bar) {
    char line[2048] = "menubar";
    for (int i = 0; i < GetMenuItemCount(bar); i++) {
        char item[128];
        GetMenuStringA(bar, i, item, sizeof item, MF_BYPOSITION);
        appendMenuText(line, sizeof line, i ? " | " : " ", item);
        HMENU sub = GetSubMenu(bar, i);
        for (int k = 0; sub && k < GetMenuItemCount(sub); k++) {
            char subItem[128] = "-";
            if (GetMenuItemID(sub, k) != 0) GetMenuStringA(sub, k, subItem, sizeof subItem, MF_BYPOSITION);
            appendMenuText(line, sizeof line, k ? ", " : " (", subItem);
        }
        if (sub) appendMenuText(line, sizeof line, "", ")");
    }
    logLine("%s", line);
}

static BOOL CALLBACK logWindow(HWND w, LPARAM) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid != GetCurrentProcessId() || !IsWindowVisible(w)) return TRUE;
    char cls[64], title[512];
    GetClassNameA(w, cls, sizeof cls);
    if (!strcmp(cls, "KaraokeHostWindow")) return TRUE;
    GetWindowTextA(w, title, sizeof title);
    RECT r;
    GetWindowRect(w, &r);
    logLine("window %s | %s | %ld %ld %ld %ld | style %08lx ex %08lx", cls, title, r.left, r.top,
            r.right - r.left, r.bottom - r.top, (unsigned long)GetWindowLongA(w, GWL_STYLE),
            (unsigned long)GetWindowLongA(w, GWL_EXSTYLE));
    HMENU bar = GetMenu(w);
    if (bar) logMenuBar(bar);
    return TRUE;
}

static void logStatus() {
    HWND plugin = findPluginWindow();
    HWND bar = plugin ? GetDlgItem(plugin, IDC_STATUSBAR) : NULL;
    char text[1024] = "";
    if (bar) SendMessageA(bar, SB_GETTEXTA, 0, (LPARAM)text);
    logLine(bar ? "status %s" : "status (none)", text);
}

static void dropFiles(char *paths) {
    char list[4096];
    int used = 0;
    for (char *p = strtok(paths, " "); p && used < (int)sizeof list - 300; p = strtok(NULL, " ")) {
        int n = lstrlenA(p) + 1;
        memcpy(list + used, p, n);
        used += n;
    }
    list[used++] = 0;
    HGLOBAL mem = GlobalAlloc(GHND, sizeof(DROPFILES) + used);
    DROPFILES *df = (DROPFILES *)GlobalLock(mem);
    df->pFiles = sizeof(DROPFILES);
    df->fWide = FALSE;
    memcpy((char *)df + sizeof(DROPFILES), list, used);
    GlobalUnlock(mem);
    postToPlugin(WM_DROPFILES, (WPARAM)mem, 0);
}

//-----------------------------------------------------------------------------
// [SECTION] Steps (the verb table)
//-----------------------------------------------------------------------------

// One script line: the verb, its first word and the rest.
struct Step {
    char *arg;     // first word after the verb, or NULL
    char *rest;    // what follows it
    int n;         // the first word as a number (1 without one)
};

static char *nextWord(char **rest) {
    char *p = *rest;
    while (*p == ' ' || *p == '\t') p++;
    if (!*p) return NULL;
    char *start = p;
    while (*p && *p != ' ' && *p != '\t') p++;
    if (*p) *p++ = 0;
    *rest = p;
    return start;
}

// Everything after the verb, spaces included (paths, log texts).
static char *wholeLine(Step &s) {
    if (s.arg && *s.rest) s.arg[strlen(s.arg)] = ' ';
    return s.arg;
}

static int countArg(const Step &s, int fallback) {
    return s.arg ? s.n : fallback;
}

// playlist <path>[|<title>[|<length s>]]
static void stepPlaylist(Step &s) {
    char *text = wholeLine(s);
    if (!text) return;
    char *title = strchr(text, '|');
    char *length = NULL;
    if (title) {
        *title++ = 0;
        length = strchr(title, '|');
        if (length) *length++ = 0;
    }
    appendEntry(text, title, length ? atoi(length) : 0);
}

static void stepInit(Step &) {
    request(kRequestInit, 0, "init");
    settle();
}

static void stepConfig(Step &) {
    module->Config(module);
    logLine("config done");
}

static void stepQuit(Step &) {
    request(kRequestQuit, 0, "quit");
    settle();
}

static void stepPlay(Step &) { setPlayState(1); }
static void stepStop(Step &) { setPlayState(0); }
static void stepPause(Step &) { setPlayState(3); }
static void stepPos(Step &s) { positionMs = s.n; }
static void stepAdvance(Step &s) { positionMs += s.n; }
static void stepSelect(Step &s) { changeEntry(s.n); }
static void stepState(Step &) { logPlaylistState(); }

static void stepRender(Step &s) {
    request(kRequestRender, countArg(s, 1), "render");
    settle();
}

// playto <ms> [<step ms>]: advance the clock by steps up to <ms>, one frame each
static void stepPlayTo(Step &s) {
    char *stepArg = nextWord(&s.rest);
    int step = stepArg ? atoi(stepArg) : 25;
    if (step <= 0) step = 25;
    while (positionMs < s.n) {
        positionMs += step;
        request(kRequestRender, 1, "render");
    }
    settle();
}

static void stepRenderMain(Step &s) { renderFromMainThread(countArg(s, 1)); }

// 1 when the screen's pixel at (x, y) is within 16 of (r, g, b) in each channel.
static int screenPixelNear(int x, int y, int r, int g, int b) {
    HDC screen = GetDC(NULL);
    COLORREF c = GetPixel(screen, x, y);
    ReleaseDC(NULL, screen);
    return c != CLR_INVALID && abs((int)GetRValue(c) - r) <= 16 && abs((int)GetGValue(c) - g) <= 16 &&
           abs((int)GetBValue(c) - b) <= 16;
}

// renderuntil <x> <y> <r> <g> <b> [<max>]: one Render at a time, other threads let run between
// them, until the screen's pixel at (x, y) shows that colour (what the plug-in prepares on a thread
// of its own has arrived), at most <max> (2000) Render calls.
static void stepRenderUntil(Step &s) {
    int v[5] = {s.n, 0, 0, 0, 0};
    for (int i = 1; i < 5; i++) {
        char *word = nextWord(&s.rest);
        v[i] = word ? atoi(word) : 0;
    }
    char *maxArg = nextWord(&s.rest);
    int most = maxArg ? atoi(maxArg) : 2000;
    settle();
    int frames = 0, reached;
    while (!(reached = screenPixelNear(v[0], v[1], v[2], v[3], v[4])) && frames < most) {
        request(kRequestRender, 1, "render");
        settle();
        pumpFor(5);
        frames++;
    }
    logLine(reached ? "renderuntil %d frames" : "renderuntil not reached after %d frames", frames);
}

static void stepTick(Step &s) {
    for (int i = 0; i < countArg(s, 1); i++) postToPlugin(kTickMessage, 0, 0);
    settle();
}

static void stepKey(Step &s) {
    postToPlugin(WM_KEYDOWN, s.n, 1);
    settle();
}

static void stepKeyUp(Step &s) {
    postToPlugin(WM_KEYUP, s.n, 1);
    settle();
}

static void stepChar(Step &s) {
    postToPlugin(WM_CHAR, s.arg ? (unsigned char)s.arg[0] : ' ', 1);
    settle();
}

// move|click|rclick <x> <y> [ctrl]
static void postMouse(Step &s, UINT down, UINT up, WPARAM button) {
    char *yArg = nextWord(&s.rest);
    char *mod = nextWord(&s.rest);
    LPARAM at = MAKELPARAM(s.n, yArg ? atoi(yArg) : 0);
    WPARAM keys = (mod && !strcmp(mod, "ctrl")) ? MK_CONTROL : 0;
    postToPlugin(down, keys | button, at);
    if (up) postToPlugin(up, keys, at);
    settle();
}

static void stepMove(Step &s) { postMouse(s, WM_MOUSEMOVE, 0, 0); }

// press|drag|release <x> <y>: the left button's parts one at a time. For the button going down
// and the moves, the plug-in's thread puts the pointer on that client point and at once hands the
// message to the window, as code that reads the pointer's screen position (dragging) expects; the
// button comes up where the pointer is.
static void postWithPointer(Step &s, UINT message, WPARAM keys) {
    char *yArg = nextWord(&s.rest);
    POINT at = {s.n, yArg ? atoi(yArg) : 0};
    HWND plugin = findPluginWindow();
    if (plugin && message != WM_LBUTTONUP) {
        PointerMessage m = {plugin, message, keys, at};
        request(kRequestPointer, 0, "pointer", (LPARAM)&m);
    } else {
        postToPlugin(message, keys, MAKELPARAM(at.x, at.y));
    }
    settle();
}

static void stepPress(Step &s) { postWithPointer(s, WM_LBUTTONDOWN, MK_LBUTTON); }
static void stepDrag(Step &s) { postWithPointer(s, WM_MOUSEMOVE, MK_LBUTTON); }
static void stepRelease(Step &s) { postWithPointer(s, WM_LBUTTONUP, 0); }

// Logs the pointer's place relative to the plug-in window's top-left corner, read on the plug-in
// thread, the thread that moves the pointer when the plug-in pins it.
static void stepCursor(Step &) {
    settle();
    request(kRequestCursor, 0, "cursor");
}
static void stepClick(Step &s) { postMouse(s, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON); }
static void stepRightClick(Step &s) { postMouse(s, WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON); }

static void stepCommand(Step &s) {
    postToPlugin(WM_COMMAND, s.n, 0);
    settle();
}

static void stepDrop(Step &s) {
    char *paths = wholeLine(s);
    if (paths) dropFiles(paths);
    settle();
}

static void stepAnswer(Step &s) {
    if (s.arg) queueAnswer(s.arg);
}

// dlg <id> <verb> [value]
static void stepDialogAction(Step &s) {
    char *what = nextWord(&s.rest);
    while (*s.rest == ' ') s.rest++;
    if (what) queueDialogAction(s.n, what, s.rest);
}

static void stepChoose(Step &s) { chooseNextMenuCommand(s.n); }
static void stepReenter(Step &s) { renderInsideNextBox(countArg(s, 1)); }

// bench steady[-label] <frames> <from ms> <step ms> | bench linechange[-label] <frames> <from ms> <to ms>
static void stepBench(Step &s) {
    char *framesArg = nextWord(&s.rest), *fromArg = nextWord(&s.rest), *lastArg = nextWord(&s.rest);
    const char *label = s.arg ? s.arg : "steady";
    int frames = framesArg ? atoi(framesArg) : 100;
    LONG from = fromArg ? atol(fromArg) : 0;
    LONG last = lastArg ? atol(lastArg) : 0;
    if (!strncmp(label, "linechange", 10))
        runBench(label, frames, from, 25, last);
    else
        runBench(label, frames, from, lastArg ? (int)last : 25, 0);
}

// benchsong <label> <entry> <other entry> <rounds> <end ms> [<step ms> [<at ms>:<to ms> ...]]
static void stepBenchSong(Step &s) {
    SongBench run;
    memset(&run, 0, sizeof run);
    run.label = s.arg ? s.arg : "song";
    char *word;
    long values[5] = {0, 1, 3, 60000, 25};
    for (int i = 0; i < 5 && (word = nextWord(&s.rest)) != NULL; i++) values[i] = atol(word);
    run.entry = values[0];
    run.otherEntry = values[1];
    run.rounds = values[2] < 1 ? 1 : values[2] > kSongBenchRounds ? kSongBenchRounds : (int)values[2];
    run.endMs = values[3];
    run.stepMs = values[4] < 1 ? 25 : (int)values[4];
    while (run.seekCount < kSongBenchSeeks && (word = nextWord(&s.rest)) != NULL) {
        const char *colon = strchr(word, ':');
        if (!colon) continue;
        run.seeks[run.seekCount++] = {atol(word), atol(colon + 1)};
    }
    runSongBench(run);
}

static void stepBenchCopy(Step &s) { benchSurfaceCopy(countArg(s, 1000)); }

// benchpart <parts>[-label] <frames>, for instance "benchpart queries+blits-r2 2000"
static void stepBenchPart(Step &s) {
    char *framesArg = nextWord(&s.rest);
    runPartBench(s.arg ? s.arg : "queries", framesArg ? atoi(framesArg) : 1000);
}

static void stepCapture(Step &s) {
    settle();
    if (s.arg) captureScreenOrPlugin(s.arg, findPluginWindow());
}

static void stepTitle(Step &) {
    HWND plugin = findPluginWindow();
    char title[1024] = "";
    if (plugin) GetWindowTextA(plugin, title, sizeof title);
    logLine(plugin ? "title %s" : "title (no window)", title);
}

static void stepScreen(Step &) {
    HDC screen = GetDC(NULL);
    logLine("screen %d %d %d", GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, VERTRES),
            GetDeviceCaps(screen, BITSPIXEL));
    ReleaseDC(NULL, screen);
}

static void stepStatus(Step &) { logStatus(); }
static void stepWindows(Step &) { EnumWindows(logWindow, 0); }

// A window of class and title "ZizOdo", as a plug-in copy in another player shows it.
static void stepDecoy(Step &) {
    const char *cls = registerHostClass("ZizOdo", DefWindowProcA);
    HWND w = CreateWindowExA(0, cls, "ZizOdo", WS_OVERLAPPEDWINDOW, 10, 10, 100, 80, NULL, NULL,
                             GetModuleHandleA(NULL), NULL);
    ShowWindow(w, SW_SHOWMINIMIZED);
    logLine("decoy %s", w ? "shown" : "failed");
}

static void stepHostMode(Step &s) {
    if (s.arg && !strcmp(s.arg, "null"))
        setQueryMode(kQueriesNull);
    else if (s.arg && !strcmp(s.arg, "none"))
        setQueryMode(kQueriesNone);
    else
        setQueryMode(kQueriesAnswered);
}

// parent invalid | host: the module record's parent window is a handle no window has (a host
// that gives a stale one), or the host window again.
static void stepParent(Step &s) {
    module->hwndParent = s.arg && !strcmp(s.arg, "invalid") ? (HWND)(UINT_PTR)0x7ffe : hostWindow;
}

static void stepPlaylistMode(Step &s) {
    setPlaylistMode(s.arg && !strcmp(s.arg, "fixed") ? kPlaylistFixed : kPlaylistWalks);
}

// hostcommand <id>: the host window gets the command as from the plug-in (tests of the host).
static void stepHostCommand(Step &s) { SendMessageA(hostWindow, WM_COMMAND, s.n, 0); }

// query <n> [wParam]: logs the host window's answer to a query, as the plug-in would get it.
static void stepQuery(Step &s) {
    char *wArg = nextWord(&s.rest);
    WPARAM w = wArg ? atoi(wArg) : 0;
    LRESULT answer = SendMessageA(hostWindow, WM_USER, w, s.n);
    if ((s.n == kQueryEntryPath || s.n == kQueryEntryTitle) && answer)
        logLine("answer %d %s", s.n, (const char *)answer);
    else
        logLine("answer %d %ld", s.n, (long)answer);
}

// activate 0|1: the user switches to another program and back to the plug-in window. The switches
// are made on a thread of their own, as the window manager makes them, while this thread goes on
// answering: a switch sends messages to every thread with windows, and the player's display mode
// changes with it.
enum { kSwitchAway = WM_APP + 1, kSwitchBack };
static HANDLE switchDone;
static DWORD switcherThread;

static DWORD WINAPI switcher(void *) {
    HWND other = CreateWindowExA(0, registerHostClass("KaraokeHostOther", DefWindowProcA), "other program",
                                 WS_OVERLAPPEDWINDOW, 20, 20, 200, 120, NULL, NULL, GetModuleHandleA(NULL), NULL);
    MSG msg;
    PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE);
    SetEvent(switchDone);
    while (GetMessageA(&msg, NULL, 0, 0) > 0) {
        HWND plugin = (HWND)msg.lParam;
        if (msg.message == kSwitchAway) {
            ShowWindow(other, SW_SHOWNORMAL);
            SetForegroundWindow(other);
            SetEvent(switchDone);
        } else if (msg.message == kSwitchBack) {
            ShowWindow(other, SW_HIDE);
            if (IsIconic(plugin)) ShowWindow(plugin, SW_RESTORE);
            SetForegroundWindow(plugin);
            SetEvent(switchDone);
        } else {
            DispatchMessageA(&msg);
        }
    }
    return 0;
}

static void waitPumping(HANDLE event) {
    while (MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
}

static void stepActivate(Step &s) {
    if (!switchDone) {
        switchDone = CreateEventA(NULL, FALSE, FALSE, NULL);
        CreateThread(NULL, 0, switcher, NULL, 0, &switcherThread);
        waitPumping(switchDone);
    }
    PostThreadMessageA(switcherThread, s.arg && s.n == 0 ? kSwitchAway : kSwitchBack, 0, (LPARAM)findPluginWindow());
    waitPumping(switchDone);
    settle();
}

static void stepWait(Step &s) { pumpFor(s.n); }

// until <path>: another program (a test) does something while the plug-in stays loaded and running
// and creates the file when it is done. Meanwhile the host answers its queries as ever; the run's
// timeout ends a wait for a file that never comes.
static void stepUntil(Step &s) {
    const char *path = wholeLine(s);
    if (!path) return;
    while (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) pumpFor(50);
}

static void stepLog(Step &s) {
    char *text = wholeLine(s);
    logLine("log %s", text ? text : "");
}

struct Verb {
    const char *name;
    void (*run)(Step &);
    int needsPluginThread;  // the thread starts with the first step that needs it
};

static const Verb kVerbs[] = {
    {"playlist", stepPlaylist, 0},     {"select", stepSelect, 1},
    {"playlistmode", stepPlaylistMode, 0}, {"hostmode", stepHostMode, 0},
    {"parent", stepParent, 0},
    {"state", stepState, 0},           {"hostcommand", stepHostCommand, 0},
    {"query", stepQuery, 0},           {"activate", stepActivate, 1},           {"init", stepInit, 1},
    {"config", stepConfig, 0},         {"quit", stepQuit, 1},
    {"play", stepPlay, 1},             {"stop", stepStop, 1},
    {"pause", stepPause, 1},           {"pos", stepPos, 1},
    {"advance", stepAdvance, 1},       {"render", stepRender, 1},
    {"render-main", stepRenderMain, 1}, {"playto", stepPlayTo, 1},
    {"tick", stepTick, 1},             {"key", stepKey, 1},
    {"keyup", stepKeyUp, 1},           {"char", stepChar, 1},
    {"move", stepMove, 1},             {"click", stepClick, 1},
    {"rclick", stepRightClick, 1},     {"command", stepCommand, 1},
    {"press", stepPress, 1},           {"drag", stepDrag, 1},
    {"release", stepRelease, 1},       {"cursor", stepCursor, 1},
    {"drop", stepDrop, 1},             {"answer", stepAnswer, 0},
    {"dlg", stepDialogAction, 0},      {"choose", stepChoose, 1},
    {"reenter", stepReenter, 1},       {"capture", stepCapture, 1},
    {"title", stepTitle, 1},           {"status", stepStatus, 1},
    {"windows", stepWindows, 1},       {"screen", stepScreen, 1},
    {"decoy", stepDecoy, 0},           {"wait", stepWait, 1},
    {"until", stepUntil, 0},           {"renderuntil", stepRenderUntil, 1},
    {"log", stepLog, 0},               {"bench", stepBench, 1},
    {"benchcopy", stepBenchCopy, 1},      {"benchpart", stepBenchPart, 1},
    {"benchsong", stepBenchSong, 1},
};

static void runStep(char *line) {
    char *rest = line;
    char *verb = nextWord(&rest);
    if (!verb || verb[0] == '#') return;
    for (const Verb &v : kVerbs) {
        if (strcmp(verb, v.name)) continue;
        if (v.needsPluginThread && !pluginThreadStarted()) startPluginThread();
        Step step;
        step.arg = nextWord(&rest);
        step.rest = rest;
        step.n = step.arg ? atoi(step.arg) : 1;
        v.run(step);
        return;
    }
    logLine("unknown step %s", verb);
}

//-----------------------------------------------------------------------------
// [SECTION] Watchdog
//-----------------------------------------------------------------------------

// --timeout always ends the run, with a log line naming the step it was in, even when that step
// is stuck in a modal loop of the plug-in's.
static CRITICAL_SECTION stepLock;
static char currentStep[256];
static int currentStepNumber;
static DWORD totalTimeoutS = 600;
static HANDLE runEnded;

static void noteStep(int number, const char *line) {
    EnterCriticalSection(&stepLock);
    currentStepNumber = number;
    lstrcpynA(currentStep, line, sizeof currentStep);
    LeaveCriticalSection(&stepLock);
}

static DWORD WINAPI watchdog(void *) {
    if (WaitForSingleObject(runEnded, totalTimeoutS * 1000) == WAIT_OBJECT_0) return 0;
    EnterCriticalSection(&stepLock);
    logLine("timeout after %lu s in step %d: %s", (unsigned long)totalTimeoutS, currentStepNumber, currentStep);
    LeaveCriticalSection(&stepLock);
    fflush(stdout);
    TerminateProcess(GetCurrentProcess(), 3);
    return 0;
}

//-----------------------------------------------------------------------------
// [SECTION] Main
//-----------------------------------------------------------------------------

static void loadModule(const char *dllPath, int moduleIndex) {
    HMODULE dll = LoadLibraryA(dllPath);
    if (!dll) fail("cannot load the plug-in");
    VisGetHeaderFn getHeader = (VisGetHeaderFn)GetProcAddress(dll, "winampVisGetHeader");
    if (!getHeader) fail("the plug-in exports no winampVisGetHeader");
    VisHeader *header = getHeader();
    logLine("header version %x %s", header->version, header->description ? header->description : "");
    for (int i = -1; i <= 2; i++) {
        VisModule *m = header->getModule(i);
        logLine("module %d %s", i, m ? m->description : "(null)");
    }
    module = header->getModule(moduleIndex);
    if (!module) fail("no such module");
    module->hwndParent = hostWindow;
    module->hDllInstance = dll;
    module->sRate = 44100;
    module->nCh = 2;
}

int main(int argc, char **argv) {
    initLog();
    initDialogHook();
    InitializeCriticalSection(&stepLock);
    const char *dllPath = "vis_karaoke.dll";
    const char *scriptPath = NULL;
    int moduleIndex = 0;
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "--dll") && i + 1 < argc) dllPath = argv[++i];
        else if (!strcmp(argv[i], "--module") && i + 1 < argc) moduleIndex = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--realtime")) realTime = 1;
        else if (!strcmp(argv[i], "--timeout") && i + 1 < argc) totalTimeoutS = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--log") && i + 1 < argc) freopen(argv[++i], "w", stdout);
        else scriptPath = argv[i];
    }
    if (!scriptPath) {
        fprintf(stderr, "usage: karaoke_host [--dll PATH] [--module N] [--realtime] [--timeout S] [--log FILE] SCRIPT\n");
        return 2;
    }
    FILE *script = fopen(scriptPath, "rb");
    if (!script) fail("cannot open the script");
    runEnded = CreateEventA(NULL, TRUE, FALSE, NULL);
    CreateThread(NULL, 0, watchdog, NULL, 0, NULL);
    InitCommonControls();
    createHostWindow();
    installDialogHook();  // Config's dialogs open on this thread
    // The pointer starts free and in the screen's far corner, away from where the plug-in's windows
    // open: a full-screen run before may have left it confined to its window, and where an earlier
    // run left it, the windows would get mouse moves of their own, at any time.
    ClipCursor(NULL);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    loadModule(dllPath, moduleIndex);

    char line[4096];
    for (int number = 1; fgets(line, sizeof line, script); number++) {
        line[strcspn(line, "\r\n")] = 0;
        noteStep(number, line);
        runStep(line);
    }
    fclose(script);
    SetEvent(runEnded);
    logLine("end");
    fflush(stdout);
    ExitProcess(0);
}
