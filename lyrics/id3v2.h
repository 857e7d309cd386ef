// The title and artist of an ID3 version 2.2, 2.3 or 2.4 tag at the start of a song file (the TIT2
// and TPE1 frames, TT2 and TP1 in 2.2, in any of the four text encodings), converted to code page
// 932. Tags as taggers really write them are read too: 2.4 frame sizes written plainly, the
// extended-header flag with no header, 2.2 frame names inside a 2.3 tag.
#pragma once
#include <stdint.h>

enum { kMaxId3v2TagBytes = 1 << 20 };  // frames past the first megabyte are not looked at

// From the tag's bytes (the file's first bytes). Returns 1 when a title or an artist was found.
// `*replaced` counts the characters code page 932 could not hold.
int parseId3v2TitleArtist(const unsigned char *data, int32_t size, char *title, int32_t titleSize, char *artist,
                          int32_t artistSize, int32_t *replaced);

// From the file: 1 when found, 0 when the file has no usable tag, -1 when it cannot be opened.
int readId3v2TitleArtist(const char *path, char *title, int32_t titleSize, char *artist, int32_t artistSize);
