// Dropped files: a lyrics file or picture dropped on the window adds the song of the same name.
#pragma once
#include <stdint.h>

enum { kDropPathSize = 261 };

// Copies `path` (at most kDropPathSize - 1 bytes kept) into `out` with the file name's extension
// ".txt", ".moa" or ".jpg" replaced by ".mp3". Any other path, and a folder name with such an
// extension, is copied unchanged. `out` holds kDropPathSize bytes.
void songPathForDroppedFile(char *out, const char *path);
