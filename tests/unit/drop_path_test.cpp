#include "recorder/drop_path.h"

#include <gtest/gtest.h>

#include <string>

// Each test file keeps its helpers in a namespace of its own: the files are compiled in batches.
namespace drop_path_test {

TEST(DropPath, SongOfTheSameName) {
    struct Case {
        const char *dropped, *song;
    } cases[] = {
        {"C:\\songs\\a.txt", "C:\\songs\\a.mp3"},
        {"C:\\songs\\a.moa", "C:\\songs\\a.mp3"},
        {"C:\\songs\\a.jpg", "C:\\songs\\a.mp3"},
        {"C:\\songs\\a.mp3", "C:\\songs\\a.mp3"},
        {"C:\\songs\\a.wav", "C:\\songs\\a.wav"},        // none of the three: unchanged
        {"C:\\x.txt.d\\a.moa", "C:\\x.txt.d\\a.mp3"},  // only the file name's extension counts
        {"C:\\a.jpg\\b.wav", "C:\\a.jpg\\b.wav"},
        {"C:\\songs\\a.txt.bak", "C:\\songs\\a.txt.bak"},
        {"C:\\songs\\a.moa.txt", "C:\\songs\\a.moa.mp3"},
        {"C:\\songs\\.txt", "C:\\songs\\.mp3"},
        {"a.txt", "a.mp3"},                              // a bare name
        {"C:\\songs\\A.TXT", "C:\\songs\\A.TXT"},        // the match is exact, as the host's names are
    };
    for (const Case &c : cases) {
        char out[kDropPathSize];
        songPathForDroppedFile(out, c.dropped);
        EXPECT_STREQ(c.song, out) << c.dropped;
    }
}

TEST(DropPath, LongPathIsCutToTheBuffer) {
    std::string longPath(1000, 'a');
    longPath += ".txt";
    char out[kDropPathSize];
    songPathForDroppedFile(out, longPath.c_str());
    EXPECT_EQ(std::string(kDropPathSize - 1, 'a'), out);
}

}  // namespace drop_path_test
