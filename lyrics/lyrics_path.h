// Path helpers of the lyrics lookup and writer. Paths are Windows paths in code page 932 bytes;
// every result is written into a caller's buffer and refused (0) when it would not fit, so a
// truncated path is never opened or written.
#pragma once
#include <stdint.h>

// The longest path the system's file calls take: MAX_PATH less its terminating zero. The writer
// refuses a longer target before it creates anything: the replace and the clean-up of a temporary
// file would fail on it and leave the temporary file behind.
enum { kMaxSystemPathLength = 259 };

// Copies `path` into `out` with the bytes after the last '.' of its file name (at index 1 or
// later of the path) replaced by `extension`; a file name without such a '.' gets the extension
// appended without a dot (a dot in a folder's name is no extension).
// Returns 1, or 0 (and an empty `out`) when the result does not fit in `outSize` bytes.
int replaceExtension(char *out, int32_t outSize, const char *path, const char *extension);

// Where the lyrics read from `lyricsPath` are saved: the same name ending in ".moa".
int lyricsSavePath(char *out, int32_t outSize, const char *lyricsPath);

// Where unsaved edits of the lyrics read from `lyricsPath` are kept when they could be neither
// saved nor asked about: the same name ending in ".recover.moa" (a name the lookup never takes
// for a song's own lyrics).
int lyricsRecoveryPath(char *out, int32_t outSize, const char *lyricsPath);

// The file name part of a path: the bytes after its last '\' or '/' (the whole path when it has
// none).
const char *fileNamePart(const char *path);

// `folder`, a '\' unless it already ends with one, and `name`. Returns 1, or 0 (and an empty
// `out`) when the result does not fit.
int joinFolderAndName(char *out, int32_t outSize, const char *folder, const char *name);

// Copies `path` into `out` whole. Returns 1, or 0 (and an empty `out`) when it does not fit: a
// path is never cut.
int copyWholePath(char *out, int32_t outSize, const char *path);

// Copies `text` into `out` and cuts it at the end when it does not fit. Returns the length.
int32_t copyTruncated(char *out, int32_t outSize, const char *text);
