// The process-wide option values with their values at load. Keys whose missing-key rule is "keep
// the current value" start from these; the others are set from their fixed defaults when read.
#include "settings/settings.h"

Settings settings = {
    "",                                         // Back_path
    "",                                         // Lyrics_path
    0x505050, 0x787878, 0xFFFFFF,               // FontColorA1..A3
    0xFF5050, 0xFF9090, 0xFFFFFF,               // FontColorB1..B3
    0,                                          // use_soft
    400,                                        // soft_delay
    "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e",  // DefaultFont: ＭＳ ゴシック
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
};
