/*
 * Tests the animation editor: writing the registry and switch list as an animation file and
 * reading it back, recording switches from picture keys and timed numbered-file sequences,
 * registering pictures with thumbnails, the folder and digit-run helpers, and saving beside the
 * song. Each test builds an AnimationEdit through freshEdit, fills the registry directly with
 * addPicture or through registerPicture, appends switches, and checks the text or the state that
 * results. FakeFiles is passed to the code under test as a PictureSource, so which files exist and
 * whether a thumbnail can be made are set by the test alone.
 */
#include "images/animation_edit.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/unit/lyrics_test_support.h"

// Found by argument lookup for the record, which lives in the global namespace.
static bool operator==(const FrameSwitch &a, const FrameSwitch &b) { return a.time == b.time && a.number == b.number; }

// Each test file keeps its helpers in a namespace of its own: the files are compiled in batches.
namespace animation_edit_test {

// A folder of files that exist, and thumbnails counted as they are made.
struct FakeFiles {
    // Paths that canOpen reports as existing; they are matched as exact strings, so case and
    // separators must agree with the path asked for.
    std::set<std::string> present;
    int thumbnailsMade = 0;
    // Nonzero makes every later makeThumbnail call return null, which registerPicture must treat
    // as a failed registration.
    int failThumbnails = 0;
    // The context is the FakeFiles bound by source(); the answer is 1 only for a path held in
    // present.
    static int canOpen(const char *path, void *context) { return ((FakeFiles *)context)->present.count(path) > 0; }
    static void *makeThumbnail(const char *, void *context) {
        FakeFiles *files = (FakeFiles *)context;
        if (files->failThumbnails) return nullptr;
        // Handles are the counts 1, 2, 3... cast to pointers, never null, so a test can see
        // exactly which thumbnails were made and later released.
        return (void *)(intptr_t)++files->thumbnailsMade;
    }
    // Binds this object as the callbacks' context, so the FakeFiles must outlive every call that
    // uses the returned source.
    PictureSource source() { return PictureSource{canOpen, makeThumbnail, this}; }
};

static std::unique_ptr<AnimationEdit> freshEdit() {
    std::unique_ptr<AnimationEdit> edit(new AnimationEdit());
    // -1 is the cursor of an empty list, the same value freeAnimationEdit leaves and makeSwitches
    // uses.
    edit->switches.cursor = -1;
    return edit;
}

// Fills the next registry entry directly, without the file check or thumbnail of registerPicture;
// the caller keeps count below the registry's capacity, and entries are written in the order they
// are added.
static void addPicture(AnimationEdit *edit, int32_t number, const std::string &path) {
    PictureEntry &e = edit->registry.entries[edit->registry.count++];
    e.number = number;
    snprintf(e.path, sizeof e.path, "%s", path.c_str());
    e.thumbnail = nullptr;
}

static std::vector<FrameSwitch> switchesOf(const SwitchList &list) {
    // Copies only the first count entries so lists can be compared with the operator== defined for
    // FrameSwitch.
    return std::vector<FrameSwitch>(list.entries, list.entries + list.count);
}


// The static buffer has the writer's worst-case size; the text is copied out before the next call
// reuses it, and a writer result of 0 yields an empty string.
static std::string written(const AnimationEdit &edit, const char *folder) {
    static char buffer[kMaxWrittenAnimationBytes];
    int32_t n = writeAnimationFile(edit.registry, edit.switches, folder, buffer, sizeof buffer);
    return std::string(buffer, (size_t)n);
}

//-----------------------------------------------------------------------------
// The animation file
//-----------------------------------------------------------------------------

TEST(AnimationWriter, Layout) {
    auto edit = freshEdit();
    addPicture(edit.get(), 1, "C:\\songs\\sky.jpg");
    addPicture(edit.get(), 2, "C:\\songs\\night\\moon.jpg");
    // Times are hundredths of a second: 6250 is 62.50 s, written 01:02:50, and 15005 is 150.05 s,
    // written 02:30:05.
    for (FrameSwitch s : {FrameSwitch{0, 1}, FrameSwitch{6250, 2}, FrameSwitch{15005, 1}}) appendSwitch(&edit->switches, s.time, s.number);
    EXPECT_EQ("\r\n@back = 1,sky.jpg\r\n@back = 2,night\\moon.jpg\r\n\r\n"
              "[back=1,00:00:00][back=2,01:02:50][back=1,02:30:05]\r\n",
              written(*edit, "C:\\songs"));
    // The folder's letters in any case, and a folder given with its '\'.
    EXPECT_EQ(written(*edit, "C:\\songs"), written(*edit, "c:\\SONGS\\"));
}

// A line break follows every seventh tag and the file ends with one more line end, so exactly
// seven switches leave an empty last line.
TEST(AnimationWriter, SevenTagsALine) {
    struct Case {
        int32_t switches;
        const char *tail;  // after the picture lines
    } cases[] = {
        {1, "\r\n[back=1,00:00:00]\r\n"},
        {7, "\r\n[back=1,00:00:00][back=1,00:00:01][back=1,00:00:02][back=1,00:00:03][back=1,00:00:04]"
            "[back=1,00:00:05][back=1,00:00:06]\r\n\r\n"},
        {8, "\r\n[back=1,00:00:00][back=1,00:00:01][back=1,00:00:02][back=1,00:00:03][back=1,00:00:04]"
            "[back=1,00:00:05][back=1,00:00:06]\r\n[back=1,00:00:07]\r\n"},
    };
    for (const Case &c : cases) {
        auto edit = freshEdit();
        addPicture(edit.get(), 1, "C:\\a\\p.jpg");
        // Switch i falls at i hundredths, written 00:00:0i, so each tag's place in the expected
        // text is plain.
        for (int32_t i = 0; i < c.switches; i++) appendSwitch(&edit->switches, i, 1);
        EXPECT_EQ(std::string("\r\n@back = 1,p.jpg\r\n") + c.tail, written(*edit, "C:\\a")) << c.switches;
    }
}

TEST(AnimationWriter, NothingToWriteOrNoRoom) {
    auto edit = freshEdit();
    char out[64];
    // The writer returns 0, never a partial file, both when there is nothing to write and when the
    // buffer is too small.
    EXPECT_EQ(0, writeAnimationFile(edit->registry, edit->switches, "C:\\a", out, sizeof out));
    addPicture(edit.get(), 1, "C:\\a\\p.jpg");
    EXPECT_EQ(0, writeAnimationFile(edit->registry, edit->switches, "C:\\a", out, sizeof out));  // no switch
    appendSwitch(&edit->switches, 5, 1);
    edit->registry.count = 0;
    EXPECT_EQ(0, writeAnimationFile(edit->registry, edit->switches, "C:\\a", out, sizeof out));  // no picture
    addPicture(edit.get(), 1, "C:\\a\\p.jpg");
    EXPECT_EQ(0, writeAnimationFile(edit->registry, edit->switches, "C:\\a", out, 20));  // cut short: refused
    EXPECT_LT(0, writeAnimationFile(edit->registry, edit->switches, "C:\\a", out, sizeof out));
}

// Minutes widen past two digits as needed: INT32_MAX is 21474836 s and 47 hundredths, and 21474836
// s is 357913 min 56 s.
TEST(AnimationWriter, LongTimesReadBack) {
    struct Case {
        int32_t time;
        const char *tag;
    } cases[] = {
        {599999, "[back=3,99:59:99]"},
        {600000, "[back=3,100:00:00]"},
        {65432198, "[back=3,10905:21:98]"},
        {INT32_MAX, "[back=3,357913:56:47]"},
    };
    for (const Case &c : cases) {
        auto edit = freshEdit();
        addPicture(edit.get(), 3, "C:\\a\\p.jpg");
        appendSwitch(&edit->switches, c.time, 3);
        std::string file = written(*edit, "C:\\a");
        EXPECT_NE(std::string::npos, file.find(c.tag)) << c.tag;
        std::unique_ptr<AnimationFile> read(new AnimationFile);
        readAnimationFile(file.data(), (int32_t)file.size(), read.get());
        ASSERT_EQ(1, read->switches.count) << c.tag;
        EXPECT_EQ(c.time, read->switches.entries[0].time) << c.tag;
    }
}

// Only a tag exactly as written takes the long-minute reading; the fixed-position form keeps
// its meaning for every other tag.
TEST(AnimationWriter, LongMinuteReadingOnlyForWrittenForm) {
    // The fixed-position reading takes minutes, seconds and hundredths from two-character fields
    // at offsets 0, 3 and 6 after the ',' without checking the separators: in "100:00:00)" that is
    // "10", ":0" and ":0", which gives the worked time in the table.
    struct Case {
        const char *line;
        int32_t time;
    } cases[] = {
        {"[back=1,100:00:00][back=2,100:00:01]", 600000},
        {"[back=1,01:02:50]", 6250},
        {"[back=1,0100:00:00]", 600000},   // leading zero in a long field
        {"[back=1,100:00:00)", (10 * 60 + (':' - '0') * 10) * 100 + (':' - '0') * 10},  // not ']': fixed positions
        {"[back=1,1234567:00:00]", (12 * 60 + 45) * 100 + 70 + (':' - '0')},  // more minutes than a time holds
    };
    // A seven-digit minute field is not taken as long minutes, so "1234567:00:00]" falls back to
    // fields "12", "45" and "7:".
    for (const Case &c : cases) {
        std::unique_ptr<AnimationFile> read(new AnimationFile);
        readAnimationFile(c.line, (int32_t)strlen(c.line), read.get());
        ASSERT_LE(1, read->switches.count) << c.line;
        EXPECT_EQ(c.time, read->switches.entries[0].time) << c.line;
    }
}

// Any registry and switch list the recorder can hold reads back as written.
TEST(AnimationWriter, RoundTripProperty) {
    // A fixed seed makes every round repeat exactly, so a failing round number can be rerun.
    std::mt19937 random(12);
    const std::string folder = "C:\\My Songs";
    const char nameBytes[] = "abcXYZ019 _-.\\\x82\xa0\x83\x5c";  // a Shift-JIS trail byte may be '\'
    for (int round = 0; round < 200; round++) {
        auto edit = freshEdit();
        // Every tenth round may fill the registry up to kMaxPictures; the others stay at 12
        // pictures or fewer.
        int32_t pictures = 1 + (int32_t)(random() % (round % 10 == 0 ? kMaxPictures : 12));
        for (int32_t i = 0; i < pictures; i++) {
            std::string name = "p";
            // Every seventh round draws names long enough that the full path reaches kPathSize - 2
            // bytes, still short enough that addPicture's snprintf never cuts it.
            int32_t length = (int32_t)(random() % (round % 7 == 0 ? kPathSize - folder.size() - 3 : 30));
            for (int32_t k = 0; k < length; k++) name += nameBytes[random() % (sizeof nameBytes - 1)];
            addPicture(edit.get(), 1 + (int32_t)(random() % 100000), folder + "\\" + name);
        }
        int32_t switches = 1 + (int32_t)(random() % (round % 10 == 1 ? kMaxRecordedSwitches : 30));
        int64_t time = 0;
        for (int32_t i = 0; i < switches; i++) {
            // Every third round uses gaps of up to 3000000 hundredths so times pass the two-digit
            // minute form and hit the INT32_MAX clamp; times never decrease, keeping the list in
            // order.
            time += (int64_t)(random() % (round % 3 == 0 ? 3000000 : 5000));
            if (time > INT32_MAX) time = INT32_MAX;
            // Each switch names a number taken from the registry, so every switch refers to a
            // declared picture.
            appendSwitch(&edit->switches, (int32_t)time, edit->registry.entries[random() % pictures].number);
        }
        std::string file = written(*edit, folder.c_str());
        ASSERT_FALSE(file.empty());
        ASSERT_LE((int32_t)file.size(), kMaxAnimationFileBytes);
        std::unique_ptr<AnimationFile> read(new AnimationFile);
        readAnimationFile(file.data(), (int32_t)file.size(), read.get());
        ASSERT_EQ(edit->registry.count, read->frameCount) << round;
        for (int32_t i = 0; i < read->frameCount; i++) {
            EXPECT_EQ(edit->registry.entries[i].number, read->frames[i].number);
            // The name read back is the registered path with the folder and the '\' after it
            // removed.
            EXPECT_EQ(std::string(edit->registry.entries[i].path + folder.size() + 1), read->frames[i].name);
        }
        ASSERT_TRUE(switchesOf(edit->switches) == switchesOf(read->switches)) << round;
    }
}

//-----------------------------------------------------------------------------
// Recording
//-----------------------------------------------------------------------------

TEST(AnimationRecording, KeyReplacesLaterSwitches) {
    auto edit = freshEdit();
    addPicture(edit.get(), 1, "C:\\a\\one.jpg");
    addPicture(edit.get(), 2, "C:\\a\\two.jpg");
    edit->slots[1].frameNumber = 2;
    appendSwitch(&edit->switches, 900, 1);
    appendSwitch(&edit->switches, 1200, 1);
    edit->switches.cursor = 1;
    // Press times are milliseconds recorded in hundredths, so 10000 ms becomes 1000; the switch at
    // 1200, later than that, is dropped and slot 1's picture 2 is appended.
    EXPECT_EQ(1, pressPictureKey(edit.get(), 1, 10000));
    EXPECT_TRUE(switchesOf(edit->switches) == (std::vector<FrameSwitch>{{900, 1}, {1000, 2}}));
    EXPECT_EQ(1, edit->switches.cursor);  // on the new last switch, never on a removed one
    EXPECT_EQ(1, pressPictureKey(edit.get(), 1, 10009));  // the same hundredth replaces it
    EXPECT_EQ(2, edit->switches.count);
    // A key without a picture, or with a number the registry does not hold, records nothing.
    edit->slots[2].frameNumber = 7;
    // Slot 2 names picture 7, which no registry entry holds, and slot 3 was never given a picture.
    EXPECT_EQ(0, pressPictureKey(edit.get(), 2, 20000));
    EXPECT_EQ(0, pressPictureKey(edit.get(), 3, 20000));
    EXPECT_EQ(2, edit->switches.count);
}

TEST(AnimationRecording, FullListRefusesAndKeepsItsSwitches) {
    auto edit = freshEdit();
    // Fills the list to capacity with times 0, 10, 20... so the last time is known for the
    // replacing append below.
    for (int32_t i = 0; i < kMaxRecordedSwitches; i++) ASSERT_EQ(1, appendSwitch(&edit->switches, i * 10, 1));
    EXPECT_EQ(0, appendSwitch(&edit->switches, kMaxRecordedSwitches * 10, 2));
    EXPECT_EQ(kMaxRecordedSwitches, edit->switches.count);
    EXPECT_EQ(1, appendSwitch(&edit->switches, (kMaxRecordedSwitches - 1) * 10, 2));  // replaces the last
    EXPECT_EQ(2, edit->switches.entries[kMaxRecordedSwitches - 1].number);
}

// Slot 0 holds the sequence "001" to "005", registered as pictures 3 to 7.
static std::unique_ptr<AnimationEdit> sequenceEdit(int32_t loop) {
    auto edit = freshEdit();
    for (int32_t n = 1; n <= 7; n++) addPicture(edit.get(), n, "C:\\a\\p" + std::to_string(n) + ".jpg");
    PictureSlot &slot = edit->slots[0];
    slot.isSequence = 1;
    slot.frameNumber = 7;
    snprintf(slot.seqStart, sizeof slot.seqStart, "001");
    snprintf(slot.seqEnd, sizeof slot.seqEnd, "005");
    slot.seqWait = 200;
    slot.seqLoop = loop;
    return edit;
}

// Rendered frames every 25 ms from `from` to `to`.
static void runFrames(AnimationEdit *edit, uint32_t from, uint32_t to) {
    // Steps every 25 ms including `to` itself, as a player calling once per rendered frame would.
    for (uint32_t t = from; t <= to; t += 25) stepSequence(edit, t);
}

TEST(AnimationRecording, SequenceWithoutLoop) {
    auto edit = sequenceEdit(0);
    // The press records picture 3 at 1000 hundredths; each 200 ms wait adds the next picture 20
    // hundredths later until picture 7 at 1080, after which nothing more is added without the
    // loop.
    EXPECT_EQ(1, pressPictureKey(edit.get(), 0, 10000));
    runFrames(edit.get(), 10000, 14000);
    EXPECT_TRUE(switchesOf(edit->switches) ==
                (std::vector<FrameSwitch>{{1000, 3}, {1020, 4}, {1040, 5}, {1060, 6}, {1080, 7}}));
    EXPECT_EQ(1, edit->run.activeSequence);  // ended on its last frame, still the running one
}

TEST(AnimationRecording, SequenceWithLoop) {
    auto edit = sequenceEdit(1);
    pressPictureKey(edit.get(), 0, 10000);
    runFrames(edit.get(), 10000, 11800);
    // With the loop on, picture 7 at 1080 is followed by picture 3 again at 1100; frames up to
    // 11800 ms end the list at 1180.
    EXPECT_TRUE(switchesOf(edit->switches) == (std::vector<FrameSwitch>{{1000, 3}, {1020, 4}, {1040, 5}, {1060, 6},
                                                                       {1080, 7}, {1100, 3}, {1120, 4}, {1140, 5},
                                                                       {1160, 6}, {1180, 7}}));
    // Another key ends the sequence.
    edit->slots[1].frameNumber = 1;
    // The press at 12000 ms records 1200, and the frames that follow add no further sequence
    // switch, so it stays the last one.
    pressPictureKey(edit.get(), 1, 12000);
    runFrames(edit.get(), 12000, 13000);
    EXPECT_EQ(1, edit->switches.entries[edit->switches.count - 1].number);
    EXPECT_EQ(1200, edit->switches.entries[edit->switches.count - 1].time);
}

//-----------------------------------------------------------------------------
// Registry
//-----------------------------------------------------------------------------

TEST(PictureRegistry, RegisterNumbersAndReuses) {
    auto edit = freshEdit();
    FakeFiles files;
    files.present = {"C:\\a\\one.jpg", "C:\\a\\two.jpg"};
    // The first picture in an empty registry gets number 1, and the slot is bound to it.
    EXPECT_EQ(1, registerPicture(edit.get(), 4, "C:\\a\\one.jpg", files.source()));
    EXPECT_EQ(1, edit->slots[4].frameNumber);
    // Renumbering the first entry shows that a new number is one above the largest present: 5
    // gives 6.
    edit->registry.entries[0].number = 5;  // a new entry follows the largest number
    EXPECT_EQ(1, registerPicture(edit.get(), 0, "C:\\a\\two.jpg", files.source()));
    EXPECT_EQ(6, edit->slots[0].frameNumber);
    EXPECT_EQ(1, registerPicture(edit.get(), 1, "C:\\a\\one.jpg", files.source()));  // known: no new thumbnail
    EXPECT_EQ(5, edit->slots[1].frameNumber);
    EXPECT_EQ(2, edit->registry.count);
    EXPECT_EQ(2, files.thumbnailsMade);
    EXPECT_EQ(0, registerPicture(edit.get(), 2, "C:\\a\\missing.jpg", files.source()));
    files.present.insert("C:\\a\\three.jpg");
    files.failThumbnails = 1;
    // The file exists but its thumbnail fails, so nothing is registered and slot 2 stays unbound.
    EXPECT_EQ(0, registerPicture(edit.get(), 2, "C:\\a\\three.jpg", files.source()));
    EXPECT_EQ(0, edit->slots[2].frameNumber);
    EXPECT_EQ(2, edit->registry.count);
    // kPictureSlots is one past the last slot index and is refused even for a known path.
    EXPECT_EQ(0, registerPicture(edit.get(), kPictureSlots, "C:\\a\\one.jpg", files.source()));
}

TEST(PictureRegistry, FullRegistryRefuses) {
    auto edit = freshEdit();
    FakeFiles files;
    for (int32_t i = 0; i <= kMaxPictures; i++) files.present.insert("C:\\a\\" + std::to_string(i) + ".jpg");
    for (int32_t i = 0; i < kMaxPictures; i++)
        ASSERT_EQ(1, registerPicture(edit.get(), 0, ("C:\\a\\" + std::to_string(i) + ".jpg").c_str(), files.source()));
    EXPECT_EQ(0, registerPicture(edit.get(), 0, ("C:\\a\\" + std::to_string(kMaxPictures) + ".jpg").c_str(), files.source()));
    // Registration i, counting from 0, got number i + 1, so "3.jpg" holds number 4 and binds
    // although the registry is full.
    EXPECT_EQ(1, registerPicture(edit.get(), 0, "C:\\a\\3.jpg", files.source()));  // a known one still binds
    EXPECT_EQ(4, edit->slots[0].frameNumber);
}

TEST(PictureRegistry, FreeReleasesEveryThumbnail) {
    // Static so the lambda below can use it without a capture.
    static std::vector<intptr_t> released;
    auto edit = freshEdit();
    FakeFiles files;
    files.present = {"C:\\a\\1.jpg", "C:\\a\\2.jpg"};
    registerPicture(edit.get(), 0, "C:\\a\\1.jpg", files.source());
    registerPicture(edit.get(), 1, "C:\\a\\2.jpg", files.source());
    // Every kind of state is set here so the checks below can show that freeAnimationEdit resets
    // each one.
    snprintf(edit->slots[0].path, kPathSize, "C:\\a\\1.jpg");
    edit->slots[1].isSequence = 1;
    appendSwitch(&edit->switches, 5, 1);
    edit->run.activeSequence = 2;
    freeAnimationEdit(edit.get(), [](void *t) { released.push_back((intptr_t)t); });
    EXPECT_EQ((std::vector<intptr_t>{1, 2}), released);
    EXPECT_EQ(0, edit->registry.count);
    EXPECT_EQ(0, edit->switches.count);
    EXPECT_EQ(-1, edit->switches.cursor);
    EXPECT_STREQ("", edit->slots[0].path);
    EXPECT_EQ(0, edit->slots[1].isSequence);
    EXPECT_EQ(0, edit->run.activeSequence);
}

//-----------------------------------------------------------------------------
// Folders and numbered files
//-----------------------------------------------------------------------------

TEST(PictureFolders, SetAtSongChange) {
    struct Case {
        const char *backPath, *songPath, *want;
    } cases[] = {
        {"", "C:\\songs\\a.mp3", "C:\\songs"},
        {"D:\\pics\\", "C:\\songs\\a.mp3", "D:\\pics"},
        {"D:\\pics", "C:\\songs\\a.mp3", "D:\\pics"},
        {"D:\\pics\\\\", "C:\\songs\\a.mp3", "D:\\pics\\"},  // one '\' taken off
        {"", "a.mp3", ""},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        auto edit = freshEdit();
        setPictureFolders(edit.get(), c.backPath, c.songPath);
        EXPECT_STREQ(c.want, edit->frameBaseDir) << c.backPath << " " << c.songPath;
        EXPECT_STREQ(c.want, edit->lastBrowseDir);
    }
}

TEST(PictureFolders, InsideTheFolder) {
    struct Case {
        const char *path, *folder;
        int inside;
        const char *below;
    } cases[] = {
        {"C:\\songs\\pic.jpg", "C:\\songs", 1, "pic.jpg"},
        {"c:\\SONGS\\sub\\pic.jpg", "C:\\songs", 1, "sub\\pic.jpg"},
        {"C:\\songs\\pic.jpg", "C:\\songs\\", 1, "pic.jpg"},
        {"D:\\x\\pic.jpg", "C:\\songs", 0, "D:\\x\\pic.jpg"},
        {"C:\\songs2\\pic.jpg", "C:\\songs", 0, "C:\\songs2\\pic.jpg"},
        {"C:\\son", "C:\\songs", 0, "C:\\son"},
        {"C:\\songs\\pic.jpg", "", 0, "C:\\songs\\pic.jpg"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.inside, isInsideFolder(c.path, c.folder)) << c.path << " in " << c.folder;
        EXPECT_STREQ(c.below, pathBelowFolder(c.path, c.folder)) << c.path;
    }
    char folder[16];
    // The folder part keeps its trailing '\'.
    EXPECT_EQ(1, copyFolderPart(folder, sizeof folder, "C:\\a\\b.jpg"));
    EXPECT_STREQ("C:\\a\\", folder);
    EXPECT_EQ(0, copyFolderPart(folder, sizeof folder, "b.jpg"));
    // Four bytes cannot hold "C:\a\" and its terminator, so the copy is refused and the buffer is
    // left empty.
    EXPECT_EQ(0, copyFolderPart(folder, 4, "C:\\a\\b.jpg"));
    EXPECT_STREQ("", folder);
}

TEST(NumberedFiles, IncrementKeepsTheWidth) {
    struct Case {
        const char *from, *to;
        int carriedOut;
    } cases[] = {
        {"009", "010", 0}, {"999", "000", 1}, {"1", "2", 0}, {"0", "1", 0}, {"199999999", "200000000", 0}, {"9", "0", 1},
    };
    for (const Case &c : cases) {
        char digits[kSequenceDigitsSize];
        snprintf(digits, sizeof digits, "%s", c.from);
        EXPECT_EQ(!c.carriedOut, incrementDigits(digits)) << c.from;
        EXPECT_STREQ(c.to, digits) << c.from;
    }
    EXPECT_EQ(12u, digitsValue("012"));
    // An empty run has the value 0, and nine digits still fit the unsigned result.
    EXPECT_EQ(0u, digitsValue(""));
    EXPECT_EQ(999999999u, digitsValue("999999999"));
}

TEST(NumberedFiles, LastDigitRule) {
    struct Case {
        const char *path;
        const char *digits;  // null: none
    } cases[] = {
        {"C:\\a\\TEST001.jpg", "001"},
        {"C:\\a\\TEST001b.jpg", "001"},
        {"C:\\clip42\\pic.jpg", "42"},     // digits only in the folder part
        {"C:\\a\\pic.mp3.jpg", "3"},
        {"C:\\a\\pic.jpg", nullptr},
        {"1pic.jpg", nullptr},             // a digit at the very first byte does not count
        {"12pic.jpg", "12"},               // the run reaches back to the first byte
        {"C:\\a\\x12345678901.jpg", "345678901"},  // at most nine digits
        {"", nullptr},
    };
    for (const Case &c : cases) {
        DigitRun run;
        int found = findLastDigitRun(c.path, &run);
        EXPECT_EQ(c.digits != nullptr, found) << c.path;
        if (found && c.digits) EXPECT_EQ(c.digits, std::string(c.path + run.start, (size_t)run.length)) << c.path;
    }
}

TEST(NumberedFiles, NamesStayInTheirBuffer) {
    DigitRun run;
    ASSERT_EQ(1, findLastDigitRun("C:\\a\\T07.jpg", &run));
    char name[16];
    EXPECT_EQ(1, numberedFileName(name, sizeof name, "C:\\a\\T07.jpg", run, "12"));
    EXPECT_STREQ("C:\\a\\T12.jpg", name);
    EXPECT_EQ(1, numberedFileName(name, sizeof name, "C:\\a\\T07.jpg", run, "5"));  // another width
    EXPECT_STREQ("C:\\a\\T5.jpg", name);
    // Twelve bytes cannot hold the 13 characters of "C:\a\T123.jpg" and a terminator, so nothing
    // is written and the name is left empty.
    EXPECT_EQ(0, numberedFileName(name, 12, "C:\\a\\T07.jpg", run, "123"));
    EXPECT_STREQ("", name);
}

TEST(NumberedFiles, ProbeFindsTheLastFile) {
    FakeFiles files;
    for (int n = 7; n <= 12; n++) {
        char name[64];
        snprintf(name, sizeof name, "C:\\songs\\TEST%03d.jpg", n);
        files.present.insert(name);
    }
    files.present.insert("C:\\songs\\TEST014.jpg");  // after a gap: not part of the sequence
    char start[kSequenceDigitsSize], end[kSequenceDigitsSize];
    // The probe counts up from the given file while canOpen finds the next name, so 013 is missing
    // and the end is 012.
    EXPECT_EQ(1, probeSequence("C:\\songs\\TEST007.jpg", FakeFiles::canOpen, &files, start, end));
    EXPECT_STREQ("007", start);
    EXPECT_STREQ("012", end);
    // A path without digits has no sequence to probe.
    EXPECT_EQ(0, probeSequence("C:\\songs\\TEST.jpg", FakeFiles::canOpen, &files, start, end));
    // Every file of a width present: the probe stops before wrapping to "0".
    FakeFiles all;
    for (int n = 0; n <= 9; n++) all.present.insert("C:\\s\\T" + std::to_string(n) + ".jpg");
    EXPECT_EQ(1, probeSequence("C:\\s\\T3.jpg", FakeFiles::canOpen, &all, start, end));
    EXPECT_STREQ("9", end);
}

//-----------------------------------------------------------------------------
// Saving
//-----------------------------------------------------------------------------

TEST(AnimationSave, WritesBesideTheSongOrNothing) {
    // scratchDir, readFile and fileExists come from the shared lyrics test support.
    std::string folder = scratchDir("anm_save");
    std::string base = folder + "/song.mp3", target = folder + "/song.anm";
    // A file left by an earlier run would make the fileExists check below meaningless.
    remove(target.c_str());
    auto edit = freshEdit();
    snprintf(edit->frameBaseDir, kPathSize, "%s", folder.c_str());
    // With nothing recorded the result is kAnimationNothingToSave even for an empty song path, and
    // no file is made.
    EXPECT_EQ(kAnimationNothingToSave, saveAnimation(*edit, base.c_str()));
    EXPECT_EQ(kAnimationNothingToSave, saveAnimation(*edit, ""));
    EXPECT_FALSE(fileExists(target));  // nothing recorded: no file
    // The picture lies below frameBaseDir, so its line holds only "a.jpg"; time 100 hundredths is
    // written 00:01:00.
    addPicture(edit.get(), 1, folder + "\\a.jpg");
    appendSwitch(&edit->switches, 100, 1);
    ASSERT_EQ(kAnimationSaved, saveAnimation(*edit, base.c_str()));
    EXPECT_EQ("\r\n@back = 1,a.jpg\r\n\r\n[back=1,00:01:00]\r\n", readFile(target));
    std::string missing = folder + "/no such folder/song.mp3";
    // A song in a folder that does not exist leaves nothing saved and sets a failure text.
    EXPECT_EQ(kAnimationNotSaved, saveAnimation(*edit, missing.c_str()));
    EXPECT_STRNE("", animationSaveFailure());
    EXPECT_EQ(kAnimationNotSaved, saveAnimation(*edit, ""));  // no song folder
    remove(target.c_str());
}

}  // namespace animation_edit_test
