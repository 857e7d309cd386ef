// The player's frame: reads the host's position, follows seeks and song changes, steps the two
// line slots and composes their wipe over the background on the DirectDraw surfaces.
//
// Index
//   [SECTION] Surfaces
//   [SECTION] Song change and title screen
//   [SECTION] Rendering a line (GDI, only when a line enters its slot)
//   [SECTION] Composition, curtain, overlay
//   [SECTION] Frame
//   [SECTION] Reservations
//   [SECTION] Init and Quit
#include "player/player_frame_win32.h"

#include <string.h>

#include "display/frame_events_win32.h"
#include "display/line_slot.h"
#include "display/line_versions_win32.h"
#include "player/player_fonts_win32.h"
#include "player/player_layout.h"
#include "player/player_overlay_win32.h"
#include "display/play_position.h"
#include "player/player_slot.h"
#include "display/screen_areas.h"
#include "display/surface_win32.h"
#include "player/player_screen_win32.h"
#include "player/prepared_lines_win32.h"
#include "player/title_curtain_win32.h"
#include "host/host_link_win32.h"
#include "host/module_state.h"
#include "images/animation_win32.h"
#include "images/picture_win32.h"
#include "lyrics/lyrics_document.h"
#include "lyrics/lyrics_path.h"
#include "settings/settings.h"
#include "settings/settings_win32.h"

enum : COLORREF {
    kTitleOutline = 0xC80A0A,
    kArtistOutline = 0x1414C8,
    kTitleFace = 0xFFFFFF,
};

int32_t titleCurtainOn;
int32_t titleCurtainX;
int32_t infoOverlayOn = 1;
static HDC windowDC;  // the window's drawing context, held from Init to Quit

//-----------------------------------------------------------------------------
// [SECTION] Surfaces
//-----------------------------------------------------------------------------

// The frame of the switch in force; without an animation the still background stands in for it.
static IDirectDrawSurface *currentFrameSurface() { return shownFrameOr(backgroundSurface); }

static int surfacesReady() { return primarySurface && backBuffer && lyricSurface && backgroundSurface; }

static int screenWidth() { return displayWidth; }
static int screenHeight() { return displayHeight; }

//-----------------------------------------------------------------------------
// [SECTION] Song change and title screen
//-----------------------------------------------------------------------------

// The song's font, or the default face at height 32 when the song's face is not what the font
// reports back.
static void createSongFont() {
    if (lyricFont) DeleteObject(lyricFont);
    lyricFont = createPlainFont(lyrics.fontName, lyricFontHeight, FW_MEDIUM, 0);
    LOGFONTA created;
    memset(&created, 0, sizeof created);
    if (lyricFont && GetObjectA(lyricFont, sizeof created, &created) == sizeof created &&
        strncmp(created.lfFaceName, lyrics.fontName, LF_FACESIZE) == 0)
        return;
    if (lyricFont) DeleteObject(lyricFont);
    lyricFont = createPlainFont(settings.DefaultFont, kDefaultLyricFontHeight, FW_MEDIUM, 0);
}

static void resetScreen() {
    IDirectDrawSurface *clean = settings.AnimMode ? currentFrameSurface() : backgroundSurface;
    blitClipped(primarySurface, 0, 0, clean, 0, 0, screenWidth(), screenHeight(), kBlitPlain);
    blitClipped(backBuffer, 0, 0, clean, 0, 0, screenWidth(), screenHeight(), kBlitPlain);
    fillSurfaceRect(lyricSurface, 0, 0, screenWidth(), kLyricSurfaceClearRows, 0);
    forgetSlotBandsDrawn();
    forgetTitleCurtainSource();  // the background the screen starts from may be another picture
}

typedef TextOrigin (*TitlePlacement)(int32_t line, int32_t cx, int32_t cy, int32_t screenWidth,
                                     int32_t screenHeight);

// The text drawn nine times in the outline colour around its place, then once in white.
static void drawOutlinedTitleText(HDC dc, const char *text, int line, COLORREF outline, TitlePlacement place) {
    int length = (int)strnlen(text, kSongInfoSize - 1);
    SIZE size = {0, 0};
    GetTextExtentPoint32A(dc, text, length, &size);
    TextOrigin at = place(line, size.cx, size.cy, screenWidth(), screenHeight());
    SetTextColor(dc, outline);
    for (int dy = -kTitleOutlineOffset; dy <= kTitleOutlineOffset; dy += kTitleOutlineOffset)
        for (int dx = -kTitleOutlineOffset; dx <= kTitleOutlineOffset; dx += kTitleOutlineOffset)
            TextOutA(dc, at.x + dx, at.y + dy, text, length);
    SetTextColor(dc, kTitleFace);
    TextOutA(dc, at.x, at.y, text, length);
}

// The song's title and artist in the title font, straight onto the visible surface; nothing when
// its drawing context cannot be had.
static void drawSongTitle(TitlePlacement place) {
    HDC dc;
    noteScreenDrawnWhole();
    if (primarySurface->GetDC(&dc) != DD_OK) return;
    SelectObject(dc, titleFont);
    SetBkColor(dc, 0);
    SetBkMode(dc, TRANSPARENT);
    drawOutlinedTitleText(dc, lyrics.songInfo.title, 0, kTitleOutline, place);
    if (lyrics.songInfo.artist[0]) drawOutlinedTitleText(dc, lyrics.songInfo.artist, 1, kArtistOutline, place);
    SelectObject(dc, smallFont);  // takes titleFont out of the surface's context
    primarySurface->ReleaseDC(dc);
}

static void drawTitleScreen() {
    titleCurtainOn = 1;
    titleCurtainX = 0;
    drawSongTitle(titleScreenOrigin);
}

// A reserved song brings its own title screen, a few ticks later.
void loadPlayerSongLyrics(VisModule *module, int32_t index) {
    loadSongLyrics(module, index, readerModeFor(0, 0, 0));
}

static void changePlayerSong(VisModule *module, int withTitleScreen) {
    hostPlayState = 0;
    acceptSongChange();
    loadPlayerSongLyrics(module, playlistIndex);
    readPlayerSettings(module);
    lyricFontHeight = playerFontHeight(lyrics.fontSize);
    createSongFont();
    forgetPreparedLines();
    renderOverlayTexts();
    freeAnimation();
    if (loadPlayerPictures(module) == kPicturesDisplayLost) return;
    resetScreen();
    // The new song usually starts near 0, where the seek test has placed the slots already; a
    // song that starts elsewhere must not keep rows of the old document on screen.
    placeLineSlots(lineSlots, lyrics, playPosMs);
    if (withTitleScreen && settings.DisplayTitle) drawTitleScreen();
}

//-----------------------------------------------------------------------------
// [SECTION] Rendering a line (when a line enters its slot)
//-----------------------------------------------------------------------------


// A line wider than the screen gets the largest smaller font that fits (down to height 2); the
// bands and screen rows stay those of the song's font. Returns the font to delete afterwards.
static HFONT selectFittingFont(HDC dc, const char *text, int32_t length) {
    if (measureTextWithDc(dc, text, length) <= screenWidth()) return NULL;
    for (int32_t height = lyricFontHeight - 1; height >= kMinLyricFontHeight; height--) {
        HFONT smaller = tryFittingFont(dc, lyrics.fontName, text, length, height, screenWidth());
        if (smaller) return smaller;
    }
    return NULL;
}

// The slot's rows on the screen show what is under the line again.
static void eraseSlotOnScreen(int s) {
    int32_t fs = lyricFontHeight;
    int32_t y = slotScreenRow(fs, s, screenHeight());
    int32_t rows = rowsOnScreen(y, fs + kBandMargin, screenHeight());
    if (settings.AnimMode)
        blitClipped(backBuffer, 0, y, currentFrameSurface(), 0, y, screenWidth(), y + rows, kBlitPlain);
    else
        blitClipped(primarySurface, 0, y, backgroundSurface, 0, y, screenWidth(), y + rows, kBlitPlain);
}

// The line entering slot s: its two versions from the lines prepared ahead, or drawn now.
static void renderPlayerSlotLine(int s) {
    LineSlot &slot = lineSlots[s];
    slot.dirty = 0;
    eraseSlotOnScreen(s);
    if (!isSlotIdle(slot, lyrics) && placePreparedLine(s)) return;
    int32_t top = bandTop(lyricFontHeight, 2 * s);
    fillSurfaceRect(lyricSurface, 0, top, screenWidth(), top + slotBandsHeight(lyricFontHeight), 0);
    noteSlotBandsCleared(s);
    if (isSlotIdle(slot, lyrics)) {
        memset(slot.segmentWidth, 0, sizeof slot.segmentWidth);
        slot.lineWidth = slot.segment = slot.wipedWidth = 0;
        return;
    }
    HDC dc;
    if (lyricSurface->GetDC(&dc) != DD_OK) return;
    const LyricLine &line = lyrics.lines[slot.line];
    int32_t length = textLengthOf(line);
    HGDIOBJ previous = SelectObject(dc, lyricFont);
    HFONT shrunk = selectFittingFont(dc, line.text, length);
    SetBkColor(dc, 0);
    SetBkMode(dc, TRANSPARENT);
    const int32_t tops[2] = {top, bandTop(lyricFontHeight, 2 * s + 1)};
    drawLineTextCalls(dc, tops, line.text, length, playerLineColours(), 0, kLineTextCalls);
    measureSlotLine(slot, line, measureTextWithDc, dc);
    noteSlotLineDrawn(s);
    SelectObject(dc, previous);
    if (shrunk) DeleteObject(shrunk);
    lyricSurface->ReleaseDC(dc);
}

//-----------------------------------------------------------------------------
// [SECTION] Composition, curtain, overlay
//-----------------------------------------------------------------------------

IDirectDrawSurface *frameTarget() { return settings.AnimMode ? backBuffer : primarySurface; }

// Where a slot's line stands on the screen and how far it is wiped.
struct SlotPlace {
    int32_t x, y, rows;
    int32_t wiped, end;  // the wiped width, and the line's width with its end margin
    int32_t sungTop, unsungTop;
};

static SlotPlace slotPlace(int s, float f) {
    const LineSlot &slot = lineSlots[s];
    int32_t fs = lyricFontHeight;
    SlotPlace p;
    p.y = slotScreenRow(fs, s, screenHeight());
    p.rows = rowsOnScreen(p.y, fs + kLineEndMargin, screenHeight());
    p.x = slotScreenColumn(slot.lineWidth, fs, s, screenWidth());
    p.wiped = wipeWidth(slot, f);
    p.end = slot.lineWidth + kLineEndMargin;
    p.sungTop = bandTop(fs, 2 * s + 1);
    p.unsungTop = bandTop(fs, 2 * s);
    return p;
}

// Columns from..to of the line's sung or unsung version; black stays transparent, so what is under
// the line shows around the letters.
static void copyLinePart(IDirectDrawSurface *target, const SlotPlace &p, int sung, int32_t from, int32_t to) {
    if (to <= from) return;
    int32_t top = sung ? p.sungTop : p.unsungTop;
    blitClipped(target, p.x + from, p.y, lyricSurface, from, top, to, top + p.rows, kBlitKeyed);
}

// The sung version up to the wiped width, the unsung one after it.
void composeSlot(IDirectDrawSurface *target, int s, float f) {
    SlotPlace p = slotPlace(s, f);
    if (p.rows <= 0) return;
    copyLinePart(target, p, 1, 0, p.wiped);
    copyLinePart(target, p, 0, p.wiped, p.end);
}

// What the last frame left of each slot's line on the visible surface.
struct ShownWipe {
    int shown;
    int32_t line, lineWidth, wiped;  // the font is in the slot's rows, which the area holds
};
static ShownWipe shownWipe[2];

static void forgetShownWipes() { memset(shownWipe, 0, sizeof shownWipe); }

// Screen columns left..right of the line composed again (where something drew over them): the sung
// version left of the wipe, the unsung one right of it.
static void composeSlotColumns(IDirectDrawSurface *target, const SlotPlace &p, int32_t left, int32_t right) {
    int32_t from = left - p.x < 0 ? 0 : left - p.x, to = right - p.x > p.end ? p.end : right - p.x;
    copyLinePart(target, p, 1, from, to < p.wiped ? to : p.wiped);
    copyLinePart(target, p, 0, from > p.wiped ? from : p.wiped, to);
}

// On the visible surface the line of the last frame is still there: while its line stays, only the
// columns the wipe moved over are copied, and the columns something else drew over (a curtain's
// strips) composed again; drawn over anywhere else, it is composed whole.
static void composeSlotChange(IDirectDrawSurface *target, int s, float f) {
    SlotPlace p = slotPlace(s, f);
    if (p.rows <= 0) return;
    const LineSlot &slot = lineSlots[s];
    const ShownWipe before = shownWipe[s];
    int keeping = keepsScreenPixels(target);
    ScreenArea area = s == 0 ? kScreenUpperSlot : kScreenLowerSlot;
    ClipRect rows = {0, p.y, screenWidth(), p.y + p.rows};
    DrawnColumns drawn = {1, 0, {}};
    if (keeping) drawn = takeScreenDrawnColumns(area, rows);
    int kept = keeping && !drawn.whole && before.shown && before.line == slot.line &&
               before.lineWidth == slot.lineWidth;
    if (kept) {
        WipeSpan change = keptWipeChange(before.wiped, p.wiped);
        copyLinePart(target, p, change.sung, change.from, change.to);
        for (int32_t i = 0; i < drawn.count; i++) composeSlotColumns(target, p, drawn.spans[i].left, drawn.spans[i].right);
    } else {
        composeSlot(target, s, f);
    }
    shownWipe[s] = {keeping, slot.line, slot.lineWidth, p.wiped};
    if (keeping) takeScreenDrawnOver(area, rows);  // its own copies do not spoil it
}

// The title area is erased like a venetian blind: even rows from the left, odd rows from the right.
static void stepTitleCurtain() {
    drawTitleCurtainStep(titleCurtainX, screenWidth());
    advanceCurtain(&titleCurtainX, &titleCurtainOn, screenWidth());
}

//-----------------------------------------------------------------------------
// [SECTION] Frame
//-----------------------------------------------------------------------------

// A slot placed by a seek is rendered before its step, so that the step's catch-up adds the
// widths of its own line's segments; a line that the step brings in is rendered after it.
static void stepPlayerSlot(IDirectDrawSurface *target, int s) {
    if (lineSlots[s].dirty) renderPlayerSlotLine(s);
    float f = stepLineSlot(lineSlots[s], lyrics, playPosMs);
    if (isCurtainRunning(titleCurtainOn, playPosMs, settings.AnimMode)) stepTitleCurtain();
    if (lineSlots[s].dirty) renderPlayerSlotLine(s);
    if (isSlotVisible(lineSlots[s], lyrics, playPosMs))
        composeSlotChange(target, s, f);
    else
        shownWipe[s].shown = 0;
}

static void showReservationAreaAgain();

// With AnimMode the back buffer is the frame in force with the lines and the overlay composed over
// it, and the last frame's is on the screen. With the same frame in force, the same font and
// nothing else drawn on the screen since, the two differ only in the overlay's rows and the lines'
// bands (where a line is erased and composed): only those rows are copied then.
static IDirectDrawSurface *presentedFrame;
static int32_t presentedFontHeight;

static void copyRowsToScreen(int32_t top, int32_t bottom) {
    if (bottom > top) blitClipped(primarySurface, 0, top, backBuffer, 0, top, screenWidth(), bottom, kBlitPlain);
}

static void presentBackBuffer() {
    IDirectDrawSurface *frame = currentFrameSurface();
    int32_t fs = lyricFontHeight;
    ClipRect screen = {0, 0, screenWidth(), screenHeight()};
    int keeping = keepsScreenPixels(primarySurface);
    int whole = !keeping || takeScreenDrawnOver(kScreenPresented, screen) || frame != presentedFrame ||
                fs != presentedFontHeight;
    PresentedRows rows = presentedRows(whole, fs, screenHeight());
    for (int32_t i = 0; i < rows.count; i++) copyRowsToScreen(rows.spans[i].top, rows.spans[i].bottom);
    presentedFrame = frame;
    presentedFontHeight = fs;
    if (keeping) takeScreenDrawnOver(kScreenPresented, screen);  // its own copies do not spoil it
}

// The animation's switch step and the frame it shows, under everything else of the frame.
static void showAnimationFrame() {
    IDirectDrawSurface *frame = stepAnimationFrame(backgroundPosMs);
    if (frame) blitClipped(backBuffer, 0, 0, frame, 0, 0, screenWidth(), screenHeight(), kBlitPlain);
}

// A large picture decoded apart arrived in the background surface: the screen starts again from
// it and both lines are rendered again. (A title screen keeps the loading screen until its
// curtain has passed.)
static void showDecodedPicture() {
    if (titleCurtainOn || !takeDecodedPicture(playerPictureSurfaces())) return;
    noteScreenDrawnWhole();
    resetScreen();
    lineSlots[0].dirty = 1;
    lineSlots[1].dirty = 1;
}

void renderPlayerFrame(VisModule *module) {
    if (!module || !surfacesReady()) return;
    int songChange = readFrameEvents(module, kDriftAndMidiDelay);
    showAnimationFrame();
    if (songChange) changePlayerSong(module, 1);
    if (surfacesReady()) showDecodedPicture();
    // A frame surface that could not be made released the display while the song changed.
    if (!lyricsLoaded || !surfacesReady()) return;

    IDirectDrawSurface *target = frameTarget();
    for (int s = 0; s < 2; s++) stepPlayerSlot(target, s);
    prepareLinesAhead();
    if (infoOverlayOn) drawInfoOverlay(target, playPosMs, hostPlayState);
    if (settings.AnimMode) {
        presentBackBuffer();
        showReservationAreaAgain();
    }
}

void toggleInfoOverlay() {
    infoOverlayOn = !infoOverlayOn;
    if (!infoOverlayOn) blitClipped(primarySurface, 0, 0, backBuffer, 0, 0, screenWidth(), kOverlayRows, kBlitPlain);
}

void showBackBuffer() {
    blitClipped(primarySurface, 0, 0, backBuffer, 0, 0, screenWidth(), screenHeight(), kBlitPlain);
}

//-----------------------------------------------------------------------------
// [SECTION] Reservations
//-----------------------------------------------------------------------------

// What the reservation area shows. A frame composed on the back buffer covers the whole screen,
// and reservations are typed while songs play: such a frame shows the area's text again.
static char areaText[kSongInfoSize];
static int32_t areaTextX;
static COLORREF areaTextColour;

// Where the idle text was drawn last: its place is restored with the idle rectangle, also where a
// wider font put it outside that rectangle.
static RECT idleTextBox;

static void restoreFromBackBuffer(int32_t left, int32_t top, int32_t width, int32_t height) {
    if (!surfacesReady() || width <= 0 || height <= 0) return;
    blitClipped(primarySurface, left, top, backBuffer, left, top, left + width, top + height, kBlitPlain);
}

// The visible surface's drawing context for text over the picture, or NULL.
static HDC beginScreenText(COLORREF colour) {
    HDC dc;
    if (!surfacesReady()) return NULL;
    noteScreenDrawnWhole();
    if (primarySurface->GetDC(&dc) != DD_OK) return NULL;
    SetBkColor(dc, 0);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    return dc;
}

static void drawReservationAreaText(int32_t x, const char *text, COLORREF colour) {
    if (text != areaText) {
        copyTruncated(areaText, sizeof areaText, text);
        areaTextX = x;
        areaTextColour = colour;
    }
    HDC dc = beginScreenText(colour);
    if (!dc) return;
    TextOutA(dc, x, kReservationAreaY, areaText, (int)strlen(areaText));
    primarySurface->ReleaseDC(dc);
}

static void showReservationAreaAgain() {
    if (areaText[0]) drawReservationAreaText(areaTextX, areaText, areaTextColour);
}

void drawReservationInput(const char *text) { drawReservationAreaText(kReservationAreaX, text, kTitleFace); }

void drawReservationNotice(const char *text, uint32_t colour) {
    drawReservationAreaText(kReservationNoticeX, text, colour);
}

void restoreReservationArea() {
    areaText[0] = 0;
    restoreFromBackBuffer(kReservationAreaX, kReservationAreaY, screenWidth(), kReservationAreaHeight);
}

void showReservedSong(VisModule *module, int32_t index) {
    if (!module || !surfacesReady()) return;
    playlistIndex = index;
    copyHostSongPath(module, index);
    // The host is stopped: the reserved song is shown from its start, not at the position where
    // the last song stopped.
    playPosMs = backgroundPosMs = 0;
    changePlayerSong(module, 0);
}

void drawReservedTitleScreen() {
    if (surfacesReady()) drawSongTitle(reservedTitleOrigin);
}

void restoreReservedTitleBand() {
    restoreFromBackBuffer(0, kReservedTitleBandTop, screenWidth(), kReservedTitleBandHeight);
}

void drawIdleText(const char *text) {
    HDC dc = beginScreenText(kTitleFace);
    if (!dc) return;
    HGDIOBJ previous = SelectObject(dc, largeFont);
    int length = (int)strnlen(text, kSongInfoSize - 1);
    SIZE size = {0, 0};
    GetTextExtentPoint32A(dc, text, length, &size);
    int x = (screenWidth() - size.cx) / 2, y = (screenHeight() - size.cy) / 2;
    TextOutA(dc, x, y, text, length);
    SetRect(&idleTextBox, x, y, x + size.cx, y + size.cy);
    SelectObject(dc, previous);
    primarySurface->ReleaseDC(dc);
}

void restoreIdleText() {
    restoreFromBackBuffer(kIdleTextRectLeft, kIdleTextRectTop, kIdleTextRectWidth, kIdleTextRectHeight);
    restoreFromBackBuffer(idleTextBox.left, idleTextBox.top, idleTextBox.right - idleTextBox.left,
                          idleTextBox.bottom - idleTextBox.top);
    SetRectEmpty(&idleTextBox);
}

//-----------------------------------------------------------------------------
// [SECTION] Init and Quit
//-----------------------------------------------------------------------------

void initPlayerFrame() {
    resetScreenAreas();
    forgetShownWipes();
    presentedFrame = NULL;
    SetRectEmpty(&idleTextBox);
    areaText[0] = 0;
    titleCurtainOn = 0;
    titleCurtainX = 0;
    infoOverlayOn = 1;
    fillSurfaceRect(backgroundSurface, 0, 0, screenWidth(), screenHeight(), 0);
    blitClipped(primarySurface, 0, 0, backgroundSurface, 0, 0, screenWidth(), screenHeight(), kBlitPlain);
    blitClipped(backBuffer, 0, 0, backgroundSurface, 0, 0, screenWidth(), screenHeight(), kBlitPlain);
    createPlayerFonts(settings.DefaultFont);
    initPreparedLines();
    initPlayerOverlay();
    initTitleCurtain();
    windowDC = GetDC(mainWindow);
    stockFont = windowDC ? (HFONT)SelectObject(windowDC, titleFont) : NULL;
}

void quitPlayerFrame() {
    if (windowDC && stockFont) SelectObject(windowDC, stockFont);
    if (windowDC) ReleaseDC(mainWindow, windowDC);
    windowDC = NULL;
    stockFont = NULL;
    quitPreparedLines();
    deletePlayerFonts();
    quitPlayerOverlay();
    quitTitleCurtain();
}

void restorePlayerFrame(VisModule *module) {
    restoreSurfaces(module);
    forgetSlotBandsDrawn();
    restorePlayerOverlay();
    restoreTitleCurtain();
}
