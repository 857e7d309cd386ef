#include "skin/skin_positions.h"

#include <stddef.h>
#include <string.h>

#include "lyrics/lyrics_document.h"

void resetSkinLook(SkinLook &look, const char *defaultFont) {
    memset(&look, 0, sizeof look);
    look.layout.lyricsRect[0] = SkinRect{15, 15, 365, 40};
    look.layout.lyricsRect[1] = SkinRect{15, 42, 365, 67};
    if (defaultFont) strncpy(look.fontName, defaultFont, sizeof look.fontName - 1);
    look.fontColor = kSkinDefaultFontColor;
}

int isSkinRectDrawn(const SkinRect &r) { return r.right != 0 && r.bottom != 0; }

// One line of the file, without its line end.
struct PositionsLine {
    const unsigned char *bytes;
    int32_t length;
};

// A byte of the line, or 0 past its end: nothing is ever read beyond the line.
static unsigned char byteAt(const PositionsLine &line, int32_t i) {
    return i >= 0 && i < line.length ? line.bytes[i] : 0;
}

static PositionsLine takeLine(const char *data, int32_t size, int32_t *offset) {
    int32_t begin = *offset, end = begin;
    while (end < size && data[end] != '\r' && data[end] != '\n') end++;
    PositionsLine line = {(const unsigned char *)data + begin, end - begin};
    if (end < size) end += (data[end] == '\r' && end + 1 < size && data[end + 1] == '\n') ? 2 : 1;
    *offset = end;
    return line;
}

// -----------------------------------------------------------------------------------------------
// Values
// -----------------------------------------------------------------------------------------------

static int32_t skipSeparators(const PositionsLine &line, int32_t i) {
    while (i < line.length && (byteAt(line, i) == '=' || byteAt(line, i) == ' ' || byteAt(line, i) == '\t')) i++;
    return i;
}

// One number of a rectangle from `*i`: its first kSkinNumberMaxChars characters count, digits
// accumulating and anything else passed over; the rest of the field is skipped, and `*i` ends
// past the ',' that closes it. Unsigned, so that ten digits wrap instead of overflowing; the
// result may be any 32-bit value.
static int32_t readRectNumber(const PositionsLine &line, int32_t *i) {
    uint32_t value = 0;
    for (int32_t read = 0; *i < line.length && byteAt(line, *i) != ','; (*i)++, read++) {
        unsigned char c = byteAt(line, *i);
        if (read < kSkinNumberMaxChars && c >= '0' && c <= '9') value = value * 10u + (uint32_t)(c - '0');
    }
    if (*i < line.length) (*i)++;
    return (int32_t)value;
}

static SkinRect readRect(const PositionsLine &line, int32_t from) {
    int32_t i = from;
    SkinRect r;
    r.left = readRectNumber(line, &i);
    r.top = readRectNumber(line, &i);
    r.right = readRectNumber(line, &i);
    r.bottom = readRectNumber(line, &i);
    return r;
}

static uint32_t hexDigitValue(unsigned char c) {
    if (c >= '0' && c <= '9') return (uint32_t)(c - '0');
    if (c >= 'A' && c <= 'F') return (uint32_t)(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return (uint32_t)(c - 'a' + 10);
    return 0;
}

// Every character from `from` to the line end shifts in one hexadecimal digit (a separator
// counts as 0), so the last six characters are the colour; the RRGGBB value becomes a GDI colour
// with red in the low byte.
static uint32_t readColor(const PositionsLine &line, int32_t from) {
    uint32_t rgb = 0;
    for (int32_t i = from; i < line.length; i++) rgb = (rgb << 4) + hexDigitValue(byteAt(line, i));
    uint32_t red = (rgb >> 16) & 0xFF, green = (rgb >> 8) & 0xFF, blue = rgb & 0xFF;
    return red | (green << 8) | (blue << 16);
}

// The rest of the line, cut to the face's buffer at a whole Shift-JIS character.
static void readFontName(const PositionsLine &line, int32_t from, char *out, int32_t outSize) {
    int32_t length = 0;
    for (int32_t i = from; i < line.length && byteAt(line, i) != '\0';) {
        int32_t size = shiftJisCharacterSize((const char *)line.bytes, i, line.length);
        if (length + size > outSize - 1) break;
        memcpy(out + length, line.bytes + i, (size_t)size);
        length += size;
        i += size;
    }
    out[length] = '\0';
}

// -----------------------------------------------------------------------------------------------
// Keys
// -----------------------------------------------------------------------------------------------

enum SkinKeyKind { kRectKey, kFontNameKey, kFontColorKey };

struct SkinKey {
    const char *name;
    SkinKeyKind kind;
    size_t rectOffset;  // of the rectangle in SkinLayout
};

static const SkinKey kSkinKeys[] = {
    {"@LyricsPos1", kRectKey, offsetof(SkinLayout, lyricsRect)},
    {"@LyricsPos2", kRectKey, offsetof(SkinLayout, lyricsRect) + sizeof(SkinRect)},
    {"@TitlePos", kRectKey, offsetof(SkinLayout, titleRect)},
    {"@ArtistPos", kRectKey, offsetof(SkinLayout, artistRect)},
    {"@WordsPos", kRectKey, offsetof(SkinLayout, wordsRect)},
    {"@MusicPos", kRectKey, offsetof(SkinLayout, musicRect)},
    {"@MoaByPos", kRectKey, offsetof(SkinLayout, moaByRect)},
    {"@TimePos", kRectKey, offsetof(SkinLayout, timeRect)},
    {"@font_name", kFontNameKey, 0},
    {"@font_color", kFontColorKey, 0},
};

static unsigned char lowerAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? (unsigned char)(c + 32) : c; }

// The key at the start of the line, compared without case over the key's length.
static int startsWithKey(const PositionsLine &line, const char *key) {
    int32_t length = (int32_t)strlen(key);
    if (line.length < length) return 0;
    for (int32_t i = 0; i < length; i++)
        if (lowerAscii(byteAt(line, i)) != lowerAscii((unsigned char)key[i])) return 0;
    return 1;
}

static void applyKey(SkinLook &look, const SkinKey &key, const PositionsLine &line) {
    int32_t keyLength = (int32_t)strlen(key.name);
    switch (key.kind) {
    case kRectKey:
        *(SkinRect *)((char *)&look.layout + key.rectOffset) = readRect(line, skipSeparators(line, keyLength));
        break;
    case kFontNameKey:
        readFontName(line, skipSeparators(line, keyLength), look.fontName, sizeof look.fontName);
        break;
    case kFontColorKey:
        look.fontColor = readColor(line, keyLength - 1);
        break;
    }
}

int32_t readSkinPositions(SkinLook &look, const char *data, int32_t size) {
    if (!data || size <= 0) return 0;
    if (size > kSkinPositionsMaxBytes) size = kSkinPositionsMaxBytes;
    int32_t applied = 0;
    for (int32_t offset = 0; offset < size;) {
        PositionsLine line = takeLine(data, size, &offset);
        if (byteAt(line, 0) != '@') continue;
        for (const SkinKey &key : kSkinKeys) {
            if (!startsWithKey(line, key.name)) continue;
            applyKey(look, key, line);
            applied++;
            break;
        }
    }
    return applied;
}
