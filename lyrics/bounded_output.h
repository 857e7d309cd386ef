// An output buffer that refuses to grow past its end, shared by the file writers: `failed`
// records a refused append, and nothing is written after it.
#pragma once
#include <stdint.h>
#include <string.h>

struct BoundedOutput {
    char *bytes;
    int32_t size;
    int32_t used;
    bool failed;
};

inline void appendBytes(BoundedOutput &out, const char *bytes, int32_t count) {
    if (count <= 0) return;
    if (out.failed || count > out.size - out.used) {
        out.failed = true;
        return;
    }
    memcpy(out.bytes + out.used, bytes, (size_t)count);
    out.used += count;
}

inline void appendText(BoundedOutput &out, const char *text) { appendBytes(out, text, (int32_t)strlen(text)); }
