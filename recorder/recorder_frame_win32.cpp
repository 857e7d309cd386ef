// The recorder's window frame: reads the host's position, follows seeks and song changes (asking
// to save the changes of the song being left), keeps the window title current, steps the two line
// slots, renders a line into the 640 x 300 memory bitmap when it enters its slot and copies its
// sung and unsung parts into the window every frame; then the caret under the pointer and, every
// third frame, the tag lists whose content changed; while an animation is edited, the thumbnail
// of the picture in force.
// The decisions are in recorder_display.cpp; this file draws them.
//
// Index
//   [SECTION] Host and position
//   [SECTION] Saving and the song change
//   [SECTION] Rendering a line into the bitmap
//   [SECTION] Copies into the window
//   [SECTION] Caret, tag lists, not found
//   [SECTION] Skin texts
//   [SECTION] Animation preview
//   [SECTION] Frame and paint
#include "recorder/recorder_frame_win32.h"

#include <commdlg.h>
#include <stdio.h>
#include <string.h>

#include "display/frame_events_win32.h"
#include "display/line_slot.h"
#include "display/line_versions_win32.h"
#include "display/surface_win32.h"
#include "player/player_fonts_win32.h"
#include "display/play_position.h"
#include "player/player_slot.h"
#include "recorder/recorder_frame.h"
#include "host/host_link_win32.h"
#include "host/module_state.h"
#include "images/animation_edit.h"
#include "images/frame_dialogs_win32.h"
#include "images/animation_win32.h"
#include "images/picture_win32.h"
#include "skin/skin_text.h"
#include "skin/skin_win32.h"
#include "lyrics/lrc_writer.h"
#include "lyrics/lyrics_document.h"
#include "lyrics/lyrics_path.h"
#include "lyrics/lyrics_reader.h"
#include "lyrics/lyrics_writer.h"
#include "resources/texts.h"
#include "recorder/mouse_tracking.h"
#include "recorder/recorder_state.h"
#include "recorder/tag_edit.h"
#include "recorder/tap_timing.h"
#include "recorder/window_rules.h"
#include "settings/settings.h"
#include "settings/settings_win32.h"

enum : COLORREF {
    kBlack = 0x000000,
    kWhite = 0xFFFFFF,
    kHoveredTextBack = 0x000078,
    kHoveredLabelBack = 0x503232,
    kHoveredLabelText = 0x6464FF,
    kLabelText = 0xC8FFFF,
    kNotFoundColour = 0x50FFFF,
    kNotFoundBack = 0x0000FF,
};

static const char kNotFoundText[] = "Not Found...";
static const char kNotFoundMeasured[] = "Not found...";  // the centring measures this spelling
enum { kNotFoundEditX = 32, kNotFoundEditY = 32 };

static int32_t caretX, caretY, caretShown;
static int32_t tagListTick, notFoundTick;
// The last frame's wipe of each slot, so that a paint can draw the frame again.
static float slotFraction[2];
static int32_t slotShown[2];
// What each tag list showed when a frame last drew it; a frame draws a list only when this changed.
static TagListContent shownList[2];

static void forgetTagLists() {
    shownList[0].kept = shownList[1].kept = 0;
}

//-----------------------------------------------------------------------------
// [SECTION] Host and position
//-----------------------------------------------------------------------------

static HDC windowDC;           // the window's drawing context, held from Init to Quit
static HDC backDC;             // the 640 x 300 memory bitmap the lines are rendered into
static HBITMAP backBitmap;
static HBITMAP keptBitmap;
static HFONT textBoxFonts[2];  // one font per text box
static HFONT labelFont;        // the tag labels' font
static HFONT keptFont;         // the window context's font before ours

static HDC recorderBackDC() {
    return backDC;
}

// The memory bitmap goes back into its context after each thumbnail: the lines are rendered there.
ThumbnailCanvas recorderThumbnailCanvas() {
    ThumbnailCanvas canvas = {backDC, backBitmap};
    return canvas;
}

HFONT recorderTextBoxFont(int box) {
    return textBoxFonts[box & 1];
}

static HGDIOBJ tagLabelFont() {
    return labelFont ? (HGDIOBJ)labelFont : GetStockObject(SYSTEM_FONT);
}

// The system font, never smoothed. The labels are drawn transparent over what is there, so a
// smoothed edge would blend once more with every draw and thicken until it saturates. Windows'
// system font is a raster font, never smoothed anyway; an outline font standing in for it (under
// Wine) would be.
static HFONT createLabelFont() {
    LOGFONTA face;
    if (!GetObjectA(GetStockObject(SYSTEM_FONT), sizeof face, &face)) return NULL;
    face.lfQuality = NONANTIALIASED_QUALITY;
    return CreateFontIndirectA(&face);
}

static int32_t frameFontHeight() { return recorderFontHeight(lyricFontHeight); }

// The display-only window's text boxes are the skin's lyric rectangles: the skin's own, the
// defaults of a skin that has no positions file or could not be loaded, or none (nothing drawn)
// when no skin is named.
static TextBox textBoxOf(int box) {
    const SkinRect &r = skinLook.layout.lyricsRect[box & 1];
    return TextBox{r.left, r.top, r.right, r.bottom};
}

//-----------------------------------------------------------------------------
// [SECTION] Saving and the song change
//-----------------------------------------------------------------------------

static void sayWhereSaved(const char *path) {
    char text[kPathSize + 64];
    formatSaveDone(text, sizeof text, path);
    showStatus(text);
}

// The recording goes beside the song in the picture folder: "folder\song file name" with the
// extension "anm". The song is the one shown: at a song change the new song's path is already
// known, but the recording still belongs to the song being left.
static SaveResult saveRecording(HWND owner) {
    char base[kPathSize] = "";
    if (animationEdit.frameBaseDir[0])
        joinFolderAndName(base, sizeof base, animationEdit.frameBaseDir, fileNamePart(prevSongPath));
    AnimationSave saved = saveAnimation(animationEdit, base);
    if (saved == kAnimationNothingToSave) return kNothingToSave;  // nothing recorded is nothing to lose
    char target[kPathSize] = "";
    replaceExtension(target, sizeof target, base, "anm");
    if (saved == kAnimationSaved) {
        sayWhereSaved(target);
        return kSaved;
    }
    char text[kPathSize + 300];
    snprintf(text, sizeof text, kTextAnimationSaveFailed, target);
    snprintf(text + strlen(text), sizeof text - strlen(text), "\n(%s)", animationSaveFailure());
    showError(owner, text);
    return kSaveFailed;
}

SaveResult saveRecorderEdits(HWND owner) {
    if (animEditActive) return saveRecording(owner);
    if (!lyricsLoaded) return kNothingToSave;
    if (writeLyrics(lyricsPath, settings.DefaultFont)) {
        char target[kPathSize] = "";
        lyricsSavePath(target, sizeof target, lyricsPath);
        sayWhereSaved(target);
        return kSaved;
    }
    char text[kPathSize + 200];
    formatSaveFailure(text, sizeof text, lyricsPath, lyricsWriteFailure());
    showError(owner, text);
    return kSaveFailed;
}

// The save dialog for the export, starting in the lyrics' folder with `path` proposed. Returns 1
// with the chosen path in `path`, or 0 when cancelled.
static int chooseLrcTarget(HWND owner, char *path, int32_t pathSize) {
    char folder[kPathSize] = "";
    copyTruncated(folder, sizeof folder, path);
    const char *name = fileNamePart(path);
    folder[name - path] = '\0';
    char file[kPathSize] = "";
    copyTruncated(file, sizeof file, name);
    // The filter: its name and pattern, each ended by a zero, and a zero after the last.
    char filter[128];
    int32_t used = snprintf(filter, sizeof filter - 8, "%s", kTextLrcFilterName);
    if (used < 0 || used >= (int32_t)sizeof filter - 8) used = 0;
    memcpy(filter + used, "\0*.lrc\0\0", 8);
    OPENFILENAMEA dialog;
    memset(&dialog, 0, sizeof dialog);
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter;
    dialog.lpstrFile = file;
    dialog.nMaxFile = sizeof file;
    dialog.lpstrInitialDir = folder[0] ? folder : NULL;
    dialog.lpstrTitle = kTextLrcExportTitle;
    dialog.lpstrDefExt = "lrc";
    dialog.Flags = OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    if (!GetSaveFileNameA(&dialog)) return 0;
    file[sizeof file - 1] = '\0';
    return file[0] != '\0' && copyWholePath(path, pathSize, file);
}

void exportLyricsAsLrc(HWND owner) {
    if (!lyricsLoaded) {
        showStatus(kTextWriteNoLyrics);
        return;
    }
    char target[kPathSize] = "";
    if (!replaceExtension(target, sizeof target, lyricsPath, "lrc")) return;
    if (!chooseLrcTarget(owner, target, sizeof target)) return;
    if (GetFileAttributesA(target) != INVALID_FILE_ATTRIBUTES) {
        char question[kPathSize + 100];
        snprintf(question, sizeof question, kTextLrcReplaceQuestion, target);
        if (MessageBoxA(owner, question, kTextBoxCaption, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    }
    if (writeLrcFile(lyrics, target)) {
        char text[kPathSize + 64];
        formatFileDone(text, sizeof text, kTextLrcExported, target);
        showStatus(text);
        return;
    }
    char text[kPathSize + 200];
    snprintf(text, sizeof text, kTextLrcNotExported, target, lyricsWriteFailure());
    showError(owner, text);
}

// The lyrics into their recovery file, by the same temporary-file replace as a save.
static int writeRecoveryFile() {
    char path[kPathSize];
    if (!lyricsLoaded || !lyricsRecoveryPath(path, sizeof path, lyricsPath)) return 0;
    if (!writeLyrics(path, settings.DefaultFont)) return 0;
    char text[kPathSize + 100];
    snprintf(text, sizeof text, kTextRecoveryKept, path);
    showStatus(text);
    return 1;
}

void keepUnsavedEdits(VisModule *module) {
    if (displayOnly || !recorder.modified) return;
    recorder.trackingActive = 0;
    if (mainWindow && IsWindow(mainWindow)) {
        char question[kSaveQuestionSize];
        formatSaveQuestion(question, sizeof question, lyrics.songInfo, animEditActive);
        if (MessageBoxA(mainWindow, question, kTextBoxCaption, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return;
        if (saveRecorderEdits(mainWindow) != kSaveFailed) return;
    }
    if (!animEditActive) writeRecoveryFile();
}

// A recovery file of the song just loaded: the user chooses to take its edits (they stay unsaved
// until saved) or to drop them; either way it is not offered again.
static void offerRecovery(VisModule *module) {
    char path[kPathSize];
    if (displayOnly || animEditActive || !lyricsLoaded) return;
    if (!lyricsRecoveryPath(path, sizeof path, lyricsPath)) return;
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
    if (MessageBoxA(mainWindow, kTextRecoveryQuestion, kTextBoxCaption, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        ReadOptions options = {settings.DefaultFont, settings.DefaultFontSize, readerModeFor(1, 0, 0)};
        if (readLyrics(lyrics, path, songPath, options)) {
            recorder.modified = 1;
            showStatus(kTextRecoveryRestored);
        } else {
            loadSongLyrics(module, playlistIndex, readerModeFor(1, 0, recorder.trackingArmed));
        }
    }
    DeleteFileA(path);
}

// Offers to save the changes of the song being left. Returns 0 when the frame must end: the save
// failed (the changes stay and the question comes again with the next frame, until they are
// saved or discarded) or the window closed meanwhile.
static int offerToSaveLeftSong() {
    if (!recorder.modified) return 1;
    char question[kSaveQuestionSize];
    formatSaveQuestion(question, sizeof question, lyrics.songInfo, animEditActive);
    int answer = MessageBoxA(mainWindow, question, kTextBoxCaption, MB_YESNO | MB_ICONEXCLAMATION);
    if (quitting || !mainWindow) return 0;
    if (answer != IDYES) return 1;
    return saveRecorderEdits(mainWindow) != kSaveFailed;
}

// A skin's text-box font: the song's face at the boxes' height, or the default face when the
// song's face is not installed (the font made for it reports another face).
static HFONT createSkinBoxFont(int32_t height) {
    HFONT font = createPlainFont(lyrics.fontName, height, FW_MEDIUM, 0);
    char face[LF_FACESIZE] = "";
    HGDIOBJ previous = SelectObject(backDC, font);
    GetTextFaceA(backDC, sizeof face, face);
    SelectObject(backDC, previous);
    if (font && lstrcmpiA(face, lyrics.fontName) == 0) return font;
    if (font) DeleteObject(font);
    return createPlainFont(settings.DefaultFont, height, FW_MEDIUM, 0);
}

// The text-box fonts, at recorder start and at every load: the old ones are first taken out of
// both drawing contexts, since a font still selected somewhere must not be deleted. With a skin
// both boxes use the height of the lower of the two, so that each line fits its box and its bands
// of the memory bitmap. Returns the height the lines are laid out with.
static int32_t createTextBoxFonts() {
    if (keptFont) {
        if (windowDC) SelectObject(windowDC, keptFont);
        if (backDC) SelectObject(backDC, keptFont);
    }
    for (HFONT &font : textBoxFonts) {
        if (font) DeleteObject(font);
        font = NULL;
    }
    forgetTagLists();
    if (skinLoaded) {
        int32_t height = skinBoxFontHeight(textBoxOf(0), textBoxOf(1));
        for (HFONT &font : textBoxFonts) font = createSkinBoxFont(height);
        return height;
    }
    const char *face = displayOnly ? settings.DefaultFont : "System";
    for (int box = 0; box < 2; box++) textBoxFonts[box] = createPlainFont(face, kTextBoxFontHeight, FW_MEDIUM, 0);
    return kTextBoxFontHeight;
}

// The editing recorder keeps the blank lines of a ".txt" file; mouse tracking, when armed, records
// the timing afresh. A new song starts a new undo history.
void loadRecorderSong(VisModule *module, int32_t index) {
    if (loadSongLyrics(module, index, readerModeFor(1, displayOnly, recorder.trackingArmed))) {
        clearUndoHistory(recorder);
        recorder.tapActive = 0;  // the tap cursor stood in the document just replaced
        offerRecovery(module);
    }
    // A "@font_size" line must not change the recorder's line height: it draws with its boxes' fonts.
    lyricFontHeight = createTextBoxFonts();
}

static int changeRecorderSong(VisModule *module) {
    recorder.trackingActive = 0;
    if (!offerToSaveLeftSong()) return 0;
    freeAnimation();
    acceptSongChange();
    readRecorderSettings(module);
    if (settings.RunAfterMode) startMouseTracking(recorder);
    loadRecorderSong(module, playlistIndex);
    setPictureFolders(&animationEdit, settings.Back_path, songPath);
    // The rows on screen are those of the new document, wherever the new song starts.
    placeLineSlots(lineSlots, lyrics, playPosMs);
    recorder.modified = 0;
    InvalidateRect(mainWindow, NULL, TRUE);
    return 1;
}

static void updateWindowTitle() {
    static char title[kRecorderTitleSize];
    static char shown[kRecorderTitleSize];
    formatRecorderTitle(title, sizeof title, lyrics.songInfo, displayOnly, hostPlayState, playPosMs);
    GetWindowTextA(mainWindow, shown, sizeof shown);
    if (strcmp(title, shown) != 0) SetWindowTextA(mainWindow, title);
}

//-----------------------------------------------------------------------------
// [SECTION] Rendering a line into the bitmap
//-----------------------------------------------------------------------------


static void fillBlack(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (right <= left || bottom <= top) return;
    RECT r = {left, top, right, bottom};
    FillRect(dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
}

// Erases a place of the window; a skin shows through instead of black.
static void eraseRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (skinLoaded && dc != backDC)
        copySkinRect(dc, left, top, right, bottom);
    else
        fillBlack(dc, left, top, right, bottom);
}

static int32_t clientRight() {
    RECT r = {0, 0, 0, 0};
    GetClientRect(mainWindow, &r);
    return r.right;
}

static void eraseSlotPlace(HDC dc, int s, int32_t fs) {
    if (displayOnly) {
        TextBox box = textBoxOf(s);
        eraseRect(dc, box.left, box.top, box.right, box.bottom);
        return;
    }
    int32_t right = clientRight();
    int32_t listTop = tagListTop(s) - kTagListEraseAbove;
    if (!animEditActive) eraseRect(dc, kTagListMargin, listTop, right - kTagListMargin, listTop + kTagListHeight);
    eraseRect(dc, kEditLineLeft, kEditLineTop + kEditLineSpacing * s, right - kEditLineLeft,
              fs + kEditLineEraseBottom + kEditLineSpacing * s);
}

static void forgetSlotLine(LineSlot &slot) {
    memset(slot.segmentWidth, 0, sizeof slot.segmentWidth);
    slot.lineWidth = slot.segment = slot.wipedWidth = 0;
}

static void renderRecorderSlotLine(HDC window, int s) {
    LineSlot &slot = lineSlots[s];
    HDC back = recorderBackDC();
    int32_t fs = frameFontHeight();
    int32_t unsungTop = bandTop(fs, 2 * s);
    slot.dirty = 0;
    fillBlack(back, 0, unsungTop, kRecorderBitmapWidth, unsungTop + slotBandsHeight(fs));
    eraseSlotPlace(window, s, fs);
    // The lower list's place reaches into the upper list's last label row: both are drawn again.
    forgetTagLists();
    if (!isRowInDocument(lyrics, slot.line)) {
        forgetSlotLine(slot);
        return;
    }
    const LyricLine &line = lyrics.lines[slot.line];
    int32_t length = textLengthOf(line);
    HGDIOBJ previous = SelectObject(back, recorderTextBoxFont(s));
    SetBkColor(back, kBlack);
    SetBkMode(back, TRANSPARENT);
    drawLineVersion(back, unsungTop, line.text, length, settings.FontColorA1, settings.FontColorA2,
                    settings.FontColorA3);
    drawLineVersion(back, bandTop(fs, 2 * s + 1), line.text, length, settings.FontColorB1, settings.FontColorB2,
                    settings.FontColorB3);
    measureSlotLine(slot, line, measureTextWithDc, back);
    slot.segment = 0;
    slot.wipedWidth = 0;
    SelectObject(back, previous);
}

//-----------------------------------------------------------------------------
// [SECTION] Copies into the window
//-----------------------------------------------------------------------------

static void copyBand(HDC window, const BandCopy &c) {
    if (c.width > 0 && c.height > 0)
        BitBlt(window, c.destX, c.destY, c.width, c.height, recorderBackDC(), c.srcX, c.srcY, SRCCOPY);
}

static void copySlotIntoWindow(HDC window, int s, float f) {
    const LineSlot &slot = lineSlots[s];
    int32_t fs = frameFontHeight();
    int32_t w = wipeWidth(slot, f);
    SlotCopies copies;
    if (displayOnly) {
        if (!displayOnlySlotCopies(textBoxOf(s), s, fs, slot.lineWidth, w, &copies)) return;
    } else if (recorder.trackingActive && s == recorder.currentRow) {
        copies = trackingSlotCopies(s, fs, slot.lineWidth, recorder.mouseX);
    } else {
        copies = editingSlotCopies(s, fs, slot.lineWidth, w);
    }
    copyBand(window, copies.sung);
    copyBand(window, copies.unsung);
}

static void stepRecorderFrameSlot(HDC window, int s) {
    RecorderStepMode mode = {displayOnly, recorder.lyricLock};
    float f = stepRecorderSlot(lineSlots[s], lyrics, playPosMs, mode);
    applyScrollRequest(lineSlots, lyrics, &recorder.scrollRequest);
    if (lineSlots[s].dirty) {
        renderRecorderSlotLine(window, s);
        if (!isRowInDocument(lyrics, lineSlots[s].line)) f = 0.0f;
    }
    slotFraction[s] = f;
    slotShown[s] = isRecorderSlotVisible(lineSlots[s], lyrics, playPosMs);
    if (slotShown[s]) copySlotIntoWindow(window, s, f);
}

//-----------------------------------------------------------------------------
// [SECTION] Caret, tag lists, not found
//-----------------------------------------------------------------------------

static void drawCaretLine(HDC window, int32_t x, int32_t rowTop, int stockBrush) {
    RECT r = {x, rowTop - kCaretAbove, x + 1, rowTop + kCaretBelow};
    FillRect(window, &r, (HBRUSH)GetStockObject(stockBrush));
}

static void eraseCaret(HDC window) {
    if (caretShown) drawCaretLine(window, caretX, caretY, BLACK_BRUSH);
    caretShown = 0;
}

static const LyricLine *slotLine(int s) {
    return isRowInDocument(lyrics, lineSlots[s].line) ? &lyrics.lines[lineSlots[s].line] : NULL;
}

// Measures in the editor rows' fonts and the labels' font, selecting a font only when it changes.
struct RecorderMeasureContext {
    HDC dc;
    int32_t font;  // selected font, or -1 before the first
    HGDIOBJ original;
};

static TextExtent measureRecorderText(void *context, int32_t font, const char *bytes, int32_t count) {
    RecorderMeasureContext &m = *(RecorderMeasureContext *)context;
    if (font != m.font) {
        HGDIOBJ chosen = font == kLabelFont ? tagLabelFont() : (HGDIOBJ)recorderTextBoxFont(font);
        HGDIOBJ previous = SelectObject(m.dc, chosen);
        if (m.font < 0) m.original = previous;
        m.font = font;
    }
    SIZE size = {0, 0};
    GetTextExtentPoint32A(m.dc, bytes, count, &size);
    TextExtent extent = {size.cx, size.cy};
    return extent;
}

void updatePointerTargets(HWND window, int pointerMoved) {
    PointerTargets targets = {kNoCaretRow, {0, kEditLineLeft}, 0, 0, 0};
    // Measured in the window's context the frame holds; another window gets one of its own.
    int held = window == mainWindow && windowDC;
    HDC dc = !lyricsLoaded ? NULL : held ? windowDC : GetDC(window);
    if (dc) {
        RecorderMeasureContext context = {dc, -1, NULL};
        TextMeasurer measurer = {measureRecorderText, &context};
        WindowMode mode = {activeModule, displayOnly, animEditActive};
        targets = findPointerTargets(recorder.mouseX, recorder.mouseY, mode, lyrics, lineSlots, measurer);
        if (context.font >= 0) SelectObject(dc, context.original);
        if (!held) ReleaseDC(window, dc);
    }
    int changed = targets.hoverText != recorder.hoverText || targets.hoverTag != recorder.hoverTag ||
                  targets.hoverTagList != recorder.hoverTagList;
    applyPointerTargets(recorder, targets);
    const char *hint = pointerTargetHint(targets);
    if (hint && (pointerMoved || changed)) showStatus(hint);
}

// The caret stands at the character position under the pointer in the editor's upper or lower
// line; the tag editing places its tags there.
static void drawCaret(HDC window) {
    if (!recorder.caretTarget) {
        eraseCaret(window);
        return;
    }
    if (recorder.trackingActive) return;
    int32_t rowTop = kEditLineTop + kEditLineSpacing * (recorder.caretTarget - 1);
    eraseCaret(window);
    drawCaretLine(window, recorder.caretX, rowTop, WHITE_BRUSH);
    caretX = recorder.caretX;
    caretY = rowTop;
    caretShown = 1;
}

// The underline under the unit the next tap times. It is drawn every frame (a line drawn again
// erases the rows under it) and erased where it stood when it moves.
static TapMarker shownMarker = {-1, 0, 0};

static void fillMarker(HDC window, const TapMarker &m, int stockBrush) {
    if (m.row < 0 || m.width <= 0) return;
    int32_t top = kEditLineTop + kEditLineSpacing * m.row + kTapMarkerBelow;
    RECT r = {m.x, top, m.x + m.width, top + kTapMarkerHeight};
    FillRect(window, &r, (HBRUSH)GetStockObject(stockBrush));
}

static void drawTapMarker(HDC window) {
    TapMarker marker = {-1, 0, 0};
    if (!displayOnly && !animEditActive) {
        RecorderMeasureContext context = {window, -1, NULL};
        TextMeasurer measurer = {measureRecorderText, &context};
        marker = tapMarker(lyrics, recorder, lineSlots, measurer);
        if (context.font >= 0) SelectObject(window, context.original);
    }
    if (marker.row != shownMarker.row || marker.x != shownMarker.x || marker.width != shownMarker.width)
        fillMarker(window, shownMarker, BLACK_BRUSH);
    fillMarker(window, marker, WHITE_BRUSH);
    shownMarker = marker;
}

static void drawListText(HDC window, int n, const LyricLine &line) {
    SetBkMode(window, OPAQUE);
    SetBkColor(window, recorder.hoverText == n + 1 ? kHoveredTextBack : kBlack);
    SetTextColor(window, kWhite);
    TextOutA(window, kEditLineLeft, tagListTop(n), line.text, textLengthOf(line));
}

static void drawTagLabel(HDC window, int n, const TagLabel &label) {
    int32_t left = label.x + kEditLineLeft, top = tagLabelTop(n, label.row);
    if (recorder.hoverTag == label.tag + 1 && recorder.hoverTagList == n) {
        SetBkMode(window, OPAQUE);
        SetBkColor(window, kHoveredLabelBack);
        SetTextColor(window, kHoveredLabelText);
    } else {
        SetBkMode(window, TRANSPARENT);
        SetTextColor(window, kLabelText);
    }
    if (!label.shown) return;
    TextOutA(window, left, top, label.text, label.length);
    int32_t tickLeft = label.tickX + kEditLineLeft;
    RECT tick = {tickLeft, tagListTop(n) + kTagTickTop, tickLeft + 1, tagListTop(n) + kTagTickBottom};
    FillRect(window, &tick, (HBRUSH)GetStockObject(WHITE_BRUSH));
}

// Line n's text with a tick under each tag and its time below. The segments are measured again:
// the tags may have been edited since the line was rendered.
static void drawTagList(HDC window, int n) {
    const LyricLine *line = slotLine(n);
    if (!line) return;
    LineSlot &slot = lineSlots[n];
    HGDIOBJ previous = SelectObject(window, recorderTextBoxFont(n));
    drawListText(window, n, *line);
    LineSlot measured = slot;
    measureSlotLine(measured, *line, measureTextWithDc, window);
    memcpy(slot.segmentWidth, measured.segmentWidth, sizeof slot.segmentWidth);
    SelectObject(window, tagLabelFont());
    TagLabel labels[kMaxTagLabels];
    int32_t count = layoutTagLabels(lyrics, slot.line, slot.segmentWidth, measureTextWithDc, window, labels);
    for (int32_t i = 0; i < count; i++) drawTagLabel(window, n, labels[i]);
    SelectObject(window, previous);
}

// The lists belong to the editor; the display-only window and the animation editor show none
// (and edit no tags, so the widths measured when the line was rendered stay right).
static int showsTagLists() {
    return !displayOnly && !animEditActive;
}

static TagListContent tagListNow(int n) {
    return tagListContent(lyrics, n, lineSlots[n].line, recorder.hoverText, recorder.hoverTag, recorder.hoverTagList);
}

// A frame draws a list only when what it shows differs from what it drew last (with
// KARAOKE_DRAW_WHOLE=1 every time): its pixels are still in the window, and the widths it measured
// are still in its slot.
static void drawChangedTagLists(HDC window) {
    if (!showsTagLists()) {
        forgetTagLists();  // the preview may stand where they were
        return;
    }
    for (int n = 0; n < 2; n++) {
        TagListContent now = tagListNow(n);
        if (isTagListKept(shownList[n], now) && !drawWholeEveryFrame()) continue;
        drawTagList(window, n);
        shownList[n] = now;
    }
}

static void drawNotFound(HDC window) {
    SetBkMode(window, OPAQUE);
    SetBkColor(window, kNotFoundBack);
    SetTextColor(window, kNotFoundColour);
    int32_t length = (int32_t)strlen(kNotFoundText);
    if (!displayOnly) {
        TextOutA(window, kNotFoundEditX, kNotFoundEditY, kNotFoundText, length);
        showStatus(kTextLyricsNotFound);
        return;
    }
    HGDIOBJ previous = SelectObject(window, recorderTextBoxFont(0));
    TextOrigin at;
    if (notFoundOrigin(textBoxOf(0), measureTextWithDc(window, kNotFoundMeasured, length), &at))
        TextOutA(window, at.x, at.y, kNotFoundText, length);
    SelectObject(window, previous);
}

// Without lyrics the lookup is tried again every 101 frames (the file may appear meanwhile).
static void retryLookup(VisModule *module) {
    if (!isLookupRetryFrame(&notFoundTick)) return;
    loadRecorderSong(module, playlistIndex);
    if (!lyricsLoaded) return;
    placeLineSlots(lineSlots, lyrics, playPosMs);
    InvalidateRect(mainWindow, NULL, TRUE);
}

//-----------------------------------------------------------------------------
// [SECTION] Skin texts
//-----------------------------------------------------------------------------

// Where the plain display-only window says why its skin could not be used: the strip under the
// lower box.
static const SkinRect kSkinFailureStrip = {6, 68, 374, 80};

static char shownTime[kSkinTimeTextSize];  // what the time rectangle shows

// The song information in the skin's rectangles; each is drawn only where the skin gives it a
// place.
static void drawSongInformation(HDC dc) {
    const SkinLayout &l = skinLook.layout;
    const SongInfo &info = lyrics.songInfo;
    const struct {
        const SkinRect &rect;
        const char *text;
    } items[] = {{l.titleRect, info.title}, {l.artistRect, info.artist}, {l.wordsRect, info.words},
                 {l.musicRect, info.music}, {l.moaByRect, info.moaBy}};
    for (const auto &item : items)
        if (isSkinRectDrawn(item.rect)) drawSkinText(dc, item.rect, item.text, (int32_t)strnlen(item.text, kSongInfoSize));
}

// The play time, drawn again only when its text changes (once a second) or `always` after the
// window was painted over.
static void drawSkinTime(HDC dc, int always) {
    const SkinRect &r = skinLook.layout.timeRect;
    if (!skinLoaded || !isSkinRectDrawn(r)) return;
    char text[kSkinTimeTextSize];
    int32_t length = formatSkinTime(text, sizeof text, playPosMs, hostPlayState);
    if (!always && strcmp(text, shownTime) == 0) return;
    copySkinRect(dc, r.left, r.top, r.right, r.bottom);
    drawSkinText(dc, r, text, length);
    memcpy(shownTime, text, sizeof shownTime);
}

// The skin with its texts, or the plain window's black with the reason a named skin is missing.
static void paintBackground(HWND window, HDC dc) {
    if (skinLoaded) {
        copySkinRect(dc, 0, 0, displayWidth, displayHeight);
        drawSongInformation(dc);
        drawSkinTime(dc, 1);
        return;
    }
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, (HBRUSH)GetStockObject(BLACK_BRUSH));
    const char *failure = skinLoadFailure();
    if (displayOnly && failure[0]) drawSkinText(dc, kSkinFailureStrip, failure, (int32_t)strlen(failure));
}

//-----------------------------------------------------------------------------
// [SECTION] Animation preview
//-----------------------------------------------------------------------------

enum { kPreviewX = 120, kPreviewY = 120 };

// The thumbnail of the picture in force at the play position, copied from the memory context.
static void drawAnimationPreview(HDC window) {
    const PictureEntry *entry = findPictureNumbered(animationEdit.registry, currentSwitchNumber(animationEdit.switches));
    if (!entry || !entry->thumbnail || !backDC) return;
    HGDIOBJ previous = SelectObject(backDC, (HBITMAP)entry->thumbnail);
    BitBlt(window, kPreviewX, kPreviewY, kThumbnailWidth, kThumbnailHeight, backDC, 0, 0, SRCCOPY);
    SelectObject(backDC, previous);
}

// While the song plays the preview follows the recorded switches, and a running sequence records
// its next picture when it is due.
static void stepAnimationPreview(HDC window) {
    if (!animEditActive || displayOnly) return;
    stepSwitchCursor(&animationEdit.switches, playPosMs);
    drawAnimationPreview(window);
    if (stepSequence(&animationEdit, playPosMs)) recorder.modified = 1;
}

//-----------------------------------------------------------------------------
// [SECTION] Frame and paint
//-----------------------------------------------------------------------------

static void drawLyrics(HDC window) {
    for (int s = 0; s < 2; s++) stepRecorderFrameSlot(window, s);
    updatePointerTargets(mainWindow, 0);
    drawCaret(window);
    drawTapMarker(window);
    if (isTagListFrame(&tagListTick)) drawChangedTagLists(window);
}

static void resetContextToDefaults(HDC dc) {
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 255, 255));
    SetTextColor(dc, RGB(0, 0, 0));
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
}

void renderRecorderFrame(VisModule *module) {
    if (!module || !backDC || !mainWindow) return;
    if (readFrameEvents(module, kMidiDelayOnly) && !changeRecorderSong(module)) return;
    updateWindowTitle();
    // The frame draws into the window's context held since Init, from the state a context fresh
    // from GetDC would have.
    HDC window = windowDC;
    if (!window) return;
    resetContextToDefaults(window);
    drawSkinTime(window, 0);
    if (lyricsLoaded) {
        drawLyrics(window);
    } else {
        forgetTagLists();
        drawNotFound(window);
        retryLookup(module);
    }
    stepAnimationPreview(window);
}

// Draws the frame again from what the last frame left: the skin and its texts, the lines as far as
// they were wiped, the tag lists and the not-found text; the caret comes back with the next
// pointer frame.
void paintRecorderWindow(HWND window, HDC dc) {
    paintBackground(window, dc);
    caretShown = 0;
    // The paint draws the lists as they are now over what it erased; forgetting them makes the
    // next list frame draw them again too, whatever part of the window the paint covered.
    forgetTagLists();
    if (!recorderBackDC()) return;
    if (animEditActive && !displayOnly) drawAnimationPreview(dc);
    if (!lyricsLoaded) {
        drawNotFound(dc);
        return;
    }
    for (int s = 0; s < 2; s++)
        if (slotShown[s] && !lineSlots[s].dirty) copySlotIntoWindow(dc, s, slotFraction[s]);
    if (showsTagLists())
        for (int n = 0; n < 2; n++) drawTagList(dc, n);
}

//-----------------------------------------------------------------------------
// [SECTION] Init and Quit
//-----------------------------------------------------------------------------

void initRecorderFrame() {
    caretShown = 0;
    shownMarker = TapMarker{-1, 0, 0};
    shownTime[0] = '\0';
    tagListTick = notFoundTick = 0;
    slotShown[0] = slotShown[1] = 0;
    forgetTagLists();
    windowDC = GetDC(mainWindow);
    backDC = CreateCompatibleDC(NULL);
    backBitmap = CreateCompatibleBitmap(windowDC, kRecorderBitmapWidth, kRecorderBitmapHeight);
    keptBitmap = backDC ? (HBITMAP)SelectObject(backDC, backBitmap) : NULL;
    createTextBoxFonts();
    labelFont = createLabelFont();
    keptFont = windowDC ? (HFONT)SelectObject(windowDC, textBoxFonts[0]) : NULL;
}

void quitRecorderFrame() {
    if (windowDC && keptFont) SelectObject(windowDC, keptFont);
    if (windowDC) ReleaseDC(mainWindow, windowDC);
    if (backDC) {
        if (keptBitmap) SelectObject(backDC, keptBitmap);
        DeleteDC(backDC);
    }
    if (backBitmap) DeleteObject(backBitmap);
    for (HFONT &font : textBoxFonts) {
        if (font) DeleteObject(font);
        font = NULL;
    }
    if (labelFont) DeleteObject(labelFont);
    labelFont = NULL;
    windowDC = backDC = NULL;
    backBitmap = keptBitmap = NULL;
    keptFont = NULL;
}
