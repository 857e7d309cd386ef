// The search for the lyrics block in a song file's tail, then the block read in the form found.
#include <stddef.h>
#include <stdint.h>

#include "lyrics/lyrics_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > kEmbeddedTailBytes) size = kEmbeddedTailBytes;
    EmbeddedBlock block;
    if (!findEmbeddedBlock((const char *)data, (int32_t)size, &block)) return 0;
    if (block.start < 0 || block.start > block.end || block.end > (int32_t)size) __builtin_trap();
    resetLyricsFont(lyrics, "Default", 32);
    parseLyricsData(lyrics, (const char *)data + block.start, block.end - block.start, block.form, {0, 0});
    return 0;
}
