/*
 * Checks profileTextHolds, which takes the profile text before a write, the text read back after
 * it and the entries written, and returns 1 only when the after text is the before text with those
 * entries applied. The accepted cases are sections that were missing, names in another case,
 * spaces around '=', a key that appears twice, a UTF-8 mark and bare line feeds. The refused cases
 * are another program's key changed or moved, an old value left in place, a double-byte name that
 * differs from the written one, an empty file and every cut of the written file.
 */
#include "settings/profile_text.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>

namespace profile_text_test {

namespace {

// Three entries over two sections. The second value holds bytes above 0x7F, so a match on it takes
// more than ASCII text.
const ProfileEntry kWritten[] = {
    {"player&recorder", "soft_delay", "250"},
    {"player&recorder", "DefaultFont", "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e"},
    {"KARAOKE player", "AnimMode", "1"},
};
// The count comes from the array, 3 here, so adding an entry needs no other change.
const int32_t kWrittenCount = sizeof kWritten / sizeof kWritten[0];

// The file before the write: the plug-in's sections and another program's after them.
const char kBefore[] =
    "[player&recorder]\r\nsoft_delay=400\r\nDefaultFont=\r\n"
    "[KARAOKE player]\r\nAnimMode=0\r\nDisplayTitle=1\r\n"
    "[Other plug-in]\r\nvolume=80\r\npath=C:\\music\\\x83\x5c\x83\x93\x83\x4f\r\n";
// The same file as the profile functions write it with the three keys.
const char kAfter[] =
    "[player&recorder]\r\nsoft_delay=250\r\nDefaultFont=\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e\r\n"
    "[KARAOKE player]\r\nAnimMode=1\r\nDisplayTitle=1\r\n"
    "[Other plug-in]\r\nvolume=80\r\npath=C:\\music\\\x83\x5c\x83\x93\x83\x4f\r\n";

// kAfter up to the first `marker`.
std::string upTo(const char *marker) {
    // If the marker is absent, find returns npos and substr keeps the whole of kAfter.
    // upTo("[Other") gives the two written sections alone, which is the file as written when none
    // existed before.
    std::string after = kAfter;
    return after.substr(0, after.find(marker));
}

int32_t holds(const std::string &before, const std::string &after) {
    // Both texts go in as pointer and byte count rather than as terminated strings, and the
    // written entries are always the same three.
    return profileTextHolds(before.data(), (int32_t)before.size(), after.data(), (int32_t)after.size(), kWritten,
                            kWrittenCount);
}

}  // namespace

TEST(ProfileText, AcceptsTheWrittenFileAndWhatTheProfileFunctionsChangeInIt) {
    struct Case {
        const char *what;
        std::string before, after;
        int32_t expected;
    } cases[] = {
        {"the keys written, the rest kept", kBefore, kAfter, 1},
        {"no file before: the keys alone", "", upTo("[Other"), 1},
        {"keys added to sections that lacked them", "[Other plug-in]\r\nvolume=80\r\n",
         "[Other plug-in]\r\nvolume=80\r\n[player&recorder]\r\nsoft_delay=250\r\nDefaultFont=\x82\x6c\x82\x72 "
         "\x83\x53\x83\x56\x83\x62\x83\x4e\r\n[KARAOKE player]\r\nAnimMode=1\r\n", 1},
        {"names in another case, spaces around '=' dropped",
         "[Player&Recorder]\r\n Soft_Delay = 400 \r\nDEFAULTFONT=x\r\n[karaoke PLAYER]\r\nanimmode=0\r\n",
         "[Player&Recorder]\r\nSoft_Delay=250\r\nDEFAULTFONT=\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e\r\n"
         "[karaoke PLAYER]\r\nanimmode=1\r\n", 1},
        {"a key twice: the first one takes the value",
         std::string(kBefore) + "[KARAOKE player]\r\nAnimMode=0\r\n", std::string(kAfter) + "[KARAOKE player]\r\nAnimMode=0\r\n", 1},
        {"a UTF-8 mark and bare line feeds", std::string("\xEF\xBB\xBF") + "[Other plug-in]\nvolume=80\n",
         std::string("\xEF\xBB\xBF") + "[Other plug-in]\nvolume=80\n" + upTo("[Other"), 1},
        {"the other program's value changed", kBefore,
         upTo("volume") + "volume=81\r\npath=C:\\music\\\x83\x5c\x83\x93\x83\x4f\r\n", 0},
        {"the other program's key moved to another section", kBefore,
         upTo("[Other") + "path=C:\\music\\\x83\x5c\x83\x93\x83\x4f\r\n[Other plug-in]\r\nvolume=80\r\n", 0},
        {"a written key holding the old value", kBefore,
         upTo("AnimMode") + "AnimMode=0" + strstr(kAfter, "\r\nDisplayTitle"), 0},
        {"the second of a key written, not the first",
         std::string(kBefore) + "[KARAOKE player]\r\nAnimMode=0\r\n",
         upTo("AnimMode") + "AnimMode=0" + strstr(kAfter, "\r\nDisplayTitle") +
             "[KARAOKE player]\r\nAnimMode=1\r\n", 0},
        {"a double-byte name is not a letter's case", "[Other plug-in]\r\n\x83\x41=1\r\n",
         upTo("[Other") + "[Other plug-in]\r\n\x83\x61=1\r\n", 0},
        {"nothing on disk", kBefore, "", 0},
    };
    // Each case reports its description on failure, so one failing case does not hide the others.
    for (const Case &c : cases) EXPECT_EQ(c.expected, holds(c.before, c.after)) << c.what;
}

// The disk filling up while the file is rewritten leaves its start: wherever the cut falls before
// the end of the last value, something is missing.
TEST(ProfileText, RefusesTheWrittenFileCutAnywhere) {
    std::string after = kAfter;
    // This is the position of the final \r\n. Every shorter prefix lacks at least one byte of the
    // last value or of something before it. A cut exactly there would leave every value whole, so
    // it is left out.
    size_t lastValueEnd = after.rfind("\r\n");
    for (size_t cut = 0; cut < lastValueEnd; cut++)
        EXPECT_EQ(0, holds(kBefore, after.substr(0, cut))) << "cut after " << cut << " bytes";
}

}  // namespace profile_text_test
