// The window procedure of both modules. Thin: each message goes to one handler; handlers decide
// through the shared state and the portable editing code, then draw or ask the host.
#include "recorder/window_win32.h"

#include <commctrl.h>
#include <string.h>

#include "display/line_slot.h"
#include "display/surface_win32.h"
#include "host/module_state.h"
#include "host/plugin_abi_win32.h"
#include "host/plugin_win32.h"
#include "recorder/recorder_display_win32.h"
#include "recorder/recorder_state.h"
#include "resources/resource_ids.h"

// The status bar child window, or null when there is none. It stays null for the player, with a
// skin and in display-only windows, and is cleared on close and destroy. Every user tests it
// first.
static HWND statusBar;

// The VisModule pointer that onCreate stored. It is zero before WM_CREATE, so callers check it
// before use.
static VisModule *moduleOf(HWND window) {
    return (VisModule *)GetWindowLongPtrA(window, GWLP_USERDATA);
}

// SendMessageA returns only after the host has handled the command. postHostCommand below queues
// the command instead and returns at once.
static void sendHostCommand(HWND window, int command) {
    VisModule *module = moduleOf(window);
    if (module && module->hwndParent) SendMessageA(module->hwndParent, WM_COMMAND, command, 0);
}

static void postHostCommand(HWND window, int command) {
    VisModule *module = moduleOf(window);
    if (module && module->hwndParent) PostMessageA(module->hwndParent, WM_COMMAND, command, 0);
}

void showStatus(const char *text) {
    if (activeModule != 1 || displayOnly || !statusBar) return;
    SendMessageA(statusBar, SB_SETTEXTA, 0, (LPARAM)text);
}

//-----------------------------------------------------------------------------
// Handlers
//-----------------------------------------------------------------------------

static void onCreate(HWND window, CREATESTRUCTA *cs) {
    // The module pointer is stored before anything else so that later handlers can find it. The
    // shared statusBar is reset because it is static across windows.
    VisModule *module = (VisModule *)cs->lpCreateParams;
    SetWindowLongPtrA(window, GWLP_USERDATA, (LONG_PTR)module);
    statusBar = NULL;
    if (activeModule != 1 || skinLoaded || displayOnly) return;
    // The status bar's window class is registered here, before CreateWindowExA uses it. The zero
    // size is corrected by the WM_SIZE forwarding in windowProc.
    InitCommonControls();
    statusBar = CreateWindowExA(0, STATUSCLASSNAMEA, "ここに情報を表示します。",
                                WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, window, (HMENU)IDC_STATUSBAR,
                                module ? module->hDllInstance : NULL, NULL);
}

static void onPaint(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    // BeginPaint and EndPaint still run when nothing is drawn, so the update region is validated
    // and WM_PAINT does not repeat.
    if (activeModule == 1 && !quitting) paintRecorderWindow(window, dc);
    EndPaint(window, &ps);
}

static void onClose(HWND window) {
    // Cleared before the shutdown so that a showStatus call made during it leaves the bar alone.
    statusBar = NULL;
    quitActiveModule(moduleOf(window));
}

static void onActivateApp(WPARAM active) {
    // Only an activation in full-screen DirectDraw mode restores the surfaces.
    if (active && ddraw && fullScreenMode) restoreSurfaces();
}

// Returns 1 when the key closed the window (nothing more may be done with it).
static int onKeyDown(HWND window, WPARAM key) {
    switch (key) {
    case VK_ESCAPE:
    case VK_F12:
        // Escape or F12 first only ends mouse tracking in module 1, outside display-only and anim
        // edit. Clearing the armed flag as well keeps tracking from restarting. In every other
        // case the key closes the window.
        if (activeModule == 1 && recorder.trackingActive && !displayOnly && !animEditActive) {
            showStatus("マウス追跡モードを解除しました。");
            recorder.trackingActive = 0;
            recorder.trackingArmed = 0;
            return 0;
        }
        // The close is posted, so it runs after this message. Returning 1 makes windowProc return
        // 0 without calling DefWindowProc.
        PostMessageA(window, WM_CLOSE, 0, 0);
        return 1;
    case VK_F5: sendHostCommand(window, kCmdPrevious); break;
    case VK_F6: sendHostCommand(window, kCmdPlay); break;
    case VK_F7:
        sendHostCommand(window, kCmdStop);
        // In module 0, F7 copies the 640x480 back buffer onto the primary surface after the stop
        // command.
        if (activeModule == 0) blitClipped(primarySurface, 0, 0, backBuffer, 0, 0, 640, 480, kBlitPlain);
        break;
    case VK_F8: sendHostCommand(window, kCmdNext); break;
    case VK_SPACE:
        // lyricLock stays 1 while Space is held, and onKeyUp clears it.
        recorder.lyricLock = 1;
        if (activeModule == 0) {
            blitClipped(primarySurface, 0, 0, backBuffer, 0, 0, 640, 480, kBlitPlain);
            postHostCommand(window, kCmdStop);
        }
        break;
    case VK_LEFT: postHostCommand(window, kCmdBack5s); break;
    case VK_UP: postHostCommand(window, kCmdVolumeUp); break;
    case VK_RIGHT:
        postHostCommand(window, kCmdForward5s);
        // After a forward seek, every line slot starts over at segment 0 with nothing wiped.
        for (LineSlot &slot : lineSlots) {
            slot.segment = 0;
            slot.wipedWidth = 0;
        }
        break;
    case VK_DOWN: postHostCommand(window, kCmdVolumeDown); break;
    default: break;
    }
    return 0;
}

static void onKeyUp(WPARAM key) {
    if (key == VK_SPACE) recorder.lyricLock = 0;
}

static void onChar(HWND window, WPARAM ch) {
    // For example, 'Q' (0x51) becomes 'q' (0x71).
    switch (ch | 0x20) {  // upper and lower case alike
    case 'q': recorder.scrollRequest = -1; break;
    case 'w': recorder.scrollRequest = +1; break;
    case 'x': PostMessageA(window, WM_CLOSE, 0, 0); break;
    default: break;
    }
}

static void onCommand(HWND window, WPARAM id) {
    switch (LOWORD(id)) {
    case CMD_QUIT: PostMessageA(window, WM_CLOSE, 0, 0); break;
    default: break;
    }
}

static void onTick(HWND window) {
    VisModule *module = moduleOf(window);
    // The play state is refreshed from the host on each tick.
    hostPlayState = (int32_t)queryHost(module, 0, kQueryPlayState);
    // A positive countdown drops by one per tick, and the tick that reaches 0 hides the pointer.
    // For example, 3 hides it on the third tick. 0 means no hide is pending.
    if (recorder.pointerCountdown > 0 && --recorder.pointerCountdown == 0) ShowCursor(FALSE);
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Returning 0 skips the background erase, and onPaint draws the window.
    case WM_ERASEBKGND: return 0;
    // Returning here keeps DefWindowProcA from destroying the window. quitActiveModule handles the
    // shutdown.
    case WM_CLOSE: onClose(window); return 0;
    case WM_DESTROY:
        statusBar = NULL;
        // Posts WM_QUIT, which ends the thread's message loop.
        PostQuitMessage(0);
        return 0;
    case WM_CREATE: onCreate(window, (CREATESTRUCTA *)lParam); break;
    case WM_PAINT: onPaint(window); return 0;
    case WM_SIZE:
        // Forwarding WM_SIZE lets the status bar fit itself to the new client area.
        if (statusBar) SendMessageA(statusBar, WM_SIZE, 0, 0);
        break;
    case WM_ACTIVATEAPP: onActivateApp(wParam); break;
    case WM_NCMOUSEMOVE:
        // Over the frame or title bar, the stored pointer position is reset to 0,0.
        recorder.mouseX = 0;
        recorder.mouseY = 0;
        break;
    case WM_KEYDOWN:
        if (onKeyDown(window, wParam)) return 0;
        break;
    case WM_KEYUP: onKeyUp(wParam); break;
    case WM_CHAR: onChar(window, wParam); break;
    case WM_COMMAND: onCommand(window, wParam); break;
    case kTickMessage: onTick(window); break;
    default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
