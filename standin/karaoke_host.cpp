// karaoke_host.exe: a stand-in for the media player that loads a visualisation plug-in DLL and
// drives it as the player does, either in real time (the demo) or step by step from a script with
// a virtual clock (the tests). Everything it sees is logged to stdout, one event a line, in UTF-8.
//
//   karaoke_host [--dll PATH] [--module N] [--realtime] [--timeout S] [--log FILE] SCRIPT
//
// The script language and the log are described in docs/host.md.
//
// [SECTION] Log
// [SECTION] Playlist and play state (the host window)
// [SECTION] Dialog watcher (answers message boxes and dialogs without a person)
// [SECTION] Plug-in thread
// [SECTION] Capture
// [SECTION] Script
#include <windows.h>
#include <commctrl.h>
#include <ddraw.h>
#include <shellapi.h>
#include <shlobj.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "host/plugin_abi_win32.h"

//-----------------------------------------------------------------------------
// [SECTION] Log
//-----------------------------------------------------------------------------

static CRITICAL_SECTION logLock;

// Shift-JIS bytes (the plug-in's texts) to UTF-8 for the log.
static void toUtf8(const char *sjis, char *out, int outSize) {
    WCHAR wide[2048];
    int n = MultiByteToWideChar(932, 0, sjis, -1, wide, 2048);
    if (n <= 0) {
        lstrcpynA(out, sjis, outSize);
        return;
    }
    if (!WideCharToMultiByte(CP_UTF8, 0, wide, -1, out, outSize, NULL, NULL)) out[0] = 0;
}

// Writes one log line; the format's %s arguments are taken as Shift-JIS.
static void logLine(const char *format, ...) {
    char sjis[4096];
    va_list args;
    va_start(args, format);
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

static void fail(const char *what) {
    logLine("error %s", what);
    fflush(stdout);
    ExitProcess(2);
}

//-----------------------------------------------------------------------------
// [SECTION] Playlist and play state (the host window)
//-----------------------------------------------------------------------------

enum { kMaxEntries = 64, kEntryText = 520 };

struct Entry {
    char path[kEntryText];
    char title[kEntryText];
    int lengthSec;
};

static Entry playlist[kMaxEntries];
static volatile LONG entryCount;
static volatile LONG currentEntry;
static volatile LONG playState;    // 0 stopped, 1 playing, 3 paused
static volatile LONG positionMs;   // virtual clock (scripted mode)
static DWORD playStartTick;        // real-time mode: tick at which position 0 was
static DWORD pausedAtMs;
static int realTime;
static int nullAnswers;            // answer 0 / NULL to every query, as some hosts do
static HWND hostWindow;

static void appendEntry(const char *path, const char *title, int lengthSec) {
    if (entryCount >= kMaxEntries) return;
    Entry &e = playlist[entryCount];
    lstrcpynA(e.path, path, kEntryText);
    if (title && *title) {
        lstrcpynA(e.title, title, kEntryText);
    } else {
        const char *slash = strrchr(path, '\\');
        lstrcpynA(e.title, slash ? slash + 1 : path, kEntryText);
    }
    e.lengthSec = lengthSec;
    InterlockedIncrement(&entryCount);
}

static LONG currentPositionMs() {
    if (!realTime) return positionMs;
    if (playState == 1) return (LONG)(GetTickCount() - playStartTick);
    if (playState == 3) return (LONG)pausedAtMs;
    return 0;
}

static void setPlayState(LONG state) {
    if (realTime) {
        if (state == 1 && playState == 3)
            playStartTick = GetTickCount() - pausedAtMs;
        else if (state == 1 && playState != 1)
            playStartTick = GetTickCount() - positionMs;
        else if (state == 3)
            pausedAtMs = (DWORD)currentPositionMs();
    }
    playState = state;
}

static void seekBy(LONG deltaMs) {
    LONG pos = currentPositionMs() + deltaMs;
    if (pos < 0) pos = 0;
    positionMs = pos;
    if (realTime) {
        playStartTick = GetTickCount() - pos;
        pausedAtMs = pos;
    }
}

static void changeEntry(LONG index) {
    if (index < 0 || index >= entryCount) return;
    currentEntry = index;
    positionMs = 0;
    if (realTime) playStartTick = GetTickCount();
}

static LRESULT answerQuery(WPARAM wParam, LPARAM query) {
    if (nullAnswers && query != kQueryPlayState) return 0;
    switch (query) {
    case kQueryPlayState: return playState;
    case kQueryPosition:
        if (wParam == 1) return entryCount ? playlist[currentEntry].lengthSec : -1;
        return playState == 0 ? -1 : currentPositionMs();
    case kQueryPlaylistLength: return entryCount;
    case kQueryPlaylistPosition: return currentEntry;
    case kQueryEntryPath:
        return (LONG)wParam < entryCount ? (LRESULT)playlist[wParam].path : 0;
    case kQueryEntryTitle:
        return (LONG)wParam < entryCount ? (LRESULT)playlist[wParam].title : 0;
    default: return 0;
    }
}

static void carryOutCommand(int id) {
    logLine("command %d", id);
    switch (id) {
    case kCmdPrevious: changeEntry(currentEntry - 1); break;
    case kCmdPlay: setPlayState(1); break;
    case kCmdStop:
        setPlayState(0);
        positionMs = 0;
        break;
    case kCmdNext: changeEntry(currentEntry + 1); break;
    case kCmdForward5s: seekBy(5000); break;
    case kCmdBack5s: seekBy(-5000); break;
    default: break;  // volume: nothing to do without sound
    }
}

static LRESULT CALLBACK hostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_USER: return answerQuery(wParam, lParam);
    case WM_COMMAND: carryOutCommand(LOWORD(wParam)); return 0;
    case WM_COPYDATA: {
        COPYDATASTRUCT *cd = (COPYDATASTRUCT *)lParam;
        char path[kEntryText] = "";
        if (cd->lpData && cd->cbData > 0) {
            DWORD n = cd->cbData < kEntryText ? cd->cbData : kEntryText - 1;
            memcpy(path, cd->lpData, n);
            path[n] = 0;
        }
        logLine("copydata %lu %s", (unsigned long)cd->dwData, path);
        if (cd->dwData == kCopyDataAddFile) appendEntry(path, NULL, 0);
        return TRUE;
    }
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

static const char *registerHostClass(const char *name, WNDPROC proc) {
    WNDCLASSA wc;
    memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = name;
    RegisterClassA(&wc);
    return name;
}

static void createHostWindow() {
    const char *cls = registerHostClass("KaraokeHostWindow", hostWindowProc);
    hostWindow = CreateWindowExA(0, cls, "karaoke host", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, NULL, NULL,
                                 GetModuleHandleA(NULL), NULL);
    if (!hostWindow) fail("cannot create the host window");
}

//-----------------------------------------------------------------------------
// [SECTION] Dialog watcher (answers message boxes and dialogs without a person)
//-----------------------------------------------------------------------------

enum { kMaxQueued = 64 };

struct DialogAction {
    int control;
    char verb[16];     // text, check, select, click
    char value[kEntryText];
};

static CRITICAL_SECTION watchLock;
static char answers[kMaxQueued][16];
static int answerHead, answerTail;
static DialogAction actions[kMaxQueued];
static int actionCount;
static volatile LONG dialogsSeen;
static HWND handled[256];
static int handledCount;
static volatile LONG menuChoice = -1;
static volatile LONG renderInsideNextBox;  // frames to request while the next message box is open
static void postRenderRequests(int n);

static int wasHandled(HWND w) {
    for (int i = 0; i < handledCount; i++)
        if (handled[i] == w) return 1;
    return 0;
}

static void markHandled(HWND w) {
    if (handledCount < 256) handled[handledCount++] = w;
    else handled[handledCount - 1] = w;
}

static int takeAnswer(char *out) {
    EnterCriticalSection(&watchLock);
    int got = answerHead != answerTail;
    if (got) {
        lstrcpynA(out, answers[answerHead % kMaxQueued], 16);
        answerHead++;
    }
    LeaveCriticalSection(&watchLock);
    return got;
}

static int answerId(const char *answer) {
    if (!strcmp(answer, "yes")) return IDYES;
    if (!strcmp(answer, "no")) return IDNO;
    if (!strcmp(answer, "cancel")) return IDCANCEL;
    return IDOK;
}

static int isMessageBox(HWND w) {
    int children = 0;
    for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) children++;
    return GetDlgItem(w, 0xFFFF) != NULL && children <= 6 && !GetDlgItem(w, 1016);
}

static void pressButton(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    if (button && !IsWindowEnabled(button)) return;
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)button);
}

// A message box: log caption and text, press the queued answer (or the box's default).
static void answerMessageBox(HWND box) {
    char caption[512], text[2048];
    GetWindowTextA(box, caption, sizeof caption);
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    for (char *p = text; *p; p++)
        if (*p == '\r' || *p == '\n') *p = ' ';
    logLine("messagebox %s | %s", caption, text);
    LONG frames = InterlockedExchange(&renderInsideNextBox, 0);
    if (frames > 0) {
        // The box's own message loop serves these: a frame asked for while a frame is drawing.
        postRenderRequests(frames);
        Sleep(200);
        logLine("rendered %ld inside the box", frames);
    }
    char answer[16];
    int id;
    if (takeAnswer(answer)) {
        id = answerId(answer);
    } else {
        id = GetDlgItem(box, IDOK) ? IDOK : GetDlgItem(box, IDCANCEL) ? IDCANCEL : IDNO;
        logLine("unanswered messagebox: pressed %d", id);
    }
    pressButton(box, id);
}

static void captureWindow(const char *file, HWND window);

static void applyDialogActions(HWND dialog) {
    EnterCriticalSection(&watchLock);
    for (int i = 0; i < actionCount; i++) {
        DialogAction &a = actions[i];
        if (!strcmp(a.verb, "capture")) {
            Sleep(800);  // let it paint
            captureWindow(a.value, dialog);
            continue;
        }
        HWND control = GetDlgItem(dialog, a.control);
        if (!control) {
            logLine("dialog control %d missing", a.control);
            continue;
        }
        if (!strcmp(a.verb, "text")) {
            SendMessageA(control, WM_SETTEXT, 0, (LPARAM)a.value);
        } else if (!strcmp(a.verb, "check")) {
            int want = atoi(a.value) ? BST_CHECKED : BST_UNCHECKED;
            if ((int)SendMessageA(control, BM_GETCHECK, 0, 0) != want)
                SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(a.control, BN_CLICKED), (LPARAM)control),
                    SendMessageA(control, BM_SETCHECK, want, 0),
                    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(a.control, BN_CLICKED), (LPARAM)control);
        } else if (!strcmp(a.verb, "select")) {
            LRESULT i2 = SendMessageA(control, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)a.value);
            if (i2 == CB_ERR) logLine("dialog select %d: no entry %s", a.control, a.value);
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(a.control, CBN_SELCHANGE), (LPARAM)control);
        } else if (!strcmp(a.verb, "click")) {
            // Posted: a click may open a modal dialog of its own, which this thread must answer.
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(a.control, BN_CLICKED), (LPARAM)control);
        }
    }
    actionCount = 0;
    LeaveCriticalSection(&watchLock);
}

// A dialog: log its caption, carry out the queued control actions, then press the answer.
static void answerDialog(HWND dialog) {
    char caption[512];
    GetWindowTextA(dialog, caption, sizeof caption);
    logLine("dialog %s", caption);
    applyDialogActions(dialog);
    char answer[16];
    if (!takeAnswer(answer)) strcpy(answer, "cancel");
    pressButton(dialog, answerId(answer));
}

// A pop-up menu: log its entries, then choose the queued command or dismiss it.
static void answerMenu(HWND menuWindow) {
    HMENU menu = NULL;
    for (int tries = 0; tries < 20 && !IsMenu(menu); tries++) {
        DWORD_PTR answer = 0;
        if (SendMessageTimeoutA(menuWindow, 0x01E1 /* MN_GETHMENU */, 0, 0, SMTO_ABORTIFHUNG, 200, &answer))
            menu = (HMENU)answer;
        if (!IsMenu(menu)) menu = (HMENU)GetWindowLongPtrA(menuWindow, 0);
        if (!IsMenu(menu)) Sleep(10);
    }
    if (!IsMenu(menu)) menu = NULL;
    char line[2048] = "menu";
    int count = menu ? GetMenuItemCount(menu) : 0;
    for (int i = 0; i < count; i++) {
        char item[256] = "-";
        MENUITEMINFOA info;
        memset(&info, 0, sizeof info);
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID;
        GetMenuItemInfoA(menu, i, TRUE, &info);
        if (!(info.fType & MFT_SEPARATOR)) {
            GetMenuStringA(menu, i, item, sizeof item, MF_BYPOSITION);
            if (info.fState & MFS_CHECKED) lstrcatA(item, " [x]");
        }
        size_t used = strlen(line);
        _snprintf(line + used, sizeof line - used - 1, "%s%s", i ? " | " : " ", item);
    }
    logLine("%s", line);
    LONG choice = InterlockedExchange(&menuChoice, -1);
    if (choice >= 0) {
        for (int i = 0; i < count; i++) {
            if ((LONG)GetMenuItemID(menu, i) == choice) {
                PostMessageA(menuWindow, WM_KEYDOWN, VK_HOME, 0);
                for (int k = 0; k < i; k++) PostMessageA(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
                PostMessageA(menuWindow, WM_KEYDOWN, VK_RETURN, 0);
                return;
            }
        }
        logLine("menu has no command %ld", choice);
    }
    PostMessageA(menuWindow, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(menuWindow, WM_KEYDOWN, VK_ESCAPE, 0);
}

static BOOL CALLBACK inspectWindow(HWND w, LPARAM) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid != GetCurrentProcessId() || !IsWindowVisible(w) || wasHandled(w)) return TRUE;
    char cls[64];
    GetClassNameA(w, cls, sizeof cls);
    if (!strcmp(cls, "#32770")) {
        markHandled(w);
        InterlockedIncrement(&dialogsSeen);
        if (isMessageBox(w))
            answerMessageBox(w);
        else
            answerDialog(w);
    } else if (!strcmp(cls, "#32768")) {
        markHandled(w);
        InterlockedIncrement(&dialogsSeen);
        answerMenu(w);
    }
    return TRUE;
}

static DWORD WINAPI watchDialogs(void *) {
    for (;;) {
        EnumWindows(inspectWindow, 0);
        // Forget windows that are gone, so a recycled handle is answered again.
        for (int i = 0; i < handledCount; i++)
            if (!IsWindow(handled[i]) || !IsWindowVisible(handled[i])) handled[i--] = handled[--handledCount];
        Sleep(15);
    }
    return 0;
}

//-----------------------------------------------------------------------------
// [SECTION] Plug-in thread
//-----------------------------------------------------------------------------

// Requests from the script to the plug-in's thread go through a message-only window there, so that
// they are served also while the plug-in runs a modal loop (a message box inside a frame).
enum { kRequestInit = WM_APP + 1, kRequestRender, kRequestQuit, kRequestSync, kRequestBench };

// A timed run of Render calls on the plug-in thread: each frame moves the clock by `stepMs`, or,
// with `jumpTo` set, alternates between `from` and `jumpTo` (every frame is then a seek that puts
// new lines into both slots).
struct BenchRun {
    const char *label;
    int frames;
    int stepMs;
    LONG from;
    LONG jumpTo;
};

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

static VisModule *module;
static HANDLE requestDone;
static HANDLE visReady;
static HWND agentWindow;
static DWORD visThreadId;
static HANDLE visThreadHandle;
static volatile LONG stopVisThread;

static LRESULT CALLBACK agentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kRequestInit:
        logLine("init %d", module->Init(module));
        SetEvent(requestDone);
        return 0;
    case kRequestRender:
        for (WPARAM i = 0; i < wParam; i++) module->Render(module);
        if (!lParam) SetEvent(requestDone);
        return 0;
    case kRequestQuit:
        module->Quit(module);
        logLine("quit");
        SetEvent(requestDone);
        return 0;
    case kRequestSync: SetEvent(requestDone); return 0;
    case kRequestBench: {
        BenchRun *run = (BenchRun *)lParam;
        positionMs = run->from;
        module->Render(module);  // the starting lines are in place before timing
        double wall = secondsNow(), cpu = threadCpuSeconds();
        for (int i = 0; i < run->frames; i++) {
            if (run->jumpTo)
                positionMs = (i & 1) ? run->from : run->jumpTo;
            else
                positionMs += run->stepMs;
            module->Render(module);
        }
        wall = secondsNow() - wall;
        cpu = threadCpuSeconds() - cpu;
        logLine("bench %s %d frames: %.1f us wall, %.1f us cpu per frame", run->label, run->frames, wall * 1e6 / run->frames, cpu * 1e6 / run->frames);
        SetEvent(requestDone);
        return 0;
    }
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

// Scripted mode: the thread serves requests and the plug-in window's messages. A WM_QUIT (the
// plug-in closed its window) makes it call Quit as the player does; it then goes on serving, so
// that the script can show what later calls do.
static void serveScriptedThread() {
    MSG msg;
    while (!stopVisThread) {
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
// frame and a sleep; no frames while paused, one more after playback stops.
static void serveRealTimeThread() {
    LONG lastState = -1;
    while (!stopVisThread) {
        MSG msg;
        if (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) break;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            continue;
        }
        LONG state = playState;
        if (state == 1 || (state == 0 && lastState != 0)) module->Render(module);
        lastState = state;
        Sleep(module->delayMs > 0 ? module->delayMs : 25);
    }
    module->Quit(module);
}

static DWORD WINAPI visThread(void *arg) {
    const char *cls = registerHostClass("KaraokeHostAgent", agentProc);
    agentWindow = CreateWindowExA(0, cls, "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, GetModuleHandleA(NULL), NULL);
    MSG msg;
    PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE);  // the thread's queue exists from here
    SetEvent(visReady);
    if (realTime) {
        serveRealTimeThread();
    } else {
        serveScriptedThread();
    }
    return 0;
}

static void postRenderRequests(int n) {
    PostMessageA(agentWindow, kRequestRender, n, 1);
}

void pumpFor(DWORD ms);

static DWORD stepTimeoutMs = 30000;

// Waits for the plug-in thread to finish a request, answering the plug-in's queries meanwhile.
static void waitForRequest(const char *what) {
    DWORD start = GetTickCount();
    for (;;) {
        HANDLE waitFor[2] = {requestDone, visThreadHandle};
        DWORD r = MsgWaitForMultipleObjects(2, waitFor, FALSE, 50, QS_ALLINPUT);
        if (r == WAIT_OBJECT_0 || r == WAIT_OBJECT_0 + 1) return;
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (GetTickCount() - start > stepTimeoutMs) {
            logLine("timeout %s", what);
            fflush(stdout);
            ExitProcess(3);
        }
    }
}

static void request(UINT what, WPARAM n, const char *name) {
    // In real time the thread ends with the plug-in window, as the player's does.
    if (WaitForSingleObject(visThreadHandle, 0) == WAIT_OBJECT_0) return;
    ResetEvent(requestDone);
    PostMessageA(agentWindow, what, n, 0);
    waitForRequest(name);
}

// Lets the plug-in thread handle everything posted so far, including what a message box it opened
// on the way led to.
static void settle() {
    LONG seen;
    do {
        seen = dialogsSeen;
        // Three round trips: what a handler posts is handled before the next sync arrives.
        // A box or menu opened on the way shows within a few of the watcher's polls.
        for (int i = 0; i < 3; i++) request(kRequestSync, 0, "sync");
        pumpFor(60);
    } while (seen != dialogsSeen);
}

// The plug-in window: the visible top-level window of class "ZizOdo" on the plug-in thread.
static HWND findPluginWindow() {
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
    EnumThreadWindows(visThreadId, Finder::check, (LPARAM)&found);
    return found;
}

//-----------------------------------------------------------------------------
// [SECTION] Capture
//-----------------------------------------------------------------------------

static void writeBmp(const char *file, HDC source, int x, int y, int width, int height) {
    HDC mem = CreateCompatibleDC(source);
    BITMAPINFO info;
    memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void *bits = NULL;
    HBITMAP bitmap = CreateDIBSection(mem, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    HGDIOBJ old = SelectObject(mem, bitmap);
    BitBlt(mem, 0, 0, width, height, source, x, y, SRCCOPY);
    GdiFlush();
    int stride = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER fh;
    memset(&fh, 0, sizeof fh);
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof info.bmiHeader;
    fh.bfSize = fh.bfOffBits + stride * height;
    FILE *f = fopen(file, "wb");
    if (f) {
        fwrite(&fh, sizeof fh, 1, f);
        fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, f);
        fwrite(bits, stride * height, 1, f);
        fclose(f);
        logLine("capture %s %d %d", file, width, height);
    } else {
        logLine("capture failed %s", file);
    }
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
}

static void captureWindow(const char *file, HWND window) {
    HDC screen = GetDC(NULL);
    RECT r;
    GetWindowRect(window, &r);
    writeBmp(file, screen, r.left, r.top, r.right - r.left, r.bottom - r.top);
    ReleaseDC(NULL, screen);
}

// The player (a captionless tool window over the whole screen): the screen. The recorder: its
// window, frame included, as the user sees it.
static void capture(const char *file) {
    HDC screen = GetDC(NULL);
    HWND plugin = findPluginWindow();
    RECT r = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (plugin && !(GetWindowLongA(plugin, GWL_EXSTYLE) & WS_EX_TOOLWINDOW)) GetWindowRect(plugin, &r);
    writeBmp(file, screen, r.left, r.top, r.right - r.left, r.bottom - r.top);
    ReleaseDC(NULL, screen);
}

//-----------------------------------------------------------------------------
// [SECTION] Script
//-----------------------------------------------------------------------------

static void logWindows() {
    struct Lister {
        static BOOL CALLBACK each(HWND w, LPARAM) {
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
            if (bar) {
                char line[2048] = "menubar";
                for (int i = 0; i < GetMenuItemCount(bar); i++) {
                    char item[128];
                    GetMenuStringA(bar, i, item, sizeof item, MF_BYPOSITION);
                    size_t used = strlen(line);
                    _snprintf(line + used, sizeof line - used - 1, "%s%s", i ? " | " : " ", item);
                    HMENU sub = GetSubMenu(bar, i);
                    for (int k = 0; sub && k < GetMenuItemCount(sub); k++) {
                        char subItem[128] = "-";
                        if (GetMenuItemID(sub, k) != 0) GetMenuStringA(sub, k, subItem, sizeof subItem, MF_BYPOSITION);
                        used = strlen(line);
                        _snprintf(line + used, sizeof line - used - 1, "%s%s", k ? ", " : " (", subItem);
                    }
                    if (sub) lstrcatA(line, ")");
                }
                logLine("%s", line);
            }
            return TRUE;
        }
    };
    EnumWindows(Lister::each, 0);
}

static void logStatus() {
    HWND plugin = findPluginWindow();
    HWND bar = plugin ? GetDlgItem(plugin, 101) : NULL;
    char text[1024] = "";
    if (bar) SendMessageA(bar, SB_GETTEXTA, 0, (LPARAM)text);
    logLine(bar ? "status %s" : "status (none)", text);
}

static void postToPlugin(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND plugin = findPluginWindow();
    if (!plugin) {
        logLine("no plug-in window");
        return;
    }
    PostMessageA(plugin, message, wParam, lParam);
}

static void dropFiles(char *paths) {
    char list[4096];
    int used = 0, count = 0;
    for (char *p = strtok(paths, " "); p && used < (int)sizeof list - 300; p = strtok(NULL, " ")) {
        int n = lstrlenA(p) + 1;
        memcpy(list + used, p, n);
        used += n;
        count++;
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

static void queueAnswer(const char *answer) {
    EnterCriticalSection(&watchLock);
    lstrcpynA(answers[answerTail % kMaxQueued], answer, 16);
    answerTail++;
    LeaveCriticalSection(&watchLock);
}

static void queueDialogAction(int control, const char *verb, const char *value) {
    EnterCriticalSection(&watchLock);
    if (actionCount < kMaxQueued) {
        DialogAction &a = actions[actionCount++];
        a.control = control;
        lstrcpynA(a.verb, verb, sizeof a.verb);
        lstrcpynA(a.value, value ? value : "", sizeof a.value);
    }
    LeaveCriticalSection(&watchLock);
}

void pumpFor(DWORD ms) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        MsgWaitForMultipleObjects(0, NULL, FALSE, 10, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

// The yardstick of the frame benchmarks: one plain 640 x 480 copy between two off-screen
// DirectDraw surfaces of the display's format, through a DirectDraw object of our own.
static void benchSurfaceCopy(int copies) {
    IDirectDraw *dd = NULL;
    if (DirectDrawCreate(NULL, &dd, NULL) != DD_OK) {
        logLine("bench copy unavailable");
        return;
    }
    dd->SetCooperativeLevel(hostWindow, DDSCL_NORMAL);
    IDirectDrawSurface *surfaces[2] = {NULL, NULL};
    for (IDirectDrawSurface *&surface : surfaces) {
        DDSURFACEDESC desc;
        memset(&desc, 0, sizeof desc);
        desc.dwSize = sizeof desc;
        desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
        desc.dwWidth = 640;
        desc.dwHeight = 480;
        if (dd->CreateSurface(&desc, &surface, NULL) != DD_OK) surface = NULL;
    }
    if (surfaces[0] && surfaces[1]) {
        RECT all = {0, 0, 640, 480};
        double wall = secondsNow(), cpu = threadCpuSeconds();
        for (int i = 0; i < copies; i++) surfaces[0]->BltFast(0, 0, surfaces[1], &all, DDBLTFAST_WAIT);
        wall = secondsNow() - wall;
        cpu = threadCpuSeconds() - cpu;
        logLine("bench copy %d copies: %.1f us wall, %.1f us cpu per copy", copies, wall * 1e6 / copies,
                cpu * 1e6 / copies);
    } else {
        logLine("bench copy unavailable");
    }
    for (IDirectDrawSurface *surface : surfaces)
        if (surface) surface->Release();
    dd->Release();
}

// Calls Render from this (the main) thread instead of the plug-in thread, as some hosts do.
static void renderFromMainThread(int n) {
    for (int i = 0; i < n; i++) module->Render(module);
}

static void runStep(char *line) {
    char *rest = line;
    char *verb = nextWord(&rest);
    if (!verb || verb[0] == '#') return;
    while (*rest == ' ') rest++;
    char *arg = nextWord(&rest);
    int n = arg ? atoi(arg) : 1;
    if (!strcmp(verb, "playlist")) {
        // playlist <path>[|<title>[|<length s>]] : the rest of the line, spaces allowed
        char *text = arg;
        if (arg && *rest) arg[strlen(arg)] = ' ';
        char *title = text ? strchr(text, '|') : NULL;
        char *length = NULL;
        if (title) {
            *title++ = 0;
            length = strchr(title, '|');
            if (length) *length++ = 0;
        }
        if (text) appendEntry(text, title, length ? atoi(length) : 0);
    } else if (!strcmp(verb, "init")) {
        request(kRequestInit, 0, "init");
        settle();
    } else if (!strcmp(verb, "config")) {
        module->Config(module);
        logLine("config done");
    } else if (!strcmp(verb, "quit")) {
        request(kRequestQuit, 0, "quit");
        settle();
    } else if (!strcmp(verb, "play")) {
        setPlayState(1);
    } else if (!strcmp(verb, "stop")) {
        setPlayState(0);
    } else if (!strcmp(verb, "pause")) {
        setPlayState(3);
    } else if (!strcmp(verb, "pos")) {
        positionMs = n;
    } else if (!strcmp(verb, "advance")) {
        positionMs += n;
    } else if (!strcmp(verb, "select")) {
        changeEntry(n);
    } else if (!strcmp(verb, "render")) {
        request(kRequestRender, arg ? n : 1, "render");
        settle();
    } else if (!strcmp(verb, "playto")) {
        // playto <ms> <step ms>: advance the clock by steps up to <ms>, one frame each
        char *stepArg = nextWord(&rest);
        int step = stepArg ? atoi(stepArg) : 25;
        if (step <= 0) step = 25;
        while (positionMs < n) {
            positionMs += step;
            request(kRequestRender, 1, "render");
        }
        settle();
    } else if (!strcmp(verb, "render-main")) {
        renderFromMainThread(arg ? n : 1);
    } else if (!strcmp(verb, "tick")) {
        for (int i = 0; i < (arg ? n : 1); i++) postToPlugin(WM_USER + 2, 0, 0);
        settle();
    } else if (!strcmp(verb, "key") || !strcmp(verb, "keyup")) {
        postToPlugin(!strcmp(verb, "key") ? WM_KEYDOWN : WM_KEYUP, n, 1);
        settle();
    } else if (!strcmp(verb, "char")) {
        postToPlugin(WM_CHAR, arg ? (unsigned char)arg[0] : ' ', 1);
        settle();
    } else if (!strcmp(verb, "move") || !strcmp(verb, "click") || !strcmp(verb, "rclick")) {
        char *yArg = nextWord(&rest);
        char *mod = nextWord(&rest);
        int x = n, y = yArg ? atoi(yArg) : 0;
        LPARAM at = MAKELPARAM(x, y);
        WPARAM keys = (mod && !strcmp(mod, "ctrl")) ? MK_CONTROL : 0;
        if (!strcmp(verb, "move")) {
            postToPlugin(WM_MOUSEMOVE, keys, at);
        } else if (!strcmp(verb, "click")) {
            postToPlugin(WM_LBUTTONDOWN, keys | MK_LBUTTON, at);
            postToPlugin(WM_LBUTTONUP, keys, at);
        } else {
            postToPlugin(WM_RBUTTONDOWN, keys | MK_RBUTTON, at);
            postToPlugin(WM_RBUTTONUP, keys, at);
        }
        settle();
    } else if (!strcmp(verb, "command")) {
        postToPlugin(WM_COMMAND, n, 0);
        settle();
    } else if (!strcmp(verb, "drop")) {
        if (arg && *rest) arg[strlen(arg)] = ' ';
        if (arg) dropFiles(arg);
        settle();
    } else if (!strcmp(verb, "answer")) {
        if (arg) queueAnswer(arg);
    } else if (!strcmp(verb, "dlg")) {
        // dlg <id> text|check|select|click [value]
        char *what = nextWord(&rest);
        while (*rest == ' ') rest++;
        if (what) queueDialogAction(n, what, rest);
    } else if (!strcmp(verb, "bench")) {
        // bench steady[-label] <frames> <from ms> <step ms> | bench linechange <frames> <from ms> <to ms>
        char *framesArg = nextWord(&rest), *fromArg = nextWord(&rest), *lastArg = nextWord(&rest);
        BenchRun run = {arg ? arg : "steady", framesArg ? atoi(framesArg) : 100, 25, fromArg ? atol(fromArg) : 0, 0};
        if (arg && !strcmp(arg, "linechange"))
            run.jumpTo = lastArg ? atol(lastArg) : 0;
        else
            run.stepMs = lastArg ? atoi(lastArg) : 25;
        ResetEvent(requestDone);
        PostMessageA(agentWindow, kRequestBench, 0, (LPARAM)&run);
        waitForRequest("bench");
    } else if (!strcmp(verb, "benchcopy")) {
        benchSurfaceCopy(arg ? n : 1000);
    } else if (!strcmp(verb, "reenter")) {
        renderInsideNextBox = arg ? n : 1;
    } else if (!strcmp(verb, "choose")) {
        menuChoice = n;
    } else if (!strcmp(verb, "capture")) {
        settle();
        if (arg) capture(arg);
    } else if (!strcmp(verb, "title")) {
        HWND plugin = findPluginWindow();
        char title[1024] = "";
        if (plugin) GetWindowTextA(plugin, title, sizeof title);
        logLine(plugin ? "title %s" : "title (no window)", title);
    } else if (!strcmp(verb, "screen")) {
        HDC screen = GetDC(NULL);
        logLine("screen %d %d %d", GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, VERTRES),
                GetDeviceCaps(screen, BITSPIXEL));
        ReleaseDC(NULL, screen);
    } else if (!strcmp(verb, "status")) {
        logStatus();
    } else if (!strcmp(verb, "windows")) {
        logWindows();
    } else if (!strcmp(verb, "decoy")) {
        // A window of class and title "ZizOdo", as a plug-in copy in another player shows it.
        const char *cls = registerHostClass("ZizOdo", DefWindowProcA);
        HWND w = CreateWindowExA(0, cls, "ZizOdo", WS_OVERLAPPEDWINDOW, 10, 10, 100, 80, NULL, NULL,
                                 GetModuleHandleA(NULL), NULL);
        ShowWindow(w, SW_SHOWMINIMIZED);
        logLine("decoy %s", w ? "shown" : "failed");
    } else if (!strcmp(verb, "hostmode")) {
        nullAnswers = arg && !strcmp(arg, "null");
    } else if (!strcmp(verb, "wait")) {
        pumpFor(n);
    } else if (!strcmp(verb, "log")) {
        if (arg && *rest) arg[strlen(arg)] = ' ';
        logLine("log %s", arg ? arg : "");
    } else {
        logLine("unknown step %s", verb);
    }
}

int main(int argc, char **argv) {
    InitializeCriticalSection(&logLock);
    InitializeCriticalSection(&watchLock);
    const char *dllPath = "vis_karaoke.dll";
    const char *scriptPath = NULL;
    int moduleIndex = 0;
    DWORD totalTimeoutS = 600;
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
    InitCommonControls();
    createHostWindow();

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

    requestDone = CreateEventA(NULL, TRUE, FALSE, NULL);
    visReady = CreateEventA(NULL, TRUE, FALSE, NULL);
    CreateThread(NULL, 0, watchDialogs, NULL, 0, NULL);
    DWORD start = GetTickCount();
    char line[4096];
    int started = 0;
    while (fgets(line, sizeof line, script)) {
        line[strcspn(line, "\r\n")] = 0;
        if (!started && strncmp(line, "playlist", 8) && strncmp(line, "config", 6) &&
            strncmp(line, "decoy", 5) && strncmp(line, "answer", 6) && strncmp(line, "dlg", 3) &&
            strncmp(line, "hostmode", 8) && strncmp(line, "#", 1) && line[0]) {
            // The plug-in thread starts with the first step that needs it.
            visThreadHandle = CreateThread(NULL, 0, visThread, NULL, 0, &visThreadId);
            WaitForSingleObject(visReady, 10000);
            started = 1;
        }
        runStep(line);
        if (GetTickCount() - start > totalTimeoutS * 1000) fail("script timeout");
    }
    fclose(script);
    logLine("end");
    fflush(stdout);
    ExitProcess(0);
}
