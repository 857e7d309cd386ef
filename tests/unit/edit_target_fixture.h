// The fixture of the recorder's edit tests: a cleared test song, a fresh recorder state, the two
// line slots on rows 0 and 1, the play position at 0, and the edits' status texts caught.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "display/line_slot.h"
#include "recorder/tag_edit.h"
#include "tests/unit/player_test_song.h"

class EditTargetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        clearTestSong(doc);
        state = RecorderState{};
        slots[0] = LineSlot{};
        slots[1] = LineSlot{};
        slots[1].line = 1;
        posMs = 0;
        tagEditStatusSink = captureStatus;
        lastStatus.clear();
        statusCount = 0;
    }
    void TearDown() override { tagEditStatusSink = nullptr; }

    EditTarget edit() { return EditTarget{doc, state, slots, posMs}; }

    static void captureStatus(const char *text) {
        lastStatus = text;
        statusCount++;
    }
    static inline std::string lastStatus;  // the newest status text
    static inline int statusCount;         // status texts since SetUp

    LyricsDocument doc;
    RecorderState state;
    LineSlot slots[2];
    uint32_t posMs = 0;
};
