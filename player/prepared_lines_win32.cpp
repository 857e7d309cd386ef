/*
 * Keeps one memory DIB in the lyric surface's pixel format, where each slot's next row is drawn a
 * few steps a frame at the same rows its bands have on the surface. prepareLinesAhead moves both
 * slots' preparations on, the earlier row first, within kPrepareStepsPerFrame. placePreparedLine
 * takes any steps left, copies the band rows into the locked surface, measures the slot and
 * records what its bands hold. slotBandsDrawn lets a slot placed again at its own row keep its
 * bands. initPreparedLines needs the lyric surface; quitPreparedLines drops the prepared fonts
 * before it deletes the context.
 */
#include "player/prepared_lines_win32.h"

#include <string.h>

#include "display/line_slot.h"
#include "display/surface_win32.h"
#include "host/module_state.h"
#include "lyrics/lyrics_document.h"
#include "player/player_fonts_win32.h"
#include "player/player_layout.h"
#include "player/player_slot.h"
#include "player/prepared_lines.h"
#include "settings/settings.h"

static HDC prepareDC;
static HBITMAP prepareBitmap;
static HBITMAP keptBitmap;  // the memory context's own bitmap, selected back before it is deleted
static uint8_t *prepareBits;  // rows from the top, prepareStride bytes apart
// prepareRowBytes is a row's pixel data; prepareStride is that rounded up to a multiple of 4, as
// DIB rows are laid out.
static int32_t prepareWidth, prepareRows, prepareStride, prepareRowBytes;
// Indexed by slot, as are the two arrays below.
static LinePreparation preparations[2];
static HFONT preparedFonts[2];  // the smaller font a preparation found for a wide line, or NULL
static SlotBands slotBandsDrawn[2];  // what each slot's bands on the lyric surface hold

LineColours playerLineColours() {
    LineColours c = {{{settings.FontColorA1, settings.FontColorA2, settings.FontColorA3},
                      {settings.FontColorB1, settings.FontColorB2, settings.FontColorB3}}};
    return c;
}

// Preparing is off when the context could not be made, there is no lyric font, or every frame is
// drawn whole.
static int isPreparing() { return prepareDC && lyricFont && !drawWholeEveryFrame(); }

static void dropPreparedFont(int s) {
    if (!preparedFonts[s]) return;
    // A stock font is selected first, so the font being deleted is not the one the context holds.
    SelectObject(prepareDC, GetStockObject(SYSTEM_FONT));
    DeleteObject(preparedFonts[s]);
    preparedFonts[s] = NULL;
}

static void startSlotPreparation(int s, int32_t row) {
    // A smaller font found for the old row does not apply to the new one.
    dropPreparedFont(s);
    startPreparation(preparations[s], row, lyrics);
}

void forgetSlotBandsDrawn() {
    for (SlotBands &b : slotBandsDrawn) forgetSlotBands(b);
}

void forgetPreparedLines() {
    // Preparing no row drops each slot's font and leaves its stage at done.
    for (int s = 0; s < 2; s++) startSlotPreparation(s, kNoPreparedRow);
    forgetSlotBandsDrawn();
}

void noteSlotBandsCleared(int s) { forgetSlotBands(slotBandsDrawn[s]); }

void noteSlotLineDrawn(int s) { noteSlotBands(slotBandsDrawn[s], lineSlots[s], lyrics); }

// A bitmap whose pixels have the lyric surface's layout, so that its rows are copied as they are.
static HBITMAP createBitmapLikeLyricSurface() {
    DDSURFACEDESC desc;
    memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    if (!lyricSurface || lyricSurface->GetSurfaceDesc(&desc) != DD_OK) return NULL;
    const DDPIXELFORMAT &f = desc.ddpfPixelFormat;
    // Only 16- and 32-bit RGB surfaces are accepted; for any other format NULL is returned and
    // preparing stays off.
    if (!(f.dwFlags & DDPF_RGB) || (f.dwRGBBitCount != 16 && f.dwRGBBitCount != 32)) return NULL;
    struct {
        BITMAPINFOHEADER header;
        DWORD masks[3];
    } info;
    memset(&info, 0, sizeof info);
    info.header.biSize = sizeof info.header;
    info.header.biWidth = (LONG)desc.dwWidth;
    info.header.biHeight = -(LONG)desc.dwHeight;  // rows from the top, as the surface's
    info.header.biPlanes = 1;
    info.header.biBitCount = (WORD)f.dwRGBBitCount;
    // Bit fields with the surface's own masks give pixels the same layout, so band rows can be
    // copied byte for byte.
    info.header.biCompression = BI_BITFIELDS;
    info.masks[0] = f.dwRBitMask;
    info.masks[1] = f.dwGBitMask;
    info.masks[2] = f.dwBBitMask;
    void *bits = NULL;
    HBITMAP bitmap = CreateDIBSection(NULL, (BITMAPINFO *)&info, DIB_RGB_COLORS, &bits, NULL, 0);
    if (!bitmap || !bits) {
        if (bitmap) DeleteObject(bitmap);
        return NULL;
    }
    // These globals are set only once the bitmap exists.
    prepareBits = (uint8_t *)bits;
    prepareWidth = (int32_t)desc.dwWidth;
    prepareRows = (int32_t)desc.dwHeight;
    prepareRowBytes = prepareWidth * (int32_t)(f.dwRGBBitCount / 8);
    // A width of 641 at 16 bits gives 1282 row bytes and a stride of 1284.
    prepareStride = (prepareRowBytes + 3) & ~3;
    return bitmap;
}

void initPreparedLines() {
    // Quitting first releases whatever an earlier init left behind.
    quitPreparedLines();
    prepareBitmap = createBitmapLikeLyricSurface();
    if (prepareBitmap) prepareDC = CreateCompatibleDC(NULL);
    // The context stays NULL when either the bitmap or the context failed; quitting then deletes a
    // bitmap that was made.
    if (!prepareDC) {
        quitPreparedLines();
        return;
    }
    // The context's own bitmap is kept so quitPreparedLines can select it back.
    keptBitmap = (HBITMAP)SelectObject(prepareDC, prepareBitmap);
    SetBkColor(prepareDC, 0);
    // With a transparent mode the text calls draw glyphs only, over the black the bands were
    // cleared to.
    SetBkMode(prepareDC, TRANSPARENT);
}

void quitPreparedLines() {
    forgetPreparedLines();  // while the context still holds a preparation's font
    if (prepareDC) {
        if (keptBitmap) SelectObject(prepareDC, keptBitmap);
        DeleteDC(prepareDC);
    }
    if (prepareBitmap) DeleteObject(prepareBitmap);
    prepareDC = NULL;
    prepareBitmap = keptBitmap = NULL;
    prepareBits = NULL;
}

// The rows of slot s's two bands that its rendering clears, within the bitmap.
struct BandRows {
    int32_t top, count;
};
static BandRows slotBandRows(int s) {
    // A slot's two bands are bands 2s and 2s+1; both values are clamped so the clear and the copy
    // stay inside the bitmap, and a top beyond it gives a count of 0.
    int32_t top = bandTop(lyricFontHeight, 2 * s), count = slotBandsHeight(lyricFontHeight);
    if (top > prepareRows) top = prepareRows;
    if (count > prepareRows - top) count = prepareRows - top;
    return {top, count};
}

static void selectPreparedFont(int s) { SelectObject(prepareDC, preparedFonts[s] ? preparedFonts[s] : lyricFont); }

// One step of slot s's preparation, with the slot's font selected: what the frame that brings a
// line in draws, in the same order.
static void takePrepareStep(int s) {
    LinePreparation &p = preparations[s];
    const char *text = p.text;
    int32_t length = textLengthOf(lyrics.lines[p.row]);
    switch (p.stage) {
    case kPrepareStart: {
        BandRows rows = slotBandRows(s);
        // Pending GDI drawing into the DIB is finished before its bits are written directly.
        GdiFlush();
        memset(prepareBits + (size_t)rows.top * prepareStride, 0, (size_t)rows.count * prepareStride);
        noteLineWidth(p, measureTextWithDc(prepareDC, text, length), displayWidth, lyricFontHeight);
        break;
    }
    case kPrepareFitting:
        // The font found, or NULL, is kept per slot; selectPreparedFont uses it for the text
        // calls.
        preparedFonts[s] = tryFittingFont(prepareDC, lyrics.fontName, text, length, p.fitHeight, displayWidth);
        noteFittingTry(p, preparedFonts[s] != NULL);
        break;
    case kPrepareText: {
        const int32_t tops[2] = {bandTop(lyricFontHeight, 2 * s), bandTop(lyricFontHeight, 2 * s + 1)};
        // Each step draws only call number textCalls of both versions.
        drawLineTextCalls(prepareDC, tops, text, length, playerLineColours(), p.textCalls, p.textCalls + 1);
        noteTextCalls(p, 1);
        break;
    }
    case kPrepareDone:
        break;
    }
}

int prepareLinesAhead() {
    if (!isPreparing()) return 0;
    int32_t rows[2];
    for (int s = 0; s < 2; s++) {
        rows[s] = rowToPrepare(lineSlots[s], lyrics);
        // A slot whose row, or whose row's text, changed starts again from nothing.
        if (!isPreparationOf(preparations[s], rows[s], lyrics)) startSlotPreparation(s, rows[s]);
    }
    int first = firstSlotToPrepare(rows), steps = 0;
    // The second slot gets only the steps the first slot left over.
    for (int k = 0; k < 2 && steps < kPrepareStepsPerFrame; k++) {
        int s = k == 0 ? first : 1 - first;
        LinePreparation &p = preparations[s];
        if (p.stage == kPrepareDone) continue;
        selectPreparedFont(s);
        // A frame's first step is always taken, even a fitting step costing 4; after 3 text steps
        // one more fits, and then the budget of 4 is spent.
        while (p.stage != kPrepareDone && (steps == 0 || steps + prepareStepCost(p) <= kPrepareStepsPerFrame)) {
            steps += prepareStepCost(p);
            takePrepareStep(s);
        }
    }
    return steps;
}

// The prepared bands of slot s replace its bands on the lyric surface.
static int copyPreparedBands(int s) {
    BandRows rows = slotBandRows(s);
    if (rows.count <= 0) return 0;
    RECT r = {0, rows.top, prepareWidth, rows.top + rows.count};
    DDSURFACEDESC desc;
    memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    // Only the slot's band rectangle is locked, and lpSurface points at its top-left pixel.
    if (lyricSurface->Lock(&r, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, NULL) != DD_OK) return 0;
    // GDI text still pending in the DIB is finished before its bits are read.
    GdiFlush();
    uint8_t *to = (uint8_t *)desc.lpSurface;
    const uint8_t *from = prepareBits + (size_t)rows.top * prepareStride;
    // Each row copies no more bytes than either the bitmap row or the surface pitch holds.
    size_t bytes = (size_t)prepareRowBytes < (size_t)desc.lPitch ? (size_t)prepareRowBytes : (size_t)desc.lPitch;
    for (int32_t y = 0; y < rows.count; y++) memcpy(to + (size_t)y * desc.lPitch, from + (size_t)y * prepareStride, bytes);
    lyricSurface->Unlock(desc.lpSurface);
    return 1;
}

int placePreparedLine(int s) {
    LineSlot &slot = lineSlots[s];
    LinePreparation &p = preparations[s];
    if (!isPreparing()) return 0;
    // Bands that already hold this line need no copy; only the widths are put back.
    if (takeSlotBands(slotBandsDrawn[s], slot, lyrics)) return 1;
    // Only a preparation of the slot's present row, with the text the row holds now, is used.
    if (p.row == kNoPreparedRow || !isPreparationOf(p, slot.line, lyrics)) return 0;
    selectPreparedFont(s);
    while (p.stage != kPrepareDone) takePrepareStep(s);
    if (!copyPreparedBands(s)) return 0;
    measureSlotLine(slot, lyrics.lines[slot.line], measureTextWithDc, prepareDC);
    noteSlotBands(slotBandsDrawn[s], slot, lyrics);
    // The bands now hold the line, as slotBandsDrawn records, so the preparation and its font are
    // dropped.
    startSlotPreparation(s, kNoPreparedRow);
    return 1;
}
