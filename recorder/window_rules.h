// The decisions of the window procedure, without the platform: what Esc does, where a left click
// goes, how mouse tracking holds the pointer on the line, and what the pointer points at (the
// caret in the editor's lines, the line text or tag label under it in the lists). The Win32 layer
// asks these first and then carries the answer out or draws it.
#pragma once
#include <stdint.h>

#include "display/line_slot.h"
#include "recorder/recorder_frame.h"
#include "lyrics/lyrics_document.h"
#include "recorder/recorder_state.h"

enum { kPlayerModule = 0, kRecorderModule = 1 };  // the module numbers the host's getModule takes

// How the window runs: the module that owns it and the recorder's modes taken at its start.
struct WindowMode {
    int32_t module;       // kPlayerModule or kRecorderModule
    int32_t displayOnly;  // the recorder only shows the lyrics: no editing, the window is dragged
    int32_t animEdit;     // the recorder edits the image schedule instead of tags
};

// 1 in the recorder that edits (not display-only).
int isEditingRecorder(const WindowMode &mode);

// ---- Keys ----

// Esc and F12 end mouse tracking in the editing recorder while it records; otherwise they close
// the window.
int escapeEndsTracking(const WindowMode &mode, const RecorderState &state);

// The virtual-key codes the window procedure handles (the platform's numbers).
enum KeyCode {
    kKeyBack = 0x08,
    kKeyReturn = 0x0D,
    kKeyEscape = 0x1B,
    kKeySpace = 0x20,
    kKeyLeft = 0x25,
    kKeyUp = 0x26,
    kKeyRight = 0x27,
    kKeyDown = 0x28,
    kKeyDelete = 0x2E,
    kKeyNumpad0 = 0x60,
    kKeyNumpad9 = 0x69,
    kKeyF5 = 0x74,
    kKeyF6 = 0x75,
    kKeyF7 = 0x76,
    kKeyF8 = 0x77,
    kKeyF12 = 0x7B,
};

// What a key does. The host commands go to the host as they are; the rest the window procedure
// carries out.
enum KeyCommand {
    kKeyDoesNothing,
    kKeyClosesWindow,
    kKeyEndsTracking,       // mouse tracking stops; the window stays
    kKeySendsHostCommand,   // sent and waited for (the host's previous, play, stop, next)
    kKeyPostsHostCommand,   // posted (seeks and volume)
    kKeyStopsAndShows,      // player's F7: the host stops (sent), then the back buffer goes to the screen
    kKeyShowsAndStops,      // player's Space: the back buffer goes to the screen, then the stop (posted)
    kKeySkipsForward,       // posted; the lines' wipes start again at the new position
    kKeyLocksLines,         // recorder: no line moves on while the key is held
    kKeyDeletesTag,         // the tag under the pointer
    kKeyReservesDigit,      // player: a digit of a reservation number
    kKeyReservesSong,       // player: the number typed is reserved
    kKeyClearsReservation,  // player: the number typed is cleared and the lines redrawn
    // Character keys
    kKeyAdjustsLine,
    kKeyAdjustsAllLines,
    kKeyOpensSongInfo,
    kKeyUndoes,
    kKeyScrollsUp,
    kKeyScrollsDown,
    kKeyReloads,
    kKeySaves,
    kKeyStartsTracking,
    kKeyQuits,
    kKeyShowsPicture,       // while an animation is edited: picture `value` from the play position
    // Timing by key in the editor (tap_timing.h)
    kKeyTapsTag,            // Enter: a tag on the next unit at the play position
    kKeyTakesBackTap,       // Backspace
    kKeyNudgesTag,          // , . < >: `value` hundredths earlier (negative) or later
    kKeyReplaysLine,        // P: the host plays the current line again from 2 s before it
};

struct KeyAction {
    KeyCommand command;
    int32_t value;  // the host command, the digit, or the picture (0 to 8)
};

// A key pressed (WM_KEYDOWN) in either module.
KeyAction keyDownAction(const WindowMode &mode, const RecorderState &state, int32_t key);
// A key held down sends itself again (`repeated`: it was down already): a tap and its take-back
// stay one press each, whatever the keyboard's repeat rate; other keys repeat as they are.
KeyAction withoutRepeatedTaps(KeyAction action, int repeated);
// A character typed (WM_CHAR), upper and lower case alike. `runAfterMode`: the setting that allows
// mouse tracking.
KeyAction charAction(const WindowMode &mode, int32_t ch, int32_t runAfterMode);

// ---- The window ----

enum { kRecorderWindowWidth = 420, kRecorderWindowHeight = 340 };  // the editor's window

struct WindowBox {
    int32_t x, y, width, height;
};

// The recorder's window size: the display-only window takes the display's (the skin's, or the
// plain one's) size, the editor its own.
WindowBox recorderWindowSize(const WindowMode &mode, int32_t displayWidth, int32_t displayHeight);
// 1 when the window opens centred instead of at its saved place: none was saved (0, 0), or the
// saved place is on no monitor (a monitor that is gone, a hand-edited file).
int opensCentred(int32_t savedX, int32_t savedY, int onSomeMonitor);
// A box of `width` x `height` centred on a screen of `screenWidth` x `screenHeight`.
WindowBox centredOn(int32_t screenWidth, int32_t screenHeight, int32_t width, int32_t height);

// ---- Left button ----

enum LeftClick {
    kClickIgnored,
    kClickStartsDrag,          // display-only: the window follows the pointer
    kClickTogglesElapsedTime,  // the player's elapsed-time display
    kClickEditsLyrics,         // the line text under the pointer: the lyric-edit dialog
    kClickEditsTag,            // the tag label under the pointer: the tag-adjust dialog
    kClickPlacesTag,           // in or just below the editor's lines: a tag at the caret
};

// What a left click at row y does. Nothing while mouse tracking records or the image schedule is
// edited; in the recorder a hovered line text first, then below y 78 a hovered tag label, and at
// y 78 or above a tag.
LeftClick leftClickAction(const WindowMode &mode, const RecorderState &state, int32_t y);

// 1 when pointer row y lies above the editor's lines' bottom (y < 78), where a move shows the
// editing hint.
int isAboveLinesBottom(int32_t y);
// That hint: the lock, mouse tracking, the picture keys (with the AnimMode setting) or the clicks
// that place tags, the first that applies.
const char *hintAboveTheLines(const RecorderState &state, int32_t animMode);

// ---- Pointer pinning while mouse tracking records ----

enum {
    kPinnedPointerDx = 3,     // the pointer is put 3 pixels right of the tracking position,
    kPinnedPointerTop = 65,   // on row 65 + 32 · currentRow of the window (frame and title bar
                              // included)
    kPinnedPointerPause = 2,  // messages between two moves of the pointer: every fourth one moves it
};

// 1 when the pointer is held on the current row's line: tracking records with lyrics, the host
// is not stopped and the recorder edits tags.
int isPointerPinned(const WindowMode &mode, const RecorderState &state, int32_t lyricsLoaded,
                    int32_t hostPlayState);

struct PointerPin {
    int32_t move;  // 1: put the pointer at the window's top-left corner plus (x, y)
    int32_t x, y;
};

// After a handled message: keeps mouseX on the current row's line (from its left end, where the
// line's samples start again, to lineWidth past it) and paces the moves of the pointer.
PointerPin pinTrackingPointer(RecorderState &state, const LineSlot slots[2]);

// ---- What the pointer points at ----

enum { kLabelFont = 2 };  // fonts: 0 and 1 those of the editor's rows, kLabelFont the tag labels'

struct TextExtent {
    int32_t width, height;
};

// The platform's answer to "how large are these bytes in this font".
struct TextMeasurer {
    TextExtent (*extent)(void *context, int32_t font, const char *bytes, int32_t count);
    void *context;
};

struct PointerTargets {
    int32_t caretRow;    // the editor row under the pointer, or kNoCaretRow
    CaretPlace caret;    // the caret in that row's line
    int32_t hoverText;   // 0, or 1 + the list whose line text is under the pointer
    int32_t hoverTag;    // 0, or 1 + the tag slot whose label is under the pointer
    int32_t hoverTagList; // the list of that label
};

// The caret and hovered items under (x, y) for the rows the slots show. The lists belong to the
// editor: the display-only window and the image-schedule editor have neither caret nor lists.
PointerTargets findPointerTargets(int32_t x, int32_t y, const WindowMode &mode, const LyricsDocument &doc,
                                  const LineSlot slots[2], const TextMeasurer &measure);

// Takes the targets into the state. The caret moves the current row along, but not while mouse
// tracking records (tracking owns the current row then).
void applyPointerTargets(RecorderState &state, const PointerTargets &targets);

// The status hint of a hovered item, or null without one.
const char *pointerTargetHint(const PointerTargets &targets);
