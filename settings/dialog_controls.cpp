#include "settings/dialog_controls.h"

#include "lyrics/lyrics_document.h"
#include "settings/settings.h"

static uint8_t foldAsciiCase(uint8_t c) { return (c >= 'a' && c <= 'z') ? (uint8_t)(c - 'a' + 'A') : c; }

// Walks the prefix character by character: a lead byte and its trail byte must match exactly
// (the trail byte of "ア" is an 'A' and must not match the "ャ"-like 'a'); single bytes match
// without regard to ASCII case.
int fontNameStartsWith(const char *name, const char *prefix) {
    int32_t i = 0;
    while (prefix[i]) {
        uint8_t p = (uint8_t)prefix[i], n = (uint8_t)name[i];
        if (isShiftJisLeadByte(p) && prefix[i + 1]) {
            if (n != p || name[i + 1] != prefix[i + 1]) return 0;
            i += 2;
            continue;
        }
        if (foldAsciiCase(n) != foldAsciiCase(p)) return 0;
        i++;
    }
    return 1;
}

int32_t chooseFontEntry(const FontListView &list, const char *wanted) {
    if (!wanted || !wanted[0]) return 0;
    char name[kSettingsFontSize];
    for (int32_t i = 0; i < list.count; i++) {
        if (!list.entryText(list.context, i, name, sizeof name)) continue;
        if (fontNameStartsWith(name, wanted)) return i;
    }
    return kFontEntryAdded;
}
