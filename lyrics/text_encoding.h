// The text encodings lyric files come in, and their conversion to the code page 932 bytes the
// document holds. Shift-JIS files are read as they are; UTF-8 (with or without a byte-order mark)
// and UTF-16 (with a byte-order mark, or told by its zero bytes) are converted, and a character
// code page 932 cannot hold becomes a visible "？" and is counted.
#pragma once
#include <stdint.h>

enum TextEncoding : int32_t {
    kShiftJis = 0,
    kUtf8 = 1,         // without a byte-order mark: strictly valid with multi-byte sequences, and its
                       // reading costs no more than the Shift-JIS one (see detectTextEncoding)
    kUtf8WithBom = 2,
    kUtf16Le = 3,      // with a byte-order mark, or without one told by its zero bytes
    kUtf16Be = 4,
};

// The encoding of `size` bytes of lyric text.
TextEncoding detectTextEncoding(const char *data, int32_t size);

// "sjis", "utf-8", "utf-8 bom", "utf-16le", "utf-16be".
const char *textEncodingName(TextEncoding encoding);

// Converts `size` bytes in `encoding` (byte-order mark included or not) to code page 932 in `out`
// of `outSize` bytes. Never writes past `out`; stops at a whole character when it is full.
// Returns the bytes written; `*replaced` counts the characters that became "？".
int32_t convertToCp932(const char *data, int32_t size, TextEncoding encoding, char *out, int32_t outSize,
                       int32_t *replaced);

// Appends code point `cp` as code page 932 at `out[*length]` (within `outSize`): 1 when written,
// 0 when it did not fit. A code point code page 932 cannot hold is written as "？" and counted.
int appendCodePointAsCp932(uint32_t cp, char *out, int32_t outSize, int32_t *length, int32_t *replaced);

// ---- Code page 932 out to UTF-8 ----

// The character of code page 932 text at `text[at]` (of `length` bytes): its code point in `*cp`
// and its byte count, 2 for a lead byte with its trail byte (as shiftJisCharacterSize counts),
// else 1. Bytes code page 932 does not hold (a lone lead byte) and those it gives C1 controls or
// private-use code points (0x80, 0xA0, 0xFD to 0xFF, the user-defined characters 0xF040 to 0xF9FC,
// which differ from font to font) give U+FFFD. Where two code points share one code, the one Windows' conversion gives is taken (the
// full-width forms: U+FF5E for 0x8160), which converts back to the same bytes.
int32_t cp932CharacterAt(const char *text, int32_t at, int32_t length, uint32_t *cp);

// Appends code point `cp` as UTF-8 at `out[*length]` (within `outSize`): 1 when written, 0 when it
// did not fit.
int appendUtf8(uint32_t cp, char *out, int32_t outSize, int32_t *length);

// Converts `length` bytes of code page 932 text to UTF-8 in `out` of `outSize` bytes; never writes
// past it and stops at a whole character when it is full. A character code page 932 does not hold
// becomes "？" (U+FF1F, as the readers show it) and is counted in `*replaced`. Returns the bytes
// written.
int32_t convertCp932ToUtf8(const char *text, int32_t length, char *out, int32_t outSize, int32_t *replaced);
