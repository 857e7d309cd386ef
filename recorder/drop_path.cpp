#include "recorder/drop_path.h"

#include <string.h>

#include "lyrics/lyrics_path.h"

void songPathForDroppedFile(char *out, const char *path) {
    copyTruncated(out, kDropPathSize, path);
    // Only the file name's own extension counts: a folder named "x.txt.d" is no lyrics file.
    char *name = out + (fileNamePart(out) - out);
    char *dot = strrchr(name, '.');
    if (!dot) return;
    static const char *const kExtensions[] = {".txt", ".moa", ".jpg"};
    for (const char *ext : kExtensions) {
        if (strcmp(dot, ext) != 0) continue;
        memcpy(dot, ".mp3", 5);  // the same length, and the terminator
        return;
    }
}
