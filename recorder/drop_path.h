// Dropped files: a lyrics file or picture dropped on the window adds the song of the same name.
#pragma once
#include <stdint.h>

enum { kDropPathSize = 261 };

// Copies `path` (at most kDropPathSize - 1 bytes kept) into `out` with the first ".txt", else the
// first ".moa", else the first ".jpg" replaced by ".mp3" and the path cut after it. A path with
// none of them is copied unchanged. `out` holds kDropPathSize bytes.
void songPathForDroppedFile(char *out, const char *path);
