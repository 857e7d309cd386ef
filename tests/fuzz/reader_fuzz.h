// One reader fuzz run: the bytes read in the given form, as the player and as the recorder with
// tracking armed (chosen by the input's size); whatever is read is written again within the
// writer's worst-case buffer, and exported as LRC within the export's.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "lyrics/lrc_writer.h"
#include "lyrics/lyrics_reader.h"
#include "lyrics/lyrics_writer.h"

inline int fuzzReaderForm(const uint8_t *data, size_t size, LyricsForm form) {
    static char output[kMaxLyricsFileSize];
    static char exported[kMaxLrcFileSize];
    if (size > kMaxLyricsFileBytes) size = kMaxLyricsFileBytes;
    ReaderMode mode = {size % 2 == 1, size % 3 == 1};
    resetLyricsFont(lyrics, "Default", 32);
    if (parseLyricsData(lyrics, (const char *)data, (int32_t)size, form, mode)) {
        if (formatLrcFile(lyrics, exported, sizeof exported) < 0) __builtin_trap();
        if (formatLyricsFile(lyrics, "Default", output, sizeof output) < 0) __builtin_trap();
    }
    return 0;
}
