#include "lyrics/id3v2.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "lyrics/disk_file.h"
#include "lyrics/text_encoding.h"

enum {
    kHeaderSize = 10,
    kFrameHeaderSize = 10,
    kFrame22HeaderSize = 6,          // three-letter id, three-byte size, no flags
    kFlag22Compressed = 0x40,
    kFlagUnsynchronised = 0x80,
    kFlagExtendedHeader = 0x40,
    kFrameFlagCompressed = 0x08,     // 2.4 format flags
    kFrameFlagEncrypted = 0x04,
    kFrameFlagUnsynchronised = 0x02,
    kFrameFlagDataLength = 0x01,
    kFrame23Compressed = 0x80,       // 2.3 format flags
    kFrame23Encrypted = 0x40,
    kMaxFrameText = 4096,
};

static uint32_t syncSafe(const unsigned char *b) {
    return (uint32_t)(b[0] & 0x7F) << 21 | (uint32_t)(b[1] & 0x7F) << 14 | (uint32_t)(b[2] & 0x7F) << 7 | (b[3] & 0x7F);
}

static uint32_t bigEndian32(const unsigned char *b) {
    return (uint32_t)b[0] << 24 | (uint32_t)b[1] << 16 | (uint32_t)b[2] << 8 | b[3];
}

// Undoes unsynchronisation in place (every 0xFF 0x00 loses its 0x00); returns the new length.
static int32_t resynchronise(unsigned char *bytes, int32_t length) {
    int32_t out = 0;
    for (int32_t i = 0; i < length; i++) {
        bytes[out++] = bytes[i];
        if (bytes[i] == 0xFF && i + 1 < length && bytes[i + 1] == 0x00) i++;
    }
    return out;
}

static void appendLatin1(const unsigned char *s, int32_t n, char *out, int32_t outSize, int32_t *replaced) {
    int32_t length = 0;
    for (int32_t i = 0; i < n && s[i]; i++)
        if (!appendCodePointAsCp932(s[i], out, outSize - 1, &length, replaced)) break;
    out[length] = '\0';
}

// A text frame's first string, converted: encoding byte 0 ISO-8859-1, 1 UTF-16 with a byte-order
// mark, 2 UTF-16 big-endian, 3 UTF-8.
static void storeTextFrame(const unsigned char *data, int32_t size, char *out, int32_t outSize, int32_t *replaced) {
    out[0] = '\0';
    if (size < 1 || outSize <= 1) return;
    unsigned char encoding = data[0];
    const unsigned char *text = data + 1;
    int32_t n = size - 1;
    if (encoding == 0) {
        appendLatin1(text, n, out, outSize, replaced);
        return;
    }
    int32_t end = 0;
    if (encoding == 1 || encoding == 2) {
        while (end + 1 < n && (text[end] || text[end + 1])) end += 2;
    } else {
        while (end < n && text[end]) end++;
    }
    TextEncoding from = encoding == 3 ? kUtf8 : encoding == 2 ? kUtf16Be : kUtf16Le;
    if (encoding == 1 && end >= 2 && text[0] == 0xFE && text[1] == 0xFF) from = kUtf16Be;
    int32_t count = 0;
    int32_t length = convertToCp932((const char *)text, end, from, out, outSize - 1, &count);
    out[length] = '\0';
    *replaced += count;
}

// A frame id as the tag's version spells it: four capitals or digits (three in 2.2). Taggers that
// kept 2.2 names in a 2.3 or 2.4 tag write the three letters and a zero byte.
static bool isFrameId(const unsigned char *id, int32_t length) {
    for (int32_t i = 0; i < length; i++) {
        unsigned char c = id[i];
        bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && !(i == 3 && c == 0)) return false;
    }
    return true;
}

// Where a frame of the given size ends is a sound place to stop: the end of the tag, padding
// (a zero byte) or the next frame's header.
static bool endsSoundly(const unsigned char *tag, int32_t length, int32_t next, int32_t idLength) {
    if (next == length) return true;
    if (next > length) return false;
    if (tag[next] == 0) return true;
    return next + idLength <= length && isFrameId(tag + next, idLength);
}

// A 2.4 frame's size is sync-safe, but some taggers write it plainly as 2.3 does. As the widely
// used tag libraries do, the plain reading is taken when the sync-safe one does not end on a sound
// place and the plain one does (a size byte with its top bit set is never sync-safe).
static uint32_t frameSize24(const unsigned char *tag, int32_t length, int32_t dataStart) {
    const unsigned char *size = tag + dataStart - 6;
    uint32_t safe = syncSafe(size), plain = bigEndian32(size);
    if (safe == plain) return safe;
    bool safeSound = (size[0] | size[1] | size[2] | size[3]) < 0x80 &&
                     safe <= (uint32_t)(length - dataStart) && endsSoundly(tag, length, dataStart + (int32_t)safe, 4);
    if (safeSound) return safe;
    bool plainSound = plain <= (uint32_t)(length - dataStart) && endsSoundly(tag, length, dataStart + (int32_t)plain, 4);
    return plainSound ? plain : safe;
}

// Where the frames start: after the extended header when the flag says there is one. Some writers
// set the flag with no header behind it: a frame id where the header's size would be, or a size
// that cannot be one, means the frames start at once.
static int32_t firstFrame(const unsigned char *tag, int32_t length, int version, unsigned char flags) {
    if (version == 2 || !(flags & kFlagExtendedHeader) || length < 4) return 0;
    if (isFrameId(tag, 4)) return 0;
    uint32_t extended = version == 3 ? bigEndian32(tag) + 4 : syncSafe(tag);
    if (extended < 6 || extended > (uint32_t)length) return 0;
    return (int32_t)extended;
}

int parseId3v2TitleArtist(const unsigned char *data, int32_t size, char *title, int32_t titleSize, char *artist,
                          int32_t artistSize, int32_t *replaced) {
    *replaced = 0;
    if (titleSize > 0) title[0] = '\0';
    if (artistSize > 0) artist[0] = '\0';
    if (size < kHeaderSize || memcmp(data, "ID3", 3) != 0) return 0;
    int version = data[3];
    if (version < 2 || version > 4) return 0;
    unsigned char flags = data[5];
    if (version == 2 && (flags & kFlag22Compressed)) return 0;  // no scheme was ever defined for it
    int64_t tagSize = syncSafe(data + 6);
    int32_t length = (int32_t)(tagSize < size - kHeaderSize ? tagSize : size - kHeaderSize);
    static unsigned char tag[kMaxId3v2TagBytes];
    if (length > (int32_t)sizeof tag) length = sizeof tag;
    memcpy(tag, data + kHeaderSize, (size_t)length);
    // 2.2 and 2.3 unsynchronise the whole tag; 2.4 says so per frame (the header flag marks all).
    if (version != 4 && (flags & kFlagUnsynchronised)) length = resynchronise(tag, length);
    int32_t headerSize = version == 2 ? kFrame22HeaderSize : kFrameHeaderSize;
    int32_t at = firstFrame(tag, length, version, flags);
    int found = 0;
    static unsigned char frame[kMaxFrameText];
    while (at + headerSize <= length && tag[at] != 0) {
        const unsigned char *header = tag + at;
        at += headerSize;
        uint32_t frameSize = version == 2   ? (uint32_t)header[3] << 16 | (uint32_t)header[4] << 8 | header[5]
                             : version == 4 ? frameSize24(tag, length, at)
                                            : bigEndian32(header + 4);
        unsigned char format = version == 2 ? 0 : header[9];
        if (frameSize > (uint32_t)(length - at)) break;
        // 2.2 names, also as 2.3 and 2.4 tags carry them (three letters and a zero byte).
        bool oldName = version == 2 || header[3] == 0;
        bool isTitle = memcmp(header, oldName ? "TT2" : "TIT2", oldName ? 3 : 4) == 0;
        bool isArtist = memcmp(header, oldName ? "TP1" : "TPE1", oldName ? 3 : 4) == 0;
        bool unreadable = version == 4 ? (format & (kFrameFlagCompressed | kFrameFlagEncrypted)) != 0
                                       : (format & (kFrame23Compressed | kFrame23Encrypted)) != 0;
        if ((isTitle || isArtist) && !unreadable) {
            int32_t n = (int32_t)(frameSize < sizeof frame ? frameSize : sizeof frame);
            memcpy(frame, tag + at, (size_t)n);
            int32_t skip = 0;
            if (version == 4 && (format & kFrameFlagDataLength)) skip = 4;
            if (version == 4 && ((format & kFrameFlagUnsynchronised) || (flags & kFlagUnsynchronised)))
                n = resynchronise(frame, n);
            if (skip > n) skip = n;
            if (isTitle) storeTextFrame(frame + skip, n - skip, title, titleSize, replaced);
            else storeTextFrame(frame + skip, n - skip, artist, artistSize, replaced);
            found = 1;
        }
        at += (int32_t)frameSize;
    }
    return found && (title[0] || artist[0]) ? 1 : 0;
}

int readId3v2TitleArtist(const char *path, char *title, int32_t titleSize, char *artist, int32_t artistSize) {
    FILE *file = openDiskFile(path);
    if (!file) return -1;
    unsigned char header[kHeaderSize];
    int32_t got = (int32_t)fread(header, 1, sizeof header, file);
    if (got < kHeaderSize || memcmp(header, "ID3", 3) != 0) {
        fclose(file);
        return 0;
    }
    uint32_t tagSize = syncSafe(header + 6);
    int32_t wanted = kHeaderSize + (int32_t)(tagSize < (uint32_t)kMaxId3v2TagBytes ? tagSize : (uint32_t)kMaxId3v2TagBytes);
    unsigned char *bytes = (unsigned char *)malloc((size_t)wanted);
    if (!bytes) {
        fclose(file);
        return 0;
    }
    memcpy(bytes, header, sizeof header);
    int32_t size = kHeaderSize + (int32_t)fread(bytes + kHeaderSize, 1, (size_t)(wanted - kHeaderSize), file);
    fclose(file);
    int32_t replaced = 0;
    int found = parseId3v2TitleArtist(bytes, size, title, titleSize, artist, artistSize, &replaced);
    free(bytes);
    return found;
}
