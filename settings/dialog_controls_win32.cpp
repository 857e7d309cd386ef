/*
 * Puts a dialog window's controls behind the portable DialogControls interface, fills the font
 * drop-down and shows the open-file dialog. dialogControls packs the dialog handle as the context
 * of five callbacks, and each callback casts it back. fillFontList first lets addFontFamily
 * enumerate the families into the combo box. It then wraps the combo box as a FontListView so that
 * chooseFontEntry can pick the entry, and adds the wanted name itself when no entry matches.
 * chooseFileToOpen fills an OPENFILENAMEA from an OpenFileChoice and hands the dialog a writable
 * copy of the custom filter.
 */
#include "settings/dialog_controls_win32.h"

#include <commdlg.h>
#include <string.h>

//-----------------------------------------------------------------------------
// [SECTION] Controls through the portable interface
//-----------------------------------------------------------------------------

static int32_t getControlText(void *context, int32_t id, char *out, uint32_t outSize) {
    HWND dialog = (HWND)context;
    // A zero size leaves no room even for the terminator, so nothing is written.
    if (outSize == 0) return 0;
    out[0] = '\0';
    // When the control is missing, the result is 0 and `out` is empty.
    if (!GetDlgItem(dialog, id)) return 0;
    GetDlgItemTextA(dialog, id, out, (int)outSize);
    // Truncated text still ends in a terminator.
    out[outSize - 1] = '\0';
    return 1;
}

static void setControlText(void *context, int32_t id, const char *text) {
    SetDlgItemTextA((HWND)context, id, text);
}

static int32_t isControlChecked(void *context, int32_t id) {
    // Only BST_CHECKED counts, so an indeterminate box reads as unchecked.
    return IsDlgButtonChecked((HWND)context, id) == BST_CHECKED;
}

static void setControlChecked(void *context, int32_t id, int32_t checked) {
    CheckDlgButton((HWND)context, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

static void setControlEnabled(void *context, int32_t id, int32_t enabled) {
    HWND control = GetDlgItem((HWND)context, id);
    // A missing control is ignored.
    if (control) EnableWindow(control, enabled ? TRUE : FALSE);
}

DialogControls dialogControls(HWND dialog) {
    return {dialog, getControlText, setControlText, isControlChecked, setControlChecked,
            setControlEnabled};
}

//-----------------------------------------------------------------------------
// [SECTION] Font list
//-----------------------------------------------------------------------------

// Adds each TrueType family's full name once; a failed add ends the enumeration. The '@'
// families are the vertical-writing variants of CJK fonts: lyrics drawn with them lie on their
// side, and in a sorted list they came first, so a setting not in the list turned into one.
static int CALLBACK addFontFamily(const LOGFONTA *font, const TEXTMETRICA *, DWORD fontType,
                                  LPARAM listParam) {
    // Returning 1 skips the font and keeps the enumeration going. Returning 0 would stop it.
    if (!(fontType & TRUETYPE_FONTTYPE)) return 1;
    HWND list = (HWND)listParam;
    const ENUMLOGFONTEXA *family = (const ENUMLOGFONTEXA *)font;
    char name[LF_FULLFACESIZE + 1];
    // elfFullName can fill all LF_FULLFACESIZE bytes with no terminator, so it is copied into a
    // buffer one byte larger and terminated there.
    memcpy(name, family->elfFullName, LF_FULLFACESIZE);
    name[LF_FULLFACESIZE] = '\0';
    if (!name[0] || name[0] == '@') return 1;
    // With DEFAULT_CHARSET a family can be reported once per character set, so a name already in
    // the list is skipped. The search starts from index -1, which means the start of the list.
    if (SendMessageA(list, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)name) != CB_ERR) return 1;
    LRESULT added = SendMessageA(list, CB_ADDSTRING, 0, (LPARAM)name);
    // A failed add returns 0 and ends the enumeration.
    return added != CB_ERR && added != CB_ERRSPACE;
}

static int32_t listEntryText(void *context, int32_t index, char *out, uint32_t outSize) {
    HWND list = (HWND)context;
    if (outSize == 0) return 0;
    out[0] = '\0';
    LRESULT length = SendMessageA(list, CB_GETLBTEXTLEN, (WPARAM)index, 0);
    // The text must fit with its terminator: with outSize 100, a length of 99 is read, but a
    // length of 100 is refused.
    if (length == CB_ERR || length < 0 || (uint32_t)length >= outSize) return 0;
    if (SendMessageA(list, CB_GETLBTEXT, (WPARAM)index, (LPARAM)out) == CB_ERR) return 0;
    out[outSize - 1] = '\0';
    return 1;
}

void fillFontList(HWND list, const char *selected) {
    if (!list) return;
    HDC dc = GetDC(list);
    LOGFONTA pattern;
    memset(&pattern, 0, sizeof pattern);
    pattern.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExA(dc, &pattern, addFontFamily, (LPARAM)list, 0);
    ReleaseDC(list, dc);
    LRESULT count = SendMessageA(list, CB_GETCOUNT, 0, 0);
    // If CB_GETCOUNT fails, the list counts as empty. A non-empty `selected` then comes back as
    // kFontEntryAdded, and an empty one as entry 0.
    FontListView view = {list, count > 0 ? (int32_t)count : 0, listEntryText};
    int32_t entry = chooseFontEntry(view, selected);
    if (entry == kFontEntryAdded) {
        LRESULT added = SendMessageA(list, CB_ADDSTRING, 0, (LPARAM)selected);
        // If the name cannot be added either, the first entry is selected.
        entry = added >= 0 ? (int32_t)added : 0;
    }
    SendMessageA(list, CB_SETCURSEL, (WPARAM)entry, 0);
}

int chooseFileToOpen(HWND owner, const OpenFileChoice &choice, char *path, int pathSize) {
    char customFilter[128];
    memset(customFilter, 0, sizeof customFilter);
    // A size that is not positive or is larger than the buffer drops the custom filter: the buffer
    // stays zeroed, and null is passed on below.
    if (choice.customFilterSize > 0 && choice.customFilterSize <= (int)sizeof customFilter)
        memcpy(customFilter, choice.customFilter, (size_t)choice.customFilterSize);
    OPENFILENAMEA open;
    memset(&open, 0, sizeof open);
    open.lStructSize = sizeof open;
    open.hwndOwner = owner;
    open.lpstrFilter = choice.filter;
    open.lpstrCustomFilter = customFilter[0] ? customFilter : NULL;
    // The full buffer size is given because the dialog writes the user's last pattern back into
    // it.
    open.nMaxCustFilter = customFilter[0] ? sizeof customFilter : 0;
    open.lpstrFile = path;
    open.nMaxFile = (DWORD)pathSize;
    open.lpstrInitialDir = choice.initialFolder && choice.initialFolder[0] ? choice.initialFolder : NULL;
    open.lpstrTitle = choice.title;
    open.lpstrDefExt = choice.defaultExtension;
    open.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR;
    // Emptying the path first means the dialog offers no initial file name. This needs `pathSize`
    // to be at least 1.
    path[0] = '\0';
    if (!GetOpenFileNameA(&open)) return 0;
    path[pathSize - 1] = '\0';
    // A path that comes back empty also counts as no choice.
    return path[0] != '\0';
}
