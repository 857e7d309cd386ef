/*
 * Checks how the recorder and player windows turn keys, typed characters, clicks and pointer
 * positions into commands for each window mode. It also covers window sizes and centring, pinning
 * the pointer while tracking, and finding the caret, the hovered text and the tag labels under the
 * pointer through a text measurer. Most tests run an array of cases through one function and
 * attach the case's name or inputs to each expectation, so a failing row can be identified.
 * PointerTargetsTest loads a two-line test song, and its results then feed applyPointerTargets and
 * pointerTargetHint.
 */
#include "recorder/window_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "host/host_messages.h"
#include "resources/texts.h"
#include "tests/unit/player_test_song.h"

// Each test file keeps its helpers in a namespace of its own: the files are compiled in batches.
namespace window_rules_test {

// The recorder module's modes differ only in the second and third values. The cases call a set
// second value display-only and a set third value the image schedule editor; the player is a
// module of its own.
static const WindowMode kEditor = {kRecorderModule, 0, 0};
static const WindowMode kDisplayOnly = {kRecorderModule, 1, 0};
static const WindowMode kAnimEdit = {kRecorderModule, 0, 1};
static const WindowMode kPlayer = {kPlayerModule, 0, 0};

// The whole state starts zeroed, so fields a test does not set (lyricLock, currentRow,
// pointerCountdown, caret fields) begin at 0, and by default nothing is hovered.
static RecorderState stateWith(int32_t tracking, int32_t hoverText = 0, int32_t hoverTag = 0) {
    RecorderState s = {};
    s.trackingActive = tracking;
    s.hoverText = hoverText;
    s.hoverTag = hoverTag;
    return s;
}

TEST(WindowRules, KeyTableOfBothModules) {
    struct Case {
        const char *name;
        WindowMode mode;
        int32_t tracking;
        int32_t key;
        KeyCommand command;
        int32_t value;
    } cases[] = {
        {"player Esc", kPlayer, 0, kKeyEscape, kKeyClosesWindow, 0},
        {"player F12", kPlayer, 1, kKeyF12, kKeyClosesWindow, 0},
        {"editor Esc while tracking", kEditor, 1, kKeyEscape, kKeyEndsTracking, 0},
        {"editor F12 idle", kEditor, 0, kKeyF12, kKeyClosesWindow, 0},
        {"image schedule Esc", kAnimEdit, 1, kKeyEscape, kKeyClosesWindow, 0},
        {"F5", kEditor, 0, kKeyF5, kKeySendsHostCommand, kCmdPrevious},
        {"F6", kPlayer, 0, kKeyF6, kKeySendsHostCommand, kCmdPlay},
        {"player F7", kPlayer, 0, kKeyF7, kKeyStopsAndShows, kCmdStop},
        {"editor F7", kEditor, 0, kKeyF7, kKeySendsHostCommand, kCmdStop},
        {"F8", kDisplayOnly, 0, kKeyF8, kKeySendsHostCommand, kCmdNext},
        {"player Space", kPlayer, 0, kKeySpace, kKeyShowsAndStops, kCmdStop},
        {"editor Space", kEditor, 0, kKeySpace, kKeyLocksLines, kCmdStop},
        {"Left", kPlayer, 0, kKeyLeft, kKeyPostsHostCommand, kCmdBack5s},
        {"Right", kEditor, 0, kKeyRight, kKeySkipsForward, kCmdForward5s},
        {"Up", kEditor, 0, kKeyUp, kKeyPostsHostCommand, kCmdVolumeUp},
        {"Down", kPlayer, 0, kKeyDown, kKeyPostsHostCommand, kCmdVolumeDown},
        {"player Delete", kPlayer, 0, kKeyDelete, kKeyClearsReservation, 0},
        {"editor Delete", kEditor, 0, kKeyDelete, kKeyDeletesTag, 0},
        {"display-only Delete", kDisplayOnly, 0, kKeyDelete, kKeyDoesNothing, 0},
        {"image schedule Delete", kAnimEdit, 0, kKeyDelete, kKeyDoesNothing, 0},
        {"player Enter", kPlayer, 0, kKeyReturn, kKeyReservesSong, 0},
        {"editor Enter taps", kEditor, 0, kKeyReturn, kKeyTapsTag, 0},
        {"editor Enter while tracking", kEditor, 1, kKeyReturn, kKeyDoesNothing, 0},
        {"display-only Enter", kDisplayOnly, 0, kKeyReturn, kKeyDoesNothing, 0},
        {"image schedule Enter", kAnimEdit, 0, kKeyReturn, kKeyDoesNothing, 0},
        {"editor Backspace", kEditor, 0, kKeyBack, kKeyTakesBackTap, 0},
        {"editor Backspace while tracking", kEditor, 1, kKeyBack, kKeyDoesNothing, 0},
        {"player Backspace", kPlayer, 0, kKeyBack, kKeyDoesNothing, 0},
        {"player numpad 0", kPlayer, 0, kKeyNumpad0, kKeyReservesDigit, 0},
        {"player numpad 9", kPlayer, 0, kKeyNumpad9, kKeyReservesDigit, 9},
        {"editor numpad 5", kEditor, 0, kKeyNumpad0 + 5, kKeyDoesNothing, 0},
        {"player letter A", kPlayer, 0, 'A', kKeyDoesNothing, 0},
    };
    // The value column carries the host command for command keys and the digit for numpad keys, so
    // numpad 9 gives 9. Digits are reserved only in the player: numpad 5 in the editor does
    // nothing.
    for (const Case &c : cases) {
        KeyAction a = keyDownAction(c.mode, stateWith(c.tracking), c.key);
        EXPECT_EQ(a.command, c.command) << c.name;
        EXPECT_EQ(a.value, c.value) << c.name;
    }
}

TEST(WindowRules, AHeldKeyTapsOnce) {
    struct Case {
        KeyCommand command;
        int repeated;
        KeyCommand result;
    } cases[] = {
        {kKeyTapsTag, 0, kKeyTapsTag},           {kKeyTapsTag, 1, kKeyDoesNothing},
        {kKeyTakesBackTap, 1, kKeyDoesNothing},  {kKeyTakesBackTap, 0, kKeyTakesBackTap},
        {kKeyPostsHostCommand, 1, kKeyPostsHostCommand},  // volume and seeks go on while held
        {kKeyDeletesTag, 1, kKeyDeletesTag},
    };
    // A repeat only cancels tapping and taking back a tap; every other command in the table comes
    // through unchanged, with its value 7 kept.
    for (const Case &c : cases) {
        KeyAction a = withoutRepeatedTaps({c.command, 7}, c.repeated);
        EXPECT_EQ(a.command, c.result) << c.command << " " << c.repeated;
        // The value is compared only when the command survived, because a cancelled tap's value is
        // not part of the rule.
        if (a.command == c.command) EXPECT_EQ(a.value, 7);
    }
}

TEST(WindowRules, CharacterKeysInEitherCase) {
    struct Case {
        WindowMode mode;
        int32_t ch;
        int32_t runAfterMode;
        KeyCommand command;
        int32_t value;
    } cases[] = {
        {kEditor, 'a', 0, kKeyAdjustsLine, 0},      {kEditor, 'A', 0, kKeyAdjustsLine, 0},
        {kEditor, 'i', 0, kKeyOpensSongInfo, 0},    {kEditor, 'M', 0, kKeyAdjustsAllLines, 0},
        {kEditor, 'z', 0, kKeyUndoes, 0},           {kPlayer, 'q', 0, kKeyScrollsUp, 0},
        {kPlayer, 'W', 0, kKeyScrollsDown, 0},      {kEditor, 'r', 0, kKeyReloads, 0},
        {kEditor, 'S', 0, kKeySaves, 0},            {kEditor, 'x', 0, kKeyQuits, 0},
        {kEditor, 't', 1, kKeyStartsTracking, 0},   {kEditor, 'T', 0, kKeyDoesNothing, 0},
        {kAnimEdit, '1', 0, kKeyShowsPicture, 0},   {kAnimEdit, '9', 0, kKeyShowsPicture, 8},
        {kEditor, '1', 0, kKeyDoesNothing, 0},      {kPlayer, '5', 0, kKeyDoesNothing, 4},
        {kAnimEdit, '0', 0, kKeyDoesNothing, 0},    {kEditor, 'b', 0, kKeyDoesNothing, 0},
        {kEditor, ',', 0, kKeyNudgesTag, -1},       {kEditor, '.', 0, kKeyNudgesTag, +1},
        {kEditor, '<', 0, kKeyNudgesTag, -10},      {kEditor, '>', 0, kKeyNudgesTag, +10},
        {kEditor, 'p', 0, kKeyReplaysLine, 0},      {kEditor, 'P', 0, kKeyReplaysLine, 0},
        {kPlayer, ',', 0, kKeyDoesNothing, 0},      {kAnimEdit, '.', 0, kKeyDoesNothing, 0},
        {kDisplayOnly, 'p', 0, kKeyDoesNothing, 0}, {kPlayer, 'P', 0, kKeyDoesNothing, 0},
    };
    // Letters match in either case, but 't' starts tracking only with runAfterMode set, so 'T'
    // with 0 does nothing. In the image schedule editor the digits 1 to 9 show pictures numbered
    // from 0, so '9' gives 8.
    for (const Case &c : cases) {
        KeyAction a = charAction(c.mode, c.ch, c.runAfterMode);
        EXPECT_EQ(a.command, c.command) << (char)c.ch;
        // Values of do-nothing cases are never compared, so the 4 in the player's '5' row is not
        // checked.
        if (c.command != kKeyDoesNothing) EXPECT_EQ(a.value, c.value) << (char)c.ch;
    }
}

TEST(WindowRules, RecorderWindowSizeAndCentre) {
    struct Case {
        const char *name;
        WindowMode mode;
        int32_t displayWidth, displayHeight;
        int32_t width, height;
        int32_t centreX, centreY;  // on a 640 x 480 screen
    } cases[] = {
        {"editor", kEditor, 640, 480, 420, 340, 110, 70},
        {"image schedule editor", kAnimEdit, 380, 81, 420, 340, 110, 70},
        {"display-only, plain", kDisplayOnly, 380, 81, 380, 81, 130, 199},
        {"display-only, skin larger than the screen", kDisplayOnly, 700, 500, 700, 500, -30, -10},
    };
    for (const Case &c : cases) {
        WindowBox size = recorderWindowSize(c.mode, c.displayWidth, c.displayHeight);
        EXPECT_EQ(size.width, c.width) << c.name;
        EXPECT_EQ(size.height, c.height) << c.name;
        // Centring halves the leftover space: (640 - 420) / 2 = 110 and (480 - 340) / 2 = 70. An
        // odd leftover rounds down, so (480 - 81) / 2 gives 199. A window larger than the screen
        // gets negative offsets, (640 - 700) / 2 = -30.
        WindowBox centred = centredOn(640, 480, size.width, size.height);
        EXPECT_EQ(centred.x, c.centreX) << c.name;
        EXPECT_EQ(centred.y, c.centreY) << c.name;
    }
}

TEST(WindowRules, EscapeEndsTrackingOnlyInTheEditorWhileItRecords) {
    struct Case {
        const char *name;
        WindowMode mode;
        int32_t tracking;
        int ends;
    } cases[] = {
        {"editor tracking", kEditor, 1, 1},
        {"editor idle: closes", kEditor, 0, 0},
        {"display-only", kDisplayOnly, 1, 0},
        {"image schedule", kAnimEdit, 1, 0},
        {"player", kPlayer, 1, 0},
    };
    // Of the five cases, only the editor with tracking set ends tracking; the idle editor's Escape
    // closes the window instead, as the key table shows.
    for (const Case &c : cases) EXPECT_EQ(escapeEndsTracking(c.mode, stateWith(c.tracking)), c.ends) << c.name;
}

TEST(WindowRules, LeftClickGoesByModeHoverAndRow) {
    struct Case {
        const char *name;
        WindowMode mode;
        RecorderState state;
        int32_t y;
        LeftClick action;
    } cases[] = {
        {"display-only drags, even while tracking", kDisplayOnly, stateWith(1), 10, kClickStartsDrag},
        {"player toggles the elapsed time", kPlayer, stateWith(0), 300, kClickTogglesElapsedTime},
        {"player while tracking", kPlayer, stateWith(1), 300, kClickIgnored},
        {"editor while tracking", kEditor, stateWith(1), 10, kClickIgnored},
        {"image schedule", kAnimEdit, stateWith(0), 10, kClickIgnored},
        {"in the lines", kEditor, stateWith(0), 10, kClickPlacesTag},
        {"row 78 still places", kEditor, stateWith(0), 78, kClickPlacesTag},
        {"row 79, nothing hovered", kEditor, stateWith(0), 79, kClickIgnored},
        {"hovered label", kEditor, stateWith(0, 0, 3), 130, kClickEditsTag},
        {"hovered text wins", kEditor, stateWith(0, 1, 3), 130, kClickEditsLyrics},
        {"hovered text, pointer back in the lines", kEditor, stateWith(0, 2), 10, kClickEditsLyrics},
    };
    // A click at row 78 still places a tag and row 79 with nothing hovered is ignored, while
    // isAboveLinesBottom already gives 0 at 78. Hovered text beats a hovered label, and a hover
    // still decides the click after the pointer is back in the lines at row 10.
    for (const Case &c : cases) EXPECT_EQ(leftClickAction(c.mode, c.state, c.y), c.action) << c.name;
    EXPECT_EQ(isAboveLinesBottom(77), 1);
    EXPECT_EQ(isAboveLinesBottom(78), 0);
}

TEST(WindowRules, HintAboveTheLinesTakesTheFirstThatApplies) {
    struct Case {
        int32_t lock, tracking, animMode;
        const char *hint;
    } cases[] = {
        {1, 1, 1, kTextHintLocked},
        {0, 1, 1, kTextHintTracking},
        {0, 0, 1, kTextHintPictureKeys},
        {0, 0, 0, kTextHintPlaceTags},
    };
    // The hints are checked in priority order: the lyric lock hides tracking and picture mode,
    // tracking hides picture mode, and the tag-placing hint needs all three clear.
    for (const Case &c : cases) {
        RecorderState s = stateWith(c.tracking);
        s.lyricLock = c.lock;
        EXPECT_STREQ(hintAboveTheLines(s, c.animMode), c.hint) << c.lock << c.tracking << c.animMode;
    }
}

TEST(WindowRules, PinningNeedsTrackingLyricsAPlayingHostAndTheTagEditor) {
    struct Case {
        const char *name;
        WindowMode mode;
        int32_t tracking, loaded, playState;
        int pinned;
    } cases[] = {
        {"playing", kEditor, 1, 1, 1, 1},
        {"paused", kEditor, 1, 1, 3, 1},
        {"stopped", kEditor, 1, 1, 0, 0},
        {"no lyrics", kEditor, 1, 0, 1, 0},
        {"not tracking", kEditor, 0, 1, 1, 0},
        {"display-only", kDisplayOnly, 1, 1, 1, 0},
        {"image schedule", kAnimEdit, 1, 1, 1, 0},
        {"player", kPlayer, 1, 1, 1, 0},
    };
    // Pinning needs all of these at once: the editor, tracking, loaded lyrics and a host play
    // state of 1 or 3. A state of 0 releases the pointer.
    for (const Case &c : cases)
        EXPECT_EQ(isPointerPinned(c.mode, stateWith(c.tracking), c.loaded, c.playState), c.pinned) << c.name;
}

// The text starts at x 16, so the two slot widths end the lines at 216 and 106. A pointer left of
// 16 is set back to 16 and clears trackingStarted and trackingHigh; one past the end is held at
// the end without a restart.
TEST(WindowRules, PinningHoldsThePointerOnTheCurrentLine) {
    LineSlot slots[2] = {};
    slots[0].lineWidth = 200;
    slots[1].lineWidth = 90;
    struct Case {
        const char *name;
        int32_t row, mouseX;
        int32_t afterX;
        int restarted;
    } cases[] = {
        {"left of the text: back to its start", 0, 3, 16, 1},
        {"on the text", 0, 120, 120, 0},
        {"at the end", 0, 216, 216, 0},
        {"past the end", 0, 400, 216, 0},
        {"past the lower line's end", 1, 400, 106, 0},
    };
    for (const Case &c : cases) {
        RecorderState s = stateWith(1);
        s.currentRow = c.row;
        s.mouseX = c.mouseX;
        s.trackingStarted = 1;
        s.trackingHigh = 7;
        // A countdown of 3 makes this call move the pointer and reset the countdown to 0. The pin
        // lands 3 pixels right of the held x, on row y 65 + 32 per row.
        s.pointerCountdown = 3;
        PointerPin pin = pinTrackingPointer(s, slots);
        EXPECT_EQ(s.mouseX, c.afterX) << c.name;
        EXPECT_EQ(s.trackingStarted, c.restarted ? 0 : 1) << c.name;
        EXPECT_EQ(s.trackingHigh, c.restarted ? 0 : 7) << c.name;
        EXPECT_EQ(pin.move, 1) << c.name;
        EXPECT_EQ(pin.x, c.afterX + 3) << c.name;
        EXPECT_EQ(pin.y, 65 + 32 * c.row) << c.name;
        EXPECT_EQ(s.pointerCountdown, 0) << c.name;
    }
    // The pointer moves on every fourth message: after the countdown has passed 2.
    RecorderState s = stateWith(1);
    s.mouseX = 50;
    std::string moves;
    // Starting from a zero countdown, the first three messages only count; the fourth moves the
    // pointer and starts the count again, giving "...M...M." over nine messages.
    for (int message = 0; message < 9; message++) moves += pinTrackingPointer(s, slots).move ? 'M' : '.';
    EXPECT_EQ(moves, "...M...M.");
}

// A measurer with known answers: 10 pixels a byte in the upper row's font, 12 in the lower's, 8
// in the labels'; each font its own height.
static TextExtent fakeExtent(void *context, int32_t font, const char *bytes, int32_t count) {
    // Fonts are indexed 0, 1 and 2 for the upper row, the lower row and the labels; a width is the
    // per-byte width times the byte count.
    static const TextExtent kPerByte[3] = {{10, 20}, {12, 24}, {8, 16}};
    // Each call increments the shared counter, so a test can prove that no text was measured.
    ++*(int *)context;
    TextExtent e = {kPerByte[font].width * count, kPerByte[font].height};
    return e;
}

class PointerTargetsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        clearTestSong(doc);
        setTestLine(doc, 0, "abcdefghij", {{100, 0}, {150, 5}, {200, 10}});
        setTestLine(doc, 1, "klmno", {{300, 0}, {350, 5}});
        slots[0] = LineSlot{};
        slots[1] = LineSlot{};
        slots[1].line = 1;
    }
    // Each call builds a new measurer around the fixture's counter, so counts add up over a whole
    // test. The mode defaults to the editor, the only mode with targets.
    PointerTargets at(int32_t x, int32_t y, const WindowMode &mode = kEditor) {
        TextMeasurer measurer = {fakeExtent, &measured};
        return findPointerTargets(x, y, mode, doc, slots, measurer);
    }
    LyricsDocument doc;
    LineSlot slots[2];
    int measured = 0;
};

TEST_F(PointerTargetsTest, CaretInTheLineUnderThePointer) {
    struct Case {
        int32_t x, y;
        int32_t row, pos, caretX;
    } cases[] = {
        {59, 20, 0, 4, 56},    // 35 pixels into the text: the first prefix at least that wide
        {59, 50, 1, 3, 52},    // the lower line in its own font
        {10, 20, 0, 0, 16},    // left of the text
        {500, 20, 0, 10, 116}, // right of it: the end
        {59, 77, 1, 3, 52},
    };
    // In the lower line, three bytes of 12 pixels make 36, giving a caret x of 16 + 36 = 52. Rows
    // 50 and 77 both fall in row 1.
    for (const Case &c : cases) {
        PointerTargets t = at(c.x, c.y);
        EXPECT_EQ(t.caretRow, c.row) << c.x << "," << c.y;
        EXPECT_EQ(t.caret.pos, c.pos) << c.x << "," << c.y;
        EXPECT_EQ(t.caret.x, c.caretX) << c.x << "," << c.y;
        // A caret hit never also reports hovered text or a hovered label.
        EXPECT_EQ(t.hoverText + t.hoverTag, 0) << c.x << "," << c.y;
    }
    slots[1].line = 600;  // a row showing nothing: the caret at the text's left edge
    PointerTargets t = at(59, 50);
    EXPECT_EQ(t.caretRow, 1);
    EXPECT_EQ(t.caret.pos, 0);
    EXPECT_EQ(t.caret.x, 16);
}

// The labels of row 0: "[00:01:00]" at x 16, row 120; the tag at byte 5 (50 pixels on) one label
// row lower, the closing tag (54 more: the outline widens the last segment) lower again.
TEST_F(PointerTargetsTest, HoveredTextAndLabelInTheLists) {
    struct Case {
        int32_t x, y;
        int32_t hoverText, hoverTag, list;
    } cases[] = {
        {50, 100, 1, 0, 0},   // row 0's text, 100 wide and 20 high from row 96
        {115, 115, 1, 0, 0},
        {116, 100, 0, 0, 0},  // just right of it
        {50, 180, 2, 0, 0},   // row 1's text from row 176, 60 wide in the lower font
        {20, 125, 0, 1, 0},   // the start tag's label
        {100, 140, 0, 2, 0},  // the label of the tag at byte 5
        {130, 155, 0, 3, 0},  // the closing tag's
        {20, 205, 0, 1, 1},   // row 1's start tag, in the second list
        {20, 78, 0, 0, 0},    // between the lines and the lists
        {300, 300, 0, 0, 0},
    };
    // Every point here lies below the lines, so no caret row is set, whether something is hovered
    // or not.
    for (const Case &c : cases) {
        PointerTargets t = at(c.x, c.y);
        EXPECT_EQ(t.caretRow, kNoCaretRow) << c.x << "," << c.y;
        EXPECT_EQ(t.hoverText, c.hoverText) << c.x << "," << c.y;
        EXPECT_EQ(t.hoverTag, c.hoverTag) << c.x << "," << c.y;
        // The list index means something only when a label is hovered, so it is checked only then.
        if (c.hoverTag) EXPECT_EQ(t.hoverTagList, c.list) << c.x << "," << c.y;
    }
}

// A line timed at every byte (10 pixels apart) in one second: its labels are shortened ("10.30",
// 40 wide) and set beside the row that ends first; the pointer finds each where it is drawn.
// Tag 3 stands at 52..92 of label row 1, tag 4 at 62..102 of row 2, tag 5 at 82..122 of row 0.
TEST_F(PointerTargetsTest, ShortenedAndShiftedLabelsAreFoundWhereTheyAreDrawn) {
    setTestLine(doc, 0, "abcdefghij", {});
    // Tags sit at every byte 10 ms apart, plus a closing tag at byte 10. hoverTag counts from 1,
    // so tag 3 reports 4 and tag 5 reports 6.
    for (int32_t k = 0; k < 10; k++) doc.lines[0].tags[k] = {1000 + 10 * k, k};
    doc.lines[0].tags[10] = {2000, 10};
    setTestLine(doc, 1, "klmno", {{3000, 0}, {3050, 5}});
    struct Case {
        int32_t x, y, hoverTag;
    } cases[] = {
        {16 + 55, 137, 4}, {16 + 91, 151, 4},  // tag 3, row 1
        {16 + 70, 153, 5},                     // tag 4, row 2
        {16 + 85, 121, 6},                     // tag 5, row 0, right of the start tag's label
        {16 + 79, 121, 1},                     // the start tag's label, whole
        {16 + 81, 121, 0},                     // the gap between them
    };
    for (const Case &c : cases) {
        PointerTargets t = at(c.x, c.y);
        EXPECT_EQ(t.hoverTag, c.hoverTag) << c.x << "," << c.y;
    }
}

// The display-only, image schedule and player modes return no caret and no hover at the line,
// label and list rows alike.
TEST_F(PointerTargetsTest, WindowsWithoutEditingHaveNoTargetsAndMeasureNothing) {
    for (const WindowMode &mode : {kDisplayOnly, kAnimEdit, kPlayer}) {
        for (int32_t y : {20, 100, 125}) {
            PointerTargets t = at(20, y, mode);
            EXPECT_EQ(t.caretRow, kNoCaretRow);
            EXPECT_EQ(t.hoverText + t.hoverTag, 0);
        }
    }
    // A zero count shows that these modes return before any text is measured.
    EXPECT_EQ(measured, 0);
}

TEST_F(PointerTargetsTest, TargetsGoIntoTheStateAndTrackingKeepsItsRow) {
    PointerTargets caret = at(59, 50);
    RecorderState s = stateWith(0, 1, 2);
    // A caret target copies its row, position and x and clears both hovers, which is why the 1 and
    // 2 set by stateWith are gone.
    applyPointerTargets(s, caret);
    EXPECT_EQ(s.caretTarget, 2);
    EXPECT_EQ(s.currentRow, 1);
    EXPECT_EQ(s.caretPos, 3);
    EXPECT_EQ(s.caretX, 52);
    EXPECT_EQ(s.hoverText + s.hoverTag, 0);  // hovering ends as the pointer leaves the lists

    RecorderState tracking = stateWith(1);
    tracking.caretPos = 7;
    // While tracking, the caret target is still recorded, but the row and caretPos keep their
    // tracking values of 0 and 7.
    applyPointerTargets(tracking, caret);
    EXPECT_EQ(tracking.caretTarget, 2);
    EXPECT_EQ(tracking.currentRow, 0);
    EXPECT_EQ(tracking.caretPos, 7);

    PointerTargets label = at(100, 140);
    // A label target sets caretTarget to 0 but leaves the caret fields alone; it copies the
    // hovered tag and its list.
    applyPointerTargets(s, label);
    EXPECT_EQ(s.caretTarget, 0);
    EXPECT_EQ(s.caretPos, 3);  // the last caret stays for a click at row 78
    EXPECT_EQ(s.hoverTag, 2);
    EXPECT_EQ(s.hoverTagList, 0);
}

TEST_F(PointerTargetsTest, HintOfTheHoveredItem) {
    // A caret position alone has no hint. When text and a label are both flagged, the label's hint
    // is returned.
    EXPECT_EQ(pointerTargetHint(at(59, 20)), nullptr);
    EXPECT_STREQ(pointerTargetHint(at(50, 100)), kTextHoverTextHint);
    EXPECT_STREQ(pointerTargetHint(at(100, 140)), kTextHoverTagHint);
    PointerTargets both = at(100, 140);
    both.hoverText = 1;
    EXPECT_STREQ(pointerTargetHint(both), kTextHoverTagHint);  // shown last by the lists before
}

}  // namespace window_rules_test
