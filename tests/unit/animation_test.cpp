#include "images/animation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Each test file keeps its helpers in a namespace of its own: the files are compiled in batches.
namespace animation_test {

static std::unique_ptr<AnimationFile> readText(const std::string &text) {
    std::unique_ptr<AnimationFile> file(new AnimationFile);
    readAnimationFile(text.data(), (int32_t)text.size(), file.get());
    return file;
}

struct SwitchCase {
    const char *line;
    std::initializer_list<FrameSwitch> want;
};

TEST(AnimationFile, SwitchLines) {
    SwitchCase cases[] = {
        {"[back=3,01:02:50][back=4,01:03:00]", {{6250, 3}, {6300, 4}}},
        {"[back=3,01:02:50] [back=4,01:03:00]", {{6250, 3}}},  // a space ends the line
        {"[BaCk=12,00:00:05]", {{5, 12}}},
        {"[back=1,00-10x99)", {{1099, 1}}},        // separators and closing bracket not examined
        {"[back=1,00:10:9", {}},                   // cut short by the line end
        {"[back=1 00:10:00]", {}},                 // no ','
        {"[bak=1,00:10:00]", {}},
        {"[back=1,00:00:01][x][back=2,00:00:02]", {{1, 1}}},  // a '[' without "back=" ends the line
        {"[back=12345678901,00:00:00]", {{0, 1234567890}}},  // 10 digits count
        {"[back=,00:00:00]", {{0, 0}}},
        {" [back=1,00:00:01]", {}},                // not at the start of the line
    };
    for (const SwitchCase &c : cases) {
        auto file = readText(c.line);
        ASSERT_EQ((int32_t)c.want.size(), file->switches.count) << c.line;
        int32_t i = 0;
        for (const FrameSwitch &s : c.want) {
            EXPECT_EQ(s.time, file->switches.entries[i].time) << c.line;
            EXPECT_EQ(s.number, file->switches.entries[i].number) << c.line;
            i++;
        }
        EXPECT_EQ(file->switches.count ? 0 : -1, file->switches.cursor);
    }
}

TEST(AnimationFile, DigitsAreTakenWithoutATest) {
    auto file = readText("[back=1a,0A:00:00]");
    ASSERT_EQ(1, file->switches.count);
    EXPECT_EQ(10 + ('a' - '0'), file->switches.entries[0].number);
    EXPECT_EQ(('A' - '0') * 6000, file->switches.entries[0].time);
}

TEST(AnimationFile, FrameLines) {
    struct Case {
        const char *line;
        int32_t number;
        const char *name;
    } cases[] = {
        {"@BACK==  2,sub\\b.bmp", 2, "sub\\b.bmp"},
        {"@back = 1,sky.jpg", 1, "sky.jpg"},
        {"@back\t=\t7,a b.jpg  ", 7, "a b.jpg  "},  // the name runs to the end of the line
        {"@back=3,", 3, ""},
    };
    for (const Case &c : cases) {
        auto file = readText(c.line);
        ASSERT_EQ(1, file->frameCount) << c.line;
        EXPECT_EQ(c.number, file->frames[0].number) << c.line;
        EXPECT_STREQ(c.name, file->frames[0].name) << c.line;
    }
    EXPECT_EQ(0, readText("@back = 1 sky.jpg")->frameCount);  // no ','
    EXPECT_EQ(0, readText("@bac = 1,sky.jpg")->frameCount);
    auto longName = readText("@back=1," + std::string(kFrameNameSize, 'x'));
    ASSERT_EQ(1, longName->frameCount);  // a name too long for a path is kept empty, never cut
    EXPECT_STREQ("", longName->frames[0].name);
}

TEST(AnimationFile, WholeFileWithEveryLineEnd) {
    for (const char *end : {"\r\n", "\n", "\r"}) {
        std::string e = end;
        auto file = readText(e + "@back = 1,sky.jpg" + e + "@back = 2,night\\moon.jpg" + e + "; note" + e + e +
                             "[back=1,00:00:00][back=2,01:02:50][back=1,02:30:05]" + e);
        ASSERT_EQ(2, file->frameCount) << (int)end[0];
        EXPECT_STREQ("night\\moon.jpg", file->frames[1].name);
        ASSERT_EQ(3, file->switches.count);
        EXPECT_EQ(15005, file->switches.entries[2].time);
    }
}

TEST(AnimationFile, LineAndByteLimits) {
    std::string text;
    for (int i = 0; i < kMaxAnimationLines + 10; i++) text += "[back=1,00:00:01]\r\n";
    EXPECT_EQ(kMaxAnimationLines, readText(text)->switches.count);

    std::string padded(kMaxAnimationFileBytes - 10, ';');
    EXPECT_EQ(0, readText(padded + "\n[back=1,00:00:01]")->switches.count);  // past the bytes read

    std::string oneLine;
    while (oneLine.size() < (size_t)kMaxAnimationFileBytes) oneLine += "[back=,00:00:00]";
    auto full = readText(oneLine);
    EXPECT_EQ(kMaxAnimationFileBytes / 16, full->switches.count);
    EXPECT_EQ(0, readText("")->switches.count);
}

static SwitchList makeSwitches(std::initializer_list<FrameSwitch> entries) {
    SwitchList list;
    list.count = 0;
    for (const FrameSwitch &s : entries) list.entries[list.count++] = s;
    list.cursor = list.count ? 0 : -1;
    return list;
}

// One step forward per frame while the next switch lies before the position; after a seek back,
// one step back per frame until the switch in force is not after the position.
TEST(SwitchCursor, StepsOneSwitchPerFrame) {
    static SwitchList list = makeSwitches({{0, 1}, {500, 2}, {1000, 3}, {1500, 1}});
    struct Step {
        uint32_t posMs;
        int32_t cursor;
    } steps[] = {
        {0, 0},     {4990, 0},  {5010, 1},  {9999, 1},  {10020, 2}, {20000, 3}, {20000, 3},
        {1000, 2},  // seek back: one switch per frame
        {1000, 1},  {1000, 0},  {1000, 0},  {5000, 0},  {5020, 1},
    };
    for (const Step &s : steps) {
        stepSwitchCursor(&list, s.posMs);
        EXPECT_EQ(s.cursor, list.cursor) << s.posMs;
    }
    EXPECT_EQ(2, currentSwitchNumber(list));
}

TEST(SwitchCursor, SeekForwardCatchesUpOneSwitchPerFrame) {
    static SwitchList list = makeSwitches({{0, 1}, {100, 2}, {200, 3}, {300, 4}});
    for (int32_t want : {1, 2, 3, 3}) {
        stepSwitchCursor(&list, 60000);
        EXPECT_EQ(want, list.cursor);
    }
    static SwitchList empty = makeSwitches({});
    stepSwitchCursor(&empty, 1000);
    EXPECT_EQ(-1, empty.cursor);
    EXPECT_EQ(-1, currentSwitchNumber(empty));
}

TEST(FrameList, FirstFrameWithTheNumberOrTheFirstFrame) {
    FrameDeclaration frames[3] = {{4, "a"}, {7, "b"}, {7, "c"}};
    EXPECT_EQ(1, frameIndexFor(frames, 3, 7));
    EXPECT_EQ(0, frameIndexFor(frames, 3, 4));
    EXPECT_EQ(0, frameIndexFor(frames, 3, 9));
    EXPECT_EQ(0, frameIndexFor(frames, 0, 7));
}

}  // namespace animation_test
