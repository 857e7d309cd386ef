/*
 * Turns the window procedure's decisions into plain functions. Keys and typed characters become a
 * KeyAction, a left click becomes a LeftClick, and while mouse tracking records, the pointer is
 * held on the current row's line. Most key decisions test isEditingRecorder, animEdit and
 * trackingActive, so Enter and Backspace reach the tag editor only when tracking is not recording.
 * findPointerTargets measures text through the platform's TextMeasurer, and applyPointerTargets
 * copies its answer into RecorderState, whose hover fields leftClickAction then reads.
 */
#include "recorder/window_rules.h"

#include "host/host_messages.h"

#include <assert.h>

#include "player/player_slot.h"
#include "resources/texts.h"

int isEditingRecorder(const WindowMode &mode) { return mode.module == kRecorderModule && !mode.displayOnly; }

//-----------------------------------------------------------------------------
// Keys and the left button
//-----------------------------------------------------------------------------

int escapeEndsTracking(const WindowMode &mode, const RecorderState &state) {
    // With animEdit set, Esc closes the window even while tracking is active.
    return isEditingRecorder(mode) && !mode.animEdit && state.trackingActive;
}

// Taps and nudges edit the tags of the editor; mouse tracking owns the line while it records.
static int timesByKey(const WindowMode &mode, const RecorderState &state) {
    return isEditingRecorder(mode) && !mode.animEdit && !state.trackingActive;
}

KeyAction keyDownAction(const WindowMode &mode, const RecorderState &state, int32_t key) {
    // In the player, F7, Space, Delete, Return and the numpad keys take other meanings.
    int player = mode.module == kPlayerModule;
    switch (key) {
    case kKeyEscape:
    case kKeyF12:
        return {escapeEndsTracking(mode, state) ? kKeyEndsTracking : kKeyClosesWindow, 0};
    case kKeyF5: return {kKeySendsHostCommand, kCmdPrevious};
    case kKeyF6: return {kKeySendsHostCommand, kCmdPlay};
    case kKeyF7: return {player ? kKeyStopsAndShows : kKeySendsHostCommand, kCmdStop};
    case kKeyF8: return {kKeySendsHostCommand, kCmdNext};
    // Space carries kCmdStop in both modules: the player shows the back buffer, then stops.
    case kKeySpace: return {player ? kKeyShowsAndStops : kKeyLocksLines, kCmdStop};
    case kKeyLeft: return {kKeyPostsHostCommand, kCmdBack5s};
    // Right is not a plain post, so the window can restart the wipes at the new position.
    case kKeyRight: return {kKeySkipsForward, kCmdForward5s};
    case kKeyUp: return {kKeyPostsHostCommand, kCmdVolumeUp};
    case kKeyDown: return {kKeyPostsHostCommand, kCmdVolumeDown};
    case kKeyDelete:
        if (player) return {kKeyClearsReservation, 0};
        // Unlike Enter and Backspace, Delete is not blocked while tracking records; only animEdit
        // blocks it.
        return {isEditingRecorder(mode) && !mode.animEdit ? kKeyDeletesTag : kKeyDoesNothing, 0};
    case kKeyReturn:
        if (player) return {kKeyReservesSong, 0};
        return {timesByKey(mode, state) ? kKeyTapsTag : kKeyDoesNothing, 0};
    case kKeyBack: return {timesByKey(mode, state) ? kKeyTakesBackTap : kKeyDoesNothing, 0};
    default: break;
    }
    // The digit is the key's distance from numpad 0, so 0x63 gives 3. In the recorder, numpad keys
    // do nothing.
    if (player && key >= kKeyNumpad0 && key <= kKeyNumpad9) return {kKeyReservesDigit, key - kKeyNumpad0};
    return {kKeyDoesNothing, 0};
}

KeyAction withoutRepeatedTaps(KeyAction action, int repeated) {
    // Only Enter and Backspace are dropped on repeat; arrows and nudges keep repeating.
    if (repeated && (action.command == kKeyTapsTag || action.command == kKeyTakesBackTap))
        return {kKeyDoesNothing, 0};
    return action;
}

KeyAction charAction(const WindowMode &mode, int32_t ch, int32_t runAfterMode) {
    if (ch >= '1' && ch <= '9')
        return {isEditingRecorder(mode) && mode.animEdit ? kKeyShowsPicture : kKeyDoesNothing, ch - '1'};
    // trackingActive is not checked here, so nudges and P also act while tracking records.
    int editsTags = isEditingRecorder(mode) && !mode.animEdit;
    switch (ch) {
    case ',': return {editsTags ? kKeyNudgesTag : kKeyDoesNothing, -1};
    case '.': return {editsTags ? kKeyNudgesTag : kKeyDoesNothing, +1};
    case '<': return {editsTags ? kKeyNudgesTag : kKeyDoesNothing, -10};  // Shift+,
    case '>': return {editsTags ? kKeyNudgesTag : kKeyDoesNothing, +10};  // Shift+.
    case 'p':
    // P is handled before case folding and gives nothing outside tag editing. It never reaches the
    // letter switch below.
    case 'P': return {editsTags ? kKeyReplaysLine : kKeyDoesNothing, 0};
    default: break;
    }
    // Folds only A..Z to lower case ('S' to 's'). These letters act in every module and mode; only
    // 't' depends on runAfterMode.
    switch (ch >= 'A' && ch <= 'Z' ? ch + ('a' - 'A') : ch) {
    case 'a': return {kKeyAdjustsLine, 0};
    case 'i': return {kKeyOpensSongInfo, 0};
    case 'm': return {kKeyAdjustsAllLines, 0};
    case 'z': return {kKeyUndoes, 0};
    case 'q': return {kKeyScrollsUp, 0};
    case 'w': return {kKeyScrollsDown, 0};
    case 'r': return {kKeyReloads, 0};
    case 's': return {kKeySaves, 0};
    case 't': return {runAfterMode ? kKeyStartsTracking : kKeyDoesNothing, 0};
    case 'x': return {kKeyQuits, 0};
    default: return {kKeyDoesNothing, 0};
    }
}

WindowBox recorderWindowSize(const WindowMode &mode, int32_t displayWidth, int32_t displayHeight) {
    // The display-only window takes the display's size, with its origin at 0, 0.
    if (mode.displayOnly) return {0, 0, displayWidth, displayHeight};
    return {0, 0, kRecorderWindowWidth, kRecorderWindowHeight};
}

int opensCentred(int32_t savedX, int32_t savedY, int onSomeMonitor) {
    // A window truly saved at 0, 0 also counts as unsaved and opens centred.
    return !onSomeMonitor || (savedX == 0 && savedY == 0);
}

WindowBox centredOn(int32_t screenWidth, int32_t screenHeight, int32_t width, int32_t height) {
    // Integer halves: a box wider than the screen gets a negative origin, e.g. screen 400 and
    // width 420 give x = -10.
    return {(screenWidth - width) / 2, (screenHeight - height) / 2, width, height};
}

// Strict comparison: y equal to kCaretAreaBottom is not above it.
int isAboveLinesBottom(int32_t y) { return y < kCaretAreaBottom; }

const char *hintAboveTheLines(const RecorderState &state, int32_t animMode) {
    // The lock outranks tracking, and tracking outranks the picture keys.
    if (state.lyricLock) return kTextHintLocked;
    if (state.trackingActive) return kTextHintTracking;
    if (animMode) return kTextHintPictureKeys;
    return kTextHintPlaceTags;
}

LeftClick leftClickAction(const WindowMode &mode, const RecorderState &state, int32_t y) {
    // Display-only is tested first, so it drags even while tracking records.
    if (mode.module == kRecorderModule && mode.displayOnly) return kClickStartsDrag;
    if (state.trackingActive || mode.animEdit) return kClickIgnored;
    if (mode.module == kPlayerModule) return kClickTogglesElapsedTime;
    // A hovered line text wins at any y, before the row is considered.
    if (state.hoverText) return kClickEditsLyrics;
    // Row 78 itself still places a tag: the caret area ends above it, the lists begin below it.
    if (y > kCaretAreaBottom) return state.hoverTag ? kClickEditsTag : kClickIgnored;
    return kClickPlacesTag;
}

//-----------------------------------------------------------------------------
// Pointer pinning
//-----------------------------------------------------------------------------

int isPointerPinned(const WindowMode &mode, const RecorderState &state, int32_t lyricsLoaded,
                    int32_t hostPlayState) {
    return state.trackingActive && lyricsLoaded && hostPlayState != 0 && isEditingRecorder(mode) && !mode.animEdit;
}

PointerPin pinTrackingPointer(RecorderState &state, const LineSlot slots[2]) {
    // The mask keeps the slot index in 0..1 even when the assertion is compiled out.
    assert((state.currentRow == 0 || state.currentRow == 1) && "tracking records one of the two editor rows");
    int32_t row = state.currentRow & 1;
    if (state.mouseX < kEditLineLeft) {
        state.mouseX = kEditLineLeft;
        // Leaving the line's left end restarts the line's samples, so both tracking flags are
        // reset.
        state.trackingStarted = 0;
        state.trackingHigh = 0;
    }
    // Widened to 64 bits so the sum cannot overflow before the comparison.
    int64_t end = (int64_t)slots[row].lineWidth + kEditLineLeft;
    if (state.mouseX > end) state.mouseX = (int32_t)end;
    PointerPin pin = {0, 0, 0};
    // The counter is compared before it is incremented. With a pause of 2, counts 0, 1 and 2 pass,
    // and at 3 the pointer moves and the count resets, so every fourth call moves it.
    if (state.pointerCountdown++ > kPinnedPointerPause) {
        pin.move = 1;
        pin.x = state.mouseX + kPinnedPointerDx;
        pin.y = kPinnedPointerTop + kEditLineSpacing * row;
        state.pointerCountdown = 0;
    }
    return pin;
}

//-----------------------------------------------------------------------------
// What the pointer points at
//-----------------------------------------------------------------------------

static const LyricLine *slotLine(const LyricsDocument &doc, const LineSlot &slot) {
    // A slot whose line is outside the document gives null, which callers treat as a row showing
    // nothing.
    return isRowInDocument(doc, slot.line) ? &doc.lines[slot.line] : nullptr;
}

struct FontMeasure {
    const TextMeasurer *measurer;
    int32_t font;
};

// The width callback of the portable layout code, in one font of the measurer.
static int32_t widthInFont(void *context, const char *bytes, int32_t count) {
    // The context is the FontMeasure handed over with this callback.
    const FontMeasure &m = *(const FontMeasure *)context;
    return m.measurer->extent(m.measurer->context, m.font, bytes, count).width;
}

static PointerTargets noTargets() {
    // No caret row and no hover, with the caret at the line's left edge.
    PointerTargets t = {kNoCaretRow, {0, kEditLineLeft}, 0, 0, 0};
    return t;
}

static void findCaret(PointerTargets &t, int32_t x, int32_t row, const LyricsDocument &doc, const LineSlot slots[2],
                      const TextMeasurer &measure) {
    assert((row == 0 || row == 1) && "the caret stands in one of the two editor rows");
    t.caretRow = row;
    const LyricLine *line = slotLine(doc, slots[row]);
    if (!line) return;  // a row showing nothing: the caret stands at the text's left edge
    // The font number equals the row, since fonts 0 and 1 belong to the editor's rows.
    FontMeasure inRowFont = {&measure, row};
    t.caret = findCaretPlace(line->text, textLengthOf(*line), x, widthInFont, &inRowFont);
}

// The first label of list n under the pointer. The labels sit where layoutTagLabels puts them,
// after the segments measured from the line as it is now (its tags may have been edited since
// it was rendered).
static int32_t hoveredLabel(int32_t x, int32_t y, int32_t n, const LyricLine &line, const LyricsDocument &doc,
                            const LineSlot &slot, const TextMeasurer &measure) {
    // The slot is copied so that measuring leaves the caller's slot unchanged.
    LineSlot measured = slot;
    FontMeasure inRowFont = {&measure, n};
    measureSlotLine(measured, line, widthInFont, &inRowFont);
    FontMeasure inLabelFont = {&measure, kLabelFont};
    TagLabel labels[kMaxTagLabels];
    int32_t count = layoutTagLabels(doc, slot.line, measured.segmentWidth, widthInFont, &inLabelFont, labels);
    for (int32_t i = 0; i < count; i++) {
        if (!labels[i].shown) continue;  // not drawn
        TextExtent size = measure.extent(measure.context, kLabelFont, labels[i].text, labels[i].length);
        // Label x is relative to the line start, so kEditLineLeft is added. The box height comes
        // from the label font.
        if (isPointInBox(x, y, labels[i].x + kEditLineLeft, tagLabelTop(n, labels[i].row), labels[i].width, size.height))
            return labels[i].tag;
    }
    return -1;
}

static void findHovered(PointerTargets &t, int32_t x, int32_t y, const LyricsDocument &doc, const LineSlot slots[2],
                        const TextMeasurer &measure) {
    // A text hit in list 1 overwrites one in list 0, while the first label found keeps its list.
    for (int32_t n = 0; n < 2; n++) {
        const LyricLine *line = slotLine(doc, slots[n]);
        if (!line) continue;
        TextExtent size = measure.extent(measure.context, n, line->text, textLengthOf(*line));
        if (isPointerOverListText(x, y, tagListTop(n), size.width, size.height)) t.hoverText = n + 1;
        // Once a label is found, later lists still test their text but no longer search labels.
        if (t.hoverTag) continue;
        int32_t tag = hoveredLabel(x, y, n, *line, doc, slots[n], measure);
        if (tag < 0) continue;
        // Stored one higher, so slot 0 becomes 1 and 0 means no tag.
        t.hoverTag = tag + 1;
        t.hoverTagList = n;
    }
}

PointerTargets findPointerTargets(int32_t x, int32_t y, const WindowMode &mode, const LyricsDocument &doc,
                                  const LineSlot slots[2], const TextMeasurer &measure) {
    PointerTargets t = noTargets();
    // Outside tag editing, the empty targets clear every hover once they are applied.
    if (!isEditingRecorder(mode) || mode.animEdit) return t;
    int32_t row = caretRowAt(y, mode.displayOnly, mode.animEdit);
    // The caret area ends above the first list: a pointer is in one or the other.
    if (row != kNoCaretRow)
        findCaret(t, x, row, doc, slots, measure);
    else
        findHovered(t, x, y, doc, slots, measure);
    return t;
}

void applyPointerTargets(RecorderState &state, const PointerTargets &targets) {
    // 0 means no row; otherwise the value is row + 1.
    state.caretTarget = targets.caretRow == kNoCaretRow ? 0 : targets.caretRow + 1;
    // While tracking records, caretTarget and the hovers still follow the pointer, but the caret
    // and current row stay put.
    if (targets.caretRow != kNoCaretRow && !state.trackingActive) {
        state.caretPos = targets.caret.pos;
        state.caretX = targets.caret.x;
        state.currentRow = targets.caretRow;
    }
    state.hoverText = targets.hoverText;
    state.hoverTag = targets.hoverTag;
    state.hoverTagList = targets.hoverTagList;
}

const char *pointerTargetHint(const PointerTargets &targets) {
    // A hovered tag's hint outranks a hovered text's.
    if (targets.hoverTag) return kTextHoverTagHint;
    if (targets.hoverText) return kTextHoverTextHint;
    return nullptr;
}
