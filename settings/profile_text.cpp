#include "settings/profile_text.h"

#include <stdlib.h>
#include <string.h>

#include "lyrics/lyrics_document.h"

namespace {

struct Span {
    const char *text;
    int32_t length;
};

struct Line {
    Span section, key, value;
    int32_t order;  // place in the file: the first of a key is the one the profile functions use
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

Span trimmed(const char *text, int32_t length) {
    while (length > 0 && isBlank(text[0])) text++, length--;
    while (length > 0 && isBlank(text[length - 1])) length--;
    return {text, length};
}

Span trimmed(const char *text) { return trimmed(text, (int32_t)strlen(text)); }

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

// Orders without regard to ASCII case; the second byte of a double-byte character keeps its case
// ("ア" and "ャ" differ only in what would be a letter's case).
int compareNames(Span a, Span b) {
    int32_t n = a.length < b.length ? a.length : b.length;
    bool trail = false;
    for (int32_t i = 0; i < n; i++) {
        char x = trail ? a.text[i] : lowerAscii(a.text[i]);
        char y = trail ? b.text[i] : lowerAscii(b.text[i]);
        if (x != y) return (uint8_t)x < (uint8_t)y ? -1 : 1;
        trail = !trail && isShiftJisLeadByte((uint8_t)a.text[i]);
    }
    return a.length < b.length ? -1 : a.length > b.length ? 1 : 0;
}

bool sameBytes(Span a, Span b) { return a.length == b.length && memcmp(a.text, b.text, (size_t)a.length) == 0; }

int compareLines(const void *a, const void *b) {
    const Line &x = *(const Line *)a, &y = *(const Line *)b;
    int c = compareNames(x.section, y.section);
    if (c == 0) c = compareNames(x.key, y.key);
    if (c == 0) c = x.order < y.order ? -1 : x.order > y.order ? 1 : 0;
    return c;
}

// The "key=value" lines of a profile file with their sections, sorted by section, key and place.
// Lines without '=' (blank lines, comments, section headers) hold no value. Returns the count, or -1
// when there is no memory for them.
int32_t keyLines(const char *text, int32_t size, Line **lines) {
    *lines = nullptr;
    static const uint8_t kUtf8Mark[] = {0xEF, 0xBB, 0xBF};  // a file saved as UTF-8 may start with it
    if (size >= 3 && memcmp(text, kUtf8Mark, 3) == 0) text += 3, size -= 3;
    int32_t most = 1;
    for (int32_t i = 0; i < size; i++) most += text[i] == '\n';
    Line *found = (Line *)malloc(sizeof(Line) * (size_t)most);
    if (!found) return -1;
    int32_t count = 0;
    Span section = {text, 0};
    for (int32_t start = 0; start < size;) {
        const char *end = (const char *)memchr(text + start, '\n', (size_t)(size - start));
        int32_t length = end ? (int32_t)(end - text) - start : size - start;
        Span line = trimmed(text + start, length);
        start += length + 1;
        if (line.length > 0 && line.text[0] == '[') {
            const char *close = line.text + line.length;
            while (close > line.text + 1 && close[-1] != ']') close--;
            int32_t nameLength = close > line.text + 1 ? (int32_t)(close - line.text) - 2 : line.length - 1;
            section = trimmed(line.text + 1, nameLength);
            continue;
        }
        const char *equals = (const char *)memchr(line.text, '=', (size_t)line.length);
        if (!equals) continue;
        int32_t keyLength = (int32_t)(equals - line.text);
        found[count] = {section, trimmed(line.text, keyLength),
                        trimmed(equals + 1, line.length - keyLength - 1), count};
        count++;
    }
    qsort(found, (size_t)count, sizeof(Line), compareLines);
    *lines = found;
    return count;
}

// The first of the sorted lines with this section and key, or null.
const Line *firstLine(const Line *lines, int32_t count, Span section, Span key) {
    int32_t low = 0, high = count;
    while (low < high) {
        int32_t middle = low + (high - low) / 2;
        int c = compareNames(lines[middle].section, section);
        if (c == 0) c = compareNames(lines[middle].key, key);
        if (c < 0) low = middle + 1;
        else high = middle;
    }
    if (low == count || compareNames(lines[low].section, section) != 0 || compareNames(lines[low].key, key) != 0)
        return nullptr;
    return &lines[low];
}

bool isWritten(const Line &line, const ProfileEntry *written, int32_t writtenCount) {
    for (int32_t i = 0; i < writtenCount; i++)
        if (compareNames(line.section, trimmed(written[i].section)) == 0 &&
            compareNames(line.key, trimmed(written[i].key)) == 0)
            return true;
    return false;
}

// Whether `after` has a line of this section and key with this value (any of them, when the key
// appears more than once).
bool holdsLine(const Line *after, int32_t afterCount, const Line &line) {
    const Line *match = firstLine(after, afterCount, line.section, line.key);
    for (; match && match < after + afterCount; match++) {
        if (compareNames(match->section, line.section) != 0 || compareNames(match->key, line.key) != 0) break;
        if (sameBytes(match->value, line.value)) return true;
    }
    return false;
}

}  // namespace

int32_t profileTextHolds(const char *before, int32_t beforeSize, const char *after, int32_t afterSize,
                         const ProfileEntry *written, int32_t writtenCount) {
    if (beforeSize < 0 || afterSize < 0 || writtenCount < 0) return 0;
    Line *beforeLines = nullptr, *afterLines = nullptr;
    int32_t beforeCount = keyLines(before, beforeSize, &beforeLines);
    int32_t afterCount = keyLines(after, afterSize, &afterLines);
    bool holds = beforeCount >= 0 && afterCount >= 0;
    for (int32_t i = 0; holds && i < writtenCount; i++) {
        Span section = trimmed(written[i].section);
        Span key = trimmed(written[i].key);
        const Line *line = firstLine(afterLines, afterCount, section, key);
        holds = line && sameBytes(line->value, trimmed(written[i].value));
    }
    for (int32_t i = 0; holds && i < beforeCount; i++)
        if (!isWritten(beforeLines[i], written, writtenCount)) holds = holdsLine(afterLines, afterCount, beforeLines[i]);
    free(beforeLines);
    free(afterLines);
    return holds ? 1 : 0;
}
