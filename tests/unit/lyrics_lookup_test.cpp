#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>

#include "lyrics/lyrics_lookup.h"
#include "lyrics_test_support.h"
#include "resources/texts.h"

// Each test file keeps its helpers in a namespace of its own: the files are compiled in batches.
namespace lyrics_lookup_test {

using LoadLyrics = LyricsTest;

// A host with a one-song playlist (or an empty one) that records the status texts.
struct FakeHost {
    int32_t length = 1;
    std::string path;
    std::string title;
    std::vector<std::string> statuses;
};

static SongHost hostFor(FakeHost &fake) {
    SongHost host;
    host.playlistLength = [](void *ctx) { return ((FakeHost *)ctx)->length; };
    host.entryPath = [](void *ctx, int32_t) { return ((FakeHost *)ctx)->path.c_str(); };
    host.entryTitle = [](void *ctx, int32_t) { return ((FakeHost *)ctx)->title.c_str(); };
    host.lengthSec = [](void *) { return (int32_t)245; };
    host.showStatus = [](void *ctx, const char *text) { ((FakeHost *)ctx)->statuses.push_back(text); };
    host.ctx = &fake;
    return host;
}

// Windows paths in the scratch folder: "<dir>/music\a.mp3" and "<dir>/lyrics\a.moa".
struct Places {
    std::string dir, music, folder;
    std::string song() const { return music + "\\a.mp3"; }
    std::string inFolder(const char *ext) const { return folder + "\\a." + ext; }
    std::string beside(const char *ext) const { return music + "\\a." + ext; }
};

static Places makePlaces(const char *name) {
    Places p;
    p.dir = scratchDir(name);
    p.music = p.dir + "/music";
    p.folder = p.dir + "/lyrics";
    return p;
}

// The sources tried in order: folder .moa, folder .txt, beside .moa, beside .txt, inside the song.
TEST_F(LoadLyrics, OrderOfAttempts) {
    Places p = makePlaces("order");
    useDefaultFont();
    const char *sources[] = {"folder moa", "folder txt", "beside moa", "beside txt", "inside"};
    std::string files[] = {p.inFolder("moa"), p.inFolder("txt"), p.beside("moa"), p.beside("txt")};
    writeFile(p.song(), "audio[00:01]inside\r\n[00:02]000030LYRICS200");
    for (int i = 0; i < 4; i++)
        writeFile(files[i], std::string(i % 2 == 0 ? "[00:00:01]" : "[00:01]") + sources[i]);
    snprintf(settings.Lyrics_path, sizeof settings.Lyrics_path, "%s", p.folder.c_str());
    FakeHost fake;
    fake.path = p.song();
    for (int i = 0; i < 5; i++) {
        ASSERT_EQ(loadLyricsForSong(hostFor(fake), 0, settings.Lyrics_path, testReadOptions()), 1);
        EXPECT_EQ(lyricsLoaded, 1);
        EXPECT_STREQ(lyrics.lines[0].text, sources[i]);
        // Lyrics from the folder, or from inside the song with a folder set, are saved in the folder.
        EXPECT_STREQ(lyricsPath, (i == 0 || i == 1 || i == 4 ? p.folder + "\\a.mp3" : p.song()).c_str())
            << sources[i];
        if (i < 4) remove(files[i].c_str());
    }
    settings.Lyrics_path[0] = '\0';
    ASSERT_EQ(loadLyricsForSong(hostFor(fake), 0, settings.Lyrics_path, testReadOptions()), 1);
    EXPECT_STREQ(lyricsPath, p.song().c_str());

    // A folder ending with '\' gets no second one.
    writeFile(p.inFolder("moa"), "[00:00:01]folder");
    snprintf(settings.Lyrics_path, sizeof settings.Lyrics_path, "%s\\", p.folder.c_str());
    ASSERT_EQ(loadLyricsForSong(hostFor(fake), 0, settings.Lyrics_path, testReadOptions()), 1);
    EXPECT_STREQ(lyricsPath, (p.folder + "\\a.mp3").c_str());
    remove(p.inFolder("moa").c_str());
    remove(p.song().c_str());
    settings.Lyrics_path[0] = '\0';

    ASSERT_EQ(loadLyricsForSong(hostFor(fake), 0, settings.Lyrics_path, testReadOptions()), 1);  // nothing found anywhere
    EXPECT_EQ(lyricsLoaded, 0);
    EXPECT_STREQ(lyricsPath, "");
}

TEST_F(LoadLyrics, SongValuesStatusAndTitle) {
    Places p = makePlaces("values");
    useDefaultFont();
    std::string id3 = "TAG" + std::string("Song") + std::string(26, ' ') + "Artist" + std::string(24, '\0') +
                      std::string(65, '\0');
    writeFile(p.song(), std::string(300, 'a') + id3);
    writeFile(p.beside("moa"), "[00:00:01]x");
    FakeHost fake;
    fake.path = p.song();
    fake.title = "Artist - Song.mp3";
    ASSERT_EQ(loadLyricsForSong(hostFor(fake), 4, settings.Lyrics_path, testReadOptions()), 1);
    EXPECT_EQ(playlistIndex, 4);
    EXPECT_STREQ(songPath, p.song().c_str());
    EXPECT_EQ(songLengthSec, 245);
    EXPECT_EQ(isMidi, 0);
    EXPECT_STREQ(lyrics.songInfo.title, "Song");  // trailing spaces of the tag removed
    EXPECT_STREQ(lyrics.songInfo.artist, "Artist");
    ASSERT_EQ(fake.statuses.size(), 1u);
    char loaded[128];
    snprintf(loaded, sizeof loaded, kTextLyricsLoaded, "Song", "Artist");
    EXPECT_EQ(fake.statuses[0], loaded);

    // A title from the lyrics file wins over the tag; the artist it lacks comes from the tag.
    writeFile(p.beside("moa"), "@title=From file\r\n[00:00:01]x");
    ASSERT_EQ(loadLyricsForSong(hostFor(fake), 4, settings.Lyrics_path, testReadOptions()), 1);
    EXPECT_STREQ(lyrics.songInfo.title, "From file");
    EXPECT_STREQ(lyrics.songInfo.artist, "Artist");

    // Without a tag the playlist title is used, cut at its extension.
    writeFile(p.song(), "no tag");
    writeFile(p.beside("moa"), "[00:00:01]x");
    ASSERT_EQ(loadLyricsForSong(hostFor(fake), 4, settings.Lyrics_path, testReadOptions()), 1);
    EXPECT_STREQ(lyrics.songInfo.title, "Artist - Song");
    remove(p.song().c_str());
    remove(p.beside("moa").c_str());
}

// A version 1 tag: "TAG", then the 30-byte title and artist fields, the rest zero.
static std::string id3v1Tag(const std::string &title, const std::string &artist) {
    return "TAG" + title + std::string(30 - title.size(), ' ') + artist + std::string(30 - artist.size(), '\0') +
           std::string(65, '\0');
}

// Each field on its own: the lyrics file, then the version 2 tag, then version 1, then (the title
// only) the playlist. An empty field lets the next source through.
TEST_F(LoadLyrics, TitleAndArtistPerFieldFromEachSource) {
    Places p = makePlaces("fields");
    useDefaultFont();
    const std::string longTitle = "A title longer than thirty bytes";
    struct Case {
        const char *what;
        std::string lyricsHeader, v2, v1;
        const char *title, *artist;
    } const cases[] = {
        {"version 2 before version 1", "",
         id3v2Tag(3, 0, id3v2Frame(3, "TIT2", std::string(1, '\0') + longTitle) + id3v2Frame(3, "TPE1", std::string("\0Two", 4))),
         id3v1Tag(longTitle.substr(0, 30), "One"), longTitle.c_str(), "Two"},
        {"an empty version 2 title lets version 1 through", "",
         id3v2Tag(4, 0, id3v2Frame(4, "TIT2", std::string("\0", 1)) + id3v2Frame(4, "TPE1", std::string("\0Two", 4))),
         id3v1Tag("Old", "One"), "Old", "Two"},
        {"title from version 2, artist from version 1", "", id3v2Tag(3, 0, id3v2Frame(3, "TIT2", std::string("\0New", 4))),
         id3v1Tag("", "One"), "New", "One"},
        {"an empty version 1 title lets the playlist through", "", "", id3v1Tag("", "One"), "Artist - Song", "One"},
        {"no tags: the playlist", "", "", "", "Artist - Song", ""},
        {"the lyrics file's title, the tag's artist", "@title=From file\r\n",
         id3v2Tag(3, 0, id3v2Frame(3, "TIT2", std::string("\0New", 4)) + id3v2Frame(3, "TPE1", std::string("\0Two", 4))),
         "", "From file", "Two"},
    };
    FakeHost fake;
    fake.path = p.song();
    fake.title = "Artist - Song.mp3";
    for (const Case &c : cases) {
        writeFile(p.song(), c.v2 + std::string(300, 'a') + c.v1);
        writeFile(p.beside("moa"), c.lyricsHeader + "[00:00:01]x");
        ASSERT_EQ(loadLyricsForSong(hostFor(fake), 0, settings.Lyrics_path, testReadOptions()), 1) << c.what;
        EXPECT_STREQ(lyrics.songInfo.title, c.title) << c.what;
        EXPECT_STREQ(lyrics.songInfo.artist, c.artist) << c.what;
    }
    remove(p.song().c_str());
    // A song file that cannot be opened gives no title, not even the playlist's.
    writeFile(p.beside("moa"), "[00:00:01]x");
    ASSERT_EQ(loadLyricsForSong(hostFor(fake), 0, settings.Lyrics_path, testReadOptions()), 1);
    EXPECT_STREQ(lyrics.songInfo.title, "");
    remove(p.beside("moa").c_str());
}

// The status bar says how many rows a long file lost past the document's last row, and how many
// lines were cut at the line length.
TEST_F(LoadLyrics, StatusTellsDroppedRowsAndCutLines) {
    Places p = makePlaces("dropped");
    useDefaultFont();
    std::string file = "@title=T\r\n@artist=A\r\n";
    for (int row = 0; row < 504; row++) {
        char tag[16];
        snprintf(tag, sizeof tag, "[%02d:%02d:00]", row / 60, row % 60);
        file += std::string(tag) + (row == 3 ? std::string(170, 'x') : "x") + "\r\n";
    }
    writeFile(p.beside("moa"), file);
    FakeHost fake;
    fake.path = p.song();
    ASSERT_EQ(loadLyricsForSong(hostFor(fake), 0, settings.Lyrics_path, testReadOptions()), 1);
    char want[512];
    int n = snprintf(want, sizeof want, kTextLyricsLoaded, "T", "A");
    n += snprintf(want + n, sizeof want - (size_t)n, kTextLyricsRowsDropped, 500, 4);
    snprintf(want + n, sizeof want - (size_t)n, kTextLyricsLinesCut, 1, 159);
    ASSERT_EQ(fake.statuses.size(), 1u);
    EXPECT_EQ(fake.statuses[0], want);

    writeFile(p.beside("moa"), "[00:00:01]x");  // within the limits: the plain message
    ASSERT_EQ(loadLyricsForSong(hostFor(fake), 0, settings.Lyrics_path, testReadOptions()), 1);
    snprintf(want, sizeof want, kTextLyricsLoaded, "", "");
    EXPECT_EQ(fake.statuses.back(), want);
    remove(p.beside("moa").c_str());
}

// Each limit a read reached is said after the loaded message, with what went: rows past the
// document's last, lines cut at the line length, tags past the slots of a line (merged LRC word
// tags and ".moa" tags alike).
TEST(LoadedStatus, SaysEachLimitReached) {
    auto text = [](const char *format, int a, int b) {
        char out[256];
        snprintf(out, sizeof out, format, a, b);
        return std::string(out);
    };
    char plain[256];
    snprintf(plain, sizeof plain, kTextLyricsLoaded, "T", "A");
    struct Case {
        const char *what;
        int32_t droppedRows, cutLines, mergedWordTags, droppedTags;
        std::string tail;
    } const cases[] = {
        {"within the limits", 0, 0, 0, 0, ""},
        {"rows", 4, 0, 0, 0, text(kTextLyricsRowsDropped, kMaxLines, 4)},
        {"lines", 0, 2, 0, 0, text(kTextLyricsLinesCut, 2, kLineTextSize - 1)},
        {"word tags", 0, 0, 3, 0, text(kTextLyricsTagsMerged, kWorkingSlots, 3)},
        {"moa tags", 0, 0, 0, 5, text(kTextLyricsTagsMerged, kWorkingSlots, 5)},
        {"all of them", 1, 1, 2, 3,
         text(kTextLyricsRowsDropped, kMaxLines, 1) + text(kTextLyricsLinesCut, 1, kLineTextSize - 1) +
             text(kTextLyricsTagsMerged, kWorkingSlots, 5)},
    };
    for (const Case &c : cases) {
        LyricsSourceReport read = {"moa", kShiftJis, 0, c.mergedWordTags, c.droppedRows, c.cutLines, c.droppedTags};
        char out[1024];
        formatLoadedStatus(out, sizeof out, "T", "A", &read);
        EXPECT_EQ(std::string(out), std::string(plain) + c.tail) << c.what;
    }
}

TEST_F(LoadLyrics, EmptyPlaylistChangesNothing) {
    FakeHost fake;
    fake.length = 0;
    fake.path = "other.mp3";
    playlistIndex = 5;
    snprintf(songPath, sizeof songPath, "%s", "previous.mp3");
    lyricsLoaded = 1;
    EXPECT_EQ(loadLyricsForSong(hostFor(fake), 0, settings.Lyrics_path, testReadOptions()), 0);
    EXPECT_EQ(playlistIndex, 5);
    EXPECT_STREQ(songPath, "previous.mp3");
    EXPECT_EQ(lyricsLoaded, 1);
    EXPECT_TRUE(fake.statuses.empty());
}

TEST_F(LoadLyrics, MidiAndPlaylistTitleCuts) {
    FakeHost fake;
    useDefaultFont();
    const struct {
        const char *path;
        uint8_t midi;
    } midiCases[] = {{"x\\song.mid", 1},      {"x\\A.MID", 1},          {"x\\song.Midi", 1},
                     {"x\\song.kar", 1},      {"x\\song.KAR", 1},       {"x\\song.midi.mp3", 0},
                     {"x\\a.mid.mp3", 0},     {"my.midi.songs\\a.mp3", 0}, {"my.mid\\a", 0},
                     {"x\\song.mp3", 0},      {"x\\mid", 0},            {"x\\.mid", 1}};
    for (const auto &c : midiCases) {
        fake.path = c.path;
        ASSERT_EQ(loadLyricsForSong(hostFor(fake), 0, settings.Lyrics_path, testReadOptions()), 1);
        EXPECT_EQ(isMidi, c.midi) << c.path;
    }
    const struct {
        const char *title, *cut;
    } titleCases[] = {
        {"Artist - Song.mp3", "Artist - Song"},
        {"a.wav.mid", "a"},
        {"a.wma", "a"},
        {"plain", "plain"},
    };
    for (const auto &c : titleCases) {
        char out[kSongInfoSize];
        titleFromPlaylistEntry(out, sizeof out, c.title);
        EXPECT_STREQ(out, c.cut);
    }
}

TEST_F(LoadLyrics, LongPathsAreNotCut) {
    Places p = makePlaces("long");
    FakeHost fake;
    fake.path = p.music + "\\" + std::string(300, 'n') + ".mp3";
    snprintf(settings.Lyrics_path, sizeof settings.Lyrics_path, "%s", std::string(400, 'd').c_str());
    ASSERT_EQ(loadLyricsForSong(hostFor(fake), 0, settings.Lyrics_path, testReadOptions()), 1);  // the candidate does not fit: not tried
    EXPECT_EQ(lyricsLoaded, 0);
    settings.Lyrics_path[0] = '\0';
}

// A song path longer than the plug-in holds is refused, never cut (a cut path could name another
// song): no lyrics, nothing to save, and the status says why.
TEST_F(LoadLyrics, SongPathTooLongToHoldIsRefused) {
    FakeHost fake;
    for (size_t length : {size_t(kPathSize - 1), size_t(kPathSize), size_t(900)}) {
        fake.path = "C:\\" + std::string(length - 7, 'a') + ".mp3";
        fake.statuses.clear();
        ASSERT_EQ(loadLyricsForSong(hostFor(fake), 0, "", testReadOptions()), 1) << length;
        EXPECT_EQ(lyricsLoaded, 0) << length;
        ASSERT_EQ(fake.statuses.size(), 1u);
        char tooLong[256];
        snprintf(tooLong, sizeof tooLong, kTextSongPathTooLong, (int)(kPathSize - 1));
        if (length < kPathSize) {
            EXPECT_EQ(fake.path, songPath);
            EXPECT_NE(fake.statuses[0], tooLong);
        } else {
            EXPECT_STREQ(songPath, "") << "never a cut path";
            EXPECT_STREQ(lyricsPath, "");
            EXPECT_EQ(fake.statuses[0], tooLong);
        }
    }
}

// A song named like a device ("AUX.mp3") is never opened, nor are lyrics of that name: reading a
// device would block the plug-in. Here, where such names are plain files, everything is in place
// to be read, and nothing is.
TEST_F(LoadLyrics, DeviceNamedSongReadsNothing) {
    Places p = makePlaces("device");
    useDefaultFont();
    std::string song = p.music + "\\AUX.mp3";
    std::string id3 = "TAG" + std::string("Tagged") + std::string(24, ' ') + std::string(95, '\0');
    writeFile(song, "audio[00:01]inside\r\n[00:02]000030LYRICS200" + id3);
    writeFile(p.music + "\\AUX.moa", "[00:00:01]beside");
    writeFile(p.folder + "\\aux.txt", "[00:00:01]folder");
    snprintf(settings.Lyrics_path, sizeof settings.Lyrics_path, "%s", p.folder.c_str());
    FakeHost fake;
    fake.path = song;
    fake.title = "Entry.mp3";
    ASSERT_EQ(loadLyricsForSong(hostFor(fake), 0, settings.Lyrics_path, testReadOptions()), 1);
    EXPECT_EQ(lyricsLoaded, 0);
    EXPECT_STREQ(lyricsPath, "");
    EXPECT_STREQ(lyrics.songInfo.title, "") << "no tag read: the song counts as missing";
    settings.Lyrics_path[0] = '\0';
}

}  // namespace lyrics_lookup_test
