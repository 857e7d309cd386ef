// The recorder's status bar hints fit its window: each is measured with the status bar's own font
// in a bar made as the recorder makes it, in a window of the recorder's size.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "recorder/window_rules.h"
#include "resources/texts.h"

namespace status_hints_test {

// The hints the recorder shows while the pointer is over the lines or the lists.
const struct {
    const char *name, *text;
} kHints[] = {
    {"locked", kTextHintLocked},        {"tracking", kTextHintTracking},
    {"picture keys", kTextHintPictureKeys}, {"placing tags", kTextHintPlaceTags},
    {"over a text", kTextHoverTextHint}, {"over a tag", kTextHoverTagHint},
};

TEST(StatusHints, EveryHintFitsTheRecorderWindow) {
    InitCommonControls();
    HWND window = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0, 0,
                                  kRecorderWindowWidth, kRecorderWindowHeight, NULL, NULL, NULL, NULL);
    ASSERT_NE(window, (HWND)NULL);
    HWND bar = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, window, NULL, NULL, NULL);
    ASSERT_NE(bar, (HWND)NULL);
    SendMessageA(bar, WM_SIZE, 0, 0);  // the bar takes its parent's width
    RECT part;
    ASSERT_TRUE(SendMessageA(bar, SB_GETRECT, 0, (LPARAM)&part));
    int borders[3] = {0, 0, 0};
    SendMessageA(bar, SB_GETBORDERS, 0, (LPARAM)borders);
    HFONT font = (HFONT)SendMessageA(bar, WM_GETFONT, 0, 0);
    if (!font) font = (HFONT)GetStockObject(DEFAULT_GUI_FONT);
    HDC dc = GetDC(bar);
    HGDIOBJ kept = SelectObject(dc, font);
    // The text starts a few pixels in from the part's left edge, as the bar draws it.
    int room = part.right - part.left - 2 * borders[0] - 6;
    EXPECT_GT(room, 300);
    for (const auto &hint : kHints) {
        SIZE size = {0, 0};
        GetTextExtentPoint32A(dc, hint.text, lstrlenA(hint.text), &size);
        EXPECT_LE(size.cx, room) << hint.name;
    }
    SelectObject(dc, kept);
    ReleaseDC(bar, dc);
    DestroyWindow(window);
}

}  // namespace status_hints_test
