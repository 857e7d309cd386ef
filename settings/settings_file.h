// The settings file's keys as data: which section each key lives in, its kind, what a missing key
// yields, and the order in which each module reads and writes its keys. Reading and writing go
// through a small profile interface so that the order and the defaults are the same whether the
// values come from the system's profile functions or from a test's in-memory file.
#pragma once
#include <stdint.h>

#include "settings/settings.h"

enum SettingsModule { kPlayerSettings = 0, kRecorderSettings = 1 };

enum SettingsKey : uint8_t {
    kKeyBack_path,
    kKeyLyrics_path,
    kKeyFontColorA1,
    kKeyFontColorA2,
    kKeyFontColorA3,
    kKeyFontColorB1,
    kKeyFontColorB2,
    kKeyFontColorB3,
    kKeyUse_soft,
    kKeySoft_delay,
    kKeyDefaultFont,
    kKeyDisplayTitle,
    kKeyAnimMode,
    kKeyDefaultFontSize,
    kKeyDelay_ctrl,
    kKeyCtrl_time,
    kKeyWin_x,
    kKeyWin_y,
    kKeyEasy_print,
    kKeyRunAfterMode,
    kKeyAnimEdit,
    kKeyAlwaysOnTop,
    kKeySkin,
    kKeyTapOffset,
    kSettingsKeyCount
};

enum SettingsKind : uint8_t { kTextSetting, kNumberSetting, kColourSetting };

// What reading yields when the key is missing from the file.
enum MissingKeyRule : uint8_t {
    kKeepCurrentValue,  // the value the global holds at the moment of reading
    kFixedDefault,      // SettingsKeyInfo::fixedDefault
    kBesideLibrary,     // the library's folder followed by SettingsKeyInfo::fixedText
};

// Which modules read and write a key.
enum { kUsedByPlayer = 1, kUsedByRecorder = 2, kUsedByBoth = 3 };

struct SettingsKeyInfo {
    const char *name;
    uint8_t shared;  // 1: section "player&recorder"; 0: the module's own section
    uint8_t usedBy;
    uint8_t kind;
    uint8_t missing;
    uint16_t offset;  // of the field in Settings
    uint16_t size;    // text fields: buffer size in bytes
    int32_t fixedDefault;
    const char *fixedText;
    int32_t low, high;  // numbers limited to low..high when low < high
};

extern const SettingsKeyInfo kSettingsKeys[kSettingsKeyCount];
extern const char kSharedSectionName[];         // "player&recorder"
extern const char *const kModuleSectionNames[2];  // the module descriptions

// The field of `key` in `s`, by the key's kind.
char *settingText(Settings *s, uint8_t key);
int32_t *settingNumber(Settings *s, uint8_t key);
uint32_t *settingColour(Settings *s, uint8_t key);
const char *settingText(const Settings *s, uint8_t key);
int32_t settingNumber(const Settings *s, uint8_t key);
uint32_t settingColour(const Settings *s, uint8_t key);

struct SettingsKeyOrder {
    const uint8_t *keys;  // SettingsKey values
    uint32_t count;
};
SettingsKeyOrder settingsReadOrder(int32_t module);
SettingsKeyOrder settingsWriteOrder(int32_t module);

// Access to one profile file. getString always terminates `out`; both getters return `def` (a
// copy of it) when the key is missing.
struct ProfileAccess {
    void *context;
    void (*getString)(void *context, const char *section, const char *key, const char *def,
                      char *out, uint32_t outSize);
    int32_t (*getInt)(void *context, const char *section, const char *key, int32_t def);
    void (*writeString)(void *context, const char *section, const char *key, const char *value);
};

// Reads the keys of `module` in its order into `s`. `moduleSection` names the module's own section
// (the module description; the built-in name when null or empty). `libraryPath` is the full path
// of the plug-in library, for defaults that lie beside it.
void readSettings(int32_t module, const ProfileAccess *profile, const char *moduleSection,
                  const char *libraryPath, Settings *s);
// Writes the keys of `module` in its order from `s`.
void writeSettings(int32_t module, const ProfileAccess *profile, const char *moduleSection,
                   const Settings *s);

// `libraryPath` cut after its last '\' followed by `fileName`, into `out`. Returns 0 (and leaves
// `out` empty) when the result does not fit.
int32_t pathBesideLibrary(const char *libraryPath, const char *fileName, char *out,
                          uint32_t outSize);

enum {
    kSoftDelayMin = -1000, kSoftDelayMax = 1000,
    kCtrlTimeMin = -5000, kCtrlTimeMax = 5000,
    kTapOffsetMin = -500, kTapOffsetMax = 500,
    kFontSizeMin = 0, kFontSizeMax = 999,  // the three digits the font size box shows
    kFontSizeReadable = 8,  // a smaller default font size is read as the default: lyrics of a few
                            // pixels (or none: 0 is also what a garbled number reads as) help nobody
};
int32_t clampSetting(int32_t value, int32_t low, int32_t high);
// `value` limited to the range of `key` (unchanged for keys without one).
int32_t clampToKeyRange(uint8_t key, int32_t value);
// Colours are 0x00BBGGRR; anything in the top byte is dropped.
uint32_t colourFromSetting(uint32_t value);
