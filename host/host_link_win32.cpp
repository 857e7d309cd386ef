/*
 * Wraps each way of talking to the host window (WM_USER queries, WM_COMMAND commands sent or
 * posted, WM_COPYDATA file adds), each doing nothing or answering 0 without a module or host
 * window. It also holds the module window, the status bar and the active module's shutdown hook,
 * which showStatus and quitActiveModule use only once set.
 */
#include "host/host_link_win32.h"

#include <commctrl.h>
#include <string.h>

#include "lyrics/lyrics_document.h"
#include "lyrics/lyrics_path.h"
#include "resources/texts.h"

HWND mainWindow;
static HWND statusBar;
// Null until setModuleQuit; quitActiveModule does nothing before then.
static ModuleQuitFn moduleQuit;

LRESULT queryHost(VisModule *module, WPARAM wParam, LPARAM query) {
    if (!module || !module->hwndParent) return 0;
    return SendMessageA(module->hwndParent, WM_USER, wParam, query);
}

int queryHostPositionMs(VisModule *module, uint32_t *posMs) {
    LRESULT answer = queryHost(module, 0, kQueryPosition);
    // A negative answer leaves posMs with whatever it held.
    if (answer < 0) return 0;
    *posMs = (uint32_t)answer;
    return 1;
}

void copyHostSongPath(VisModule *module, int32_t index) {
    const char *path = (const char *)queryHost(module, (WPARAM)index, kQueryEntryPath);
    copyWholePath(songPath, kPathSize, path ? path : "");  // a path too long to hold is no path
}

void jumpHostTo(VisModule *module, uint32_t posMs) { queryHost(module, (WPARAM)posMs, kRequestJumpToTime); }

void sendHostCommand(VisModule *module, int command) {
    if (module && module->hwndParent) SendMessageA(module->hwndParent, WM_COMMAND, command, 0);
}

void postHostCommand(VisModule *module, int command) {
    if (module && module->hwndParent) PostMessageA(module->hwndParent, WM_COMMAND, command, 0);
}

void addFileToHostPlaylist(VisModule *module, HWND from, const char *path) {
    if (!module || !module->hwndParent) return;
    COPYDATASTRUCT cd;
    cd.dwData = kCopyDataAddFile;
    // The length counts the terminating NUL, so the host receives a complete C string.
    cd.cbData = (DWORD)strlen(path) + 1;
    cd.lpData = (void *)path;
    SendMessageA(module->hwndParent, WM_COPYDATA, (WPARAM)from, (LPARAM)&cd);
}

VisModule *moduleOfWindow(HWND window) {
    // Reads the pointer stored in the window's user data; a null window gives null.
    return window ? (VisModule *)GetWindowLongPtrA(window, GWLP_USERDATA) : NULL;
}

void showError(HWND owner, const char *text) {
    MessageBoxA(owner, text, kTextErrorCaption, MB_OK | MB_ICONERROR);
}

void setStatusBar(HWND bar) {
    statusBar = bar;
}

HWND statusBarWindow() {
    return statusBar;
}

void showStatus(const char *text) {
    if (statusBar) SendMessageA(statusBar, SB_SETTEXTA, 0, (LPARAM)text);
}

void setModuleQuit(ModuleQuitFn quit) {
    moduleQuit = quit;
}

void quitActiveModule(VisModule *module) {
    if (moduleQuit) moduleQuit(module);
}
