// What every dialog of the plug-in shares without its window: the small interface through which
// a dialog's rules reach its controls (the real dialog and a test's fake implement it), and the
// choice of the font list's entry for a face name.
#pragma once
#include <stdint.h>

struct DialogControls {
    void *context;
    // Copies the control's text into `out` (always terminated); 0 when there is no such control.
    int32_t (*getText)(void *context, int32_t id, char *out, uint32_t outSize);
    void (*setText)(void *context, int32_t id, const char *text);
    int32_t (*isChecked)(void *context, int32_t id);
    void (*setChecked)(void *context, int32_t id, int32_t checked);
    void (*setEnabled)(void *context, int32_t id, int32_t enabled);
};

// A font list's entries in the list's own order.
struct FontListView {
    void *context;
    int32_t count;
    // Copies entry `index` into `out` (always terminated); 0 when it cannot be read.
    int32_t (*entryText)(void *context, int32_t index, char *out, uint32_t outSize);
};

enum { kFontEntryAdded = -1 };

// The entry to select for `wanted`: the first whose name begins with it (ASCII letters in either
// case, a double-byte character only as itself), else kFontEntryAdded when `wanted` is a name:
// a face that is not installed (the system draws it with a substitute) is added and selected, so
// that OK keeps it instead of storing whichever family sorts first. An empty name, or an empty
// list, selects entry 0.
int32_t chooseFontEntry(const FontListView &list, const char *wanted);

// 1 when `name` begins with `prefix`, compared as chooseFontEntry does.
int fontNameStartsWith(const char *name, const char *prefix);
