// The ID3 version 2 title and artist reader over arbitrary tag bytes: the fields always end
// within their buffers.
#include <string.h>

#include "lyrics/id3v2.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    char title[32], artist[16];
    int32_t replaced = 0;
    if (size > kMaxId3v2TagBytes) size = kMaxId3v2TagBytes;
    parseId3v2TitleArtist(data, (int32_t)size, title, sizeof title, artist, sizeof artist, &replaced);
    if (strnlen(title, sizeof title) == sizeof title || strnlen(artist, sizeof artist) == sizeof artist) __builtin_trap();
    return 0;
}
