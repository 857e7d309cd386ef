#include "recorder/drop_path.h"

#include <string.h>

void songPathForDroppedFile(char *out, const char *path) {
    size_t n = strnlen(path, kDropPathSize - 1);
    memcpy(out, path, n);
    out[n] = 0;
    static const char *const kExtensions[] = {".txt", ".moa", ".jpg"};
    for (const char *ext : kExtensions) {
        char *at = strstr(out, ext);
        if (!at) continue;
        memcpy(at, ".mp3", 5);  // ".mp3" and the terminator: the path ends after the extension
    }
}
