// The read-back of a written settings file over arbitrary bytes: the input's two halves taken as
// the file before and after a write of some keys, and the whole taken as both, which must hold
// every line of itself.
#include <stddef.h>
#include <stdint.h>

#include "settings/profile_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const ProfileEntry kWritten[] = {
        {"player&recorder", "Back_path", "C:\\pictures\\AUX"},
        {"KARAOKE recorder", "Skin", ""},
        {" karaoke player ", "AnimMode", " 1 "},
    };
    if (size > (1 << 20)) size = 1 << 20;
    const char *text = (const char *)data;
    int32_t half = (int32_t)size / 2;
    profileTextHolds(text, half, text + half, (int32_t)size - half, kWritten, 3);
    if (!profileTextHolds(text, (int32_t)size, text, (int32_t)size, nullptr, 0)) __builtin_trap();
    return 0;
}
