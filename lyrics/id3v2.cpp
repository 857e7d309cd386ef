#include "lyrics/id3v2.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "lyrics/disk_file.h"
#include "lyrics/text_encoding.h"

enum {
    kHeaderSize = 10,
    kFrameHeaderSize = 10,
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

int parseId3v2TitleArtist(const unsigned char *data, int32_t size, char *title, int32_t titleSize, char *artist,
                          int32_t artistSize, int32_t *replaced) {
    *replaced = 0;
    if (titleSize > 0) title[0] = '\0';
    if (artistSize > 0) artist[0] = '\0';
    if (size < kHeaderSize || memcmp(data, "ID3", 3) != 0) return 0;
    int version = data[3];
    if (version != 3 && version != 4) return 0;
    unsigned char flags = data[5];
    int64_t tagSize = syncSafe(data + 6);
    int32_t length = (int32_t)(tagSize < size - kHeaderSize ? tagSize : size - kHeaderSize);
    static unsigned char tag[kMaxId3v2TagBytes];
    if (length > (int32_t)sizeof tag) length = sizeof tag;
    memcpy(tag, data + kHeaderSize, (size_t)length);
    // 2.3 unsynchronises the whole tag; 2.4 says so per frame (the header flag marks all of them).
    if (version == 3 && (flags & kFlagUnsynchronised)) length = resynchronise(tag, length);
    int32_t at = 0;
    if (flags & kFlagExtendedHeader) {
        if (length < 4) return 0;
        uint32_t extended = version == 3 ? bigEndian32(tag) + 4 : syncSafe(tag);
        if (extended > (uint32_t)length) return 0;
        at = (int32_t)extended;
    }
    int found = 0;
    static unsigned char frame[kMaxFrameText];
    while (at + kFrameHeaderSize <= length && tag[at] != 0) {
        const unsigned char *header = tag + at;
        uint32_t frameSize = version == 4 ? syncSafe(header + 4) : bigEndian32(header + 4);
        unsigned char format = header[9];
        at += kFrameHeaderSize;
        if (frameSize > (uint32_t)(length - at)) break;
        bool isTitle = memcmp(header, "TIT2", 4) == 0, isArtist = memcmp(header, "TPE1", 4) == 0;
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
