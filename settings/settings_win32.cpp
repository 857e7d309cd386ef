// The settings file through the system's profile functions. The key table, the order and the
// missing-key rules are in settings_file.cpp; this file only finds the file and forwards.
#include "settings/settings_win32.h"

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include "host/host_link_win32.h"
#include "host/plugin_abi_win32.h"
#include "lyrics/disk_file.h"
#include "lyrics/lyrics_writer.h"
#include "resources/texts.h"
#include "settings/settings.h"
#include "settings/profile_text.h"
#include "settings/settings_file.h"

namespace {

struct ProfileFile {
    char libraryPath[MAX_PATH + 1];
    char iniPath[MAX_PATH + 1];
    // Writing goes to a copy beside the file, and what was written is kept to check the copy.
    char copyPath[MAX_PATH + 1];
    ProfileEntry written[kSettingsKeyCount];
    char writtenValues[kSettingsKeyCount][kSettingsPathSize];
    int32_t writtenCount;
    int writeFailed;
};

// A settings file larger than this is not rewritten (it is someone else's, not ours to hold).
enum { kMaxSettingsFileBytes = 1 << 20 };

int writeFailureReported;  // once per module run: one box, not one per key (reset at its start)

// The library's full path and the settings file beside it. Fails when the path was cut short:
// a truncated path would name some other file.
int32_t locateSettingsFile(VisModule *module, ProfileFile *file) {
    file->libraryPath[0] = '\0';
    file->iniPath[0] = '\0';
    if (!module) return 0;
    DWORD length = GetModuleFileNameA(module->hDllInstance, file->libraryPath, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        file->libraryPath[0] = '\0';
        return 0;
    }
    file->libraryPath[length] = '\0';
    return pathBesideLibrary(file->libraryPath, "moa_amp.ini", file->iniPath, sizeof file->iniPath);
}

void getProfileString(void *context, const char *section, const char *key, const char *def,
                      char *out, uint32_t outSize) {
    GetPrivateProfileStringA(section, key, def, out, outSize, ((ProfileFile *)context)->iniPath);
    out[outSize - 1] = '\0';
}

int32_t getProfileInt(void *context, const char *section, const char *key, int32_t def) {
    return (int32_t)GetPrivateProfileIntA(section, key, def, ((ProfileFile *)context)->iniPath);
}

void writeProfileString(void *context, const char *section, const char *key, const char *value) {
    ProfileFile *file = (ProfileFile *)context;
    if (!WritePrivateProfileStringA(section, key, value, file->copyPath)) file->writeFailed = 1;
    if (file->writtenCount == kSettingsKeyCount) {
        file->writeFailed = 1;
        return;
    }
    int32_t i = file->writtenCount++;
    snprintf(file->writtenValues[i], sizeof file->writtenValues[i], "%s", value);
    file->written[i] = {section, key, file->writtenValues[i]};
}

// Without a usable file path every key is missing: the defaults apply.
void getMissingString(void *, const char *, const char *, const char *def, char *out,
                      uint32_t outSize) {
    snprintf(out, outSize, "%s", def);
}

int32_t getMissingInt(void *, const char *, const char *, int32_t def) {
    return def;
}

void readModuleSettings(VisModule *module, int32_t which) {
    ProfileFile file;
    file.writeFailed = 0;
    ProfileAccess access = {&file, getProfileString, getProfileInt, writeProfileString};
    // A settings file that is not a plain file (a folder or a device of that name) is read as a
    // missing one.
    if (!locateSettingsFile(module, &file) || !isDiskFile(file.iniPath)) {
        access.getString = getMissingString;
        access.getInt = getMissingInt;
    }
    readSettings(which, &access, module ? module->description : NULL, file.libraryPath, &settings);
}

// The whole of a plain file into a new buffer (freed by the caller), its size in `size`; null when
// it cannot be read whole.
char *readWholeFile(const char *path, int32_t *size) {
    int64_t fileSize = 0;
    if (readFileStart(path, NULL, 0, &fileSize) < 0 || fileSize > kMaxSettingsFileBytes) return NULL;
    char *bytes = (char *)malloc((size_t)fileSize + 1);
    if (!bytes) return NULL;
    // One byte more than the size: a file that grew meanwhile is not taken as whole.
    *size = readFileStart(path, bytes, (int32_t)fileSize + 1, &fileSize);
    if (*size >= 0 && *size == fileSize) return bytes;
    free(bytes);
    return NULL;
}

// The profile functions rewrite the whole file for every key and report success even when the disk
// filled up on the way: the file is then cut short, and with it every section after the cut,
// another program's too. So the keys go into a copy of the file, the copy is read back and must
// hold the old file's lines and the keys written, and only then replaces the file. Returns 0 when
// any step failed; the file is then as it was and no copy is left.
int writeThroughCopy(VisModule *module, int32_t which, ProfileFile *file) {
    DWORD attributes = GetFileAttributesA(file->iniPath);
    int32_t beforeSize = 0;
    char *before = NULL;
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        // Something that is not a plain file stands in its place, or the user keeps it unchanged.
        if (!isDiskFile(file->iniPath) || (attributes & FILE_ATTRIBUTE_READONLY)) return 0;
        before = readWholeFile(file->iniPath, &beforeSize);
        if (!before) return 0;
    }
    if (!writeTemporaryBeside(file->iniPath, before ? before : "", beforeSize, file->copyPath,
                              sizeof file->copyPath)) {
        free(before);
        return 0;
    }
    ProfileAccess access = {file, getProfileString, getProfileInt, writeProfileString};
    writeSettings(which, &access, module->description, &settings);
    // Writes what the system still holds of the copy and lets go of it: what is read next comes
    // from the disk, and a later write starts from the file on disk.
    WritePrivateProfileStringA(NULL, NULL, NULL, file->copyPath);
    int32_t afterSize = 0;
    char *after = file->writeFailed ? NULL : readWholeFile(file->copyPath, &afterSize);
    int written = after && profileTextHolds(before, beforeSize, after, afterSize, file->written, file->writtenCount) &&
                  replaceFileHook(file->copyPath, file->iniPath);
    if (!written) DeleteFileA(file->copyPath);
    free(before);
    free(after);
    return written;
}

// Writing is skipped when the file cannot be named. A file that cannot be written (a read-only
// file or folder, a full disk) is reported once, the first time, so the user knows the options are
// not kept.
void writeModuleSettings(VisModule *module, int32_t which) {
    ProfileFile file;
    file.writeFailed = 0;
    file.writtenCount = 0;
    if (!locateSettingsFile(module, &file) || writeThroughCopy(module, which, &file) || writeFailureReported)
        return;
    writeFailureReported = 1;
    char text[MAX_PATH + 128];
    snprintf(text, sizeof text, kTextSettingsNotWritten, file.iniPath);
    showError(NULL, text);
}

}  // namespace

void readPlayerSettings(VisModule *module) {
    readModuleSettings(module, kPlayerSettings);
}

void readRecorderSettings(VisModule *module) {
    readModuleSettings(module, kRecorderSettings);
}

void writePlayerSettings(VisModule *module) {
    writeModuleSettings(module, kPlayerSettings);
}

void writeRecorderSettings(VisModule *module) {
    writeModuleSettings(module, kRecorderSettings);
}

void resetSettingsReports() { writeFailureReported = 0; }
