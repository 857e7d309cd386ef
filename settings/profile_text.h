// Reading back a profile file after the system's profile functions wrote it. Those functions can
// report success when the disk filled up while they rewrote the file: what is on disk is then cut
// short, and every section after the cut (another program's too) is gone. The file is therefore
// written as a copy and compared with what it must hold before it replaces the old one.
#pragma once
#include <stdint.h>

// One key a write put into the file.
struct ProfileEntry {
    const char *section;
    const char *key;
    const char *value;
};

// 1 when `after` (the file as the profile functions left it) holds every written entry, the first
// of its section and key with the value written, and every other "key=value" line of `before` (the
// file as it was) in its section with its value; 0 when anything is missing or differs. Sections
// and keys compare without regard to ASCII case, names and values without the spaces around them,
// as the profile functions take them.
int32_t profileTextHolds(const char *before, int32_t beforeSize, const char *after, int32_t afterSize,
                         const ProfileEntry *written, int32_t writtenCount);
