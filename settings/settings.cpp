// The process-wide option values with their values at load. Keys whose missing-key rule is "keep
// the current value" start from these; the others are set from their fixed defaults when read.
#include "settings/settings.h"

#include "resources/texts.h"

static_assert(sizeof kTextDefaultFont <= kSettingsFontSize, "the default face fits its field");

// Built at compile time: the face name comes from the text table, and an array member cannot be
// initialised from another array.
static constexpr Settings initialSettings() {
    Settings s = {
        "",                                         // Back_path
        "",                                         // Lyrics_path
        0x505050, 0x787878, 0xFFFFFF,               // FontColorA1..A3
        0xFF5050, 0xFF9090, 0xFFFFFF,               // FontColorB1..B3
        0,                                          // use_soft
        400,                                        // soft_delay
        "",                                         // DefaultFont, below
        1,                                          // DisplayTitle
        0,                                          // AnimMode
        32,                                         // DefaultFontSize
        0,                                          // delay_ctrl
        1000,                                       // ctrl_time
        0, 0,                                       // win_x, win_y
        0,                                          // easy_print
        0,                                          // RunAfterMode
        0,                                          // AnimEdit
        0,                                          // AlwaysOnTop
        "",                                         // Skin
        0,                                          // TapOffset
    };
    for (unsigned i = 0; i < sizeof kTextDefaultFont; i++) s.DefaultFont[i] = kTextDefaultFont[i];
    return s;
}

static_assert(initialSettings().DefaultFont[0] == kTextDefaultFont[0], "set before any code runs");

Settings settings = initialSettings();
