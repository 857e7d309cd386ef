// One dialog procedure for both settings dialogs. What each control shows and stores, the
// enabling rules and the preview layout are in settings_dialog_model.cpp; this file connects them
// to the dialog's controls and adds the colour chooser and the skin browser; the font list is
// shared with the song information dialog (dialog_controls_win32.cpp).
//
// [SECTION] Preview
// [SECTION] Colour chooser and skin browser
// [SECTION] Dialog procedure
#include "settings/settings_dialog_win32.h"

#include <commdlg.h>
#include <stdio.h>
#include <string.h>

#include "resources/resource_ids.h"
#include "resources/texts.h"
#include "settings/dialog_controls_win32.h"
#include "settings/settings.h"
#include "settings/settings_dialog_model.h"
#include "settings/settings_file.h"

namespace {

// Everything one open dialog needs; lives on the stack of runSettingsDialog, so a dialog opened
// by the host's Config and one opened from the recorder window never share state.
struct SettingsDialog {
    int32_t mode;
    uint32_t colours[kColourCount];  // working copies, stored only on OK
    COLORREF customColours[16];
};

SettingsDialog *dialogState(HWND dialog) {
    return (SettingsDialog *)GetWindowLongPtrA(dialog, DWLP_USER);
}

void limitTextFields(HWND dialog) {
    DialogFieldList list = settingsDialogFields();
    for (uint32_t i = 0; i < list.count; i++) {
        const DialogField &field = list.fields[i];
        if (field.kind != kTextField) continue;
        SendDlgItemMessageA(dialog, field.controlId, EM_LIMITTEXT,
                            kSettingsKeys[field.key].size - 1, 0);
    }
}

//-----------------------------------------------------------------------------
// [SECTION] Preview
//-----------------------------------------------------------------------------

void repaintPreview(HWND dialog) {
    HWND box = GetDlgItem(dialog, IDC_SETTINGS_PREVIEW);
    if (box) InvalidateRect(box, NULL, FALSE);
}

// "TEST" in the list's current face, stamped in the working colours: for each group the wide
// outer edge, the narrower inner edge and the face, over a black area.
void drawPreview(HWND dialog, const SettingsDialog *state, const DRAWITEMSTRUCT *item) {
    HDC dc = item->hDC;
    RECT box = item->rcItem;
    int32_t width = box.right - box.left;
    int32_t height = box.bottom - box.top;
    FrameRect(dc, &box, GetSysColorBrush(COLOR_BTNSHADOW));
    PreviewLayout layout = previewLayout(width, height, 0, 0);
    RECT inner = {box.left + layout.innerLeft, box.top + layout.innerTop,
                  box.left + layout.innerRight, box.top + layout.innerBottom};
    FillRect(dc, &inner, (HBRUSH)GetStockObject(BLACK_BRUSH));

    char face[kSettingsFontSize];
    GetDlgItemTextA(dialog, IDC_SETTINGS_FONT_LIST, face, sizeof face);
    face[sizeof face - 1] = '\0';
    HFONT font = CreateFontA(16, 0, 0, 0, 300, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH, face);
    int saved = SaveDC(dc);
    IntersectClipRect(dc, inner.left, inner.top, inner.right, inner.bottom);
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : NULL;
    SetBkMode(dc, TRANSPARENT);
    static const char kText[] = "TEST";
    const int textLength = (int)sizeof kText - 1;
    SIZE extent = {0, 0};
    GetTextExtentPoint32A(dc, kText, textLength, &extent);
    layout = previewLayout(width, height, extent.cx, extent.cy);
    PreviewStamp stamps[kPreviewStampCount];
    uint32_t count = previewStamps(layout, stamps, kPreviewStampCount);
    for (uint32_t i = 0; i < count; i++) {
        SetTextColor(dc, state->colours[stamps[i].colour]);
        TextOutA(dc, box.left + stamps[i].x, box.top + stamps[i].y, kText, textLength);
    }
    if (oldFont) SelectObject(dc, oldFont);
    RestoreDC(dc, saved);
    if (font) DeleteObject(font);
}

//-----------------------------------------------------------------------------
// [SECTION] Colour chooser and skin browser
//-----------------------------------------------------------------------------

void chooseColour(HWND dialog, SettingsDialog *state, int32_t index) {
    CHOOSECOLORA choose;
    memset(&choose, 0, sizeof choose);
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = dialog;
    choose.rgbResult = state->colours[index];
    choose.lpCustColors = state->customColours;
    choose.Flags = CC_FULLOPEN | CC_ANYCOLOR | CC_RGBINIT;
    if (!ChooseColorA(&choose)) return;
    state->colours[index] = colourFromSetting(choose.rgbResult);
    repaintPreview(dialog);
}

// The chosen file goes into the skin field only; it becomes the setting with OK, like every other
// field, so Cancel also undoes a browse.
void browseSkin(HWND dialog) {
    char current[kSettingsPathSize];
    char folder[kSettingsPathSize];
    char fileName[kSettingsPathSize] = "";
    GetDlgItemTextA(dialog, IDC_SETTINGS_SKIN_PATH, current, sizeof current);
    current[sizeof current - 1] = '\0';
    pathBesideLibrary(current, "", folder, sizeof folder);  // up to and with the last '\'

    const OpenFileChoice choice = {kTextBitmapFilter, kTextSkinFilter, sizeof kTextSkinFilter, kTextOpenSkinTitle, "bmp",
                                   folder};
    if (!chooseFileToOpen(dialog, choice, fileName, sizeof fileName)) return;
    SetDlgItemTextA(dialog, IDC_SETTINGS_SKIN_PATH, fileName);
}

//-----------------------------------------------------------------------------
// [SECTION] Dialog procedure
//-----------------------------------------------------------------------------

INT_PTR onInitDialog(HWND dialog, SettingsDialog *state) {
    SetWindowLongPtrA(dialog, DWLP_USER, (LONG_PTR)state);
    DialogControls controls = dialogControls(dialog);
    limitTextFields(dialog);
    fillFontList(GetDlgItem(dialog, IDC_SETTINGS_FONT_LIST), settings.DefaultFont);
    fillSettingsControls(state->mode, &settings, &controls);
    updateControlEnabling(&controls);
    return TRUE;  // focus to the first control
}

void onOk(HWND dialog, SettingsDialog *state) {
    DialogControls controls = dialogControls(dialog);
    storeSettingsControls(state->mode, &controls, state->colours, &settings);
    EndDialog(dialog, IDOK);
}

void onCommand(HWND dialog, SettingsDialog *state, int32_t id, int32_t code) {
    if (id == IDOK) return onOk(dialog, state);
    if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return;
    }
    if (id == IDC_SETTINGS_FONT_LIST) return repaintPreview(dialog);
    if (code != BN_CLICKED) return;
    int32_t colour = colourButtonIndex(id);
    if (colour >= 0) return chooseColour(dialog, state, colour);
    if (id == IDC_SETTINGS_SKIN_BROWSE) return browseSkin(dialog);
    if (controlsEnabling(id)) {
        DialogControls controls = dialogControls(dialog);
        updateControlEnabling(&controls);
    }
}

INT_PTR CALLBACK settingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return onInitDialog(dialog, (SettingsDialog *)lParam);
    SettingsDialog *state = dialogState(dialog);
    if (!state) return FALSE;
    switch (message) {
    case WM_COMMAND:
        onCommand(dialog, state, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_DRAWITEM:
        if (wParam != IDC_SETTINGS_PREVIEW) return FALSE;
        drawPreview(dialog, state, (const DRAWITEMSTRUCT *)lParam);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

int runSettingsDialog(HINSTANCE instance, HWND owner, int mode) {
    SettingsDialog state;
    memset(&state, 0, sizeof state);
    state.mode = mode == kRecorderDialog ? kRecorderDialog : kPlayerDialog;
    takeWorkingColours(&settings, state.colours);
    // The custom colours start with the six current ones, the rest white.
    for (int32_t i = 0; i < 16; i++)
        state.customColours[i] = i < kColourCount ? state.colours[i] : RGB(255, 255, 255);
    int resource = state.mode == kRecorderDialog ? IDD_RECORDER_SETTINGS : IDD_PLAYER_SETTINGS;
    INT_PTR result = DialogBoxParamA(instance, MAKEINTRESOURCEA(resource), owner,
                                     settingsDialogProc, (LPARAM)&state);
    return result == IDOK;
}
