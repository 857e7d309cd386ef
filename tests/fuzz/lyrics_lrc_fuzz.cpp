// The LRC reader over arbitrary bytes, after the encoding is told and converted as a file's is.
#include "lyrics/text_encoding.h"
#include "tests/fuzz/reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static char converted[kMaxLyricsFileBytes];
    if (size > kMaxLyricsFileBytes) size = kMaxLyricsFileBytes;
    TextEncoding encoding = detectTextEncoding((const char *)data, (int32_t)size);
    int32_t replaced = 0;
    int32_t length = convertToCp932((const char *)data, (int32_t)size, encoding, converted, sizeof converted, &replaced);
    if (length < 0 || length > (int32_t)sizeof converted || replaced < 0) __builtin_trap();
    return fuzzReaderForm((const uint8_t *)converted, (size_t)length, kFormLrc);
}
