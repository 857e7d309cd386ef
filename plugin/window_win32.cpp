// The window procedure of both modules. Thin: each message goes to one handler; handlers decide
// through the shared state and the portable editing code, then draw or ask the host.
//
// [SECTION] Helpers: host commands, status bar, questions
// [SECTION] Saving, reloading, quitting
// [SECTION] Reservations (player)
// [SECTION] Keys
// [SECTION] Editing dialogs
// [SECTION] Commands and the context menu
// [SECTION] Mouse
// [SECTION] Dropped files, tick, pointer pinning
// [SECTION] Window procedure
#include "plugin/window_win32.h"

#include <commctrl.h>
#include <shellapi.h>
#include <stdio.h>
#include <string.h>

#include "display/frame_events_win32.h"
#include "display/line_slot.h"
#include "display/line_versions_win32.h"
#include "player/player_frame_win32.h"
#include "recorder/recorder_frame.h"
#include "recorder/recorder_frame_win32.h"
#include "display/screen_areas.h"
#include "display/surface_win32.h"
#include "host/host_link_win32.h"
#include "host/module_state.h"
#include "images/animation_edit.h"
#include "images/frame_dialogs_win32.h"
#include "lyrics/lyrics_document.h"
#include "recorder/drop_path.h"
#include "recorder/edit_dialogs.h"
#include "recorder/edit_dialogs_win32.h"
#include "recorder/mouse_tracking.h"
#include "recorder/recorder_state.h"
#include "player/reservation.h"
#include "recorder/tag_edit.h"
#include "recorder/tap_timing.h"
#include "recorder/window_rules.h"
#include "resources/texts.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"
#include "settings/settings_dialog_win32.h"
#include "settings/settings_win32.h"

enum { kTickTimer = 1, kTickIntervalMs = 200 };

//-----------------------------------------------------------------------------
// [SECTION] Helpers: host commands, status bar, questions
//-----------------------------------------------------------------------------

static VisModule *moduleOf(HWND window) {
    return moduleOfWindow(window);
}

static void sendHostCommand(HWND window, int command) {
    sendHostCommand(moduleOf(window), command);
}

static void postHostCommand(HWND window, int command) {
    postHostCommand(moduleOf(window), command);
}

static WindowMode windowModeNow() {
    WindowMode mode = {activeModule, displayOnly, animEditActive};
    return mode;
}

// The tag editing works on the one document, the window's state, the slots and the position.
static EditTarget editTarget() {
    EditTarget edit = {lyrics, recorder, lineSlots, playPosMs};
    return edit;
}

static int ask(HWND window, const char *question, UINT buttons) {
    return MessageBoxA(window, question, kTextBoxCaption, buttons | MB_ICONEXCLAMATION);
}

// Modal questions run their own message loop, in which frames and ticks go on: mouse tracking is
// switched off for them and resumed afterwards.
static void resumeTrackingIfArmed() {
    if (recorder.trackingArmed) resumeMouseTracking(recorder);
}

//-----------------------------------------------------------------------------
// [SECTION] Saving, reloading, quitting
//-----------------------------------------------------------------------------

// Command 40002: save without asking. A failed save leaves the document marked as changed.
static void saveNow(HWND window) {
    SaveResult saved = saveRecorderEdits(window);
    if (saved == kSaved) recorder.modified = 0;
    if (saved == kSaveFailed) recorder.modified = 1;
}

// S key: ask first, and only when there is something to save.
static void saveWithQuestion(HWND window) {
    if (!recorder.modified) return;
    recorder.trackingActive = 0;
    char question[kSaveQuestionSize];
    formatSaveQuestion(question, sizeof question, lyrics.songInfo, animEditActive);
    if (ask(window, question, MB_YESNO) == IDYES && saveRecorderEdits(window) == kSaved) recorder.modified = 0;
    resumeTrackingIfArmed();
}

static void reloadLyrics(HWND window) {
    if (activeModule == kRecorderModule)
        loadRecorderSong(moduleOf(window), playlistIndex);
    else
        loadPlayerSongLyrics(moduleOf(window), playlistIndex);
    recorder.currentRow = 0;
    lineSlots[0].dirty = 1;
    lineSlots[1].dirty = 1;
}

// R key: start again from the file, after asking.
static void reloadWithQuestion(HWND window) {
    recorder.trackingActive = 0;
    if (ask(window, kTextRedoAllQuestion, MB_YESNO) == IDYES) reloadLyrics(window);
    resumeTrackingIfArmed();
}

// X key: changes are asked about by the close itself; without changes confirm the quit.
static void quitWithQuestion(HWND window) {
    recorder.trackingActive = 0;
    if (recorder.modified) {
        PostMessageA(window, WM_CLOSE, 0, 0);
        return;
    }
    if (ask(window, kTextQuitQuestion, MB_YESNO) == IDYES) {
        PostMessageA(window, WM_CLOSE, 0, 0);
        return;
    }
    resumeTrackingIfArmed();
}

// Close: with unsaved edits ask Yes/No/Cancel. Cancel, or a save that failed, keeps the window.
// Returns 1 when the module may shut down.
static int confirmClose(HWND window) {
    recorder.trackingActive = 0;
    if (!isEditingRecorder(windowModeNow()) || !recorder.modified) return 1;
    char question[kSaveQuestionSize];
    formatSaveQuestion(question, sizeof question, lyrics.songInfo, animEditActive);
    int answer = ask(window, question, MB_YESNOCANCEL);
    if (answer == IDNO) {
        recorder.modified = 0;  // dropped by the user: Quit does not ask again
        return 1;
    }
    if (answer == IDYES && saveRecorderEdits(window) != kSaveFailed) {
        recorder.modified = 0;
        return 1;
    }
    resumeTrackingIfArmed();
    return 0;
}

//-----------------------------------------------------------------------------
// [SECTION] Reservations (player)
//-----------------------------------------------------------------------------

static void hidePointer();

// Restores first, then the drawing, then the host command.
static void carryOutReservationWork(HWND window, ReservationWork work) {
    if (work.flags & kRestoreReservationArea) restoreReservationArea();
    if (work.flags & kRestoreTitleBand) restoreReservedTitleBand();
    if (work.flags & kRestoreIdleRect) restoreIdleText();
    if (work.flags & kDrawReservationInput) {
        char text[kReservationTextSize];
        formatReservationInput(text, sizeof text, reservation);
        drawReservationInput(text);
    }
    if (work.flags & kDrawReservationNotice) {
        int32_t state = reservation.reservationState;
        drawReservationNotice(reservationNoticeText(state), reservationNoticeColour(state));
    }
    if (work.flags & kDrawReservedTitle) drawReservedTitleScreen();
    if (work.flags & kDrawIdleText) drawIdleText(kTextReservationIdle);
    if (work.flags & kHidePointer) hidePointer();
    if (work.hostCommand) postHostCommand(window, work.hostCommand);
}

static int32_t hostPlaylistLength(HWND window) {
    return (int32_t)queryHost(moduleOf(window), 0, kQueryPlaylistLength);
}

static int32_t walkAnswerPosition(void *module) {
    return (int32_t)queryHost((VisModule *)module, 0, kQueryPlaylistPosition);
}

static void walkSendCommand(void *module, int32_t command) { sendHostCommand((VisModule *)module, command); }

// The host has stopped with songs reserved: walk its playlist to the next one and load it; the
// title screen and the start follow on the next ticks. A number no longer in the playlist is
// dropped, and the tick ends there.
static int startReservedSong(HWND window) {
    VisModule *module = moduleOf(window);
    int32_t length = hostPlaylistLength(window);
    int32_t target = takeReservedSong(reservation, length);
    if (target < 0) return 0;
    WalkHost host = {walkAnswerPosition, walkSendCommand, module};
    showReservedSong(module, walkPlaylistTo(host, target, length));
    beginSongChange(reservation);
    return 1;
}

// The player's tick: the start of a reserved song, the reservation area, the title screen and the
// idle text. The host calls Render no more once it has stopped, so all of this is timed here. The
// song is set up first, because that clears the screen: the area drawn afterwards stays.
static void onReservationTick(HWND window) {
    int dropped = isReservedSongDue(reservation, hostPlayState) && !startReservedSong(window);
    carryOutReservationWork(window, stepReservationArea(reservation));
    if (!dropped) carryOutReservationWork(window, stepSongChange(reservation, hostPlayState));
}

//-----------------------------------------------------------------------------
// [SECTION] Keys
//-----------------------------------------------------------------------------

// Returns 1 when the key closed the window (nothing more may be done with it).
static int onKeyDown(HWND window, WPARAM key, LPARAM flags) {
    enum { kKeyWasDown = 1 << 30 };  // the key-down message's "previous key state" bit
    KeyAction action = withoutRepeatedTaps(keyDownAction(windowModeNow(), recorder, (int32_t)key),
                                           (flags & kKeyWasDown) != 0);
    switch (action.command) {
    case kKeyClosesWindow: PostMessageA(window, WM_CLOSE, 0, 0); return 1;
    case kKeyEndsTracking:
        showStatus(endTrackingKeepingTags(editTarget()) ? kTextTrackingEndedKeepingTags : kTextTrackingEnded);
        break;
    case kKeySendsHostCommand: sendHostCommand(window, action.value); break;
    case kKeyPostsHostCommand: postHostCommand(window, action.value); break;
    case kKeyStopsAndShows:
        sendHostCommand(window, action.value);
        showBackBuffer();
        break;
    case kKeyShowsAndStops:
        showBackBuffer();
        postHostCommand(window, action.value);
        break;
    case kKeySkipsForward:
        postHostCommand(window, action.value);
        for (LineSlot &slot : lineSlots) {
            slot.segment = 0;
            slot.wipedWidth = 0;
        }
        break;
    case kKeyLocksLines: recorder.lyricLock = 1; break;
    case kKeyDeletesTag: deleteTagAtPointer(editTarget()); break;
    case kKeyTapsTag: tapTag(editTarget(), settings.TapOffset); break;
    case kKeyTakesBackTap: takeBackTap(editTarget()); break;
    case kKeyReservesDigit: carryOutReservationWork(window, reservationDigitKey(reservation, action.value)); break;
    case kKeyReservesSong:
        carryOutReservationWork(window, reservationEnterKey(reservation, hostPlaylistLength(window)));
        break;
    case kKeyClearsReservation:
        lineSlots[0].dirty = lineSlots[1].dirty = 1;
        carryOutReservationWork(window, reservationDeleteKey(reservation));
        break;
    default: break;
    }
    return 0;
}

static void onKeyUp(WPARAM key) {
    if (key == kKeySpace) recorder.lyricLock = 0;
}

static void openSongInfo(HWND window);

// Keys 1 to 9 while an animation is edited: the key's picture from the play position on. A full
// list of switches is said in the status bar; the recording stays as it was.
static void pressPictureKeyInRecorder(int32_t slot) {
    int32_t before = animationEdit.switches.count;
    if (pressPictureKey(&animationEdit, slot, playPosMs)) {
        recorder.modified = 1;
    } else if (before >= kMaxRecordedSwitches) {
        showStatus(kTextSwitchListFull);
    }
}

// P: the host plays again from 2 s before the line being timed.
static void replayCurrentLine(HWND window) {
    uint32_t ms = startReplay(editTarget());
    jumpHostTo(moduleOf(window), ms);
    char at[kMaxTimeTagLength + 1];
    formatTimeTag(at, sizeof at, ms);
    char status[128];
    snprintf(status, sizeof status, kTextReplayFrom, at);
    showStatus(status);
}

// Character keys, upper and lower case alike, the same in both modules.
static void onChar(HWND window, WPARAM ch) {
    KeyAction action = charAction(windowModeNow(), (int32_t)ch, settings.RunAfterMode);
    switch (action.command) {
    case kKeyAdjustsLine: oneLineAdjust(editTarget()); break;
    case kKeyOpensSongInfo: openSongInfo(window); break;
    case kKeyAdjustsAllLines: allLinesAdjust(editTarget()); break;
    case kKeyUndoes: undoWithTapCursor(editTarget()); break;
    case kKeyScrollsUp: recorder.scrollRequest = -1; break;
    case kKeyScrollsDown: recorder.scrollRequest = +1; break;
    case kKeyReloads: reloadWithQuestion(window); break;
    case kKeySaves: saveWithQuestion(window); break;
    case kKeyStartsTracking: startMouseTracking(recorder); break;
    case kKeyQuits: quitWithQuestion(window); break;
    case kKeyShowsPicture: pressPictureKeyInRecorder(action.value); break;
    case kKeyNudgesTag: nudgeTag(editTarget(), action.value); break;
    case kKeyReplaysLine: replayCurrentLine(window); break;
    default: break;
    }
}

//-----------------------------------------------------------------------------
// [SECTION] Editing dialogs
//-----------------------------------------------------------------------------

static HINSTANCE dllInstance(HWND window) {
    VisModule *module = moduleOf(window);
    return module ? module->hDllInstance : NULL;
}

// The dialogs edit the lyrics document: only in the editing recorder, where a save writes it (the
// image schedule editor saves no lyrics; in the player a dialog would open behind the
// full-screen surface). Like the questions, they hold mouse tracking while they are open.
static int canEditLyrics() {
    return isEditingRecorder(windowModeNow()) && !animEditActive;
}

// Command 40009 and the I key.
static void openSongInfo(HWND window) {
    if (!canEditLyrics()) return;
    recorder.trackingActive = 0;
    if (runSongInfoDialog(dllInstance(window), window, lyrics, settings.DefaultFontSize)) {
        // The song information is saved with the lyrics: leaving without saving must ask.
        recorder.modified = 1;
        showStatus(kTextSongInfoChanged);
    }
    resumeTrackingIfArmed();
}

// Command 40023: the lyrics as an Enhanced LRC file.
static void exportLrc(HWND window) {
    if (!canEditLyrics()) return;
    recorder.trackingActive = 0;
    exportLyricsAsLrc(window);
    resumeTrackingIfArmed();
}

// Command 40021: the line text under the pointer in the tag lists.
static void openLineEdit(HWND window) {
    if (!canEditLyrics()) return;
    int32_t row = editedLineRow(lyrics, lineSlots, recorder.hoverText);
    if (row < 0) return;
    recorder.trackingActive = 0;
    if (runLineEditDialog(dllInstance(window), window, lyrics, row)) {
        noteLineEdited(recorder, lineSlots, row);
        InvalidateRect(window, NULL, FALSE);
        char status[128];
        snprintf(status, sizeof status, kTextLineChanged, (long)row + 1);
        showStatus(status);
    }
    resumeTrackingIfArmed();
}

// Command 40020: the tag marker under the pointer; its list's row becomes the current row.
static void openTagAdjust(HWND window) {
    if (!canEditLyrics()) return;
    AdjustedTag tag;
    if (!findAdjustedTag(lyrics, lineSlots, recorder.mouseY, recorder.hoverTag, &tag)) return;
    recorder.currentRow = tag.listRow;
    recorder.trackingActive = 0;
    if (runTagAdjustDialog(dllInstance(window), window, lyrics, tag)) {
        noteTagAdjusted(recorder, lineSlots, tag.line);
        InvalidateRect(window, NULL, FALSE);
        char time[kMaxTimeTagLength + 1];
        formatTimeTag(time, sizeof time, (uint32_t)lyrics.lines[tag.line].tags[tag.slot].time * 10u);
        char status[160];
        snprintf(status, sizeof status, kTextTagTimeChanged, (long)tag.line + 1, time);
        showStatus(status);
    }
    resumeTrackingIfArmed();
}

static void openAbout(HWND window) {
    recorder.trackingActive = 0;
    runAboutDialog(dllInstance(window), window);
    resumeTrackingIfArmed();
}

//-----------------------------------------------------------------------------
// [SECTION] Commands and the context menu
//-----------------------------------------------------------------------------

static void openSettings(HWND window) {
    VisModule *module = moduleOf(window);
    readRecorderSettings(module);
    runSettingsDialog(module->hDllInstance, window, 1);
    writeRecorderSettings(module);
    SetFocus(window);
}

static void toggleAlwaysOnTop(HWND window) {
    settings.AlwaysOnTop = 1 - settings.AlwaysOnTop;
    SetWindowPos(window, settings.AlwaysOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE);
}

static void onCommand(HWND window, WPARAM id) {
    switch (LOWORD(id)) {
    case CMD_SAVE: saveNow(window); break;
    case CMD_EXPORT_LRC: exportLrc(window); break;
    case CMD_QUIT: PostMessageA(window, WM_CLOSE, 0, 0); break;
    case CMD_REDO_ALL: reloadLyrics(window); break;
    case CMD_SETTINGS: openSettings(window); break;
    case CMD_ALWAYS_ON_TOP: toggleAlwaysOnTop(window); break;
    case CMD_UNDO: undoWithTapCursor(editTarget()); break;
    case CMD_SONG_INFO: openSongInfo(window); break;
    case CMD_EDIT_LYRICS: openLineEdit(window); break;
    case CMD_EDIT_TAG: openTagAdjust(window); break;
    case CMD_VERSION: openAbout(window); break;
    case CMD_FRAME_DEFINITION:
        if (isEditingRecorder(windowModeNow()) && animEditActive)
            runFrameDefinitionDialog(moduleOf(window), window, recorderThumbnailCanvas());
        break;
    default: break;
    }
}

static void showContextMenu(HWND window) {
    HMENU menu = CreatePopupMenu();
    if (recorder.hoverText) AppendMenuA(menu, MF_STRING, CMD_EDIT_LYRICS, kTextMenuEditLyrics);
    if (recorder.hoverTag) AppendMenuA(menu, MF_STRING, CMD_EDIT_TAG, kTextMenuEditTag);
    if (displayOnly) {
        AppendMenuA(menu, MF_STRING | (settings.AlwaysOnTop ? MF_CHECKED : 0), CMD_ALWAYS_ON_TOP,
                    kTextMenuAlwaysOnTop);
    } else {
        AppendMenuA(menu, MF_STRING, CMD_UNDO, kTextMenuUndo);
        AppendMenuA(menu, MF_STRING, CMD_SAVE, kTextMenuSave);
        AppendMenuA(menu, MF_SEPARATOR, 0, NULL);
        AppendMenuA(menu, MF_STRING, CMD_SONG_INFO, kTextMenuSongInfo);
    }
    AppendMenuA(menu, MF_STRING, CMD_SETTINGS, kTextMenuSettings);
    AppendMenuA(menu, MF_SEPARATOR, 0, NULL);
    AppendMenuA(menu, MF_STRING, CMD_QUIT, kTextMenuQuit);
    enum { kMenuOffset = 8 };  // the menu opens up and left of the pointer, its first item under it
    POINT at;
    GetCursorPos(&at);
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x - kMenuOffset, at.y - kMenuOffset, 0, window, NULL);
    DestroyMenu(menu);
}

//-----------------------------------------------------------------------------
// [SECTION] Mouse
//-----------------------------------------------------------------------------

static RECT dragStartRect;
static POINT dragStartPointer;

static void startDrag(HWND window) {
    GetWindowRect(window, &dragStartRect);
    GetCursorPos(&dragStartPointer);
    recorder.dragging = 1;
    SetCapture(window);
}

static void dragTo(HWND window) {
    POINT now;
    GetCursorPos(&now);
    int x = dragStartRect.left + now.x - dragStartPointer.x;
    int y = dragStartRect.top + now.y - dragStartPointer.y;
    SetWindowPos(window, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    settings.win_x = x;
    settings.win_y = y;
}

// Mouse tracking samples the pointer's passage over the current row's characters, measured in the
// font the row is drawn with.
static void trackPointer(HWND window) {
    HDC dc = GetDC(window);
    HGDIOBJ previous = SelectObject(dc, recorderTextBoxFont(recorder.currentRow));
    trackMouseMove(editTarget(), measureTextWithDc, dc, displayOnly, hostPlayState);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
}

// The pointer is hidden while mouse tracking holds it on the line. ShowCursor keeps a count, so
// it is called only when the state changes: the pointer comes back with the first move after
// tracking has ended, and when the window goes.
static int pointerHidden;

static void hidePointer() {
    if (pointerHidden) return;
    ShowCursor(FALSE);
    pointerHidden = 1;
}

static void showPointer() {
    if (!pointerHidden) return;
    ShowCursor(TRUE);
    pointerHidden = 0;
}

static void onMouseMove(HWND window, LPARAM at) {
    recorder.mouseX = (short)LOWORD(at);
    recorder.mouseY = (short)HIWORD(at);
    if (displayOnly && recorder.dragging) dragTo(window);
    if (isEditingRecorder(windowModeNow()) && isAboveLinesBottom(recorder.mouseY)) showStatus(hintAboveTheLines(recorder, settings.AnimMode));
    if (activeModule != kRecorderModule) return;
    updatePointerTargets(window, 1);
    if (recorder.trackingActive)
        trackPointer(window);
    else
        showPointer();
}

static void onLeftButtonDown(HWND window, WPARAM keys, LPARAM at) {
    switch (leftClickAction(windowModeNow(), recorder, (short)HIWORD(at))) {
    case kClickStartsDrag: startDrag(window); break;
    case kClickTogglesElapsedTime: toggleInfoOverlay(); break;
    case kClickEditsLyrics: PostMessageA(window, WM_COMMAND, CMD_EDIT_LYRICS, 0); break;
    case kClickEditsTag: PostMessageA(window, WM_COMMAND, CMD_EDIT_TAG, 0); break;
    case kClickPlacesTag: placeTag(editTarget(), (keys & MK_CONTROL) != 0); break;
    case kClickIgnored: break;
    }
}

static void onLeftButtonUp() {
    recorder.dragging = 0;
    ReleaseCapture();
}

static void onRightButtonDown(HWND window) {
    if (activeModule == kPlayerModule) return;
    if (recorder.trackingActive) {
        switchTrackingRow(recorder);
        return;
    }
    showContextMenu(window);
}

//-----------------------------------------------------------------------------
// [SECTION] Dropped files, tick, pointer pinning
//-----------------------------------------------------------------------------

static void onDropFiles(HWND window, HDROP drop) {
    UINT count = DragQueryFileA(drop, 0xFFFFFFFF, NULL, 0);
    char first[kDropPathSize] = "";
    for (UINT i = 0; i < count; i++) {
        char dropped[kDropPathSize] = "";
        DragQueryFileA(drop, i, dropped, sizeof dropped);
        char song[kDropPathSize];
        songPathForDroppedFile(song, dropped);
        addFileToHostPlaylist(moduleOf(window), window, song);
        if (i == 0) memcpy(first, song, sizeof first);
    }
    DragFinish(drop);
    if (count == 0) return;
    char status[kDropPathSize + 64];
    snprintf(status, sizeof status, kTextAddedToPlaylist, first, count > 1 ? kTextAndOthers : "");
    showStatus(status);
}

static void onTick(HWND window) {
    hostPlayState = (int32_t)queryHost(moduleOf(window), 0, kQueryPlayState);
    if (recorder.pointerCountdown > 0 && --recorder.pointerCountdown == 0) hidePointer();
    if (activeModule == kPlayerModule && !quitting) onReservationTick(window);
}

// While mouse tracking records, the pointer is held on the current row's line and can only move
// along it.
static void pinPointer(HWND window) {
    if (!isPointerPinned(windowModeNow(), recorder, lyricsLoaded, hostPlayState)) return;
    RECT r;
    GetWindowRect(window, &r);
    settings.win_x = r.left;
    settings.win_y = r.top;
    PointerPin pin = pinTrackingPointer(recorder, lineSlots);
    if (pin.move) SetCursorPos(r.left + pin.x, r.top + pin.y);
}

//-----------------------------------------------------------------------------
// [SECTION] Window procedure
//-----------------------------------------------------------------------------

static void onCreate(HWND window, CREATESTRUCTA *cs) {
    VisModule *module = (VisModule *)cs->lpCreateParams;
    SetWindowLongPtrA(window, GWLP_USERDATA, (LONG_PTR)module);
    // The tick paces the reservation display and the pointer hiding: five ticks a second keep the
    // reservation messages up for about a second and blink the idle text every two.
    SetTimer(window, kTickTimer, kTickIntervalMs, NULL);
    tagEditStatusSink = showStatus;
    setStatusBar(NULL);
    if (activeModule != kRecorderModule || skinLoaded || displayOnly) return;
    InitCommonControls();
    setStatusBar(CreateWindowExA(0, STATUSCLASSNAMEA, kTextStatusBarStart, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                                 window, (HMENU)IDC_STATUSBAR, module ? module->hDllInstance : NULL, NULL));
}

static void onPaint(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (activeModule == kRecorderModule && !quitting) paintRecorderWindow(window, dc);
    // Another window was over the player's screen: the next frame draws what it keeps there whole.
    if (activeModule == kPlayerModule && !IsRectEmpty(&ps.rcPaint)) noteScreenDrawnWhole();
    EndPaint(window, &ps);
}

static void onClose(HWND window) {
    if (!confirmClose(window)) return;
    KillTimer(window, kTickTimer);
    setStatusBar(NULL);
    quitActiveModule(moduleOf(window));
}

static void onActivateApp(HWND window, WPARAM active) {
    if (active && ddraw && fullScreenMode) restorePlayerFrame(moduleOfWindow(window));
}

enum { kPassOn = 0, kDone = 1, kNotHandled = 2 };

// Handles one message. kDone: fully handled (no default processing, no pinning); kPassOn: handled,
// then the pointer pinning and the default processing follow; kNotHandled: default processing only.
static int handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT *result) {
    *result = 0;
    switch (message) {
    case WM_ERASEBKGND: return kDone;
    case WM_CLOSE: onClose(window); return kDone;
    case WM_DESTROY:
        setStatusBar(NULL);
        showPointer();
        PostQuitMessage(0);
        return kDone;
    case WM_CREATE: onCreate(window, (CREATESTRUCTA *)lParam); break;
    case WM_PAINT: onPaint(window); return kDone;
    case WM_SIZE:
        if (statusBarWindow()) SendMessageA(statusBarWindow(), WM_SIZE, 0, 0);
        break;
    case WM_ACTIVATEAPP: onActivateApp(window, wParam); break;
    case WM_NCMOUSEMOVE:
        recorder.mouseX = 0;
        recorder.mouseY = 0;
        break;
    case WM_KEYDOWN:
        if (onKeyDown(window, wParam, lParam)) return kDone;
        break;
    case WM_KEYUP: onKeyUp(wParam); break;
    case WM_CHAR: onChar(window, wParam); break;
    case WM_COMMAND: onCommand(window, wParam); break;
    case WM_MOUSEMOVE: onMouseMove(window, lParam); break;
    case WM_LBUTTONDOWN: onLeftButtonDown(window, wParam, lParam); break;
    case WM_LBUTTONUP: onLeftButtonUp(); break;
    case WM_RBUTTONDOWN: onRightButtonDown(window); break;
    case WM_DROPFILES: onDropFiles(window, (HDROP)wParam); break;
    case WM_TIMER:
        if (wParam == kTickTimer) onTick(window);
        break;
    case kTickMessage: onTick(window); break;
    default: return kNotHandled;
    }
    return kPassOn;
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result;
    int how = handleMessage(window, message, wParam, lParam, &result);
    if (how == kDone) return result;
    if (how == kPassOn && !quitting) pinPointer(window);
    return DefWindowProcA(window, message, wParam, lParam);
}
