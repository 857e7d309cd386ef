#include "lyrics/text_encoding.h"

#include "lyrics/cp932_table.h"
#include "lyrics/lyrics_document.h"

enum : uint32_t { kReplacementMark = 0x8148 };  // "？", the full-width question mark

static uint16_t cp932Of(uint32_t cp) {
    if (cp < 0x80) return (uint16_t)cp;
    if (cp > 0xFFFF) return 0;
    int32_t low = 0, high = kCp932TableSize - 1;
    while (low <= high) {
        int32_t mid = (low + high) / 2;
        if (kCp932CodePoints[mid] == cp) return kCp932Codes[mid];
        if (kCp932CodePoints[mid] < cp) low = mid + 1;
        else high = mid - 1;
    }
    return 0;
}

int appendCodePointAsCp932(uint32_t cp, char *out, int32_t outSize, int32_t *length, int32_t *replaced) {
    uint32_t code = cp932Of(cp);
    int unknown = code == 0 && cp != 0;
    if (unknown) code = kReplacementMark;
    int32_t bytes = code > 0xFF ? 2 : 1;
    if (*length + bytes > outSize) return 0;
    if (bytes == 2) out[(*length)++] = (char)(code >> 8);
    out[(*length)++] = (char)(code & 0xFF);
    if (unknown) (*replaced)++;
    return 1;
}

// The UTF-8 sequence at `at`: its code point and length, or 0 when it is not a valid sequence
// (overlong forms, surrogates and values past U+10FFFF are not).
static int32_t utf8Sequence(const unsigned char *s, int32_t at, int32_t size, uint32_t *cp) {
    unsigned char c = s[at];
    int32_t length;
    uint32_t min;
    if (c < 0x80) {
        *cp = c;
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        length = 2, min = 0x80, *cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3, min = 0x800, *cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4, min = 0x10000, *cp = c & 0x07;
    } else {
        return 0;
    }
    if (at + length > size) return 0;
    for (int32_t i = 1; i < length; i++) {
        if ((s[at + i] & 0xC0) != 0x80) return 0;
        *cp = (*cp << 6) | (s[at + i] & 0x3F);
    }
    if (*cp < min || *cp > 0x10FFFF || (*cp >= 0xD800 && *cp <= 0xDFFF)) return 0;
    return length;
}

static int isStrictUtf8WithMultiByte(const unsigned char *s, int32_t size) {
    int multiByte = 0;
    for (int32_t at = 0; at < size;) {
        uint32_t cp;
        int32_t length = utf8Sequence(s, at, size, &cp);
        if (length == 0) return 0;
        if (length > 1) multiByte = 1;
        at += length;
    }
    return multiByte;
}

// UTF-16 without a byte-order mark, told by its zero bytes: Shift-JIS and UTF-8 text holds none,
// while in UTF-16 every ASCII character (tags, digits, spaces, line ends) has one in its high
// byte. The zeros must stand mostly on one side of the pairs (a character such as U+4E00 puts a
// few on the other) and make up a fair share of them.
static TextEncoding utf16ByZeroBytes(const unsigned char *s, int32_t size) {
    int32_t pairs = size / 2, zerosFirst = 0, zerosSecond = 0;
    for (int32_t i = 0; i + 1 < size; i += 2) {
        zerosFirst += s[i] == 0;
        zerosSecond += s[i + 1] == 0;
    }
    if (zerosSecond > 0 && zerosSecond * 16 >= pairs && zerosSecond > 2 * zerosFirst) return kUtf16Le;
    if (zerosFirst > 0 && zerosFirst * 16 >= pairs && zerosFirst > 2 * zerosSecond) return kUtf16Be;
    return kShiftJis;
}

// Whether code page 932 holds the pair of bytes, from the conversion table (marked at first use).
static bool isCp932Pair(unsigned char lead, unsigned char trail) {
    static uint8_t held[0x10000 / 8];
    static bool marked = false;
    if (!marked) {
        for (int32_t i = 0; i < kCp932TableSize; i++)
            held[kCp932Codes[i] >> 3] |= (uint8_t)(1u << (kCp932Codes[i] & 7));
        marked = true;
    }
    uint32_t code = (uint32_t)lead << 8 | trail;
    return (held[code >> 3] >> (code & 7)) & 1;
}

// What reading valid UTF-8 bytes as UTF-8 costs: each character code page 932 cannot hold, and
// again each one lyric text never holds (C1 controls, private use), which Shift-JIS bytes give.
static int32_t utf8ReadingCost(const unsigned char *s, int32_t size) {
    int32_t cost = 0;
    for (int32_t at = 0; at < size;) {
        uint32_t cp;
        int32_t length = utf8Sequence(s, at, size, &cp);
        if (length == 0) return size;
        if (cp >= 0x80 && cp932Of(cp) == 0) cost++;
        if ((cp >= 0x80 && cp <= 0x9F) || (cp >= 0xE000 && cp <= 0xF8FF)) cost++;
        at += length;
    }
    return cost;
}

// The same for Shift-JIS: each byte that starts no character code page 932 holds, and each
// user-defined character (lead bytes 0xF0 to 0xF9), which UTF-8 bytes give.
static int32_t shiftJisReadingCost(const unsigned char *s, int32_t size) {
    int32_t cost = 0;
    for (int32_t at = 0; at < size;) {
        unsigned char c = s[at];
        if (c < 0x80 || (c >= 0xA1 && c <= 0xDF)) {
            at++;
        } else if (at + 1 < size && isCp932Pair(c, s[at + 1])) {
            if (c >= 0xF0 && c <= 0xF9) cost++;
            at += 2;
        } else {
            cost++;
            at++;
        }
    }
    return cost;
}

// Valid UTF-8 may be Shift-JIS all the same: half-width katakana such as "\xCF\xB2" form valid
// UTF-8 pairs. The reading that costs less wins; on a tie, UTF-8.
TextEncoding detectTextEncoding(const char *data, int32_t size) {
    const unsigned char *s = (const unsigned char *)data;
    if (size >= 3 && s[0] == 0xEF && s[1] == 0xBB && s[2] == 0xBF) return kUtf8WithBom;
    if (size >= 2 && s[0] == 0xFF && s[1] == 0xFE) return kUtf16Le;
    if (size >= 2 && s[0] == 0xFE && s[1] == 0xFF) return kUtf16Be;
    TextEncoding utf16 = utf16ByZeroBytes(s, size);
    if (utf16 != kShiftJis) return utf16;
    if (!isStrictUtf8WithMultiByte(s, size)) return kShiftJis;
    return shiftJisReadingCost(s, size) < utf8ReadingCost(s, size) ? kShiftJis : kUtf8;
}

const char *textEncodingName(TextEncoding encoding) {
    switch (encoding) {
    case kUtf8: return "utf-8";
    case kUtf8WithBom: return "utf-8 bom";
    case kUtf16Le: return "utf-16le";
    case kUtf16Be: return "utf-16be";
    default: return "sjis";
    }
}

static int32_t convertUtf8(const unsigned char *s, int32_t size, char *out, int32_t outSize, int32_t *replaced) {
    int32_t length = 0;
    for (int32_t at = 0; at < size;) {
        uint32_t cp;
        int32_t step = utf8Sequence(s, at, size, &cp);
        if (step == 0) {
            cp = 0xFFFD;  // a broken sequence: one byte is one unknown character
            step = 1;
        }
        if (!appendCodePointAsCp932(cp, out, outSize, &length, replaced)) break;
        at += step;
    }
    return length;
}

static int32_t convertUtf16(const unsigned char *s, int32_t size, int bigEndian, char *out, int32_t outSize,
                            int32_t *replaced) {
    int32_t length = 0;
    for (int32_t at = 0; at + 1 < size; at += 2) {
        uint32_t unit = bigEndian ? (uint32_t)(s[at] << 8 | s[at + 1]) : (uint32_t)(s[at + 1] << 8 | s[at]);
        uint32_t cp = unit;
        if (unit >= 0xD800 && unit <= 0xDBFF && at + 3 < size) {
            uint32_t next = bigEndian ? (uint32_t)(s[at + 2] << 8 | s[at + 3]) : (uint32_t)(s[at + 3] << 8 | s[at + 2]);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                cp = 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00);
                at += 2;
            }
        }
        if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;  // a lone surrogate
        if (!appendCodePointAsCp932(cp, out, outSize, &length, replaced)) break;
    }
    return length;
}

int32_t convertToCp932(const char *data, int32_t size, TextEncoding encoding, char *out, int32_t outSize,
                       int32_t *replaced) {
    const unsigned char *s = (const unsigned char *)data;
    *replaced = 0;
    if (size < 0 || outSize <= 0) return 0;
    switch (encoding) {
    case kUtf8WithBom:
        return size >= 3 ? convertUtf8(s + 3, size - 3, out, outSize, replaced) : 0;
    case kUtf8:
        return convertUtf8(s, size, out, outSize, replaced);
    case kUtf16Le:
    case kUtf16Be: {
        int32_t skip = size >= 2 && ((s[0] == 0xFF && s[1] == 0xFE) || (s[0] == 0xFE && s[1] == 0xFF)) ? 2 : 0;
        return convertUtf16(s + skip, size - skip, encoding == kUtf16Be, out, outSize, replaced);
    }
    default: {
        int32_t length = size < outSize ? size : outSize;
        for (int32_t i = 0; i < length; i++) out[i] = data[i];
        return length;
    }
    }
}

// ---- Code page 932 out to UTF-8 ----

// The code point of each code page 932 code (a byte, or lead << 8 | trail), 0 for codes it does
// not hold; filled from the conversion table at first use. The table is sorted by code point, so
// where two code points share a code the later one stays: the one Windows' conversion gives.
static uint16_t codePointOfCp932(uint32_t code) {
    static uint16_t points[0x10000];
    static bool filled = false;
    if (!filled) {
        for (uint32_t c = 0; c < 0x80; c++) points[c] = (uint16_t)c;
        for (int32_t i = 0; i < kCp932TableSize; i++) {
            uint32_t cp = kCp932CodePoints[i];
            // C1 controls and private use (the user-defined characters, which differ from font to
            // font) are left out: UTF-8 text holding them is read as Shift-JIS by the same cost
            // the reader weighs (see utf8ReadingCost).
            if ((cp >= 0x80 && cp <= 0x9F) || (cp >= 0xE000 && cp <= 0xF8FF)) continue;
            points[kCp932Codes[i]] = (uint16_t)cp;
        }
        filled = true;
    }
    return code < 0x10000 ? points[code] : 0;
}

int32_t cp932CharacterAt(const char *text, int32_t at, int32_t length, uint32_t *cp) {
    const unsigned char *s = (const unsigned char *)text;
    int32_t size = shiftJisCharacterSize(text, at, length);
    uint32_t code = size == 2 ? (uint32_t)s[at] << 8 | s[at + 1] : s[at];
    uint32_t point = codePointOfCp932(code);
    *cp = point != 0 || code == 0 ? point : 0xFFFD;
    return size;
}

int appendUtf8(uint32_t cp, char *out, int32_t outSize, int32_t *length) {
    unsigned char bytes[4];
    int32_t count;
    if (cp < 0x80) {
        bytes[0] = (unsigned char)cp;
        count = 1;
    } else if (cp < 0x800) {
        bytes[0] = (unsigned char)(0xC0 | cp >> 6);
        bytes[1] = (unsigned char)(0x80 | (cp & 0x3F));
        count = 2;
    } else if (cp < 0x10000) {
        bytes[0] = (unsigned char)(0xE0 | cp >> 12);
        bytes[1] = (unsigned char)(0x80 | ((cp >> 6) & 0x3F));
        bytes[2] = (unsigned char)(0x80 | (cp & 0x3F));
        count = 3;
    } else {
        bytes[0] = (unsigned char)(0xF0 | cp >> 18);
        bytes[1] = (unsigned char)(0x80 | ((cp >> 12) & 0x3F));
        bytes[2] = (unsigned char)(0x80 | ((cp >> 6) & 0x3F));
        bytes[3] = (unsigned char)(0x80 | (cp & 0x3F));
        count = 4;
    }
    if (*length < 0 || count > outSize - *length) return 0;
    for (int32_t i = 0; i < count; i++) out[(*length)++] = (char)bytes[i];
    return 1;
}

int32_t convertCp932ToUtf8(const char *text, int32_t length, char *out, int32_t outSize, int32_t *replaced) {
    int32_t written = 0;
    for (int32_t at = 0; at < length;) {
        uint32_t cp;
        int32_t step = cp932CharacterAt(text, at, length, &cp);
        bool unknown = cp == 0xFFFD;
        if (!appendUtf8(unknown ? 0xFF1F : cp, out, outSize, &written)) break;
        if (unknown) (*replaced)++;
        at += step;
    }
    return written;
}
