// The plug-in's exported header, its two modules and their entry points: Config, Init, Render and
// Quit. The player owns the full screen through DirectDraw; the recorder is an ordinary window with
// a 640 x 300 memory bitmap behind it. Both share one window class and procedure.
//
// [SECTION] Header and module records
// [SECTION] Helpers: host queries, error boxes, single-instance check
// [SECTION] Config
// [SECTION] Window class and window
// [SECTION] Player Init / Quit
// [SECTION] Recorder Init / Quit
// [SECTION] Render
#include "host/plugin_win32.h"

#include <string.h>

#include "display/player_fonts_win32.h"
#include "display/player_frame_win32.h"
#include "display/surface_win32.h"
#include "host/module_state.h"
#include "host/plugin_abi_win32.h"
#include "lyrics/lookup_win32.h"
#include "lyrics/lyrics_document.h"
#include "lyrics/lyrics_path.h"
#include "recorder/recorder_display_win32.h"
#include "recorder/reservation.h"
#include "recorder/window_win32.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"
#include "settings/settings_dialog_win32.h"
#include "settings/settings_win32.h"

//-----------------------------------------------------------------------------
// [SECTION] Header and module records
//-----------------------------------------------------------------------------

static void __cdecl playerConfig(VisModule *module);
static int __cdecl playerInit(VisModule *module);
static int __cdecl playerRender(VisModule *module);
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
// [SECTION] Helpers: host queries, error boxes, single-instance check
//-----------------------------------------------------------------------------

HWND mainWindow;
static HDC windowDC;           // the window's drawing context, held from Init to Quit
static HFONT textBoxFonts[2];  // recorder: one font per text box
static HACCEL accelerators;
static const char kClassName[] = "ZizOdo";

LRESULT queryHost(VisModule *module, WPARAM wParam, LPARAM query) {
    if (!module || !module->hwndParent) return 0;
    return SendMessageA(module->hwndParent, WM_USER, wParam, query);
}

uint32_t queryHostPositionMs(VisModule *module) {
    LRESULT answer = queryHost(module, 0, kQueryPosition);
    return answer < 0 ? 0 : (uint32_t)answer;
}

void copyHostSongPath(VisModule *module, int32_t index) {
    const char *path = (const char *)queryHost(module, (WPARAM)index, kQueryEntryPath);
    copyTruncated(songPath, kPathSize, path ? path : "");
}

void showError(HWND owner, const char *text) {
    MessageBoxA(owner, text, "エラー", MB_OK | MB_ICONERROR);
}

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

static WindowShape recorderWindowShape(VisModule *module) {
    WindowShape s;
    s.classStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    s.exStyle = WS_EX_APPWINDOW | WS_EX_ACCEPTFILES;
    s.x = settings.win_x;
    s.y = settings.win_y;
    s.owner = module->hwndParent;
    if (displayOnly) {
        s.menu = 0;
        s.style = WS_POPUP | WS_VISIBLE | WS_SYSMENU;
        s.width = displayWidth;
        s.height = displayHeight;
    } else {
        s.menu = animEditActive ? IDR_MENU_ANIMEDIT : IDR_MENU_RECORDER;
        s.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
        s.width = 420;
        s.height = 340;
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
        showError(module->hwndParent, "RegisterClassに失敗しました。");
        return 0;
    }
    mainWindow = CreateWindowExA(shape.exStyle, kClassName, module->description, shape.style,
                                 shape.x, shape.y, shape.width, shape.height, shape.owner, NULL,
                                 module->hDllInstance, module);
    if (!mainWindow) {
        showError(NULL, "CreateWindowに失敗しました。");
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

static void acquireWindowDC() {
    windowDC = GetDC(mainWindow);
}

static void releaseWindowDC() {
    if (windowDC) ReleaseDC(mainWindow, windowDC);
    windowDC = NULL;
}

//-----------------------------------------------------------------------------
// [SECTION] Player Init / Quit
//-----------------------------------------------------------------------------

static int playerHidCursor;

static int __cdecl playerInit(VisModule *module) {
    if (bringExistingInstanceForward()) return 0;
    activeModule = 0;
    readPlayerSettings(module);
    if (!createModuleWindow(module, playerWindowShape(module))) return 0;
    if (!enterFullScreen(module)) {
        ShowWindow(mainWindow, SW_MINIMIZE);
        SetFocus(mainWindow);
        playerQuit(module);
        return 0;
    }
    PAINTSTRUCT ps;
    BeginPaint(mainWindow, &ps);
    EndPaint(mainWindow, &ps);
    ShowWindow(mainWindow, SW_SHOWNORMAL);
    startReservations(reservation);
    fillSurfaceRect(backgroundSurface, 0, 0, displayWidth, displayHeight, 0);
    blitClipped(primarySurface, 0, 0, backgroundSurface, 0, 0, displayWidth, displayHeight, kBlitPlain);
    blitClipped(backBuffer, 0, 0, backgroundSurface, 0, 0, displayWidth, displayHeight, kBlitPlain);
    createPlayerFonts(settings.DefaultFont);
    acquireWindowDC();
    stockFont = (HFONT)SelectObject(windowDC, titleFont);
    fullScreenMode = 1;
    loadLyricsForSong(module, (int32_t)queryHost(module, 0, kQueryPlaylistPosition));
    ShowCursor(FALSE);
    playerHidCursor = 1;
    return 0;
}

static void __cdecl playerQuit(VisModule *module) {
    if (quitting) return;  // a second Quit, or the host's Quit after a failed Init
    quitting = 1;
    if (windowDC && stockFont) SelectObject(windowDC, stockFont);
    releaseWindowDC();
    deletePlayerFonts();
    releaseSurfaces();
    releaseDirectDraw();
    if (playerHidCursor) ShowCursor(TRUE);  // a start that failed early never hid it
    playerHidCursor = 0;
    destroyModuleWindow(module);
}

//-----------------------------------------------------------------------------
// [SECTION] Recorder Init / Quit
//-----------------------------------------------------------------------------

static HDC backDC;
static HBITMAP backBitmap;
static HBITMAP keptBitmap;

HDC recorderBackDC() {
    return backDC;
}

HFONT recorderTextBoxFont(int box) {
    return textBoxFonts[box & 1];
}

static void centreRecorderPosition() {
    HDC screen = GetDC(NULL);
    settings.win_x = (GetDeviceCaps(screen, HORZRES) - displayWidth) / 2;
    settings.win_y = (GetDeviceCaps(screen, VERTRES) - displayHeight) / 2;
    ReleaseDC(NULL, screen);
}

// The text-box fonts, at recorder start and at every song change: the old ones are first taken
// out of both drawing contexts, since a font still selected somewhere must not be deleted.
void createRecorderTextBoxFonts() {
    if (stockFont) {
        if (windowDC) SelectObject(windowDC, stockFont);
        if (backDC) SelectObject(backDC, stockFont);
    }
    for (HFONT &font : textBoxFonts) {
        if (font) DeleteObject(font);
        font = NULL;
    }
    const char *face = displayOnly ? settings.DefaultFont : "System";
    for (int box = 0; box < 2; box++) textBoxFonts[box] = createPlainFont(face, 16, 500, 0);
    lyricFontHeight = 16;
}

static int __cdecl recorderInit(VisModule *module) {
    if (bringExistingInstanceForward()) return 0;
    activeModule = 1;
    readRecorderSettings(module);
    displayOnly = settings.easy_print;
    animEditActive = settings.AnimEdit;
    if (displayOnly) {
        displayWidth = 380;
        displayHeight = 81;
    }
    backDC = CreateCompatibleDC(NULL);
    if (!createModuleWindow(module, recorderWindowShape(module))) return 0;
    if (settings.win_x == 0 && settings.win_y == 0) centreRecorderPosition();
    ShowWindow(mainWindow, SW_SHOWNORMAL);
    UpdateWindow(mainWindow);
    SetFocus(mainWindow);
    acquireWindowDC();
    backBitmap = CreateCompatibleBitmap(windowDC, 640, 300);
    keptBitmap = (HBITMAP)SelectObject(backDC, backBitmap);
    createRecorderTextBoxFonts();
    stockFont = (HFONT)SelectObject(windowDC, textBoxFonts[0]);
    fullScreenMode = 0;
    loadLyricsForSong(module, (int32_t)queryHost(module, 0, kQueryPlaylistPosition));
    accelerators = LoadAcceleratorsA(module->hDllInstance, MAKEINTRESOURCEA(IDR_ACCELERATORS));
    if (!accelerators) showError(NULL, "ACCELERATORの登録に失敗しました。");
    InvalidateRect(mainWindow, NULL, FALSE);
    return 0;
}

static void __cdecl recorderQuit(VisModule *module) {
    if (quitting) return;
    quitting = 1;
    if (windowDC && stockFont) SelectObject(windowDC, stockFont);
    releaseWindowDC();
    writeRecorderSettings(module);
    if (backDC) {
        if (keptBitmap) SelectObject(backDC, keptBitmap);
        DeleteDC(backDC);
    }
    if (backBitmap) DeleteObject(backBitmap);
    backDC = NULL;
    backBitmap = keptBitmap = NULL;
    for (HFONT &font : textBoxFonts) {
        if (font) DeleteObject(font);
        font = NULL;
    }
    destroyModuleWindow(module);
}

// The window procedure runs a module's shutdown when its window is closed.
void quitActiveModule(VisModule *module) {
    if (activeModule == 0)
        playerQuit(module);
    else
        recorderQuit(module);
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
    if (!canRender() || !backDC) return 0;
    renderBusy = 1;
    renderRecorderFrame(module);
    renderBusy = 0;
    return 0;
}
