// The settings file through the system's profile functions. The key table, the order and the
// missing-key rules are in settings_file.cpp; this file only finds the file and forwards.
#include "settings/settings_win32.h"

#include <windows.h>

#include <stdio.h>

#include "host/host_link_win32.h"
#include "host/plugin_abi_win32.h"
#include "lyrics/disk_file.h"
#include "resources/texts.h"
#include "settings/settings.h"
#include "settings/settings_file.h"

namespace {

struct ProfileFile {
    char libraryPath[MAX_PATH + 1];
    char iniPath[MAX_PATH + 1];
    int writeFailed;
};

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
    if (!WritePrivateProfileStringA(section, key, value, file->iniPath)) file->writeFailed = 1;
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

// Writing is skipped when the file cannot be named. A file that cannot be written (a read-only
// file or folder) is reported once, the first time, so the user knows the options are not kept.
void writeModuleSettings(VisModule *module, int32_t which) {
    ProfileFile file;
    file.writeFailed = 0;
    if (!locateSettingsFile(module, &file)) return;
    ProfileAccess access = {&file, getProfileString, getProfileInt, writeProfileString};
    if (GetFileAttributesA(file.iniPath) == INVALID_FILE_ATTRIBUTES || isDiskFile(file.iniPath))
        writeSettings(which, &access, module->description, &settings);
    else
        file.writeFailed = 1;  // something that is not a plain file stands in its place
    if (!file.writeFailed || writeFailureReported) return;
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
