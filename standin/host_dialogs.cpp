// The dialog hook: answers the message boxes, dialogs and pop-up menus the plug-in opens, without a
// person and without polling. Hooks on each thread that may open one see the window created and
// then shown, and post it a request; the request is served by the window's own modal loop (a
// message hook picks it out), after the window has been initialised and shown. The answer is
// posted the same way, so everything happens in the order a user's clicks would.
//
// [SECTION] Script entries
// [SECTION] Open modal windows
// [SECTION] Control actions
// [SECTION] Message boxes
// [SECTION] Dialogs
// [SECTION] Pop-up menus
// [SECTION] Hooks
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "standin/host.h"

// Requests posted to a modal window and taken out of its queue by the message hook.
enum { kHookAnswer = WM_APP + 0x40, kHookContinue };
enum { kMaxQueued = 64, kMaxModals = 16, kMaxEntriesPerDialog = 32, kVerbSize = 16 };

static CRITICAL_SECTION hookLock;
static HANDLE modalsClosed;  // set while no modal window is open

//-----------------------------------------------------------------------------
// [SECTION] Script entries
//-----------------------------------------------------------------------------

// A control action ("dlg <id> <verb> <value>") or an answer (verb "answer", the answer as value).
struct ScriptEntry {
    int control;
    char verb[kVerbSize];
    char value[kEntryText];
};

static ScriptEntry queued[kMaxQueued];
static int queueHead, queueTail;
static volatile LONG menuCommand = -1;
static volatile LONG framesForNextBox;

static int isAnswer(const ScriptEntry &e) {
    return !strcmp(e.verb, "answer");
}

static void queueEntry(int control, const char *verb, const char *value) {
    EnterCriticalSection(&hookLock);
    if (queueTail - queueHead < kMaxQueued) {
        ScriptEntry &e = queued[queueTail++ % kMaxQueued];
        e.control = control;
        lstrcpynA(e.verb, verb, sizeof e.verb);
        lstrcpynA(e.value, value ? value : "", sizeof e.value);
    } else {
        logLine("too many queued answers: %s %s left out", verb, value ? value : "");
    }
    LeaveCriticalSection(&hookLock);
}

void queueAnswer(const char *answer) {
    static const char *const known[] = {"yes", "no", "cancel", "ok"};
    for (const char *k : known)
        if (!strcmp(answer, k)) return queueEntry(0, "answer", answer);
    logLine("unknown answer %s", answer);
}

void queueDialogAction(int control, const char *verb, const char *value) {
    queueEntry(control, verb, value);
}

void chooseNextMenuCommand(LONG command) {
    menuCommand = command;
}

void renderInsideNextBox(LONG frames) {
    framesForNextBox = frames;
}

// The entries for the window opening now: those queued before the first answer, and that answer.
static int takeEntries(ScriptEntry *out, int room) {
    int n = 0;
    EnterCriticalSection(&hookLock);
    while (queueHead != queueTail && n < room) {
        out[n] = queued[queueHead++ % kMaxQueued];
        if (isAnswer(out[n++])) break;
    }
    LeaveCriticalSection(&hookLock);
    return n;
}

//-----------------------------------------------------------------------------
// [SECTION] Open modal windows
//-----------------------------------------------------------------------------

enum ModalKind { kModalDialog, kModalMenu };

struct Modal {
    HWND window;
    DWORD thread;
    ModalKind kind;
    int shown;
    ScriptEntry entries[kMaxEntriesPerDialog];
    int entryCount;
    int nextEntry;
    int waitingForNested;  // a click opened a window of its own; go on when it closes
    int countFrames;       // log the frames drawn while it was open
    LONG framesAtOpen;
};

static Modal modals[kMaxModals];
static int modalCount;
static volatile LONG openedCount;
static volatile LONG framesInsideBoxes;

static Modal *findModal(HWND window) {
    for (int i = 0; i < modalCount; i++)
        if (modals[i].window == window) return &modals[i];
    return NULL;
}

// The newest modal window of `thread` opened after `than` (NULL: any), or NULL.
static Modal *newerModalOnThread(DWORD thread, const Modal *than) {
    int from = than ? (int)(than - modals) + 1 : 0;
    for (int i = modalCount - 1; i >= from; i--)
        if (modals[i].thread == thread) return &modals[i];
    return NULL;
}

LONG modalsOpened() {
    return openedCount;
}

int modalsOpenOnThisThread() {
    EnterCriticalSection(&hookLock);
    int open = newerModalOnThread(GetCurrentThreadId(), NULL) != NULL;
    LeaveCriticalSection(&hookLock);
    return open;
}

void noteRenderCall() {
    if (modalsOpenOnThisThread()) InterlockedIncrement(&framesInsideBoxes);
}

void waitForModalsClosed() {
    for (;;) {
        DWORD r = MsgWaitForMultipleObjects(1, &modalsClosed, FALSE, INFINITE, QS_ALLINPUT);
        if (r == WAIT_OBJECT_0) return;
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

static void onModalCreated(HWND window, ModalKind kind) {
    EnterCriticalSection(&hookLock);
    if (modalCount < kMaxModals) {
        Modal &m = modals[modalCount++];
        memset(&m, 0, sizeof m);
        m.window = window;
        m.thread = GetCurrentThreadId();
        m.kind = kind;
        InterlockedIncrement(&openedCount);
        ResetEvent(modalsClosed);
    } else {
        logLine("too many open dialogs: one left unanswered");
    }
    LeaveCriticalSection(&hookLock);
}

// A modal loop shows its dialog only when its queue first runs empty; the request is posted then.
static void onWindowShown(HWND window) {
    EnterCriticalSection(&hookLock);
    Modal *m = findModal(window);
    if (m && !m->shown) {
        m->shown = 1;
        PostMessageA(window, kHookAnswer, 0, 0);
    }
    LeaveCriticalSection(&hookLock);
}

static void onModalDestroyed(HWND window) {
    EnterCriticalSection(&hookLock);
    Modal *m = findModal(window);
    if (m) {
        if (m->countFrames) logLine("rendered %ld inside the box", framesInsideBoxes - m->framesAtOpen);
        DWORD thread = m->thread;
        int at = (int)(m - modals);
        memmove(&modals[at], &modals[at + 1], (modalCount - at - 1) * sizeof modals[0]);
        modalCount--;
        // A dialog whose click opened this window goes on with its actions.
        Modal *outer = newerModalOnThread(thread, NULL);
        if (outer && outer->waitingForNested) {
            outer->waitingForNested = 0;
            PostMessageA(outer->window, kHookContinue, 0, 0);
        }
        if (modalCount == 0) SetEvent(modalsClosed);
    }
    LeaveCriticalSection(&hookLock);
}

//-----------------------------------------------------------------------------
// [SECTION] Control actions
//-----------------------------------------------------------------------------

static void controlClass(HWND control, char *out, int size) {
    if (!GetClassNameA(control, out, size)) out[0] = 0;
}

static int isListBox(const char *cls) {
    return !lstrcmpiA(cls, "ListBox") || !lstrcmpiA(cls, "ComboLBox");
}

// Logs what a control shows: its text, and for lists the selected entry and the entry count.
static void logControl(HWND control) {
    char cls[64], text[1024] = "";
    controlClass(control, cls, sizeof cls);
    int id = GetDlgCtrlID(control);
    LONG style = GetWindowLongA(control, GWL_STYLE);
    const char *disabled = IsWindowEnabled(control) ? "" : " disabled";
    if (!lstrcmpiA(cls, "ComboBox") || isListBox(cls)) {
        int combo = !lstrcmpiA(cls, "ComboBox");
        LRESULT sel = SendMessageA(control, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0);
        LRESULT count = SendMessageA(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
        LRESULT len = sel >= 0 ? SendMessageA(control, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, sel, 0) : -1;
        if (len >= 0 && len < (LRESULT)sizeof text)
            SendMessageA(control, combo ? CB_GETLBTEXT : LB_GETTEXT, sel, (LPARAM)text);
        else if (combo)
            GetWindowTextA(control, text, sizeof text);
        logLine("control %d %s \"%s\" entry %ld of %ld%s", id, cls, text, (long)sel, (long)count, disabled);
        return;
    }
    GetWindowTextA(control, text, sizeof text);
    const char *checked = "";
    if (!lstrcmpiA(cls, "Button")) {
        LONG type = style & BS_TYPEMASK;
        if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON ||
            type == BS_3STATE || type == BS_AUTO3STATE)
            checked = SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? " checked" : " unchecked";
    }
    logLine("control %d %s \"%s\"%s%s", id, cls, text, checked, disabled);
}

static BOOL CALLBACK logEachControl(HWND control, LPARAM dialog) {
    if (GetParent(control) == (HWND)dialog) logControl(control);
    return TRUE;
}

static void notifyParent(HWND dialog, HWND control, int code) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code), (LPARAM)control);
}

// select <text> picks the entry with that text (else the first that starts with it); select #<n>
// picks entry n. Combo boxes and list boxes, with the notification a user's choice sends.
static void selectEntry(HWND dialog, HWND control, const char *value) {
    char cls[64];
    controlClass(control, cls, sizeof cls);
    int combo = !lstrcmpiA(cls, "ComboBox");
    if (!combo && !isListBox(cls)) {
        logLine("dialog control %d is no list", GetDlgCtrlID(control));
        return;
    }
    LRESULT index;
    if (value[0] == '#') {
        index = atoi(value + 1);
    } else {
        index = SendMessageA(control, combo ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)value);
        if (index < 0) index = SendMessageA(control, combo ? CB_FINDSTRING : LB_FINDSTRING, (WPARAM)-1, (LPARAM)value);
    }
    LRESULT set = index < 0 ? -1 : SendMessageA(control, combo ? CB_SETCURSEL : LB_SETCURSEL, index, 0);
    if (set < 0) {
        logLine("dialog select %d: no entry %s", GetDlgCtrlID(control), value);
        return;
    }
    notifyParent(dialog, control, combo ? CBN_SELCHANGE : LBN_SELCHANGE);
}

static void setCheck(HWND dialog, HWND control, const char *value) {
    int want = atoi(value) ? BST_CHECKED : BST_UNCHECKED;
    if ((int)SendMessageA(control, BM_GETCHECK, 0, 0) == want) return;
    SendMessageA(control, BM_SETCHECK, want, 0);
    notifyParent(dialog, control, BN_CLICKED);
}

// The script is UTF-8; the plug-in's controls hold the ANSI code page's bytes, as a user's typing
// leaves them. Text that is not UTF-8 is passed on as it is.
static void scriptTextToAnsi(const char *utf8, char *out, int outSize) {
    WCHAR wide[kEntryText];
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, wide, kEntryText);
    if (n <= 0 || !WideCharToMultiByte(CP_ACP, 0, wide, -1, out, outSize, NULL, NULL)) lstrcpynA(out, utf8, outSize);
}

// Carries out one action on `dialog`. Returns 0 when the dialog has to wait: a click was posted
// and may open a window of its own, which is answered before the dialog goes on.
static int applyAction(HWND dialog, const ScriptEntry &a) {
    if (!strcmp(a.verb, "capture")) {
        captureDialog(a.value, dialog);
        return 1;
    }
    if (!strcmp(a.verb, "controls")) {
        EnumChildWindows(dialog, logEachControl, (LPARAM)dialog);
        return 1;
    }
    HWND control = GetDlgItem(dialog, a.control);
    if (!control) {
        logLine("dialog control %d missing", a.control);
        return 1;
    }
    char value[2 * kEntryText];
    scriptTextToAnsi(a.value, value, sizeof value);
    if (!strcmp(a.verb, "text")) {
        SendMessageA(control, WM_SETTEXT, 0, (LPARAM)value);
    } else if (!strcmp(a.verb, "check")) {
        setCheck(dialog, control, a.value);
    } else if (!strcmp(a.verb, "select")) {
        selectEntry(dialog, control, value);
    } else if (!strcmp(a.verb, "read")) {
        logControl(control);
    } else if (!strcmp(a.verb, "click")) {
        if (!IsWindowEnabled(control)) {
            logLine("dialog control %d disabled", a.control);
            return 1;
        }
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(a.control, BN_CLICKED), (LPARAM)control);
        PostMessageA(dialog, kHookContinue, 0, 0);
        return 0;
    } else {
        logLine("dialog action %s unknown", a.verb);
    }
    return 1;
}

//-----------------------------------------------------------------------------
// [SECTION] Message boxes
//-----------------------------------------------------------------------------

static int answerId(const char *answer) {
    if (!strcmp(answer, "yes")) return IDYES;
    if (!strcmp(answer, "no")) return IDNO;
    if (!strcmp(answer, "cancel")) return IDCANCEL;
    return IDOK;
}

static int buttonShown(HWND window, int id) {
    HWND button = GetDlgItem(window, id);
    return button && IsWindowVisible(button) && IsWindowEnabled(button);
}

// A message box has its text in a static of id 0xFFFF and nothing but buttons and statics.
static int isMessageBox(HWND w) {
    if (!GetDlgItem(w, 0xFFFF)) return 0;
    int children = 0;
    for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char cls[64];
        controlClass(c, cls, sizeof cls);
        if (lstrcmpiA(cls, "Button") && lstrcmpiA(cls, "Static")) return 0;
        children++;
    }
    return children <= 6;
}

static void pressButton(HWND window, int id) {
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(window, id));
}

static int defaultButton(HWND box) {
    return buttonShown(box, IDOK) ? IDOK : buttonShown(box, IDCANCEL) ? IDCANCEL : IDNO;
}

// Logs caption and text, lets the queued frames be drawn by the box's own loop (a frame asked for
// while a frame is drawing), then presses the queued answer, or the default button.
static void answerMessageBox(HWND w, const ScriptEntry *entries, int entryCount) {
    char caption[512], text[2048];
    GetWindowTextA(w, caption, sizeof caption);
    GetDlgItemTextA(w, 0xFFFF, text, sizeof text);
    for (char *p = text; *p; p++)
        if (*p == '\r' || *p == '\n') *p = ' ';
    logLine("messagebox %s | %s", caption, text);
    LONG frames = InterlockedExchange(&framesForNextBox, 0);
    if (frames > 0) {
        EnterCriticalSection(&hookLock);
        Modal *box = findModal(w);
        if (box) {
            box->countFrames = 1;
            box->framesAtOpen = framesInsideBoxes;
        }
        LeaveCriticalSection(&hookLock);
        requestFramesInsideBox(frames);  // queued before the answer: drawn while the box is open
    }
    const char *answer = NULL;
    for (int i = 0; i < entryCount; i++) {
        const ScriptEntry &e = entries[i];
        if (isAnswer(e))
            answer = e.value;
        else
            logLine("messagebox ignores dlg %d %s meant for a dialog", e.control, e.verb);
    }
    if (!answer) {
        int id = defaultButton(w);
        logLine("unanswered messagebox: pressed %d", id);
        pressButton(w, id);
    } else if (!buttonShown(w, answerId(answer))) {
        int id = defaultButton(w);
        logLine("messagebox has no %s button: pressed %d", answer, id);
        pressButton(w, id);
    } else {
        pressButton(w, answerId(answer));
    }
}

//-----------------------------------------------------------------------------
// [SECTION] Dialogs
//-----------------------------------------------------------------------------

// Presses the dialog's answer. "yes" and "no" were meant for a message box: the dialog is
// cancelled and the mismatch logged, so a script out of step never leaves a dialog open.
static void pressDialogAnswer(HWND dialog, const char *answer) {
    char caption[512];
    GetWindowTextA(dialog, caption, sizeof caption);
    if (!answer) {
        pressButton(dialog, IDCANCEL);
    } else if (strcmp(answer, "ok") && strcmp(answer, "cancel")) {
        logLine("dialog %s got the answer %s meant for a message box: cancelled", caption, answer);
        pressButton(dialog, IDCANCEL);
    } else if (GetDlgItem(dialog, answerId(answer)) && !IsWindowEnabled(GetDlgItem(dialog, answerId(answer)))) {
        logLine("dialog %s: %s is disabled: cancelled", caption, answer);
        pressButton(dialog, IDCANCEL);
    } else {
        pressButton(dialog, answerId(answer));
    }
}

// Goes on with the dialog's actions from where it stopped; the answer comes last.
static void continueDialog(HWND dialog) {
    EnterCriticalSection(&hookLock);
    Modal *m = findModal(dialog);
    if (m && newerModalOnThread(m->thread, m)) {
        m->waitingForNested = 1;  // resumed when that window closes
        m = NULL;
    }
    ScriptEntry entry;
    int more = m && m->nextEntry < m->entryCount;
    if (more) entry = m->entries[m->nextEntry++];
    LeaveCriticalSection(&hookLock);
    if (!m) return;
    if (!more) {
        pressDialogAnswer(dialog, NULL);
        return;
    }
    if (isAnswer(entry)) {
        pressDialogAnswer(dialog, entry.value);
        return;
    }
    if (applyAction(dialog, entry)) PostMessageA(dialog, kHookContinue, 0, 0);
}

//-----------------------------------------------------------------------------
// [SECTION] Pop-up menus
//-----------------------------------------------------------------------------

// Logs the menu's entries, then chooses the queued command with the keyboard, or dismisses it.
static void answerMenu(HWND menuWindow) {
    HMENU menu = (HMENU)SendMessageA(menuWindow, 0x01E1 /* MN_GETHMENU */, 0, 0);
    if (!IsMenu(menu)) menu = (HMENU)GetWindowLongPtrA(menuWindow, 0);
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
    LONG choice = InterlockedExchange(&menuCommand, -1);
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

//-----------------------------------------------------------------------------
// [SECTION] Hooks
//-----------------------------------------------------------------------------

// The window is initialised and shown: answer it.
static void onModalShown(HWND window) {
    EnterCriticalSection(&hookLock);
    Modal *m = findModal(window);
    if (m && m->kind == kModalDialog) m->entryCount = takeEntries(m->entries, kMaxEntriesPerDialog);
    int kind = m ? (int)m->kind : -1;
    int box = kind == kModalDialog && isMessageBox(window);
    ScriptEntry boxEntries[kMaxEntriesPerDialog];
    int boxEntryCount = box ? m->entryCount : 0;
    if (box) memcpy(boxEntries, m->entries, boxEntryCount * sizeof boxEntries[0]);
    LeaveCriticalSection(&hookLock);
    if (kind == kModalMenu) {
        answerMenu(window);
    } else if (box) {
        answerMessageBox(window, boxEntries, boxEntryCount);
    } else if (kind == kModalDialog) {
        char caption[512];
        GetWindowTextA(window, caption, sizeof caption);
        logLine("dialog %s", caption);
        continueDialog(window);
    }
}

static LRESULT CALLBACK cbtHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        HWND window = (HWND)wParam;
        const CREATESTRUCTA *cs = ((CBT_CREATEWNDA *)lParam)->lpcs;
        char cls[16];
        controlClass(window, cls, sizeof cls);
        if (!strcmp(cls, "#32770") && !(cs->style & WS_CHILD)) onModalCreated(window, kModalDialog);
        if (!strcmp(cls, "#32768")) onModalCreated(window, kModalMenu);
    } else if (code == HCBT_DESTROYWND) {
        onModalDestroyed((HWND)wParam);
    }
    return CallNextHookEx(NULL, code, wParam, lParam);
}

static LRESULT CALLBACK callHook(int code, WPARAM wParam, LPARAM lParam) {
    const CWPSTRUCT *call = (const CWPSTRUCT *)lParam;
    if (code == HC_ACTION && call->message == WM_WINDOWPOSCHANGED &&
        (((const WINDOWPOS *)call->lParam)->flags & SWP_SHOWWINDOW))
        onWindowShown(call->hwnd);
    return CallNextHookEx(NULL, code, wParam, lParam);
}

// Takes the hook's own requests out of whichever loop retrieves them (the dialog's, a menu's, the
// thread's) and serves them; the loop then sees a WM_NULL.
static LRESULT CALLBACK messageHook(int code, WPARAM removed, LPARAM lParam) {
    MSG *msg = (MSG *)lParam;
    if (code == HC_ACTION && removed == PM_REMOVE && (msg->message == kHookAnswer || msg->message == kHookContinue)) {
        UINT what = msg->message;
        msg->message = WM_NULL;
        if (what == kHookAnswer)
            onModalShown(msg->hwnd);
        else
            continueDialog(msg->hwnd);
    }
    return CallNextHookEx(NULL, code, removed, lParam);
}

void initDialogHook() {
    InitializeCriticalSection(&hookLock);
    modalsClosed = CreateEventA(NULL, TRUE, TRUE, NULL);
}

void installDialogHook() {
    DWORD thread = GetCurrentThreadId();
    if (!SetWindowsHookExA(WH_CBT, cbtHook, NULL, thread) ||
        !SetWindowsHookExA(WH_CALLWNDPROC, callHook, NULL, thread) ||
        !SetWindowsHookExA(WH_GETMESSAGE, messageHook, NULL, thread))
        fail("cannot install the dialog hook");
}
