/*
 * Checks the lyrics writer in two layers: formatLyricsFile, run on a document built directly in
 * the global lyrics and compared byte for byte, and writeLyrics, which turns a song path into its
 * .moa target, writes a temporary file in the same folder and hands both paths to replaceFileHook.
 * Tests swap that hook for one that refuses or records, and restore it before any save that must
 * succeed. Each test runs under LyricsTest, so the settings it changes are put back, and files
 * that successful saves create are removed.
 */
#include <gtest/gtest.h>

#include <string.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lyrics/lyrics_path.h"
#include "lyrics/lyrics_writer.h"
#include "resources/texts.h"
#include "lyrics_test_support.h"

// Each test file keeps its helpers in a namespace of its own: the files are compiled in batches.
namespace lyrics_writer_test {

using WriteLyrics = LyricsTest;

struct RowSpec {
    const char *text;
    std::vector<TimeTag> slots;  // slot 0 first
    int blankBefore;
};

// Rebuilds the global document from nothing. Rows, song fields and font are cleared or reset to
// the defaults first, so nothing from an earlier case carries over, and slots past a row's list
// keep whatever clearLyricsRows left. An empty list still leaves lastLine at 0, pointing at a
// cleared row 0.
static void setDocument(const std::vector<RowSpec> &rows) {
    clearLyricsRows(lyrics);
    clearSongInfo(lyrics.songInfo);
    snprintf(lyrics.fontName, sizeof lyrics.fontName, "%s", settings.DefaultFont);
    lyrics.fontSize = settings.DefaultFontSize;
    for (size_t r = 0; r < rows.size(); r++) {
        // snprintf cuts text longer than kLineTextSize - 1 bytes and always terminates it.
        snprintf(lyrics.lines[r].text, kLineTextSize, "%s", rows[r].text);
        for (size_t k = 0; k < rows[r].slots.size(); k++) lyrics.lines[r].tags[k] = rows[r].slots[k];
        lyrics.lines[r].blankBefore = rows[r].blankBefore;
    }
    lyrics.lastLine = rows.empty() ? 0 : (int32_t)rows.size() - 1;
}

// The buffer is static to keep kMaxLyricsFileSize bytes off the stack. A negative count means the
// text did not fit, and it becomes a marker string that no expected output equals.
static std::string formatted() {
    static char bytes[kMaxLyricsFileSize];
    int32_t n = formatLyricsFile(lyrics, settings.DefaultFont, bytes, sizeof bytes);
    return n < 0 ? "<overflow>" : std::string(bytes, (size_t)n);
}

// With no song fields and the default font the header is just three line breaks, so this precedes
// the rows in most expectations.
static const std::string kEmptyHeader = "\r\n\r\n\r\n";

// Times are centiseconds written as [mm:ss:cc], so 6203 is 62.03 s and gives [01:02:03]. The gap
// rule compares a closing time with the next start: 200 to 901 is 7.01 s and adds an empty line,
// while 200 to 900 is exactly 7 s and adds none.
TEST_F(WriteLyrics, Bytes) {
    useDefaultFont("Default", 32);
    struct Case {
        const char *name;
        std::vector<RowSpec> rows;
        std::string lines;  // what follows the header
    } const cases[] = {
        {"first row untimed: header only", {{"a", {{kNoTime, 0}}, 0}}, ""},
        {"no in-line tag, no closing time: no empty line after it", {{"la", {{6203, 0}}, 0}}, "[01:02:03]la\r\n"},
        {"closing tag equal to the next start is left out; gap within 7 s",
         {{"a", {{100, 0}, {300, 1}, {0, 0}}, 0}, {"b", {{300, 0}}, 0}}, "[00:01:00]a\r\n[00:03:00]b\r\n"},
        {"a gap of more than 7 s gives an empty line",
         {{"a", {{100, 0}, {200, 1}, {0, 0}}, 0}, {"b", {{901, 0}}, 0}},
         "[00:01:00]a[00:02:00]\r\n\r\n[00:09:01]b\r\n"},
        {"exactly 7 s gives none", {{"a", {{100, 0}, {200, 1}, {0, 0}}, 0}, {"b", {{900, 0}}, 0}},
         "[00:01:00]a[00:02:00]\r\n[00:09:00]b\r\n"},
        {"in-line tags and a closing tag that differs",
         {{"lala", {{6500, 0}, {6600, 2}, {9000, 4}, {0, 0}}, 0}}, "[01:05:00]la[01:06:00]la[01:30:00]\r\n\r\n"},
        {"closing tag at time 0 is left out", {{"ab", {{100, 0}, {150, 1}, {0, 2}}, 0}},
         "[00:01:00]a[00:01:50]b\r\n\r\n"},
        {"blankBefore", {{"a", {{100, 0}, {150, 1}, {0, 0}}, 0}, {"b", {{150, 0}}, 1}},
         "[00:01:00]a\r\n\r\n[00:01:50]b\r\n"},
        {"text after the last tag of an unclosed line is kept", {{"lala", {{100, 0}, {150, 2}}, 0}},
         "[00:01:00]la[00:01:50]la\r\n\r\n"},
    };
    for (const Case &c : cases) {
        setDocument(c.rows);
        EXPECT_EQ(formatted(), kEmptyHeader + c.lines) << c.name;
    }
    // formatted() is called here only for its effect on the document; the check then reads slot 1,
    // where "la" gives position 2.
    setDocument({{"la", {{6203, 0}}, 0}});
    formatted();
    EXPECT_EQ(lyrics.lines[0].tags[1].pos, 2);  // the line's end is recorded in slot 1
}

// Fields come out in a fixed order, Title, Artist, Words, Music, MoaBy, whatever order they were
// set in. The two font lines appear once the document's font name and size differ from the
// defaults.
TEST_F(WriteLyrics, HeaderLines) {
    useDefaultFont("Default", 32);
    setDocument({});
    strcpy(lyrics.songInfo.title, "T");
    strcpy(lyrics.songInfo.moaBy, "M");
    EXPECT_EQ(formatted(), "\r\n\r\n@Title  = T\r\n@MoaBy  = M\r\n\r\n");  // empty fields write nothing
    strcpy(lyrics.songInfo.artist, "A");
    strcpy(lyrics.songInfo.words, "W");
    strcpy(lyrics.songInfo.music, "Mu");
    strcpy(lyrics.fontName, "Gothic");
    lyrics.fontSize = 28;
    EXPECT_EQ(formatted(), "\r\n\r\n@Title  = T\r\n@Artist = A\r\n@Words  = W\r\n@Music  = Mu\r\n@MoaBy  = M\r\n"
                           "\r\n@Font_Name = Gothic\r\n@Font_Size = 28\r\n\r\n");
}

TEST_F(WriteLyrics, WorstCaseFits) {
    // 500 rows of 159 bytes, nine in-line tags each with the longest time text, positions going
    // backwards so that every piece repeats the text, and song fields at their longest.
    useDefaultFont("Default", 32);
    clearLyricsRows(lyrics);
    for (char *field : {lyrics.songInfo.title, lyrics.songInfo.artist, lyrics.songInfo.words,
                        lyrics.songInfo.music, lyrics.songInfo.moaBy}) {
        memset(field, 'f', kSongInfoSize - 1);
        field[kSongInfoSize - 1] = '\0';
    }
    memset(lyrics.fontName, 'n', kFontNameSize - 1);
    lyrics.fontName[kFontNameSize - 1] = '\0';
    // The most negative int32 has the longest decimal text, eleven characters with its sign.
    lyrics.fontSize = -2147483647 - 1;
    for (int r = 0; r < kMaxLines; r++) {
        LyricLine &line = lyrics.lines[r];
        memset(line.text, 'x', kLineTextSize - 1);
        line.text[kLineTextSize - 1] = '\0';
        line.blankBefore = 1;
        line.tags[0] = {-2, 0};
        // k % 2 gives odd slots 158 and even slots 1, so the positions go 158, 1, 158, and so on.
        for (int k = 1; k < kWorkingSlots; k++) line.tags[k] = {-1, k % 2 ? 158 : 1};
    }
    lyrics.lastLine = kMaxLines - 1;
    std::string out = formatted();
    ASSERT_NE(out, "<overflow>");
    // The lower bound proves the repeated text was really written and not cut short: half of nine
    // 159-byte pieces for each of 500 rows.
    EXPECT_GT(out.size(), 500u * 9 * 159 / 2);
}

// Whether a temporary file of a save of "song.moa" is left in `dir`, under any name a save uses.
static bool temporaryLeftBehind(const std::string &dir) {
    // Twelve names in all: two fixed ones and ten ending in a digit from 0 to 9.
    std::vector<std::string> names = {"song.mo~", "song.moa.tmp"};
    for (char digit = '0'; digit <= '9'; digit++) names.push_back(std::string("song.m~") + digit);
    for (const std::string &name : names)
        if (fileExists(dir + "/" + name)) return true;
    return false;
}

TEST_F(WriteLyrics, SaveReplacesOnlyWhenComplete) {
    std::string dir = scratchDir("save");
    std::string target = dir + "/song.moa";
    useDefaultFont();
    writeFile(target, "old");
    setDocument({{"la", {{6203, 0}}, 0}});

    lyricsLoaded = 0;
    EXPECT_EQ(writeLyrics((dir + "/song.mp3").c_str(), settings.DefaultFont), 0);  // nothing loaded: nothing written
    EXPECT_EQ(readFile(target), "old");

    lyricsLoaded = 1;
    // The hook is saved and put back before the next save, so the refusing stub does not last past
    // this step.
    int (*saved)(const char *, const char *) = replaceFileHook;
    // A lambda with no captures converts to the plain function pointer the hook holds. Returning 0
    // stands for a replace that failed.
    replaceFileHook = [](const char *, const char *) { return 0; };
    EXPECT_EQ(writeLyrics((dir + "/song.mp3").c_str(), settings.DefaultFont), 0);  // the replace failed: reported
    EXPECT_EQ(readFile(target), "old");
    EXPECT_FALSE(temporaryLeftBehind(dir));
    replaceFileHook = saved;

    ASSERT_EQ(writeLyrics((dir + "/song.mp3").c_str(), settings.DefaultFont), 1);
    EXPECT_EQ(readFile(target), kEmptyHeader + "[01:02:03]la\r\n");
    EXPECT_FALSE(temporaryLeftBehind(dir));

    // Formatting would put position 2 into slot 1 for "lb". The missing folder makes the save fail
    // with slot 1 still at 0.
    setDocument({{"lb", {{100, 0}}, 0}});
    EXPECT_EQ(writeLyrics((dir + "/missing/song.mp3").c_str(), settings.DefaultFont), 0);  // cannot be created
    EXPECT_EQ(lyrics.lines[0].tags[1].pos, 0);                          // document unchanged
    remove(target.c_str());
}

// What the replace step was given, so that the tests can look at the temporary file.
static std::string replacedFrom, replacedTo;

// Returns 0, so writeLyrics treats the replace as failed and has to remove the temporary named in
// `from`. The paths are kept for the checks.
static int recordAndRefuseReplace(const char *from, const char *to) {
    replacedFrom = from;
    replacedTo = to;
    return 0;
}

// Keeps everything up to and including the last '/' or backslash, so "d/x.moa" gives "d/". A path
// with neither gives "", because npos + 1 wraps to 0.
static std::string folderOf(const std::string &path) { return path.substr(0, path.find_last_of("/\\") + 1); }

TEST_F(WriteLyrics, TemporaryFileFitsWhereTheTargetFitsAndIsRemovedOnFailure) {
    std::string dir = scratchDir("temporary");
    useDefaultFont();
    setDocument({{"la", {{6203, 0}}, 0}});
    lyricsLoaded = 1;
    int (*saved)(const char *, const char *) = replaceFileHook;
    replaceFileHook = recordAndRefuseReplace;
    // Short and long file names: the temporary name is never longer than the target's, so a
    // target path at the system's limit can still be saved.
    for (const char *name : {"a", "song", "a very long song name with words"}) {
        std::string target = dir + "/" + name + ".moa";
        EXPECT_EQ(writeLyrics((dir + "/" + name + ".mp3").c_str(), settings.DefaultFont), 0) << name;
        EXPECT_EQ(replacedTo, target) << name;
        EXPECT_EQ(folderOf(replacedFrom), folderOf(target)) << name;
        EXPECT_LE(replacedFrom.size(), target.size()) << name;
        EXPECT_NE(replacedFrom, target) << name;
        EXPECT_FALSE(fileExists(replacedFrom)) << name;  // removed after the failed replace
        EXPECT_FALSE(fileExists(target)) << name;
    }
    // A file of the user's that happens to have the first temporary name is left alone.
    replaceFileHook = saved;
    // A real save comes first, so song.moa exists before the refused save reveals the first
    // temporary name.
    ASSERT_EQ(writeLyrics((dir + "/song.mp3").c_str(), settings.DefaultFont), 1);
    replaceFileHook = recordAndRefuseReplace;
    writeLyrics((dir + "/song.mp3").c_str(), settings.DefaultFont);
    std::string firstTemporary = replacedFrom;
    // With that name taken by other content, the next save has to pick another name and leave this
    // file as it was.
    writeFile(firstTemporary, "the user's own file");
    EXPECT_EQ(writeLyrics((dir + "/song.mp3").c_str(), settings.DefaultFont), 0);
    EXPECT_NE(replacedFrom, firstTemporary);
    EXPECT_EQ(readFile(firstTemporary), "the user's own file");
    replaceFileHook = saved;
    remove(firstTemporary.c_str());
    remove((dir + "/song.moa").c_str());
}

TEST_F(WriteLyrics, TargetLongerThanTheSystemTakesIsRefusedBeforeAnythingIsCreated) {
    std::string dir = scratchDir("long_path");
    useDefaultFont();
    setDocument({{"la", {{6203, 0}}, 0}});
    lyricsLoaded = 1;
    for (size_t length : {size_t(kMaxSystemPathLength), size_t(kMaxSystemPathLength + 1)}) {
        // Subtracting the slash and the four bytes of ".moa" makes the target exactly `length`
        // long. The folder "lyrics_test_tmp/long_path" is 25 bytes, so the stem gets length - 30
        // letters.
        std::string stem = dir + "/" + std::string(length - dir.size() - 1 - 4, 'a');  // + ".moa"
        ASSERT_EQ((stem + ".moa").size(), length);
        int fits = length <= kMaxSystemPathLength;
        EXPECT_EQ(writeLyrics((stem + ".mp3").c_str(), settings.DefaultFont), fits) << length;
        if (fits) {
            // The saved file is removed so that the folder is empty again for the over-long case's
            // is_empty check.
            remove((stem + ".moa").c_str());
            continue;
        }
        EXPECT_STREQ(lyricsWriteFailure(), kTextWritePathTooLong);
        // writeFileReplacing also refuses a path of the same over-long length, here with another
        // extension.
        EXPECT_EQ(writeFileReplacing((stem + ".anm").c_str(), "x", 1), 0);
        EXPECT_TRUE(std::filesystem::is_empty(dir)) << "nothing created, nothing left behind";
    }
}

TEST_F(WriteLyrics, ReadOnlyTargetIsRefused) {
    std::string dir = scratchDir("read_only");
    std::string target = dir + "/song.moa";
    useDefaultFont();
    writeFile(target, "old");
    // Only the owner's read bit is left, so the target cannot be opened for writing.
    chmod(target.c_str(), S_IRUSR);
    setDocument({{"la", {{6203, 0}}, 0}});
    lyricsLoaded = 1;
    EXPECT_EQ(writeLyrics((dir + "/song.mp3").c_str(), settings.DefaultFont), 0);
    EXPECT_STRNE(lyricsWriteFailure(), "");
    EXPECT_EQ(readFile(target), "old");
    // Write permission is restored so the same save can succeed and the file can be removed
    // afterwards.
    chmod(target.c_str(), S_IRUSR | S_IWUSR);
    ASSERT_EQ(writeLyrics((dir + "/song.mp3").c_str(), settings.DefaultFont), 1);  // writable again
    EXPECT_EQ(readFile(target), kEmptyHeader + "[01:02:03]la\r\n");
    remove(target.c_str());
}

}  // namespace lyrics_writer_test
