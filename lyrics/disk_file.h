// The one gate in front of every file the plug-in reads (songs, lyrics, pictures, animation
// frames and lists, skins and their positions, the settings): only a regular file on a disk passes.
// A path naming a device ("AUX", "COM1.mp3", "con.anm") or anything else the system does not
// report as a plain file (a pipe, a folder) is treated as missing: reading a device can block the
// plug-in's thread for good, and the host with it.
#pragma once
#include <stdint.h>
#include <stdio.h>

// 1 when the path's last component names a device of the system: CON, PRN, AUX, NUL, COM1 to
// COM9, LPT1 to LPT9, CONIN$, CONOUT$ in any case, with any extension and trailing spaces before
// it; or when the path is in the device namespace ("\\.\").
int isDeviceName(const char *path);

// 1 when `path` is not a device name and names a regular file.
int isDiskFile(const char *path);

// Opens a regular file for reading ("rb"); NULL for anything else, as for a missing file.
FILE *openDiskFile(const char *path);

// Reads up to `size` bytes from the start of a regular file and gives its whole size (when
// `fileSize` is given); -1 when it is not one or cannot be opened.
int32_t readFileStart(const char *path, void *buffer, int32_t size, int64_t *fileSize = NULL);
