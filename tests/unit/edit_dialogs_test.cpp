/*
 * Exercises the logic behind three recorder dialogs: song information, lyric line edit and tag
 * time adjust. Each fill function writes a LyricsDocument's values into a FakeDialog's controls,
 * and the matching store function reads the edited control text back into the document, reporting
 * whether anything changed or was refused. The fixture rebuilds a three-row song before each test,
 * and looping tests call SetUp again to start every case from that song. noteLineEdited and
 * noteTagAdjusted then carry an edit into RecorderState and the LineSlot views, marking slots
 * dirty and pruning undo records.
 */
#include "recorder/edit_dialogs.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "resources/resource_ids.h"
#include "tests/unit/fake_dialog.h"
#include "tests/unit/lyrics_test_support.h"
#include "tests/unit/player_test_song.h"

// Each test file keeps its helpers in a namespace of its own: the files are compiled in batches.
namespace edit_dialogs_test {

namespace {

// Shift-JIS "メ": its trail byte 0x81 has the value of a lead byte.
const char kMe[] = "\x83\x81";
// A two-byte character used to check that stored text is cut before a character that would not fit
// whole.
const char kKa[] = "\x83\x4A";  // "カ"

std::string repeated(char c, size_t n) { return std::string(n, c); }

// Row tags are given as {time, position}, times in hundredths of a second and positions as byte
// offsets; the tag at the text's length closes the row.
class EditDialogs : public ::testing::Test {
  protected:
    LyricsDocument doc;
    void SetUp() override {
        clearTestSong(doc);
        // Row 0 has one in-line tag at byte 5 between its start tag and its closing tag; rows 1
        // and 2 have only start and closing tags.
        setTestLine(doc, 0, "abcdefghij", {{100, 0}, {150, 5}, {200, 10}});
        setTestLine(doc, 1, "klmnopqrst", {{300, 0}, {400, 10}});
        setTestLine(doc, 2, "uvwxyz", {{500, 0}, {600, 6}});
    }
};

}  // namespace

//-----------------------------------------------------------------------------
// Song information
//-----------------------------------------------------------------------------

TEST_F(EditDialogs, SongInformationRoundTrip) {
    // Words and music stay empty so the fill can be seen writing an empty field.
    snprintf(doc.songInfo.title, kSongInfoSize, "Title");
    snprintf(doc.songInfo.artist, kSongInfoSize, "Artist");
    snprintf(doc.songInfo.moaBy, kSongInfoSize, "Me");
    snprintf(doc.fontName, kFontNameSize, "Arial");
    doc.fontSize = 40;
    FakeDialog d;
    DialogControls c = d.controls();
    fillSongInfoControls(doc, &c);
    EXPECT_EQ(d.text[IDC_SONGINFO_TITLE], "Title");
    EXPECT_EQ(d.text[IDC_SONGINFO_ARTIST], "Artist");
    EXPECT_EQ(d.text[IDC_SONGINFO_WORDS], "");
    EXPECT_EQ(d.text[IDC_SONGINFO_MOA_BY], "Me");
    EXPECT_EQ(d.text[IDC_SONGINFO_FONT_SIZE], "40");
    d.text[IDC_SONGINFO_FONT_LIST] = "Arial";  // the list selects the document's font

    // With every control holding the document's own values the store returns 0.
    EXPECT_EQ(storeSongInfoControls(&c, 32, doc), 0) << "OK without edits changes nothing";

    d.text[IDC_SONGINFO_TITLE] = "New title";
    d.text[IDC_SONGINFO_WORDS] = "Words";
    d.text[IDC_SONGINFO_MUSIC] = "Music";
    d.text[IDC_SONGINFO_FONT_LIST] = "Courier New";
    d.text[IDC_SONGINFO_FONT_SIZE] = "28";
    // Fields the dialog did not touch, artist and the moa author, keep their values after the
    // store.
    EXPECT_EQ(storeSongInfoControls(&c, 32, doc), 1);
    EXPECT_STREQ(doc.songInfo.title, "New title");
    EXPECT_STREQ(doc.songInfo.artist, "Artist");
    EXPECT_STREQ(doc.songInfo.words, "Words");
    EXPECT_STREQ(doc.songInfo.music, "Music");
    EXPECT_STREQ(doc.songInfo.moaBy, "Me");
    EXPECT_STREQ(doc.fontName, "Courier New");
    EXPECT_EQ(doc.fontSize, 28);
}

TEST_F(EditDialogs, FontSizeFallsBackToTheDefaultUnlessAnUnsignedNumber) {
    struct Case {
        const char *text;
        int32_t size;
    } cases[] = {
        {"28", 28}, {" 7 ", 7}, {"0", 0}, {"", 32}, {"abc", 32}, {"12pt", 32}, {"-5", 32},
        {"+5", 32}, {"99999999999999999999", 32}, {"2147483646", 2147483646},
    };
    for (const Case &c : cases) EXPECT_EQ(fontSizeFromField(c.text, 32), c.size) << c.text;

    FakeDialog d;
    DialogControls c = d.controls();
    fillSongInfoControls(doc, &c);
    // The second argument of storeSongInfoControls is the fallback, so a size field of "big"
    // stores 44.
    d.text[IDC_SONGINFO_FONT_SIZE] = "big";
    storeSongInfoControls(&c, 44, doc);
    EXPECT_EQ(doc.fontSize, 44);
}

TEST_F(EditDialogs, SongInformationFieldsAreCutAtAWholeCharacterWithinTheirSize) {
    FakeDialog d;
    DialogControls c = d.controls();
    fillSongInfoControls(doc, &c);
    // The title field holds 499 bytes before its terminator, so 700 letters are cut to 499.
    d.text[IDC_SONGINFO_TITLE] = repeated('t', 700);
    // 498 letters plus the two-byte character would need bytes 498 and 499 plus a terminator at
    // 500, past the field, so the character is dropped whole instead of split.
    d.text[IDC_SONGINFO_ARTIST] = repeated('a', 498) + kKa;  // the character would end at byte 500
    d.text[IDC_SONGINFO_WORDS] = repeated('w', 497) + kKa;   // ends at byte 499: fits
    // The font name field is smaller: 98 letters plus the two-byte character would end past it, so
    // only the letters are kept.
    d.text[IDC_SONGINFO_FONT_LIST] = repeated('f', 98) + kKa;
    d.text[IDC_SONGINFO_FONT_SIZE] = "30";
    storeSongInfoControls(&c, 32, doc);
    EXPECT_EQ(std::string(doc.songInfo.title), repeated('t', 499));
    EXPECT_EQ(std::string(doc.songInfo.artist), repeated('a', 498));
    EXPECT_EQ(std::string(doc.songInfo.words), repeated('w', 497) + kKa);
    EXPECT_EQ(std::string(doc.fontName), repeated('f', 98));
}

//-----------------------------------------------------------------------------
// Lyric edit
//-----------------------------------------------------------------------------

TEST_F(EditDialogs, LineEditFitsTheTagsToTheNewText) {
    std::string meText = std::string("abcd") + kMe + "fghi";  // "メ" at bytes 4 and 5
    struct Case {
        const char *name;
        std::string edited;
        std::initializer_list<TestTag> tags;  // of row 0, text "abcdefghij"
        std::string after;
    } cases[] = {
        {"shortened: tags past the end go, a fresh closing tag from the next start",
         "abcd", {{100, 0}, {150, 5}, {200, 10}}, "abcd|100:0 300:4 0:0"},
        {"shortened onto an in-line tag: it closes the line", "abcde", {{100, 0}, {150, 5}, {200, 10}},
         "abcde|100:0 150:5"},
        {"lengthened: the old closing tag stays, a new one at the end", "abcdefghijkl",
         {{100, 0}, {150, 5}, {200, 10}}, "abcdefghijkl|100:0 150:5 200:10 300:12 0:0"},
        {"a tag inside a double-byte character moves to its end; one after it stays", meText,
         {{100, 0}, {150, 5}, {170, 6}, {200, 10}}, meText + "|100:0 150:6 170:6 200:10"},
        {"a line break ends the text", "abc\r\ndef", {{100, 0}, {150, 5}, {200, 10}}, "abc|100:0 300:3 0:0"},
        {"no in-line tags", "xy", {{100, 0}, {200, 10}}, "xy|100:0 300:2 0:0"},
    };
    // SetUp resets the whole song per case before row 0 gets that case's tags, and row 1 is
    // checked to show the edit stays in its own row.
    for (const Case &c : cases) {
        SetUp();
        setTestLine(doc, 0, "abcdefghij", c.tags);
        EXPECT_EQ(applyLineEdit(doc, 0, c.edited.c_str()), kLineEditChanged) << c.name;
        EXPECT_EQ(rowSummary(doc.lines[0]), c.after) << c.name;
        EXPECT_EQ(rowSummary(doc.lines[1]), "klmnopqrst|300:0 400:10") << c.name;
    }
}

// Row 2 has no next row to borrow a time from, so the new closing tag is the last kept tag's 500
// plus 300 hundredths, giving 800 at byte 3.
TEST_F(EditDialogs, LastLineClosesThreeSecondsAfterItsLastTag) {
    EXPECT_EQ(applyLineEdit(doc, 2, "uvw"), kLineEditChanged);
    EXPECT_EQ(rowSummary(doc.lines[2]), "uvw|500:0 800:3 0:0");
}

// Row text holds 159 bytes: 158 letters plus the two-byte character would end at byte 160, so the
// character is dropped; 157 plus it ends exactly at 159 and is kept.
TEST_F(EditDialogs, LineEditIsCutAtAWholeCharacterWithin159Bytes) {
    struct Case {
        std::string edited, stored;
    } cases[] = {
        {repeated('a', 300), repeated('a', 159)},
        {repeated('a', 158) + kKa, repeated('a', 158)},
        {repeated('a', 157) + kKa, repeated('a', 157) + kKa},
    };
    for (const Case &c : cases) {
        SetUp();
        EXPECT_EQ(applyLineEdit(doc, 0, c.edited.c_str()), kLineEditChanged);
        EXPECT_EQ(std::string(doc.lines[0].text), c.stored);
        // The stored length must agree with the cut text, not with the edited text.
        EXPECT_EQ(textLengthOf(doc.lines[0]), (int32_t)c.stored.size());
    }
}

TEST_F(EditDialogs, EmptyLineEditIsRefusedAndChangesNothing) {
    std::string before = documentSummary(doc);
    // Text that begins with a line break is cut to nothing there, so it is refused just like an
    // empty edit.
    const char *refused[] = {"", "\r\nabc", "\n"};
    for (const char *edited : refused) EXPECT_EQ(applyLineEdit(doc, 0, edited), kLineEditRefused);
    EXPECT_EQ(applyLineEdit(doc, -1, "abc"), kLineEditRefused);
    EXPECT_EQ(applyLineEdit(doc, kMaxLines, "abc"), kLineEditRefused);
    EXPECT_EQ(documentSummary(doc), before);
    // Retyping the row's own text reports kLineEditUnchanged and also leaves the document as it
    // was.
    EXPECT_EQ(applyLineEdit(doc, 0, "abcdefghij"), kLineEditUnchanged);
    EXPECT_EQ(documentSummary(doc), before);
}

TEST_F(EditDialogs, LineEditThroughTheDialogControls) {
    LineSlot slots[2] = {};
    slots[0].line = 2;
    slots[1].line = 1;
    // With these slots, 2 gives slots[1]'s line, row 1; 0 and 3 below give -1, as does 1 once
    // slots[0] shows a row past the song's last line.
    int32_t row = editedLineRow(doc, slots, 2);
    ASSERT_EQ(row, 1);
    FakeDialog d;
    DialogControls c = d.controls();
    fillLineEditControls(doc, row, &c);
    EXPECT_EQ(d.text[IDC_LYRIC_TEXT], "klmnopqrst");
    d.text[IDC_LYRIC_TEXT] = "";
    EXPECT_EQ(storeLineEditControls(&c, doc, row), kLineEditRefused);
    d.text[IDC_LYRIC_TEXT] = "klmno";
    EXPECT_EQ(storeLineEditControls(&c, doc, row), kLineEditChanged);
    // The closing tag takes 500, the start time of row 2, at the new end of 5.
    EXPECT_EQ(rowSummary(doc.lines[1]), "klmno|300:0 500:5 0:0");
    RecorderState state = {};
    // Only the slot showing the edited row is marked dirty, and the song is flagged as modified.
    noteLineEdited(state, slots, row);
    EXPECT_EQ(state.modified, 1);
    EXPECT_EQ(slots[1].dirty, 1);
    EXPECT_EQ(slots[0].dirty, 0);

    EXPECT_EQ(editedLineRow(doc, slots, 0), -1);
    EXPECT_EQ(editedLineRow(doc, slots, 3), -1);
    slots[0].line = doc.lastLine + 1;  // a row past the song shows nothing
    EXPECT_EQ(editedLineRow(doc, slots, 1), -1);
}

//-----------------------------------------------------------------------------
// Tag adjust
//-----------------------------------------------------------------------------

TEST_F(EditDialogs, TagTimeShownAsMinutesSecondsHundredthsAndStoredBackUnchanged) {
    // 6525 hundredths splits into 1 minute, 5 seconds and 25 hundredths for the three fields.
    setTestLine(doc, 0, "abcdefghij", {{100, 0}, {6525, 5}, {17000, 10}});
    AdjustedTag tag = {0, 0, 1};
    FakeDialog d;
    DialogControls c = d.controls();
    fillTagAdjustControls(doc.lines[0].tags[1].time, &c);
    EXPECT_EQ(d.text[IDC_TAG_MINUTES], "1");
    EXPECT_EQ(d.text[IDC_TAG_SECONDS], "5");
    EXPECT_EQ(d.text[IDC_TAG_HUNDREDTHS], "25");
    // Storing the fields unchanged returns 0 and keeps the time.
    EXPECT_EQ(storeTagAdjustControls(&c, doc, tag), 0);
    EXPECT_EQ(doc.lines[0].tags[1].time, 6525);
    // Seconds past 59 are not carried into minutes but simply summed: 6000 + 7500 + 25 = 13525,
    // which lies between the neighbouring times 100 and 17000, so it is accepted and the tag's
    // position is unchanged.
    d.text[IDC_TAG_SECONDS] = "75";
    EXPECT_EQ(storeTagAdjustControls(&c, doc, tag), 1);
    EXPECT_EQ(doc.lines[0].tags[1].time, 6000 + 7500 + 25);
    EXPECT_EQ(doc.lines[0].tags[1].pos, 5);
}

// A tag's time may equal but not pass its neighbours' times; a refused store leaves the old time,
// and the refusal text names the allowed range as [minutes:seconds:hundredths], so 150 hundredths
// shows as [00:01:50].
TEST_F(EditDialogs, TagTimeOutsideItsNeighboursIsRefusedWithTheAllowedRange) {
    // Row 0: 1.00 s at 0, 1.50 s at 5, 2.00 s at the end.
    struct Case {
        int32_t slot;
        const char *seconds, *hundredths;
        int result;
        int32_t stored;
        const char *range;  // in the refusal
    } cases[] = {
        {1, "1", "0", 1, 100, nullptr},        // at the tag before it
        {1, "2", "0", 1, 200, nullptr},        // at the tag after it
        {1, "0", "99", kTagAdjustRefused, 150, "[00:01:00] \x82\xa9\x82\xe7 [00:02:00]"},
        {1, "2", "1", kTagAdjustRefused, 150, "[00:01:00] \x82\xa9\x82\xe7 [00:02:00]"},
        {0, "1", "51", kTagAdjustRefused, 100, "[00:00:00] \x82\xa9\x82\xe7 [00:01:50]"},
        {2, "1", "49", kTagAdjustRefused, 200, "[00:01:50] "},
        {2, "6000", "0", 1, 600000, nullptr},  // the closing tag has nothing after it
    };
    for (const Case &c : cases) {
        SetUp();
        AdjustedTag tag = {0, 0, c.slot};
        FakeDialog d;
        DialogControls controls = d.controls();
        d.text[IDC_TAG_MINUTES] = "0";
        d.text[IDC_TAG_SECONDS] = c.seconds;
        d.text[IDC_TAG_HUNDREDTHS] = c.hundredths;
        EXPECT_EQ(storeTagAdjustControls(&controls, doc, tag), c.result) << c.slot << " " << c.seconds;
        EXPECT_EQ(doc.lines[0].tags[c.slot].time, c.stored) << c.slot << " " << c.seconds;
        if (!c.range) continue;
        char text[256];
        formatTagAdjustRefusal(text, sizeof text, doc, tag);
        EXPECT_NE(std::string(text).find(c.range), std::string::npos) << text;
    }
}

// The time is minutes * 6000 + seconds * 100 + hundredths, and a field that is not an unsigned
// number, including "-1" and "x", counts as 0.
TEST(TagAdjust, FieldsReadAsUnsignedNumbersWithoutOverflow) {
    struct Case {
        const char *minutes, *seconds, *hundredths;
        int32_t time;
    } cases[] = {
        {"1", "5", "25", 6525},
        {"0", "75", "0", 7500},
        {"0", "0", "250", 250},
        {"", "5", "x", 500},
        {"-1", "2", "3", 203},
        {"99", "59", "99", 599999},
        {"100", "0", "0", 600000},  // a song of 100 minutes and more has such times
        {"71582", "47", "29", kLatestTime},
        {"71582", "47", "30", kLatestTime},
        {"4294967296", "4294967296", "4294967296", kLatestTime},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tagTimeFromFields(c.minutes, c.seconds, c.hundredths), c.time)
            << c.minutes << " " << c.seconds << " " << c.hundredths;
}

// hoverTag is a tag slot plus one, 0 meaning no marker is hovered, and the pointer's height picks
// the list, upper or lower, whose LineSlot supplies the row.
TEST_F(EditDialogs, AdjustedTagIsTheHoveredMarkerOfTheListUnderThePointer) {
    LineSlot slots[2] = {};
    slots[0].line = 0;
    slots[1].line = 1;
    struct Case {
        int32_t mouseY, hoverTag;
        int found;
        AdjustedTag tag;
    } cases[] = {
        {130, 2, 1, {0, 0, 1}},   // upper list, first in-line tag
        {100, 1, 1, {0, 0, 0}},   // above 112 still the upper list: the start tag
        {210, 2, 1, {1, 1, 1}},   // lower list: its closing tag
        {210, 4, 0, {}},          // slot 3 of row 1 is empty
        {130, 0, 0, {}},          // no marker under the pointer
        {300, 2, 0, {}},          // below both lists
    };
    for (const Case &c : cases) {
        // The tag is pre-filled with -1 and is only compared when a marker was found.
        AdjustedTag tag = {-1, -1, -1};
        EXPECT_EQ(findAdjustedTag(doc, slots, c.mouseY, c.hoverTag, &tag), c.found) << c.mouseY;
        if (!c.found) continue;
        EXPECT_EQ(tag.listRow, c.tag.listRow) << c.mouseY;
        EXPECT_EQ(tag.line, c.tag.line) << c.mouseY;
        EXPECT_EQ(tag.slot, c.tag.slot) << c.mouseY;
    }
}

TEST(AfterAnEdit, LineEditDropsTheUndoRecordsTouchingItsLine) {
    RecorderState state = {};
    auto record = [](int32_t line, int32_t changedLine, int32_t index) {
        UndoRecord r = {};
        r.kind = Added;
        r.line = line;
        r.index = index;
        r.changeCount = 1;
        // The first value of a change is the row it touches, which can differ from the record's
        // own line.
        r.changes[0] = {changedLine, 1, {kNoTime, 0}};
        return r;
    };
    state.undoHistory[0] = record(2, 2, 10);
    state.undoHistory[1] = record(1, 1, 11);  // an edit of the line
    state.undoHistory[2] = record(3, 3, 12);
    state.undoHistory[3] = record(2, 1, 13);  // the next line's start moved its closing tag
    state.undoHistory[4] = record(4, 4, 14);
    state.undoCount = 5;
    LineSlot slots[2] = {};
    slots[0].line = 1;
    slots[1].line = 2;
    // Editing row 1 drops the records with indexes 11 and 13, as both touch row 1, and packs the
    // other three down in their order.
    noteLineEdited(state, slots, 1);
    ASSERT_EQ(state.undoCount, 3);
    EXPECT_EQ(state.undoHistory[0].index, 10);
    EXPECT_EQ(state.undoHistory[1].index, 12);
    EXPECT_EQ(state.undoHistory[2].index, 14);
    EXPECT_EQ(slots[0].dirty, 1);
    EXPECT_EQ(slots[1].dirty, 0);

    // A new tag time marks the slot showing row 2 as dirty but leaves every undo record in place.
    noteTagAdjusted(state, slots, 2);
    EXPECT_EQ(state.undoCount, 3) << "a new time keeps the undo records";
    EXPECT_EQ(slots[1].dirty, 1);
}

}  // namespace edit_dialogs_test
