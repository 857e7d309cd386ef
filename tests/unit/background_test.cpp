/*
 * Checks how background picture paths are listed and chosen. listBackgroundCandidates fills a
 * BackgroundCandidates with up to four paths in a fixed order: the picture folder plus the song's
 * name, the song's folder plus its name, a back.bmp beside the song, and then the default.
 * chooseStillBackground and chooseAnimationCandidate walk that list through a load callback.
 * FakeLoader answers that callback from its list of loadable paths and records every path it is
 * asked for.
 */
#include "images/background.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Each test file keeps its helpers in a namespace of its own: the files are compiled in batches.
namespace background_test {

TEST(BackgroundCandidates, FourInOrder) {
    BackgroundCandidates c;
    listBackgroundCandidates("D:\\pics\\", "C:\\music\\song.mp3", "C:\\plugins\\back.bmp", &c);
    ASSERT_EQ(4, c.count);
    EXPECT_STREQ("D:\\pics\\song.bmp", c.paths[0]);
    EXPECT_STREQ("C:\\music\\song.bmp", c.paths[1]);
    EXPECT_STREQ("C:\\music\\back.bmp", c.paths[2]);
    EXPECT_STREQ("C:\\plugins\\back.bmp", c.paths[3]);
    // lastIsDefault is 1 here because a default path was passed; the next call passes none, so the
    // list stops at three and the flag is 0.
    EXPECT_EQ(1, c.lastIsDefault);

    listBackgroundCandidates("D:\\pics", "C:\\music\\song.mp3", "", &c);  // separator added
    ASSERT_EQ(3, c.count);
    EXPECT_STREQ("D:\\pics\\song.bmp", c.paths[0]);
    EXPECT_EQ(0, c.lastIsDefault);

    // An empty picture folder drops the first candidate, so the song-folder picture moves up to
    // index 0.
    listBackgroundCandidates("", "C:\\music\\song.mp3", "C:\\plugins\\back.bmp", &c);
    ASSERT_EQ(3, c.count);
    EXPECT_STREQ("C:\\music\\song.bmp", c.paths[0]);
}

// Without a song no song-named candidate can be built, and the picture folder is not used either.
TEST(BackgroundCandidates, NoSongLeavesOnlyTheDefault) {
    BackgroundCandidates c;
    listBackgroundCandidates("D:\\pics", "", "C:\\plugins\\back.bmp", &c);
    ASSERT_EQ(1, c.count);
    EXPECT_STREQ("C:\\plugins\\back.bmp", c.paths[0]);
}

// A candidate longer than a path is left out, never cut.
TEST(BackgroundCandidates, TooLongIsLeftOut) {
    // The folder is kPathSize - 7 characters long, so the song path and its s.bmp candidate take
    // kPathSize - 2 and fit with their terminator, while that folder plus back.bmp needs kPathSize
    // + 1. The picture folder of kPathSize letters is too long by itself, so two of the four
    // candidates remain.
    std::string folder = "C:\\" + std::string(kPathSize - 11, 'f') + "\\";
    std::string song = folder + "s.mp3";  // fits; "back.bmp" after the folder does not
    ASSERT_LT(song.size(), (size_t)kPathSize);
    BackgroundCandidates c;
    listBackgroundCandidates(("D:\\" + std::string(kPathSize, 'p')).c_str(), song.c_str(), "C:\\d.bmp", &c);
    ASSERT_EQ(2, c.count);
    EXPECT_EQ(folder + "s.bmp", c.paths[0]);
    EXPECT_STREQ("C:\\d.bmp", c.paths[1]);
}

struct FakeLoader {
    std::vector<std::string> loadable, tried;
    // Each path is recorded before the answer, so a test can count how far a walk went before it
    // stopped.
    static int load(const char *path, void *context) {
        FakeLoader *self = (FakeLoader *)context;
        self->tried.push_back(path);
        for (const std::string &p : self->loadable)
            if (p == path) return 1;
        return 0;
    }
};

// Gives the full four-candidate list of the first test, rebuilt fresh for each call.
static BackgroundCandidates songCandidates() {
    BackgroundCandidates c;
    listBackgroundCandidates("D:\\pics", "C:\\music\\song.mp3", "C:\\plugins\\back.bmp", &c);
    return c;
}

TEST(StillBackground, FirstLoadableWinsAndIsKept) {
    FakeLoader loader{{"C:\\music\\back.bmp", "C:\\plugins\\back.bmp"}, {}};
    char current[kPathSize] = "";
    // Of pics\song.bmp, music\song.bmp, music\back.bmp and plugins\back.bmp, the third is the
    // first that loads, so three paths are tried and the third is copied into current.
    EXPECT_EQ(1, chooseStillBackground(songCandidates(), current, FakeLoader::load, &loader));
    EXPECT_STREQ("C:\\music\\back.bmp", current);
    EXPECT_EQ(3u, loader.tried.size());

    // The same picture again: found before any load.
    loader.tried.clear();
    EXPECT_EQ(1, chooseStillBackground(songCandidates(), current, FakeLoader::load, &loader));
    // Current already names the third candidate, so only the two before it are tried; reaching it
    // returns 1 without loading it again.
    EXPECT_EQ(2u, loader.tried.size());
    EXPECT_STREQ("C:\\music\\back.bmp", current);

    // An earlier candidate that loads now takes the place of the one shown.
    FakeLoader earlier{{"D:\\pics\\song.bmp"}, {}};
    EXPECT_EQ(1, chooseStillBackground(songCandidates(), current, FakeLoader::load, &earlier));
    EXPECT_STREQ("D:\\pics\\song.bmp", current);

    // Nothing loads: the background and its name stay as they were.
    FakeLoader none;
    char empty[kPathSize] = "";
    EXPECT_EQ(0, chooseStillBackground(songCandidates(), empty, FakeLoader::load, &none));
    // All four candidates are tried once before 0 is returned.
    EXPECT_EQ(4u, none.tried.size());
    EXPECT_STREQ("", empty);
}

TEST(AnimationBackground, SongCandidatesThenTheDefault) {
    FakeLoader second{{"C:\\music\\song.bmp"}, {}};
    // chooseAnimationCandidate stops at the first candidate that loads: music\song.bmp is second,
    // so two paths are tried.
    EXPECT_EQ(1, chooseAnimationCandidate(songCandidates(), FakeLoader::load, &second));
    EXPECT_EQ(2u, second.tried.size());

    FakeLoader onlyDefault{{"C:\\plugins\\back.bmp"}, {}};
    EXPECT_EQ(1, chooseAnimationCandidate(songCandidates(), FakeLoader::load, &onlyDefault));
    // The default is reached only after the three song-named candidates fail.
    EXPECT_EQ(4u, onlyDefault.tried.size());

    FakeLoader none;
    EXPECT_EQ(0, chooseAnimationCandidate(songCandidates(), FakeLoader::load, &none));
    EXPECT_EQ(4u, none.tried.size());
}

}  // namespace background_test
