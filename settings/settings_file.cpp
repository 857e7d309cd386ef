// Key table and reading/writing order of the settings file.
#include "settings/settings_file.h"

#include <stddef.h>
#include <stdio.h>
#include <string.h>

// Keys whose table entry has `shared` set are read and written under this section name, whichever
// module does the reading.
const char kSharedSectionName[] = "player&recorder";
// Indexed by module (0 player, any nonzero value recorder) when readSettings or writeSettings gets
// a null or empty `moduleSection`.
const char *const kModuleSectionNames[2] = {"KARAOKE player", "KARAOKE recorder"};

// Keys both modules use live in the shared section, the others in the module's own.
#define SHARED(used) ((used) == kUsedByBoth ? 1 : 0)
// The buffer size comes from sizeof of the Settings member, so a text key's limit follows the
// field's declaration; low and high are both 0, so clampToKeyRange leaves text keys alone.
#define TEXT_KEY(field, used, rule, fixed)                                                    \
    {#field, SHARED(used), used, kTextSetting, rule, offsetof(Settings, field),               \
     sizeof(Settings::field), 0, fixed, 0, 0}
// A number key with low >= high has no range: win_x and win_y pass 0, 0 and keep whatever the file
// holds.
#define NUMBER_KEY(field, used, rule, fixed, low, high)                                       \
    {#field, SHARED(used), used, kNumberSetting, rule, offsetof(Settings, field), 0, fixed,   \
     nullptr, low, high}
// Colour keys always go to the shared section and always fall back to their fixed value; the top
// byte is dropped on reading and writing, not by a range.
#define COLOUR_KEY(field, fixed)                                                              \
    {#field, 1, kUsedByBoth, kColourSetting, kFixedDefault, offsetof(Settings, field), 0,     \
     fixed, nullptr, 0, 0}

// Entries are positional and indexed by SettingsKey, so they must stay in the enum's order; a new
// key needs an enum value and an entry at the same place.
const SettingsKeyInfo kSettingsKeys[kSettingsKeyCount] = {
    TEXT_KEY(Back_path, kUsedByBoth, kKeepCurrentValue, nullptr),
    TEXT_KEY(Lyrics_path, kUsedByBoth, kKeepCurrentValue, nullptr),
    COLOUR_KEY(FontColorA1, 0x505050),
    COLOUR_KEY(FontColorA2, 0x787878),
    COLOUR_KEY(FontColorA3, 0xFFFFFF),
    COLOUR_KEY(FontColorB1, 0xFF5050),
    COLOUR_KEY(FontColorB2, 0xFF9090),
    COLOUR_KEY(FontColorB3, 0xFFFFFF),
    NUMBER_KEY(use_soft, kUsedByBoth, kKeepCurrentValue, 0, 0, 1),
    // Numbers are limited when read to what their dialog can store: a hand-edited file must not
    // feed the position arithmetic values that overflow it, nor a check box a value it cannot show.
    NUMBER_KEY(soft_delay, kUsedByBoth, kKeepCurrentValue, 400, kSoftDelayMin, kSoftDelayMax),
    TEXT_KEY(DefaultFont, kUsedByBoth, kKeepCurrentValue, nullptr),
    NUMBER_KEY(DisplayTitle, kUsedByPlayer, kFixedDefault, 1, 0, 1),
    NUMBER_KEY(AnimMode, kUsedByPlayer, kFixedDefault, 0, 0, 1),
    NUMBER_KEY(DefaultFontSize, kUsedByPlayer, kFixedDefault, 32, kFontSizeMin, kFontSizeMax),
    NUMBER_KEY(delay_ctrl, kUsedByPlayer, kKeepCurrentValue, 0, 0, 1),
    NUMBER_KEY(ctrl_time, kUsedByPlayer, kKeepCurrentValue, 1000, kCtrlTimeMin, kCtrlTimeMax),
    NUMBER_KEY(win_x, kUsedByRecorder, kKeepCurrentValue, 0, 0, 0),
    NUMBER_KEY(win_y, kUsedByRecorder, kKeepCurrentValue, 0, 0, 0),
    NUMBER_KEY(easy_print, kUsedByRecorder, kKeepCurrentValue, 0, 0, 1),
    NUMBER_KEY(RunAfterMode, kUsedByRecorder, kKeepCurrentValue, 0, 0, 1),
    NUMBER_KEY(AnimEdit, kUsedByRecorder, kFixedDefault, 0, 0, 1),
    NUMBER_KEY(AlwaysOnTop, kUsedByRecorder, kFixedDefault, 0, 0, 1),
    TEXT_KEY(Skin, kUsedByRecorder, kBesideLibrary, "moa_skin.bmp"),
    NUMBER_KEY(TapOffset, kUsedByRecorder, kKeepCurrentValue, 0, kTapOffsetMin, kTapOffsetMax),
};

#undef SHARED
#undef TEXT_KEY
#undef NUMBER_KEY
#undef COLOUR_KEY

// Expands to the six colour keys in A1..B3 order, the same order as kColourKeys in the dialog
// model.
#define COLOURS kKeyFontColorA1, kKeyFontColorA2, kKeyFontColorA3, \
                kKeyFontColorB1, kKeyFontColorB2, kKeyFontColorB3

// The read and write lists hold the same keys but not in the same order (AnimMode comes before
// DefaultFont when reading, after DefaultFontSize when writing); each list names each key of its
// module once.
static const uint8_t kPlayerReadOrder[] = {
    kKeyBack_path, kKeyLyrics_path, COLOURS, kKeyUse_soft, kKeySoft_delay, kKeyDisplayTitle,
    kKeyAnimMode, kKeyDefaultFont, kKeyDefaultFontSize, kKeyDelay_ctrl, kKeyCtrl_time,
};
static const uint8_t kRecorderReadOrder[] = {
    kKeyWin_x, kKeyWin_y, kKeyBack_path, kKeyLyrics_path, COLOURS, kKeyUse_soft, kKeySoft_delay,
    kKeyEasy_print, kKeyRunAfterMode, kKeyAnimEdit, kKeyAlwaysOnTop, kKeySkin, kKeyDefaultFont,
    kKeyTapOffset,
};
static const uint8_t kPlayerWriteOrder[] = {
    kKeyBack_path, kKeyLyrics_path, COLOURS, kKeyUse_soft, kKeySoft_delay, kKeyDisplayTitle,
    kKeyDefaultFont, kKeyDefaultFontSize, kKeyAnimMode, kKeyDelay_ctrl, kKeyCtrl_time,
};
static const uint8_t kRecorderWriteOrder[] = {
    kKeyWin_x, kKeyWin_y, kKeyBack_path, kKeyLyrics_path, COLOURS, kKeyUse_soft, kKeySoft_delay,
    kKeyEasy_print, kKeyRunAfterMode, kKeyAlwaysOnTop, kKeyAnimEdit, kKeySkin, kKeyDefaultFont,
    kKeyTapOffset,
};

#undef COLOURS

// Any module value other than kRecorderSettings gets the player's order; count is the array's byte
// size, which is its key count because the elements are uint8_t.
SettingsKeyOrder settingsReadOrder(int32_t module) {
    if (module == kRecorderSettings) return {kRecorderReadOrder, sizeof kRecorderReadOrder};
    return {kPlayerReadOrder, sizeof kPlayerReadOrder};
}

SettingsKeyOrder settingsWriteOrder(int32_t module) {
    if (module == kRecorderSettings) return {kRecorderWriteOrder, sizeof kRecorderWriteOrder};
    return {kPlayerWriteOrder, sizeof kPlayerWriteOrder};
}

// Example: clampSetting(1500, -1000, 1000) returns 1000 and clampSetting(-7, 0, 1) returns 0.
int32_t clampSetting(int32_t value, int32_t low, int32_t high) {
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

// Keys past the table and keys without a range pass through: use_soft (0..1) turns 5 into 1, while
// win_x (0, 0) keeps 5.
int32_t clampToKeyRange(uint8_t key, int32_t value) {
    if (key >= kSettingsKeyCount) return value;
    const SettingsKeyInfo &info = kSettingsKeys[key];
    if (info.low >= info.high) return value;
    return clampSetting(value, info.low, info.high);
}

// Example: 0xFF123456 becomes 0x00123456, so a negative number read from the file still gives a
// valid colour.
uint32_t colourFromSetting(uint32_t value) {
    return value & 0x00FFFFFFu;
}

// Example: "C:\dir\lib.dll" with "moa_skin.bmp" gives "C:\dir\moa_skin.bmp"; with no '\' the
// result is `fileName` alone, and an empty `fileName` gives just the folder with its trailing '\'.
int32_t pathBesideLibrary(const char *libraryPath, const char *fileName, char *out,
                          uint32_t outSize) {
    if (!out || outSize == 0) return 0;
    // Cleared before any other check so that each failing return leaves an empty string behind.
    out[0] = '\0';
    if (!libraryPath || !fileName) return 0;
    const char *slash = strrchr(libraryPath, '\\');
    size_t dirLength = slash ? (size_t)(slash - libraryPath) + 1 : 0;
    size_t nameLength = strlen(fileName);
    // The + 1 counts the terminator: 10 directory bytes and 12 name bytes need outSize of at least
    // 23.
    if (dirLength + nameLength + 1 > outSize) return 0;
    memcpy(out, libraryPath, dirLength);
    memcpy(out + dirLength, fileName, nameLength + 1);
    return 1;
}

//-----------------------------------------------------------------------------
// Reading and writing one key
//-----------------------------------------------------------------------------

static char *textField(Settings *s, const SettingsKeyInfo &info) {
    // The offset comes from offsetof in the table, so the caller must pick the accessor that
    // matches the key's kind; nothing here checks it.
    return (char *)s + info.offset;
}

static const char *textField(const Settings *s, const SettingsKeyInfo &info) {
    return (const char *)s + info.offset;
}

static int32_t *numberField(Settings *s, const SettingsKeyInfo &info) {
    return (int32_t *)((char *)s + info.offset);
}

static uint32_t *colourField(Settings *s, const SettingsKeyInfo &info) {
    return (uint32_t *)((char *)s + info.offset);
}

// The writable accessors return null for a key past the table, while the const ones below return
// "" or 0 instead.
char *settingText(Settings *s, uint8_t key) {
    return key < kSettingsKeyCount ? textField(s, kSettingsKeys[key]) : nullptr;
}

int32_t *settingNumber(Settings *s, uint8_t key) {
    return key < kSettingsKeyCount ? numberField(s, kSettingsKeys[key]) : nullptr;
}

uint32_t *settingColour(Settings *s, uint8_t key) {
    return key < kSettingsKeyCount ? colourField(s, kSettingsKeys[key]) : nullptr;
}

static int32_t numberValue(const Settings *s, const SettingsKeyInfo &info) {
    return *(const int32_t *)((const char *)s + info.offset);
}

static uint32_t colourValue(const Settings *s, const SettingsKeyInfo &info) {
    return *(const uint32_t *)((const char *)s + info.offset);
}

const char *settingText(const Settings *s, uint8_t key) {
    return key < kSettingsKeyCount ? textField(s, kSettingsKeys[key]) : "";
}

int32_t settingNumber(const Settings *s, uint8_t key) {
    return key < kSettingsKeyCount ? numberValue(s, kSettingsKeys[key]) : 0;
}

uint32_t settingColour(const Settings *s, uint8_t key) {
    return key < kSettingsKeyCount ? colourValue(s, kSettingsKeys[key]) : 0;
}

static const char *sectionOf(const SettingsKeyInfo &info, const char *moduleSection) {
    return info.shared ? kSharedSectionName : moduleSection;
}

// The fallback is a separate buffer because getString writes straight into the field that also
// supplies the current value.
static void readTextKey(const ProfileAccess *profile, const char *section,
                        const SettingsKeyInfo &info, const char *libraryPath, Settings *s) {
    char fallback[kSettingsPathSize];
    char *field = textField(s, info);
    // If the library path and file name do not fit, pathBesideLibrary leaves `fallback` empty, so
    // a missing key then reads as an empty text.
    if (info.missing == kBesideLibrary)
        pathBesideLibrary(libraryPath, info.fixedText, fallback, sizeof fallback);
    else  // the field itself is the default: pass a copy so the reader may overwrite the field
        snprintf(fallback, sizeof fallback, "%.*s", (int)(info.size - 1), field);
    profile->getString(profile->context, section, info.name, fallback, field, info.size);
    // Terminated again in case the reader filled the whole buffer.
    field[info.size - 1] = '\0';
}

static void readNumberKey(const ProfileAccess *profile, const char *section,
                          const SettingsKeyInfo &info, uint8_t key, Settings *s) {
    int32_t *field = numberField(s, info);
    // kKeepCurrentValue reads whatever the global holds before reading, so calling readSettings
    // twice on the same Settings keeps values that the first call read.
    int32_t fallback = info.missing == kKeepCurrentValue ? *field : info.fixedDefault;
    *field = clampToKeyRange(key, profile->getInt(profile->context, section, info.name, fallback));
    // Checked after the clamp: a file value of 5 survives the 0..999 range and is then replaced by
    // the fixed 32, as are 0 and any negative value.
    if (key == kKeyDefaultFontSize && *field < kFontSizeReadable) *field = info.fixedDefault;
}

static void readColourKey(const ProfileAccess *profile, const char *section,
                          const SettingsKeyInfo &info, Settings *s) {
    // No range applies; a stored -1 reads as 0xFFFFFFFF and keeps 0x00FFFFFF.
    int32_t value = profile->getInt(profile->context, section, info.name, info.fixedDefault);
    *colourField(s, info) = colourFromSetting((uint32_t)value);
}

// A line break in a value would end the key's line and start another in the file; the value ends
// at the first one instead.
static void writeTextKey(const ProfileAccess *profile, const char *section,
                         const SettingsKeyInfo &info, const Settings *s) {
    char value[kSettingsPathSize];
    // The %.*s precision stops at size - 1 bytes even if the field lacks its terminator.
    snprintf(value, sizeof value, "%.*s", (int)(info.size - 1), textField(s, info));
    // strcspn gives the index of the first CR or LF, or the length when there is none, so the
    // write stops at the first line break.
    value[strcspn(value, "\r\n")] = '\0';
    profile->writeString(profile->context, section, info.name, value);
}

static void writeNumber(const ProfileAccess *profile, const char *section, const char *name,
                        long number) {
    // 16 bytes hold any value passed here: an int32_t needs at most 11 characters and the
    // terminator.
    char value[16];
    snprintf(value, sizeof value, "%ld", number);
    profile->writeString(profile->context, section, name, value);
}

void readSettings(int32_t module, const ProfileAccess *profile, const char *moduleSection,
                  const char *libraryPath, Settings *s) {
    // Any nonzero module uses the recorder's built-in section name.
    if (!moduleSection || !moduleSection[0]) moduleSection = kModuleSectionNames[module ? 1 : 0];
    SettingsKeyOrder order = settingsReadOrder(module);
    for (uint32_t i = 0; i < order.count; i++) {
        uint8_t key = order.keys[i];
        const SettingsKeyInfo &info = kSettingsKeys[key];
        const char *section = sectionOf(info, moduleSection);
        // The kind chooses the reader; any kind other than text or colour is read as a number.
        if (info.kind == kTextSetting) readTextKey(profile, section, info, libraryPath, s);
        else if (info.kind == kColourSetting) readColourKey(profile, section, info, s);
        else readNumberKey(profile, section, info, key, s);
    }
}

void writeSettings(int32_t module, const ProfileAccess *profile, const char *moduleSection,
                   const Settings *s) {
    // Uses the same fallback to the built-in name as reading, so a key is written back to the
    // section it was read from.
    if (!moduleSection || !moduleSection[0]) moduleSection = kModuleSectionNames[module ? 1 : 0];
    SettingsKeyOrder order = settingsWriteOrder(module);
    for (uint32_t i = 0; i < order.count; i++) {
        const SettingsKeyInfo &info = kSettingsKeys[order.keys[i]];
        const char *section = sectionOf(info, moduleSection);
        if (info.kind == kTextSetting)
            writeTextKey(profile, section, info, s);
        else if (info.kind == kColourSetting)
            writeNumber(profile, section, info.name, (long)colourFromSetting(colourValue(s, info)));
        else
            writeNumber(profile, section, info.name, (long)numberValue(s, info));
    }
}
