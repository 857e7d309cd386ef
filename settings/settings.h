// The option values of both modules, named after their keys in the settings file. Process-wide;
// read when a module starts (the player again at every song change), changed by the settings
// dialogs, written back when a dialog closes and when the recorder stops.
#pragma once
#include <stdint.h>

enum { kSettingsPathSize = 500, kSettingsFontSize = 100 };

struct Settings {
    char Back_path[kSettingsPathSize];
    char Lyrics_path[kSettingsPathSize];
    uint32_t FontColorA1, FontColorA2, FontColorA3;  // 0x00BBGGRR
    uint32_t FontColorB1, FontColorB2, FontColorB3;
    int32_t use_soft;
    int32_t soft_delay;
    char DefaultFont[kSettingsFontSize];
    // player only
    int32_t DisplayTitle;
    int32_t AnimMode;
    int32_t DefaultFontSize;
    int32_t delay_ctrl;
    int32_t ctrl_time;
    // recorder only
    int32_t win_x, win_y;
    int32_t easy_print;
    int32_t RunAfterMode;
    int32_t AnimEdit;
    int32_t AlwaysOnTop;
    char Skin[kSettingsPathSize];
    int32_t TapOffset;  // ms taken from the time of a tapped tag (the reaction time)
};

extern Settings settings;
