#include "lyrics/disk_file.h"

#include <string.h>
#include <sys/stat.h>

#include "lyrics/lyrics_path.h"

static char upperAscii(char c) { return c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c; }

// The device names the system reserves in every folder; a digit 1 to 9 follows COM and LPT.
static int isReservedBase(const char *base, size_t length) {
    static const char *const kPlain[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    char upper[8];
    if (length == 0 || length >= sizeof upper) return 0;
    for (size_t i = 0; i < length; i++) upper[i] = upperAscii(base[i]);
    upper[length] = '\0';
    for (const char *name : kPlain)
        if (strcmp(upper, name) == 0) return 1;
    return length == 4 && (memcmp(upper, "COM", 3) == 0 || memcmp(upper, "LPT", 3) == 0) && upper[3] >= '1' &&
           upper[3] <= '9';
}

int isDeviceName(const char *path) {
    if (!path) return 0;
    if (strncmp(path, "\\\\.\\", 4) == 0 || strncmp(path, "//./", 4) == 0) return 1;
    // fileNamePart knows '\' only (and the trail bytes of double-byte characters); '/' and a
    // drive's ':' separate too.
    const char *name = fileNamePart(path);
    for (const char *p = name; *p; p++)
        if (*p == '/' || (*p == ':' && p == name + 1)) name = p + 1;
    // The name before its first '.' or ':', without the spaces the system drops ("NUL .txt" and
    // "COM1:" are devices).
    size_t length = strcspn(name, ".:");
    while (length > 0 && name[length - 1] == ' ') length--;
    return isReservedBase(name, length);
}

int isDiskFile(const char *path) {
    struct stat info;
    return path && path[0] && !isDeviceName(path) && stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

FILE *openDiskFile(const char *path) {
    if (!isDiskFile(path)) return NULL;
    FILE *file = fopen(path, "rb");
    if (!file) return NULL;
    // What was opened is asked again: the name may have been given to something else meanwhile.
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
        fclose(file);
        return NULL;
    }
    return file;
}

int32_t readFileStart(const char *path, void *buffer, int32_t size, int64_t *fileSize) {
    FILE *file = openDiskFile(path);
    if (!file) return -1;
    int32_t read = size > 0 ? (int32_t)fread(buffer, 1, (size_t)size, file) : 0;
    if (fileSize) {
        struct stat info;
        *fileSize = fstat(fileno(file), &info) == 0 && info.st_size > 0 ? (int64_t)info.st_size : 0;
    }
    fclose(file);
    return read;
}
