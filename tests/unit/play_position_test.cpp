/*
 * Checks how the player turns the host's play position into a lyric position: drift and MIDI-delay
 * corrections, telling a seek from steady play, placing the two line slots after a seek, bounding
 * row lookups and noticing a song change. Every test that reads the shared document rebuilds it
 * first, so no test depends on another's leftovers.
 */
#include "display/frame_events.h"
#include "display/play_position.h"

#include <gtest/gtest.h>

#include "tests/unit/player_test_song.h"

// Each test file keeps its helpers in a namespace of its own: the files are compiled in batches.
namespace play_position_test {

// Shared by the tests below; the last one leaves lastLine out of range, so each test that uses it
// calls makeEvenSong first.
static LyricsDocument song;

TEST(PlayerPosition, DriftAndMidiCorrections) {
    struct Case {
        const char *what;
        uint32_t hostMs;
        int32_t delayCtrl, ctrlTime, lengthSec, useSoft, softDelay, isMidi;
        uint32_t expectMs;
    } cases[] = {
        {"drift off", 120000, 0, 1000, 240, 0, 400, 0, 120000},
        {"half of a 240 s song, +1 s at the end", 120000, 1, 1000, 240, 0, 400, 0, 120500},
        {"half of a 240 s song, -1 s at the end", 120000, 1, -1000, 240, 0, 400, 0, 119500},
        {"truncated toward zero", 1000, 1, -1, 240, 0, 400, 0, 1000},
        {"no length known", 120000, 1, 1000, 0, 0, 400, 0, 120000},
        {"ten minutes with 5 s: past 32 bits", 600000, 1, 5000, 700, 0, 400, 0, 604285},
        {"far past a short song, never below 0", 100000, 1, -5000, 1, 0, 400, 0, 0},
        {"MIDI delay", 1000, 0, 0, 240, 1, 400, 1, 600},
        {"MIDI delay in the first 400 ms", 300, 0, 0, 240, 1, 400, 1, 0},
        {"not a MIDI song", 1000, 0, 0, 240, 1, 400, 0, 1000},
        {"MIDI delay off", 1000, 0, 0, 240, 0, 400, 1, 1000},
        {"both, drift first", 120000, 1, 1000, 240, 1, 400, 1, 120100},
    };
    // Drift first, then the MIDI delay: in the last case 120000 gains 500 ms of drift, then loses
    // the 400 ms delay, giving 120100.
    for (const Case &c : cases) {
        // The drift added is ctrlTime scaled by the share of the song played: 120 s of 240 s with
        // 1000 gives +500, and 600 s of 700 s with 5000 gives 4285 after truncation.
        uint32_t ms = correctForDrift(c.hostMs, c.delayCtrl, c.ctrlTime, c.lengthSec);
        // The delay is subtracted and held at 0, so 300 ms with a 400 ms delay gives 0.
        ms = correctForMidiDelay(ms, c.useSoft, c.softDelay, c.isMidi);
        EXPECT_EQ(ms, c.expectMs) << c.what;
    }
}

// A jump is any move back of more than 500 ms, any move forward of more than 500 ms, or any
// position under 500 ms; 65535 is the starting value that playThrough also uses.
TEST(PlayerPosition, JumpDetection) {
    struct Case {
        uint32_t pos, last;
        int jump;
    } cases[] = {
        {0, 65535, 1},        {499, 480, 1},        {500, 475, 0},        {10000, 9500, 0},
        {10000, 9499, 1},     {10000, 10500, 0},    {10000, 10501, 1},    {700000, 65535, 1},
        {UINT32_MAX, UINT32_MAX - 100, 0},
    };
    for (const auto &c : cases) EXPECT_EQ(isPositionJump(c.pos, c.last), c.jump) << c.pos << " after " << c.last;
}

// Slot 0 holds even rows and slot 1 odd rows; at exactly 6000 ms row 3 is current, so slot 0 waits
// on row 4.
TEST(PlayerPosition, SlotsPlacedAfterASeek) {
    makeEvenSong(song, 20);  // row r starts at r * 2 s
    struct Case {
        const char *what;
        uint32_t posMs;
        int32_t slot0, slot1;
    } cases[] = {
        {"position 0", 0, 0, 1},
        {"inside row 0", 1000, 0, 1},
        {"into odd row 7", 15000, 8, 7},
        {"into even row 12", 24500, 12, 13},
        {"exactly at the start of row 3", 6000, 4, 3},
        {"last line", 39000, 20, 19},
        {"far past the end", 700000, 20, 19},
    };
    for (const Case &c : cases) {
        LineSlot slots[2] = {};
        // Nonzero presets show that placement clears segment and wipedWidth and marks both slots
        // dirty.
        slots[0].segment = 3;
        slots[1].wipedWidth = 50;
        placeLineSlots(slots, song, c.posMs);
        EXPECT_EQ(slots[0].line, c.slot0) << c.what;
        EXPECT_EQ(slots[1].line, c.slot1) << c.what;
        for (const LineSlot &slot : slots) {
            EXPECT_EQ(slot.dirty, 1);
            EXPECT_EQ(slot.segment, 0);
            EXPECT_EQ(slot.wipedWidth, 0);
        }
    }
}

TEST(PlayerPosition, FiveHundredLineSongPlacesItsLastRows) {
    makeEvenSong(song, 500);  // the last row starts at 998 s, past the 655.35 s of the time marker
    LineSlot slots[2] = {};
    placeLineSlots(slots, song, 999000);
    EXPECT_EQ(slots[0].line, 500);  // past the end: shows nothing
    EXPECT_EQ(slots[1].line, 499);
    placeLineSlots(slots, song, 700000);
    // 700 s at one row every 2 s is row 350.
    EXPECT_EQ(slots[0].line, 350);
    EXPECT_EQ(slots[1].line, 351);
}

TEST(PlayerPosition, RowsOutsideTheDocumentNeverStart) {
    makeEvenSong(song, 3);
    song.lines[3].tags[0].time = 700;  // stale data past the end must not be read as a row
    EXPECT_EQ(rowStartTime(song, 2), 400);
    // Rows beyond lastLine give kNoTime even when stale tags sit there.
    EXPECT_EQ(rowStartTime(song, 3), kNoTime);
    EXPECT_EQ(rowStartTime(song, -1), kNoTime);
    EXPECT_EQ(rowStartTime(song, 500), kNoTime);
    song.lastLine = 12345;
    EXPECT_EQ(validLastLine(song), kMaxLines - 1);
    song.lastLine = -3;
    EXPECT_EQ(validLastLine(song), 0);
}

TEST(FrameEvents, SongChangeAndFreshSlots) {
    // A change is a different path or a different list index.
    EXPECT_EQ(isSongChange("C:\\a.mp3", 2, "C:\\a.mp3", 2), 0);
    EXPECT_EQ(isSongChange("C:\\b.mp3", 2, "C:\\a.mp3", 2), 1);  // another file
    EXPECT_EQ(isSongChange("C:\\a.mp3", 3, "C:\\a.mp3", 2), 1);  // the same file elsewhere in the list
    LineSlot slots[2] = {};
    slots[0].line = 7;
    slots[1].line = 9;
    resetLineSlots(slots);
    EXPECT_EQ(slots[0].line, 0);
    EXPECT_EQ(slots[1].line, 1);
    EXPECT_EQ(slots[0].dirty + slots[1].dirty, 2);
}

}  // namespace play_position_test
