// The plug-in's exported header, its two modules and their entry points: Config, Init, Render and
// Quit. The player owns the full screen through DirectDraw; the recorder is an ordinary window with
// a 640 x 300 memory bitmap behind it. Both share one window class and procedure. This is the top
// of the layers: Init acquires each subsystem's resources in order, Quit releases them in reverse.
//
// [SECTION] Header and module records
// [SECTION] Single-instance check
// [SECTION] Config
// [SECTION] Window class and window
// [SECTION] Init and Quit of both modules
// [SECTION] Render
#include <windows.h>

#include <stdint.h>
#include <string.h>

#include "display/frame_events.h"
#include "display/frame_events_win32.h"
#include "player/player_frame_win32.h"
#include "recorder/recorder_frame_win32.h"
#include "display/surface_win32.h"
#include "player/player_screen_win32.h"
#include "host/host_link_win32.h"
#include "host/module_state.h"
#include "host/plugin_abi_win32.h"
#include "images/animation_edit.h"
#include "images/animation_win32.h"
#include "skin/skin_win32.h"
#include "lyrics/file_replace_win32.h"
#include "recorder/recorder_state.h"
#include "recorder/window_rules.h"
#include "player/reservation.h"
#include "plugin/window_win32.h"
#include "resources/resource_ids.h"
#include "resources/texts.h"
#include "settings/settings.h"
#include "settings/settings_dialog_win32.h"
#include "settings/settings_win32.h"

//-----------------------------------------------------------------------------
// [SECTION] Header and module records
//-----------------------------------------------------------------------------

static void __cdecl playerConfig(VisModule *module);
static int __cdecl playerInit(VisModule *module);
static int __cdecl playerRender(VisModule *module);
// What Init returns: 0 when the module runs; anything else tells the host it does not (what it
// made is undone first), and the host calls no Quit for it.
enum { kInitRuns = 0, kInitFailed = 1 };

static void __cdecl playerQuit(VisModule *module);
static void __cdecl recorderConfig(VisModule *module);
static int __cdecl recorderInit(VisModule *module);
static int __cdecl recorderRender(VisModule *module);
static void __cdecl recorderQuit(VisModule *module);
static VisModule *__cdecl getModule(int index);

static char playerDescription[] = "KARAOKE player";
static char recorderDescription[] = "KARAOKE recorder";
static char headerDescription[] = "KARAOKE";

static VisModule playerModule = {
    playerDescription, NULL, NULL, 0, 0, 25, 25, 0, 0, {{0}}, {{0}},
    playerConfig, playerInit, playerRender, playerQuit, NULL};
static VisModule recorderModule = {
    recorderDescription, NULL, NULL, 0, 0, 25, 25, 0, 0, {{0}}, {{0}},
    recorderConfig, recorderInit, recorderRender, recorderQuit, NULL};
static VisHeader header = {kVisHeaderVersion, headerDescription, getModule};

extern "C" __declspec(dllexport) VisHeader *__cdecl winampVisGetHeader(void) {
    return &header;
}

static VisModule *__cdecl getModule(int index) {
    if (index == 0) return &playerModule;
    if (index == 1) return &recorderModule;
    return NULL;
}

//-----------------------------------------------------------------------------
// [SECTION] Single-instance check
//-----------------------------------------------------------------------------

static HACCEL accelerators;
static const char kClassName[] = "ZizOdo";

// Another copy of the plug-in (loaded by a second host) titles its window "ZizOdo" while it runs:
// bring that one forward instead of starting a second full screen or editor.
static int bringExistingInstanceForward() {
    HWND other = FindWindowA(kClassName, kClassName);
    if (!other) return 0;
    ShowWindow(other, SW_RESTORE);
    SetForegroundWindow(other);
    return 1;
}

//-----------------------------------------------------------------------------
// [SECTION] Config
//-----------------------------------------------------------------------------

static void __cdecl playerConfig(VisModule *module) {
    if (bringExistingInstanceForward()) return;
    readPlayerSettings(module);
    runSettingsDialog(module->hDllInstance, module->hwndParent, 0);
    writePlayerSettings(module);
}

static void __cdecl recorderConfig(VisModule *module) {
    if (bringExistingInstanceForward()) return;
    readRecorderSettings(module);
    runSettingsDialog(module->hDllInstance, module->hwndParent, 1);
    writeRecorderSettings(module);
}

//-----------------------------------------------------------------------------
// [SECTION] Window class and window
//-----------------------------------------------------------------------------

struct WindowShape {
    UINT classStyle;
    int menu;  // 0: none
    DWORD exStyle;
    DWORD style;
    int x, y, width, height;
    HWND owner;
};

static WindowShape playerWindowShape(VisModule *module) {
    WindowShape s = {0, 0, WS_EX_APPWINDOW | WS_EX_TOOLWINDOW, WS_POPUP | WS_VISIBLE,
                     0, 0, displayWidth, displayHeight, NULL};
    return s;
}

static WindowBox recorderWindowBox() {
    return recorderWindowSize(WindowMode{kRecorderModule, displayOnly, animEditActive}, displayWidth, displayHeight);
}

static WindowShape recorderWindowShape(VisModule *module) {
    WindowShape s;
    s.classStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    s.exStyle = WS_EX_APPWINDOW | WS_EX_ACCEPTFILES;
    // A saved "always in front" holds from the start, not only once it is toggled again.
    if (displayOnly && settings.AlwaysOnTop) s.exStyle |= WS_EX_TOPMOST;
    s.x = settings.win_x;
    s.y = settings.win_y;
    s.owner = module->hwndParent;
    WindowBox size = recorderWindowBox();
    s.width = size.width;
    s.height = size.height;
    if (displayOnly) {
        s.menu = 0;
        s.style = WS_POPUP | WS_VISIBLE | WS_SYSMENU;
    } else {
        s.menu = animEditActive ? IDR_MENU_ANIMEDIT : IDR_MENU_RECORDER;
        s.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    }
    return s;
}

// Registers the class and creates the module window; 0 (after an error box) on failure.
static int createModuleWindow(VisModule *module, const WindowShape &shape) {
    WNDCLASSA wc;
    memset(&wc, 0, sizeof wc);
    wc.style = shape.classStyle;
    wc.lpfnWndProc = windowProc;
    wc.hInstance = module->hDllInstance;
    wc.hIcon = LoadIconA(module->hDllInstance, MAKEINTRESOURCEA(IDI_KARAOKE));
    wc.hCursor = LoadCursorA(NULL, (LPCSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    wc.lpszMenuName = shape.menu ? MAKEINTRESOURCEA(shape.menu) : NULL;
    wc.lpszClassName = kClassName;
    if (!RegisterClassA(&wc)) {
        showError(module->hwndParent, kTextRegisterClassFailed);
        return 0;
    }
    mainWindow = CreateWindowExA(shape.exStyle, kClassName, module->description, shape.style,
                                 shape.x, shape.y, shape.width, shape.height, shape.owner, NULL,
                                 module->hDllInstance, module);
    if (!mainWindow) {
        showError(NULL, kTextCreateWindowFailed);
        UnregisterClassA(kClassName, module->hDllInstance);
        return 0;
    }
    SetWindowLongPtrA(mainWindow, GWLP_USERDATA, (LONG_PTR)module);
    return 1;
}

static void destroyModuleWindow(VisModule *module) {
    if (mainWindow) DestroyWindow(mainWindow);
    mainWindow = NULL;
    UnregisterClassA(kClassName, module->hDllInstance);
}

//-----------------------------------------------------------------------------
// [SECTION] Init and Quit of both modules
//-----------------------------------------------------------------------------

static void __cdecl playerQuit(VisModule *module);
static void __cdecl recorderQuit(VisModule *module);

// What every Init does first: a fresh state, as a newly loaded library has it (hosts may keep the
// library loaded between runs), and the module's shutdown for a window that is closed.
static int moduleStarted;  // Init got past the single-instance check; Quit has work to do

static void startModule(int32_t module, ModuleQuitFn quit) {
    moduleStarted = 1;
    resetModuleState(module);
    resetFrameState();
    resetRecorderState();
    freeAnimationEdit(&animationEdit, NULL);  // the last Quit deleted the thumbnails
    setModuleQuit(quit);
    useWin32FileReplace();
    resetSettingsReports();
}

static int playerHidCursor;

static int __cdecl playerInit(VisModule *module) {
    if (bringExistingInstanceForward()) return 0;
    startModule(kPlayerModule, playerQuit);
    readPlayerSettings(module);
    initPictures(module->hDllInstance);
    if (!createModuleWindow(module, playerWindowShape(module))) {
        playerQuit(module);
        return kInitFailed;
    }
    if (!enterFullScreen(module)) {
        ShowWindow(mainWindow, SW_MINIMIZE);
        SetFocus(mainWindow);
        playerQuit(module);
        return kInitFailed;
    }
    PAINTSTRUCT ps;
    BeginPaint(mainWindow, &ps);
    EndPaint(mainWindow, &ps);
    ShowWindow(mainWindow, SW_SHOWNORMAL);
    startReservations(reservation);
    initPlayerFrame();
    fullScreenMode = 1;
    loadPlayerSongLyrics(module, (int32_t)queryHost(module, 0, kQueryPlaylistPosition));
    ShowCursor(FALSE);
    playerHidCursor = 1;
    return kInitRuns;
}

static void __cdecl playerQuit(VisModule *module) {
    // A second Quit, the host's Quit after a failed Init, or after an Init that only brought
    // another copy forward: nothing of this module runs.
    if (quitting || !moduleStarted) return;
    quitting = 1;
    moduleStarted = 0;
    quitPlayerFrame();
    releaseSurfaces();
    quitPictures();  // the frames go before the DirectDraw object that made them
    releaseDirectDraw();
    fullScreenMode = 0;
    if (playerHidCursor) ShowCursor(TRUE);  // a start that failed early never hid it
    playerHidCursor = 0;
    destroyModuleWindow(module);
}

// The place saved is where the window is (moved by its title bar or dragged), not where it was
// meant to open; a minimised window keeps the place it had.
static void keepWindowPlace() {
    RECT r;
    if (!mainWindow || IsIconic(mainWindow) || !GetWindowRect(mainWindow, &r)) return;
    settings.win_x = r.left;
    settings.win_y = r.top;
}

static void centreRecorderPosition() {
    WindowBox size = recorderWindowBox();
    HDC screen = GetDC(NULL);
    WindowBox box = centredOn(GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, VERTRES), size.width,
                              size.height);
    ReleaseDC(NULL, screen);
    settings.win_x = box.x;
    settings.win_y = box.y;
}

// The display-only window takes the skin's size and shape. Without one (none named, or one that
// cannot be used: the frame then says why) it is the plain window.
static void loadRecorderSkin(VisModule *module) {
    forgetSkinLook();
    if (!displayOnly) return;
    displayWidth = kDisplayOnlyWidth;
    displayHeight = kDisplayOnlyHeight;
    if (!settings.Skin[0]) return;
    int32_t width = 0, height = 0;
    skinLoaded = loadSkin(settings.Skin, module, settings.DefaultFont, &width, &height);
    if (!skinLoaded) return;
    displayWidth = width;
    displayHeight = height;
}

// A position saved on a monitor that is gone (or edited by hand) would open the window where
// nobody can see it: such a window is centred instead.
static int isOnSomeMonitor(int32_t x, int32_t y, int32_t width, int32_t height) {
    RECT r;
    r.left = x;
    r.top = y;
    r.right = x > INT32_MAX - width ? INT32_MAX : x + width;
    r.bottom = y > INT32_MAX - height ? INT32_MAX : y + height;
    return MonitorFromRect(&r, MONITOR_DEFAULTTONULL) != NULL;
}

static int __cdecl recorderInit(VisModule *module) {
    if (bringExistingInstanceForward()) return 0;
    startModule(kRecorderModule, recorderQuit);
    readRecorderSettings(module);
    initPictures(module->hDllInstance);
    displayOnly = settings.easy_print;
    animEditActive = settings.AnimEdit;
    loadRecorderSkin(module);
    WindowBox size = recorderWindowBox();
    int onMonitor = isOnSomeMonitor(settings.win_x, settings.win_y, size.width, size.height);
    if (opensCentred(settings.win_x, settings.win_y, onMonitor)) centreRecorderPosition();
    if (!createModuleWindow(module, recorderWindowShape(module))) {
        // Undone as Quit would, but the settings stay as the user's file has them.
        quitPictures();
        freeSkin();
        moduleStarted = 0;
        return kInitFailed;
    }
    if (skinLoaded) applySkinRegion(mainWindow);
    ShowWindow(mainWindow, SW_SHOWNORMAL);
    UpdateWindow(mainWindow);
    SetFocus(mainWindow);
    initRecorderFrame();
    fullScreenMode = 0;
    loadRecorderSong(module, (int32_t)queryHost(module, 0, kQueryPlaylistPosition));
    accelerators = LoadAcceleratorsA(module->hDllInstance, MAKEINTRESOURCEA(IDR_ACCELERATORS));
    if (!accelerators) showError(NULL, kTextAcceleratorsFailed);
    InvalidateRect(mainWindow, NULL, FALSE);
    return kInitRuns;
}

static void __cdecl recorderQuit(VisModule *module) {
    // After an Init that only brought another copy forward the settings were never read: writing
    // them would replace the user's file with defaults.
    if (quitting || !moduleStarted) return;
    quitting = 1;
    moduleStarted = 0;
    keepUnsavedEdits(module);
    quitPictures();
    keepWindowPlace();
    writeRecorderSettings(module);
    quitRecorderFrame();
    destroyModuleWindow(module);
    freeSkin();
}

//-----------------------------------------------------------------------------
// [SECTION] Render
//-----------------------------------------------------------------------------

// A frame only while the module window exists: after a failed Init, during Quit and after it,
// and while a frame is being drawn (a message box inside a frame pumps messages), nothing is drawn.
static int canRender() {
    return !renderBusy && !quitting && mainWindow != NULL;
}

static int __cdecl playerRender(VisModule *module) {
    if (!canRender() || !primarySurface) return 0;
    renderBusy = 1;
    renderPlayerFrame(module);
    renderBusy = 0;
    return 0;
}

static int __cdecl recorderRender(VisModule *module) {
    if (!canRender()) return 0;
    renderBusy = 1;
    renderRecorderFrame(module);
    renderBusy = 0;
    return 0;
}
