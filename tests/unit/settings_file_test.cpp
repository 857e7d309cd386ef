/*
 * Checks how each module's settings are read from and written to a profile through ProfileAccess,
 * a context and three callbacks, here served by FakeProfile, which keeps its entries in memory and
 * logs every get and write in order. From that log the cases check the keys each module reads or
 * writes, their order and section, and which of them go to the shared "player&recorder" section.
 * Other cases pin the defaults on a first start, which missing keys keep the value already held,
 * round trips, the limits applied to damaged values on read and write, and how a path beside the
 * library is built. Every case makes its own FakeProfile and its own copy of the global settings.
 */
#include "settings/settings_file.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "resources/texts.h"

// Each test file keeps its helpers in a namespace of its own: the files are compiled in batches.
namespace settings_file_test {

namespace {

// An in-memory profile file that records every access in order.
struct FakeProfile {
    struct Entry {
        std::string section, key, value;
    };
    // Entries stay in the order they were first set; find returns the first with that section and
    // key, and set replaces that entry's value or appends a new one.
    std::vector<Entry> entries;
    std::vector<std::string> log;  // "get <section>/<key>" or "write <section>/<key>=<value>"

    const Entry *find(const char *section, const char *key) const {
        for (const Entry &e : entries)
            if (e.section == section && e.key == key) return &e;
        return nullptr;
    }
    void set(const char *section, const char *key, const char *value) {
        for (Entry &e : entries)
            if (e.section == section && e.key == key) {
                e.value = value;
                return;
            }
        entries.push_back({section, key, value});
    }

    // Logs the access, then copies the stored value, or the default when the key is absent,
    // cutting it to outSize - 1 characters with a terminator.
    static void getString(void *context, const char *section, const char *key, const char *def,
                          char *out, uint32_t outSize) {
        FakeProfile *p = (FakeProfile *)context;
        p->log.push_back(std::string("get ") + section + "/" + key);
        const Entry *e = p->find(section, key);
        snprintf(out, outSize, "%s", e ? e->value.c_str() : def);
    }
    // A stored value is parsed with strtoll in base 10 and narrowed to int32_t, so text with no
    // leading digits ("x12") reads as 0 and trailing junk is ignored; the default is returned only
    // when the key is absent.
    static int32_t getInt(void *context, const char *section, const char *key, int32_t def) {
        FakeProfile *p = (FakeProfile *)context;
        p->log.push_back(std::string("get ") + section + "/" + key);
        const Entry *e = p->find(section, key);
        return e ? (int32_t)strtoll(e->value.c_str(), nullptr, 10) : def;
    }
    // The written value is stored as well as logged, so a later read through the same access sees
    // it.
    static void writeString(void *context, const char *section, const char *key,
                            const char *value) {
        FakeProfile *p = (FakeProfile *)context;
        p->log.push_back(std::string("write ") + section + "/" + key + "=" + value);
        p->set(section, key, value);
    }
    // The context is this object's address, so a FakeProfile must stay in place for as long as the
    // ProfileAccess built from it is used.
    ProfileAccess access() { return {this, getString, getInt, writeString}; }
};

// The settings code takes the recorder's default skin from this library's folder, giving the
// moa_skin.bmp path expected below.
const char kLibrary[] = "C:\\Program Files\\Player\\Plugins\\vis_karaoke.dll";

Settings startingValues() {
    Settings s = settings;  // the values at load
    return s;
}

// Takes the text between the first '/' and the '=' of a write, or to the end of a get, so "write
// player&recorder/use_soft=1" gives "use_soft"; section names hold no '/' and keys no '='.
std::vector<std::string> keysIn(const std::vector<std::string> &log) {
    std::vector<std::string> keys;
    for (const std::string &line : log) {
        size_t slash = line.find('/');
        size_t end = line.find('=');
        keys.push_back(line.substr(slash + 1, end == std::string::npos ? end : end - slash - 1));
    }
    return keys;
}

}  // namespace

// Read and write orders differ: the player writes AnimMode after DefaultFontSize but reads it
// after DisplayTitle, and the recorder swaps AnimEdit and AlwaysOnTop between the two.
TEST(SettingsFile, EachModuleReadsAndWritesItsKeysInOrderAndSection) {
    struct Case {
        int32_t module;
        int32_t write;
        std::vector<std::string> keys;
    } cases[] = {
        {kPlayerSettings, 0,
         {"Back_path", "Lyrics_path", "FontColorA1", "FontColorA2", "FontColorA3", "FontColorB1",
          "FontColorB2", "FontColorB3", "use_soft", "soft_delay", "DisplayTitle", "AnimMode",
          "DefaultFont", "DefaultFontSize", "delay_ctrl", "ctrl_time"}},
        {kRecorderSettings, 0,
         {"win_x", "win_y", "Back_path", "Lyrics_path", "FontColorA1", "FontColorA2",
          "FontColorA3", "FontColorB1", "FontColorB2", "FontColorB3", "use_soft", "soft_delay",
          "easy_print", "RunAfterMode", "AnimEdit", "AlwaysOnTop", "Skin", "DefaultFont", "TapOffset"}},
        {kPlayerSettings, 1,
         {"Back_path", "Lyrics_path", "FontColorA1", "FontColorA2", "FontColorA3", "FontColorB1",
          "FontColorB2", "FontColorB3", "use_soft", "soft_delay", "DisplayTitle", "DefaultFont",
          "DefaultFontSize", "AnimMode", "delay_ctrl", "ctrl_time"}},
        {kRecorderSettings, 1,
         {"win_x", "win_y", "Back_path", "Lyrics_path", "FontColorA1", "FontColorA2",
          "FontColorA3", "FontColorB1", "FontColorB2", "FontColorB3", "use_soft", "soft_delay",
          "easy_print", "RunAfterMode", "AlwaysOnTop", "AnimEdit", "Skin", "DefaultFont", "TapOffset"}},
    };
    // Both tables are indexed by module, so these lines rely on kPlayerSettings being 0 and
    // kRecorderSettings 1.
    const char *own[2] = {"KARAOKE player", "KARAOKE recorder"};
    const char *other[2] = {"KARAOKE recorder", "KARAOKE player"};
    for (const Case &c : cases) {
        FakeProfile file;
        ProfileAccess access = file.access();
        Settings s = startingValues();
        if (c.write) writeSettings(c.module, &access, own[c.module], &s);
        else readSettings(c.module, &access, own[c.module], kLibrary, &s);
        EXPECT_EQ(c.keys, keysIn(file.log)) << c.module << " write " << c.write;
        for (const std::string &line : file.log) {
            EXPECT_EQ(std::string::npos, line.find(other[c.module])) << line;
            // The shared keys (text, colours and the MIDI delay) live in "player&recorder".
            std::string key = keysIn({line})[0];
            // Back_path and Lyrics_path match "path" while Skin does not, and the exact comparison
            // keeps DefaultFontSize in the module's own section while DefaultFont is shared.
            int shared = key.find("path") != std::string::npos || key.find("FontColor") == 0 ||
                         key == "use_soft" || key == "soft_delay" || key == "DefaultFont";
            EXPECT_EQ(shared, line.find("player&recorder/") != std::string::npos) << line;
        }
    }
}

// With an empty profile and no section name every read falls to its default, and the recorder's
// skin is the library's folder with moa_skin.bmp in place of the library's file name.
TEST(SettingsFile, FirstStartWithoutFileGivesTheDefaults) {
    for (int32_t module : {kPlayerSettings, kRecorderSettings}) {
        FakeProfile file;
        ProfileAccess access = file.access();
        Settings s = startingValues();
        readSettings(module, &access, nullptr, kLibrary, &s);
        EXPECT_EQ(0x505050u, s.FontColorA1);
        EXPECT_EQ(0x787878u, s.FontColorA2);
        EXPECT_EQ(0xFFFFFFu, s.FontColorA3);
        EXPECT_EQ(0xFF5050u, s.FontColorB1);
        EXPECT_EQ(0xFF9090u, s.FontColorB2);
        EXPECT_EQ(0xFFFFFFu, s.FontColorB3);
        EXPECT_EQ(400, s.soft_delay);
        EXPECT_EQ(0, s.use_soft);
        EXPECT_STREQ("", s.Back_path);
        EXPECT_STREQ(kTextDefaultFont, s.DefaultFont);
        if (module == kPlayerSettings) {
            EXPECT_EQ(32, s.DefaultFontSize);
            EXPECT_EQ(1, s.DisplayTitle);
            EXPECT_EQ(1000, s.ctrl_time);
        } else {
            EXPECT_STREQ("C:\\Program Files\\Player\\Plugins\\moa_skin.bmp", s.Skin);
        }
    }
}

// A missing key keeps the global's value for the "current value" keys and resets the others.
TEST(SettingsFile, MissingKeysKeepCurrentValueOrTakeFixedDefault) {
    // On the player's read, the paths, the font, soft delay, use_soft, delay_ctrl and ctrl_time
    // keep the values set here, while the colours, DisplayTitle, AnimMode and the font size go
    // back to fixed defaults.
    Settings s = startingValues();
    snprintf(s.Back_path, sizeof s.Back_path, "D:\\pictures");
    snprintf(s.DefaultFont, sizeof s.DefaultFont, "Arial");
    s.soft_delay = -250;
    s.use_soft = 1;
    s.FontColorA1 = 0x123456;
    s.DisplayTitle = 0;
    s.AnimMode = 1;
    s.DefaultFontSize = 48;
    s.delay_ctrl = 1;
    s.ctrl_time = 300;
    FakeProfile file;
    ProfileAccess access = file.access();
    readSettings(kPlayerSettings, &access, "KARAOKE player", kLibrary, &s);
    EXPECT_STREQ("D:\\pictures", s.Back_path);
    EXPECT_STREQ("Arial", s.DefaultFont);
    EXPECT_EQ(-250, s.soft_delay);
    EXPECT_EQ(1, s.use_soft);
    EXPECT_EQ(1, s.delay_ctrl);
    EXPECT_EQ(300, s.ctrl_time);
    EXPECT_EQ(0x505050u, s.FontColorA1);
    EXPECT_EQ(1, s.DisplayTitle);
    EXPECT_EQ(0, s.AnimMode);
    EXPECT_EQ(32, s.DefaultFontSize);

    // On the recorder's read, win_x and easy_print keep their values, while AnimEdit, AlwaysOnTop
    // and the skin return to their defaults.
    s.win_x = 120;
    s.easy_print = 1;
    s.AnimEdit = 1;
    s.AlwaysOnTop = 1;
    snprintf(s.Skin, sizeof s.Skin, "E:\\skins\\moa_blue.bmp");
    readSettings(kRecorderSettings, &access, "KARAOKE recorder", kLibrary, &s);
    EXPECT_EQ(120, s.win_x);
    EXPECT_EQ(1, s.easy_print);
    EXPECT_EQ(0, s.AnimEdit);
    EXPECT_EQ(0, s.AlwaysOnTop);
    EXPECT_STREQ("C:\\Program Files\\Player\\Plugins\\moa_skin.bmp", s.Skin);
}

TEST(SettingsFile, WrittenValuesReadBackTheSame) {
    Settings s = startingValues();
    snprintf(s.Lyrics_path, sizeof s.Lyrics_path, "C:\\lyrics");
    s.FontColorB1 = 0x00FEDCBA;
    s.soft_delay = -1000;
    s.win_x = -40;
    s.win_y = 25;
    s.RunAfterMode = 1;
    FakeProfile file;
    ProfileAccess access = file.access();
    writeSettings(kRecorderSettings, &access, "KARAOKE recorder", &s);
    // Numbers are written as signed decimal text, and colours as the decimal of their unsigned
    // value: 0xFEDCBA is 16702650.
    EXPECT_EQ("-40", file.find("KARAOKE recorder", "win_x")->value);
    EXPECT_EQ("16702650", file.find("player&recorder", "FontColorB1")->value);
    Settings back = startingValues();
    readSettings(kRecorderSettings, &access, "KARAOKE recorder", kLibrary, &back);
    EXPECT_STREQ("C:\\lyrics", back.Lyrics_path);
    EXPECT_EQ(0x00FEDCBAu, back.FontColorB1);
    EXPECT_EQ(-1000, back.soft_delay);
    EXPECT_EQ(-40, back.win_x);
    EXPECT_EQ(25, back.win_y);
    EXPECT_EQ(1, back.RunAfterMode);
}

// Hand-edited or damaged files: values are kept within what the rest of the plug-in can use.
TEST(SettingsFile, OutOfRangeValuesFromTheFileAreLimited) {
    FakeProfile file;
    // INT32_MIN for the soft delay must clamp to -1000 rather than wrap, 9000 for the control time
    // comes down to 5000, and a colour of -1 keeps only its low 24 bits, 0x00FFFFFF.
    file.set("player&recorder", "soft_delay", "-2147483648");
    file.set("KARAOKE player", "ctrl_time", "9000");
    file.set("player&recorder", "FontColorA2", "-1");
    file.set("player&recorder", "Back_path", std::string(900, 'x').c_str());
    ProfileAccess access = file.access();
    Settings s = startingValues();
    readSettings(kPlayerSettings, &access, "KARAOKE player", kLibrary, &s);
    EXPECT_EQ(-1000, s.soft_delay);
    EXPECT_EQ(5000, s.ctrl_time);
    EXPECT_EQ(0x00FFFFFFu, s.FontColorA2);
    EXPECT_EQ(sizeof s.Back_path - 1, strlen(s.Back_path));

    // Writing masks too: 0xFF000080 loses its top byte and is written as 128.
    s.FontColorA3 = 0xFF000080;
    writeSettings(kPlayerSettings, &access, "KARAOKE player", &s);
    EXPECT_EQ("128", file.find("player&recorder", "FontColorA3")->value);
}

// Every number is read into the range its dialog can store: check boxes 0 or 1, the font size
// an unsigned number the player's fonts can use.
TEST(SettingsFile, NumbersAreReadIntoTheRangeTheirDialogAllows) {
    // field names the key whose number settingNumber returns. Font sizes below 8 or unreadable
    // read as 32, 8 stays, and a huge size becomes kFontSizeMax; any check box above zero reads as
    // 1 and any negative value as 0.
    struct Case {
        int32_t module;
        const char *section, *key, *value;
        uint8_t field;
        int32_t expected;
    } const cases[] = {
        // A size no one can read, a garbled number among them, is the default size.
        {kPlayerSettings, "KARAOKE player", "DefaultFontSize", "-1", kKeyDefaultFontSize, 32},
        {kPlayerSettings, "KARAOKE player", "DefaultFontSize", "0", kKeyDefaultFontSize, 32},
        {kPlayerSettings, "KARAOKE player", "DefaultFontSize", "2", kKeyDefaultFontSize, 32},
        {kPlayerSettings, "KARAOKE player", "DefaultFontSize", "7", kKeyDefaultFontSize, 32},
        {kPlayerSettings, "KARAOKE player", "DefaultFontSize", "x12", kKeyDefaultFontSize, 32},
        {kPlayerSettings, "KARAOKE player", "DefaultFontSize", "8", kKeyDefaultFontSize, 8},
        {kPlayerSettings, "KARAOKE player", "DefaultFontSize", "1661992959", kKeyDefaultFontSize, kFontSizeMax},
        {kPlayerSettings, "KARAOKE player", "DefaultFontSize", "48", kKeyDefaultFontSize, 48},
        {kPlayerSettings, "KARAOKE player", "DisplayTitle", "2", kKeyDisplayTitle, 1},
        {kPlayerSettings, "KARAOKE player", "AnimMode", "-5", kKeyAnimMode, 0},
        {kPlayerSettings, "KARAOKE player", "delay_ctrl", "9", kKeyDelay_ctrl, 1},
        {kPlayerSettings, "player&recorder", "use_soft", "3", kKeyUse_soft, 1},
        {kRecorderSettings, "KARAOKE recorder", "AlwaysOnTop", "7", kKeyAlwaysOnTop, 1},
        {kRecorderSettings, "KARAOKE recorder", "easy_print", "-1", kKeyEasy_print, 0},
        {kRecorderSettings, "KARAOKE recorder", "RunAfterMode", "100", kKeyRunAfterMode, 1},
        {kRecorderSettings, "KARAOKE recorder", "AnimEdit", "2", kKeyAnimEdit, 1},
        {kRecorderSettings, "KARAOKE recorder", "AnimEdit", "1", kKeyAnimEdit, 1},
    };
    for (const Case &c : cases) {
        FakeProfile file;
        file.set(c.section, c.key, c.value);
        ProfileAccess access = file.access();
        Settings s = startingValues();
        // Keys of "player&recorder" are given an empty module section, so use_soft must be found
        // in the shared section whatever name is passed.
        readSettings(c.module, &access, c.section[0] == 'K' ? c.section : "", kLibrary, &s);
        EXPECT_EQ(c.expected, settingNumber((const Settings *)&s, c.field)) << c.key << "=" << c.value;
    }
}

// The written font stops at its first line break, so only "Arial" reaches the file and the section
// header after it is not written.
TEST(SettingsFile, LineBreaksDoNotReachTheFile) {
    Settings s = startingValues();
    snprintf(s.DefaultFont, sizeof s.DefaultFont, "Arial\r\n[KARAOKE player]");
    FakeProfile file;
    ProfileAccess access = file.access();
    writeSettings(kPlayerSettings, &access, "KARAOKE player", &s);
    EXPECT_EQ("Arial", file.find("player&recorder", "DefaultFont")->value);
}

// The library's file name, everything after its last backslash, is replaced by the given name; a
// library path with no backslash gives the name alone.
TEST(SettingsFile, PathBesideLibrary) {
    char out[32];
    EXPECT_EQ(1, pathBesideLibrary("C:\\a\\vis.dll", "moa_amp.ini", out, sizeof out));
    EXPECT_STREQ("C:\\a\\moa_amp.ini", out);
    EXPECT_EQ(1, pathBesideLibrary("vis.dll", "moa_amp.ini", out, sizeof out));
    EXPECT_STREQ("moa_amp.ini", out);
    // Exactly fits (31 bytes + terminator), then one byte too long.
    EXPECT_EQ(1, pathBesideLibrary("C:\\abcdefghijklmnop\\x.dll", "moa_amp.ini", out, sizeof out));
    EXPECT_EQ(31u, strlen(out));
    // One byte too long fails with 0 and leaves out empty rather than holding a cut path.
    EXPECT_EQ(0, pathBesideLibrary("C:\\abcdefghijklmnopq\\x.dll", "moa_amp.ini", out, sizeof out));
    EXPECT_STREQ("", out);
}

}  // namespace settings_file_test
