// The link between the plug-in and its host: the module window handle, the host's queries and
// commands, error boxes and the recorder's status bar text. Everything above this layer (pictures,
// displays, the window procedure, the entry points) reaches the host through these functions.
#pragma once
#include <windows.h>
#include <stdint.h>

#include "host/plugin_abi_win32.h"

// The module window, from its creation in Init until it is destroyed.
extern HWND mainWindow;

// Sends host query `query` (WM_USER, lParam) with `wParam` to the module's host window; 0 without
// a host window.
LRESULT queryHost(VisModule *module, WPARAM wParam, LPARAM query);
// The play position in milliseconds into `posMs`. Returns 0 (and leaves `posMs` alone) when the
// host reports none: a stopped host answers -1.
int queryHostPositionMs(VisModule *module, uint32_t *posMs);
// Copies the file path of playlist entry `index` into `songPath` (empty when the host has none).
void copyHostSongPath(VisModule *module, int32_t index);

// Asks the host to play from `posMs` (request 106), sent and waited for.
void jumpHostTo(VisModule *module, uint32_t posMs);
// Host commands (WM_COMMAND): sent and waited for, or posted.
void sendHostCommand(VisModule *module, int command);
void postHostCommand(VisModule *module, int command);
// Adds a file to the host's playlist (WM_COPYDATA).
void addFileToHostPlaylist(VisModule *module, HWND from, const char *path);

// The module of the module window (stored with the window at its creation).
VisModule *moduleOfWindow(HWND window);

// Shows an error box with the caption "エラー".
void showError(HWND owner, const char *text);

// The recorder's status bar: the window procedure creates it and hands it over; the texts of the
// other layers go there. Nothing is shown while no status bar exists (player, display-only window).
void setStatusBar(HWND bar);
HWND statusBarWindow();
void showStatus(const char *text);

// Closing the module window runs the active module's shutdown; the entry points say which one.
typedef void (*ModuleQuitFn)(VisModule *module);
void setModuleQuit(ModuleQuitFn quit);
void quitActiveModule(VisModule *module);
