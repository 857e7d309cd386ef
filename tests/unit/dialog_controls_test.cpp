#include "settings/dialog_controls.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <string>
#include <vector>

// Each test file keeps its helpers in a namespace of its own: the files are compiled in batches.
namespace dialog_controls_test {

namespace {

// A font list as the dialog holds it; entries named "" cannot be read.
struct FakeFontList {
    std::vector<std::string> names;
    static int32_t entryText(void *context, int32_t index, char *out, uint32_t outSize) {
        const FakeFontList *list = (const FakeFontList *)context;
        if (list->names[(size_t)index].empty()) return 0;
        snprintf(out, outSize, "%s", list->names[(size_t)index].c_str());
        return 1;
    }
    FontListView view() { return {this, (int32_t)names.size(), entryText}; }
};

// Shift-JIS "アイ"; the trail bytes of "ア", "ヂ", "ィ" and "ッ" are 'A', 'a', 'B' and 'b'.
const char kA_I[] = "\x83\x41\x83\x43";
const char kSmallTsu[] = "\x83\x62";

}  // namespace

TEST(FontChoice, FirstEntryBeginningWithTheNameElseTheNameKept) {
    FakeFontList list{{"Arial", "", "Courier New", "MS Gothic", "MS UI Gothic", kA_I}};
    struct Case {
        const char *name;
        const char *wanted;
        int32_t entry;
    } cases[] = {
        {"exact", "Courier New", 2},
        {"other case", "courier new", 2},
        {"prefix: the first of two", "MS", 3},
        {"prefix of the second only", "ms ui", 4},
        {"double-byte prefix", "\x83\x41", 5},
        {"katakana di is not a", "\x83\x61", kFontEntryAdded},  // ヂ, ア
        {"not installed", "Comic Sans", kFontEntryAdded},
        {"longer than every entry", "Arial Black", kFontEntryAdded},
        {"empty name: first entry", "", 0},
    };
    for (const Case &c : cases) EXPECT_EQ(chooseFontEntry(list.view(), c.wanted), c.entry) << c.name;
    EXPECT_EQ(fontNameStartsWith(kSmallTsu, "\x83\x42"), 0);  // ッ is not ィ
}

TEST(FontChoice, EmptyListKeepsTheName) {
    FakeFontList empty;
    EXPECT_EQ(chooseFontEntry(empty.view(), "Arial"), kFontEntryAdded);
    EXPECT_EQ(chooseFontEntry(empty.view(), ""), 0);
}

}  // namespace dialog_controls_test
