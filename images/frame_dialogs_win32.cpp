// The frame definition dialogs: dialog 115 with a row per key (the picture's file name, a browse
// button and a numbered-files button) and dialog 128 for one key's numbered files. Every picture
// must lie in the song's picture folder, because the animation file names its pictures relative to
// that folder: a picture from elsewhere is copied there when the user agrees.
//
// Index
//   [SECTION] Registry with thumbnails
//   [SECTION] Picture file dialog
//   [SECTION] Numbered-file dialog
//   [SECTION] Frame definition dialog
#include "images/frame_dialogs_win32.h"

#include <commctrl.h>
#include <stdio.h>
#include <string.h>

#include "host/host_link_win32.h"
#include "host/plugin_abi_win32.h"
#include "images/animation_edit.h"
#include "images/picture_win32.h"
#include "lyrics/disk_file.h"
#include "lyrics/lyrics_path.h"
#include "resources/resource_ids.h"
#include "resources/texts.h"
#include "settings/dialog_controls_win32.h"

//-----------------------------------------------------------------------------
// [SECTION] Registry with thumbnails
//-----------------------------------------------------------------------------

static int canOpenFile(const char *path, void *) {
    FILE *file = openDiskFile(path);
    if (!file) return 0;
    fclose(file);
    return 1;
}

static void *thumbnailFor(const char *path, void *context) {
    const ThumbnailCanvas *canvas = (const ThumbnailCanvas *)context;
    return canvas->dc ? makeThumbnail(canvas->dc, canvas->kept, path) : NULL;
}

int registerPictureFile(HWND owner, const ThumbnailCanvas &canvas, int32_t slot, const char *path) {
    const PictureSource source = {canOpenFile, thumbnailFor, (void *)&canvas};
    if (registerPicture(&animationEdit, slot, path, source)) return 1;
    if (animationEdit.registry.count >= kMaxPictures) showError(owner, kTextPictureRegistryFull);
    return 0;
}

// What the open frame definition dialog works with (one at a time: it is modal).
static struct {
    VisModule *module;
    ThumbnailCanvas canvas;
} openDialog;

static int registerForDialog(HWND dialog, int32_t slot, const char *path) {
    return registerPictureFile(dialog, openDialog.canvas, slot, path);
}

//-----------------------------------------------------------------------------
// [SECTION] Picture file dialog
//-----------------------------------------------------------------------------

// Asks for a picture file, starting in the last browse folder. Returns 1 with its full path.
static int choosePictureFile(HWND owner, char path[kPathSize]) {
    const OpenFileChoice choice = {kTextPictureDialogFilter, kTextPictureDialogCustomFilter,
                                   sizeof kTextPictureDialogCustomFilter, kTextPictureDialogTitle, "jpg",
                                   animationEdit.lastBrowseDir};
    return chooseFileToOpen(owner, choice, path, kPathSize);
}

static void showChooseBelowFolder(HWND owner) {
    char text[kPathSize + 128];
    snprintf(text, sizeof text, kTextChooseBelowFolder, animationEdit.frameBaseDir);
    showError(owner, text);
}

static void rememberBrowseFolder(const char *path) {
    char folder[kPathSize];
    if (copyFolderPart(folder, sizeof folder, path)) memcpy(animationEdit.lastBrowseDir, folder, sizeof folder);
}

static void setDialogText(HWND dialog, int id, const char *text) {
    SetDlgItemTextA(dialog, id, text);
}

//-----------------------------------------------------------------------------
// [SECTION] Numbered-file dialog
//-----------------------------------------------------------------------------

enum { kNumberedDigitsMax = kMaxSequenceDigits };

static int32_t slotIndexOfDialog(HWND dialog) {
    LONG_PTR s = GetWindowLongPtrA(dialog, DWLP_USER);
    return s >= 0 && s < kPictureSlots ? (int32_t)s : 0;
}

static PictureSlot &slotOfDialog(HWND dialog) {
    return animationEdit.slots[slotIndexOfDialog(dialog)];
}

static void openNumberedDialog(HWND dialog, int32_t s) {
    SetWindowLongPtrA(dialog, DWLP_USER, s);
    SendDlgItemMessageA(dialog, IDC_NUMBERED_START, EM_LIMITTEXT, kNumberedDigitsMax, 0);
    SendDlgItemMessageA(dialog, IDC_NUMBERED_END, EM_LIMITTEXT, kNumberedDigitsMax, 0);
    const PictureSlot &slot = animationEdit.slots[s];
    if (!slot.isSequence) return;
    CheckDlgButton(dialog, IDC_NUMBERED_USE, BST_CHECKED);
    CheckDlgButton(dialog, IDC_NUMBERED_LOOP, slot.seqLoop ? BST_CHECKED : BST_UNCHECKED);
    setDialogText(dialog, IDC_NUMBERED_FILE, fileNamePart(slot.path));
    setDialogText(dialog, IDC_NUMBERED_START, slot.seqStart);
    setDialogText(dialog, IDC_NUMBERED_END, slot.seqEnd);
    SetDlgItemInt(dialog, IDC_NUMBERED_WAIT, slot.seqWait, FALSE);
}

// The first file of the sequence: its digits give the start, the files that follow it the end.
static void browseNumberedFiles(HWND dialog) {
    char chosen[kPathSize];
    if (!choosePictureFile(dialog, chosen)) return;
    if (!isInsideFolder(chosen, animationEdit.frameBaseDir)) {
        showChooseBelowFolder(dialog);
        return;
    }
    rememberBrowseFolder(chosen);
    PictureSlot &slot = slotOfDialog(dialog);
    CheckDlgButton(dialog, IDC_NUMBERED_USE, BST_CHECKED);
    slot.isSequence = 1;
    char start[kSequenceDigitsSize], end[kSequenceDigitsSize];
    if (!probeSequence(chosen, canOpenFile, NULL, start, end)) {
        showError(dialog, kTextNumberedFilesNeedDigits);
        return;
    }
    memcpy(slot.path, chosen, sizeof slot.path);
    setDialogText(dialog, IDC_NUMBERED_FILE, fileNamePart(chosen));
    memcpy(slot.seqStart, start, sizeof start);
    memcpy(slot.seqEnd, end, sizeof end);
    setDialogText(dialog, IDC_NUMBERED_START, start);
    setDialogText(dialog, IDC_NUMBERED_END, end);
}

static INT_PTR CALLBACK progressProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// The progress window of the registration, owned by the host's window; null when it cannot be made
// (the registration goes on without it).
static HWND openLoadingWindow(uint32_t steps) {
    VisModule *module = openDialog.module;
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    HWND window = CreateDialogParamA(module->hDllInstance, MAKEINTRESOURCEA(IDD_SKIN_PROGRESS), module->hwndParent,
                                     progressProc, 0);
    if (!window) return NULL;
    SetWindowTextA(window, kTextLoadingJpegPictures);
    RECT frame = {0, 0, 256, 28};
    AdjustWindowRectEx(&frame, (DWORD)GetWindowLongA(window, GWL_STYLE), FALSE, (DWORD)GetWindowLongA(window, GWL_EXSTYLE));
    SetWindowPos(window, NULL, 0, 0, frame.right - frame.left, frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER);
    HWND bar = GetDlgItem(window, IDC_SKIN_PROGRESS);
    MoveWindow(bar, 8, 8, 240, 12, TRUE);
    SendMessageA(bar, PBM_SETRANGE32, 0, (LPARAM)steps);
    SendMessageA(bar, PBM_SETSTEP, 1, 0);
    SendMessageA(bar, PBM_SETPOS, 0, 0);
    ShowWindow(window, SW_SHOW);
    return window;
}

// Registers the files from the start number on, until the end number or the first file that
// cannot be registered; the end becomes the last file registered.
static void registerNumberedFiles(HWND dialog, int32_t s) {
    PictureSlot &slot = animationEdit.slots[s];
    uint32_t steps = digitsValue(slot.seqEnd) - digitsValue(slot.seqStart);
    HWND progress = openLoadingWindow(steps);
    char digits[kSequenceDigitsSize], last[kSequenceDigitsSize] = "";
    memcpy(digits, slot.seqStart, sizeof digits);
    DigitRun run;
    char name[kPathSize];
    int haveRun = findLastDigitRun(slot.path, &run) && digits[0];
    while (haveRun && numberedFileName(name, sizeof name, slot.path, run, digits)) {
        if (progress) {
            char title[64];
            snprintf(title, sizeof title, kTextLoadingPictureProgress, digits, slot.seqEnd);
            SetWindowTextA(progress, title);
        }
        if (!registerForDialog(dialog, s, name)) break;
        memcpy(last, digits, sizeof last);
        // A sequence never wraps around: "999" is not followed by "000".
        if (strcmp(digits, slot.seqEnd) == 0 || !incrementDigits(digits)) break;
        if (progress) SendDlgItemMessageA(progress, IDC_SKIN_PROGRESS, PBM_STEPIT, 0, 0);
    }
    memcpy(slot.seqEnd, last, sizeof last);
    if (progress) DestroyWindow(progress);
}

static void applyNumberedDialog(HWND dialog) {
    int32_t s = slotIndexOfDialog(dialog);
    PictureSlot &slot = animationEdit.slots[s];
    slot.isSequence = IsDlgButtonChecked(dialog, IDC_NUMBERED_USE) == BST_CHECKED;
    if (!slot.isSequence) return;
    slot.seqLoop = IsDlgButtonChecked(dialog, IDC_NUMBERED_LOOP) == BST_CHECKED;
    GetDlgItemTextA(dialog, IDC_NUMBERED_START, slot.seqStart, sizeof slot.seqStart);
    GetDlgItemTextA(dialog, IDC_NUMBERED_END, slot.seqEnd, sizeof slot.seqEnd);
    slot.seqWait = GetDlgItemInt(dialog, IDC_NUMBERED_WAIT, NULL, FALSE);
    registerNumberedFiles(dialog, s);
}

static INT_PTR CALLBACK numberedDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: openNumberedDialog(dialog, (int32_t)lParam); return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_NUMBERED_BROWSE: browseNumberedFiles(dialog); return TRUE;
        case IDOK:
            applyNumberedDialog(dialog);
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

//-----------------------------------------------------------------------------
// [SECTION] Frame definition dialog
//-----------------------------------------------------------------------------

static void showSlotRow(HWND dialog, int32_t s) {
    const PictureSlot &slot = animationEdit.slots[s];
    int id = IDC_FRAME_FILE_FIRST + s;
    setDialogText(dialog, id, slot.isSequence ? kTextSlotUsesNumberedFiles : fileNamePart(slot.path));
    EnableWindow(GetDlgItem(dialog, id), !slot.isSequence);
}

// A picture from outside the picture folder is copied into it when the user agrees. Returns 1 with
// the path to use in `path`.
static int bringIntoPictureFolder(HWND dialog, char path[kPathSize]) {
    const char *folder = animationEdit.frameBaseDir;
    if (isInsideFolder(path, folder)) return 1;
    char question[2 * kPathSize + 128];
    snprintf(question, sizeof question, kTextCopyPictureQuestion, path, folder);
    if (MessageBoxA(dialog, question, kTextBoxCaption, MB_YESNO | MB_ICONWARNING) != IDYES) {
        showChooseBelowFolder(dialog);
        return 0;
    }
    char copy[kPathSize];
    if (!folder[0] || !isDiskFile(path) || !joinFolderAndName(copy, sizeof copy, folder, fileNamePart(path)) ||
        !CopyFileA(path, copy, TRUE)) {
        showError(dialog, kTextCopyFailed);
        return 0;
    }
    memcpy(path, copy, kPathSize);
    return 1;
}

static void browseSlotPicture(HWND dialog, int32_t s) {
    char chosen[kPathSize];
    if (!choosePictureFile(dialog, chosen) || !bringIntoPictureFolder(dialog, chosen)) return;
    PictureSlot &slot = animationEdit.slots[s];
    memcpy(slot.path, chosen, sizeof slot.path);
    slot.isSequence = 0;  // the key now shows this one picture
    showSlotRow(dialog, s);
    rememberBrowseFolder(chosen);
    registerForDialog(dialog, s, chosen);
}

static INT_PTR CALLBACK frameDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        for (int32_t s = 0; s < kPictureSlots; s++) showSlotRow(dialog, s);
        return TRUE;
    case WM_COMMAND: {
        int id = LOWORD(wParam);
        if (id >= IDC_FRAME_BROWSE_FIRST && id < IDC_FRAME_BROWSE_FIRST + kPictureSlots) {
            browseSlotPicture(dialog, id - IDC_FRAME_BROWSE_FIRST);
        } else if (id >= IDC_FRAME_NUMBERED_FIRST && id < IDC_FRAME_NUMBERED_FIRST + kPictureSlots) {
            int32_t s = id - IDC_FRAME_NUMBERED_FIRST;
            DialogBoxParamA(openDialog.module->hDllInstance, MAKEINTRESOURCEA(IDD_NUMBERED_FILES), dialog,
                            numberedDialogProc, (LPARAM)s);
            showSlotRow(dialog, s);
        } else if (id == IDOK || id == IDCANCEL) {
            EndDialog(dialog, id);  // every choice took effect when it was made
        } else {
            return FALSE;
        }
        return TRUE;
    }
    default: return FALSE;
    }
}

void runFrameDefinitionDialog(VisModule *module, HWND owner, const ThumbnailCanvas &canvas) {
    if (!module || openDialog.module) return;
    openDialog.module = module;
    openDialog.canvas = canvas;
    DialogBoxParamA(module->hDllInstance, MAKEINTRESOURCEA(IDD_FRAME_DEFINITION), owner, frameDialogProc, 0);
    openDialog.module = NULL;
}
