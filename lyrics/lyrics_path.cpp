#include "lyrics/lyrics_path.h"

#include "lyrics/lyrics_document.h"

#include <string.h>

int32_t copyTruncated(char *out, int32_t outSize, const char *text) {
    if (!out || outSize <= 0) return 0;
    size_t n = text ? strnlen(text, (size_t)outSize - 1) : 0;
    memcpy(out, text ? text : "", n);
    out[n] = '\0';
    return (int32_t)n;
}

// Writes `a` (first `aLength` bytes) then `b` into `out`; 0 and empty when it would not fit.
static int concatenate(char *out, int32_t outSize, const char *a, size_t aLength, const char *b) {
    if (!out || outSize <= 0) return 0;
    size_t bLength = strlen(b);
    if (aLength + bLength + 1 > (size_t)outSize) {
        out[0] = '\0';
        return 0;
    }
    memmove(out, a, aLength);
    memcpy(out + aLength, b, bLength + 1);
    return 1;
}

// Index just after the last real separator ('\\' or '/') of path[0..length), or 0 when there is
// none. The byte after a lead byte is a trail byte, which may be 0x5C ('\\') as in the second byte
// of "表" (0x95 0x5C) and must not be taken for a separator.
static size_t afterLastSeparator(const char *path, size_t length) {
    size_t after = 0;
    for (size_t i = 0; i < length; i++) {
        unsigned char c = (unsigned char)path[i];
        if (isShiftJisLeadByte(c) && i + 1 < length) {
            i++;
        } else if (c == '\\' || c == '/') {
            after = i + 1;
        }
    }
    return after;
}

int replaceExtension(char *out, int32_t outSize, const char *path, const char *extension) {
    size_t length = strlen(path);
    size_t keep = length;
    // The extension is looked for in the file name only: in "my.music\\song" the dot belongs to a
    // folder, and taking it would name a file in the folder above.
    size_t nameStart = afterLastSeparator(path, length);
    for (size_t i = length; i-- > (nameStart > 1 ? nameStart : 1);) {
        if (path[i] == '.') {
            keep = i + 1;
            break;
        }
    }
    return concatenate(out, outSize, path, keep, extension);
}

int lyricsSavePath(char *out, int32_t outSize, const char *lyricsPath) {
    return replaceExtension(out, outSize, lyricsPath, "moa");
}

int lyricsRecoveryPath(char *out, int32_t outSize, const char *lyricsPath) {
    return replaceExtension(out, outSize, lyricsPath, "recover.moa");
}

int copyWholePath(char *out, int32_t outSize, const char *path) {
    if (outSize <= 0) return 0;
    size_t length = strlen(path);
    if (length >= (size_t)outSize) {
        out[0] = '\0';
        return 0;
    }
    memcpy(out, path, length + 1);
    return 1;
}

const char *fileNamePart(const char *path) { return path + afterLastSeparator(path, strlen(path)); }

int joinFolderAndName(char *out, int32_t outSize, const char *folder, const char *name) {
    size_t folderLength = strlen(folder);
    bool needsSeparator = folderLength == 0 || afterLastSeparator(folder, folderLength) != folderLength;
    char separated[2] = {needsSeparator ? '\\' : '\0', '\0'};
    if (!concatenate(out, outSize, folder, folderLength, separated)) return 0;
    size_t used = strlen(out);
    return concatenate(out, outSize, out, used, name);
}
