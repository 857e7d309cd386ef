// The ".moa" reader over arbitrary bytes.
#include "tests/fuzz/reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return fuzzReaderForm(data, size, kFormMoa);
}
