// The animation file reader over arbitrary bytes; the cursor is then stepped over the switches
// read, forward and back.
#include <stdint.h>
#include <string.h>

#include "images/animation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static AnimationFile file;
    if (size > kMaxAnimationFileBytes) size = kMaxAnimationFileBytes;
    readAnimationFile((const char *)data, (int32_t)size, &file);
    if (file.frameCount > kMaxFrames || file.switches.count > kMaxSwitches) __builtin_trap();
    for (int32_t i = 0; i < file.frameCount; i++)
        if (memchr(file.frames[i].name, 0, kFrameNameSize) == nullptr) __builtin_trap();
    static const uint32_t positions[] = {0u, 60000u, 4000000000u, 1000u};
    for (uint32_t pos : positions) {
        stepSwitchCursor(&file.switches, pos);
        if (file.switches.count && (file.switches.cursor < 0 || file.switches.cursor >= file.switches.count))
            __builtin_trap();
        frameIndexFor(file.frames, file.frameCount, currentSwitchNumber(file.switches));
    }
    return 0;
}
