// The ".txt" reader (with its plain-text fallback) over arbitrary bytes, as the player and as the recorder with tracking armed;
// whatever is read is written again within the writer's worst-case buffer.
#include <stddef.h>
#include <stdint.h>

#include "lyrics/lyrics_reader.h"
#include "lyrics/lyrics_writer.h"

static char output[kMaxLyricsFileSize];

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > kMaxLyricsFileBytes) size = kMaxLyricsFileBytes;
    ReaderMode mode = {size % 2 == 1, size % 3 == 1};
    resetLyricsFont(lyrics, "Default", 32);
    if (parseLyricsData(lyrics, (const char *)data, (int32_t)size, kFormTxt, mode)) {
        if (formatLyricsFile(lyrics, "Default", output, sizeof output) < 0) __builtin_trap();
    }
    return 0;
}
