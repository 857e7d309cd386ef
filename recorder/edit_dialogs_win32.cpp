// Index:
//   [SECTION] Shared
//   [SECTION] Song information
//   [SECTION] Lyric edit
//   [SECTION] Tag adjust
//   [SECTION] About
#include "recorder/edit_dialogs_win32.h"

#include <shellapi.h>
#include <stdio.h>
#include <string.h>

#include "display/line_slot.h"
#include "resources/resource_ids.h"
#include "resources/texts.h"
#include "resources/version.h"
#include "settings/dialog_controls_win32.h"
#include "settings/settings_file.h"

// The project's documentation: the user's guide that ships beside the plug-in.
static const char kGuideFileName[] = "vis_karaoke_guide.txt";

//-----------------------------------------------------------------------------
// [SECTION] Shared
//-----------------------------------------------------------------------------

// What one open dialog works on; lives on the stack of its run function.
struct EditDialog {
    // The document the dialog fills its controls from and that OK stores into; it belongs to the
    // caller and stays valid because DialogBoxParamA returns only after the dialog has ended.
    LyricsDocument *doc;
    int32_t defaultFontSize;  // song information
    int32_t row;              // lyric edit
    AdjustedTag tag;          // tag adjust
    // Set only by an OK that reached its store; runDialog reports it only when the dialog also
    // ended with IDOK.
    int changed;
    // The song whose document the dialog edits (the one the frame last changed to). Frames go on while a dialog is open, and a song
    // change reads another document into the same place: an OK after it would write the old
    // song's edit into the new one.
    char song[kPathSize];
    // The playlist index shown when the dialog opened; isSameSong requires both it and `song` to
    // match.
    int32_t playlist;
};

// The EditDialog pointer that WM_INITDIALOG stored; messages that arrive before WM_INITDIALOG
// (WM_SETFONT, for one) find it null, so every procedure checks it before use.
static EditDialog *dialogState(HWND dialog) { return (EditDialog *)GetWindowLongPtrA(dialog, DWLP_USER); }

// EM_LIMITTEXT caps how many characters the user can type; callers pass the field's buffer size
// minus one for the terminator.
static void limitText(HWND dialog, int id, int32_t bytes) {
    SendDlgItemMessageA(dialog, id, EM_LIMITTEXT, (WPARAM)bytes, 0);
}

// Records the song and playlist before the modal loop starts, so that isSameSong can compare them
// at OK. DialogBoxParamA blocks until EndDialog and hands `state` to WM_INITDIALOG as lParam. The
// result is 1 only for OK with a store that changed something: an OK whose text was unchanged
// returns 0.
static int runDialog(HINSTANCE instance, HWND owner, int resource, DLGPROC procedure, EditDialog *state) {
    memcpy(state->song, prevSongPath, sizeof state->song);
    state->playlist = shownPlaylistIndex;
    INT_PTR result = DialogBoxParamA(instance, MAKEINTRESOURCEA(resource), owner, procedure, (LPARAM)state);
    return result == IDOK && state->changed;
}

// 0, and the dialog cancelled with a word to the user, when another song was read meanwhile.
static int isSameSong(HWND dialog, const EditDialog *state) {
    // Both must match: the same path under another playlist index still counts as a different
    // song.
    if (strncmp(state->song, prevSongPath, kPathSize) == 0 && state->playlist == shownPlaylistIndex) return 1;
    MessageBoxA(dialog, kTextEditSongChanged, kTextBoxCaption, MB_OK | MB_ICONWARNING);
    // Ending with IDCANCEL makes runDialog return 0, so the window does not mark the new song
    // modified.
    EndDialog(dialog, IDCANCEL);
    return 0;
}

//-----------------------------------------------------------------------------
// [SECTION] Song information
//-----------------------------------------------------------------------------

static const int kSongInfoTextIds[] = {IDC_SONGINFO_TITLE, IDC_SONGINFO_ARTIST, IDC_SONGINFO_WORDS,
                                      IDC_SONGINFO_MUSIC, IDC_SONGINFO_MOA_BY};

// "TEST" in white in the list's current face, over the box's inner area in black.
static void drawSongInfoPreview(HWND dialog, const DRAWITEMSTRUCT *item) {
    // The inner rectangle leaves the box's one-pixel border untouched.
    HDC dc = item->hDC;
    RECT box = item->rcItem;
    RECT inner = {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
    FillRect(dc, &inner, (HBRUSH)GetStockObject(BLACK_BRUSH));
    char face[kFontNameSize];
    GetDlgItemTextA(dialog, IDC_SONGINFO_FONT_LIST, face, sizeof face);
    // Terminated by hand so that a face name filling the buffer is still a string.
    face[sizeof face - 1] = '\0';
    // 16 pixels high at weight 300; when creation fails, the DC's current font draws the text
    // instead.
    HFONT font = CreateFontA(16, 0, 0, 0, 300, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
    // SaveDC/RestoreDC undo the clip, the selected font and the colours, and RestoreDC deselects
    // the font before DeleteObject frees it.
    int saved = SaveDC(dc);
    IntersectClipRect(dc, inner.left, inner.top, inner.right, inner.bottom);
    if (font) SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    static const char kPreviewText[] = "TEST";
    const int length = (int)sizeof kPreviewText - 1;
    SIZE extent = {0, 0};
    GetTextExtentPoint32A(dc, kPreviewText, length, &extent);
    // The origin is relative to the box, so it is added to the box's left and top below.
    PreviewOrigin at = songInfoPreviewOrigin(box.right - box.left, box.bottom - box.top, extent.cx, extent.cy);
    TextOutA(dc, box.left + at.x, box.top + at.y, kPreviewText, length);
    RestoreDC(dc, saved);
    if (font) DeleteObject(font);
}

static INT_PTR CALLBACK songInfoProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        EditDialog *state = (EditDialog *)lParam;
        SetWindowLongPtrA(dialog, DWLP_USER, (LONG_PTR)state);
        // Each text field admits one byte less than its buffer; 10 characters are enough for the
        // digits of any 32-bit unsigned size.
        for (int id : kSongInfoTextIds) limitText(dialog, id, kSongInfoSize - 1);
        limitText(dialog, IDC_SONGINFO_FONT_SIZE, 10);
        fillFontList(GetDlgItem(dialog, IDC_SONGINFO_FONT_LIST), state->doc->fontName);
        DialogControls controls = dialogControls(dialog);
        fillSongInfoControls(*state->doc, &controls);
        return TRUE;
    }
    EditDialog *state = dialogState(dialog);
    if (!state) return FALSE;
    // For WM_DRAWITEM, wParam carries the owner-drawn control's id.
    if (message == WM_DRAWITEM && wParam == IDC_SONGINFO_PREVIEW) {
        drawSongInfoPreview(dialog, (const DRAWITEMSTRUCT *)lParam);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK: {
        // On a song change isSameSong has already ended the dialog, so nothing is stored.
        if (!isSameSong(dialog, state)) return TRUE;
        DialogControls controls = dialogControls(dialog);
        state->changed = storeSongInfoControls(&controls, state->defaultFontSize, *state->doc);
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
    // Any notification from the font list, a selection change among them, invalidates the preview
    // without erasing it, and WM_DRAWITEM then draws it in the new face.
    case IDC_SONGINFO_FONT_LIST: {
        HWND preview = GetDlgItem(dialog, IDC_SONGINFO_PREVIEW);
        if (preview) InvalidateRect(preview, NULL, FALSE);
        return TRUE;
    }
    }
    return FALSE;
}

int runSongInfoDialog(HINSTANCE instance, HWND owner, LyricsDocument &doc, int32_t defaultFontSize) {
    // Fields in declaration order; row and tag are unused here, and runDialog overwrites song and
    // playlist.
    EditDialog state = {&doc, defaultFontSize, -1, {-1, -1, -1}, 0, {0}, 0};
    return runDialog(instance, owner, IDD_SONG_INFO, songInfoProc, &state);
}

//-----------------------------------------------------------------------------
// [SECTION] Lyric edit
//-----------------------------------------------------------------------------

static void onLineEditOk(HWND dialog, EditDialog *state) {
    // A refusal keeps the dialog open with focus back in the text; kLineEditUnchanged closes it
    // with OK but leaves `changed` at 0.
    if (!isSameSong(dialog, state)) return;
    DialogControls controls = dialogControls(dialog);
    int32_t result = storeLineEditControls(&controls, *state->doc, state->row);
    if (result == kLineEditRefused) {
        MessageBoxA(dialog, kTextNoLineText, kTextBoxCaption, MB_OK | MB_ICONWARNING);
        SetFocus(GetDlgItem(dialog, IDC_LYRIC_TEXT));
        return;
    }
    state->changed = result == kLineEditChanged;
    EndDialog(dialog, IDOK);
}

static INT_PTR CALLBACK lineEditProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        EditDialog *state = (EditDialog *)lParam;
        SetWindowLongPtrA(dialog, DWLP_USER, (LONG_PTR)state);
        // One byte is reserved for the terminator; applyLineEdit cuts the text again at a whole
        // character anyway.
        limitText(dialog, IDC_LYRIC_TEXT, kLineTextSize - 1);
        DialogControls controls = dialogControls(dialog);
        fillLineEditControls(*state->doc, state->row, &controls);
        return TRUE;
    }
    EditDialog *state = dialogState(dialog);
    if (!state || message != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK: onLineEditOk(dialog, state); return TRUE;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
    }
    return FALSE;
}

int runLineEditDialog(HINSTANCE instance, HWND owner, LyricsDocument &doc, int32_t row) {
    // A row outside the line array opens no dialog, because fillLineEditControls indexes the
    // document with it.
    if (row < 0 || row >= kMaxLines) return 0;
    EditDialog state = {&doc, 0, row, {-1, -1, -1}, 0, {0}, 0};
    return runDialog(instance, owner, IDD_LYRIC_EDIT, lineEditProc, &state);
}

//-----------------------------------------------------------------------------
// [SECTION] Tag adjust
//-----------------------------------------------------------------------------

static const int kTagTimeIds[] = {IDC_TAG_MINUTES, IDC_TAG_SECONDS, IDC_TAG_HUNDREDTHS};

static INT_PTR CALLBACK tagAdjustProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        EditDialog *state = (EditDialog *)lParam;
        SetWindowLongPtrA(dialog, DWLP_USER, (LONG_PTR)state);
        // Ten characters per field, enough for the digits of any 32-bit unsigned number.
        for (int id : kTagTimeIds) limitText(dialog, id, 10);
        DialogControls controls = dialogControls(dialog);
        // runTagAdjustDialog checked line and slot against kMaxLines and kWorkingSlots before
        // opening, so this indexing stays inside the arrays.
        fillTagAdjustControls(state->doc->lines[state->tag.line].tags[state->tag.slot].time, &controls);
        return TRUE;
    }
    EditDialog *state = dialogState(dialog);
    if (!state || message != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK: {
        if (!isSameSong(dialog, state)) return TRUE;
        DialogControls controls = dialogControls(dialog);
        int stored = storeTagAdjustControls(&controls, *state->doc, state->tag);
        // On a refusal nothing was stored: the message gives the range the neighbouring tags
        // allow, and focus returns to the minutes so the user can correct the time.
        if (stored == kTagAdjustRefused) {
            char text[256];
            formatTagAdjustRefusal(text, sizeof text, *state->doc, state->tag);
            MessageBoxA(dialog, text, kTextBoxCaption, MB_OK | MB_ICONWARNING);
            SetFocus(GetDlgItem(dialog, IDC_TAG_MINUTES));
            return TRUE;
        }
        state->changed = stored;
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
    }
    return FALSE;
}

int runTagAdjustDialog(HINSTANCE instance, HWND owner, LyricsDocument &doc, const AdjustedTag &tag) {
    // Out-of-range coordinates open no dialog and report no change.
    if (tag.line < 0 || tag.line >= kMaxLines || tag.slot < 0 || tag.slot >= kWorkingSlots) return 0;
    EditDialog state = {&doc, 0, -1, tag, 0, {0}, 0};
    return runDialog(instance, owner, IDD_TAG_ADJUST, tagAdjustProc, &state);
}

//-----------------------------------------------------------------------------
// [SECTION] About
//-----------------------------------------------------------------------------

// The guide's path beside this library; 0 when it cannot be named in full.
static int guidePath(char *out, int32_t outSize) {
    // GetModuleHandleExA with FROM_ADDRESS and the address of this function finds the module
    // holding this code rather than the host's executable; UNCHANGED_REFCOUNT means no FreeLibrary
    // is owed.
    HMODULE library = NULL;
    char libraryPath[MAX_PATH + 1];
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            (LPCSTR)&guidePath, &library))
        return 0;
    DWORD length = GetModuleFileNameA(library, libraryPath, MAX_PATH);
    // A length of MAX_PATH means the name was cut to fit the buffer, so it is treated as a
    // failure.
    if (length == 0 || length >= MAX_PATH) return 0;
    libraryPath[length] = '\0';
    return pathBesideLibrary(libraryPath, kGuideFileName, out, outSize);
}

// Opens the guide file through the shell's default action for it; a missing path, a missing file
// or a failed launch each lead to the same single message.
static void openHomepage(HWND dialog) {
    char path[MAX_PATH + 1];
    SHELLEXECUTEINFOA open;
    memset(&open, 0, sizeof open);
    open.cbSize = sizeof open;
    // SEE_MASK_FLAG_NO_UI stops the shell from showing its own error box, leaving the message
    // below as the only one.
    open.fMask = SEE_MASK_FLAG_NO_UI;
    open.hwnd = dialog;
    // lpFile points at the buffer, which guidePath fills before ShellExecuteExA reads it, since
    // the conditions run left to right.
    open.lpFile = path;
    open.nShow = SW_SHOWNORMAL;
    if (!guidePath(path, sizeof path) || GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES || !ShellExecuteExA(&open))
        MessageBoxA(dialog, kTextHomepageFailed, kTextBoxCaption, MB_OK | MB_ICONWARNING);
}

static INT_PTR CALLBACK aboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        char version[64];
        snprintf(version, sizeof version, kTextAboutVersion, KARAOKE_VERSION);
        SetDlgItemTextA(dialog, IDC_ABOUT_VERSION, version);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
    // OK, Esc and the close box all end the dialog with IDOK; runAboutDialog ignores the result.
    case IDOK:
    case IDCANCEL: EndDialog(dialog, IDOK); return TRUE;
    case IDC_ABOUT_HOMEPAGE: openHomepage(dialog); return TRUE;
    }
    return FALSE;
}

void runAboutDialog(HINSTANCE instance, HWND owner) {
    // The About dialog keeps no state, so lParam is 0.
    DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_ABOUT), owner, aboutProc, 0);
}
