// Lines prepared ahead in the memory bitmap, a few steps a frame, and copied into the lyric surface
// when they enter their slot: the slot's bands get the pixels, and the slot the widths, of the line
// drawn at once on the lyric surface's own drawing context (the way every line was drawn before).
#include <gtest/gtest.h>

#include <windows.h>
#include <ddraw.h>

#include <string.h>

#include <vector>

#include "display/line_slot.h"
#include "display/line_versions_win32.h"
#include "display/surface_win32.h"
#include "lyrics/lyrics_document.h"
#include "player/player_fonts_win32.h"
#include "player/player_layout.h"
#include "player/player_slot.h"
#include "player/prepared_lines.h"
#include "player/prepared_lines_win32.h"
#include "settings/settings.h"
#include "tests/unit/player_test_song.h"
#include "tests/win32/test_surface.h"

// Each test file keeps its helpers in a namespace of its own: the files are compiled in batches.
namespace prepared_lines_win32_test {

enum { kWidth = 640, kHeight = 480, kFontHeight = 110 };

void fillBlack(IDirectDrawSurface *surface) {
    DDBLTFX fx;
    memset(&fx, 0, sizeof fx);
    fx.dwSize = sizeof fx;
    surface->Blt(NULL, NULL, NULL, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}

// Slot s's band rows, row after row.
std::vector<uint16_t> bandPixels(IDirectDrawSurface *surface, int s) {
    int32_t top = bandTop(kFontHeight, 2 * s), rows = slotBandsHeight(kFontHeight);
    std::vector<uint16_t> out((size_t)kWidth * rows);
    DDSURFACEDESC desc;
    memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    if (surface->Lock(NULL, &desc, DDLOCK_WAIT, NULL) != DD_OK) return out;
    for (int32_t y = 0; y < rows; y++)
        memcpy(&out[(size_t)y * kWidth], (unsigned char *)desc.lpSurface + (size_t)(top + y) * desc.lPitch, kWidth * 2);
    surface->Unlock(desc.lpSurface);
    return out;
}

// Row `row` drawn at once into slot s's bands of `surface` on the surface's own context, in the
// song's font or the largest smaller one that fits the screen; its widths into `measured`.
void drawAtOnce(IDirectDrawSurface *surface, int s, int32_t row, LineSlot &measured) {
    HDC dc;
    ASSERT_EQ(DD_OK, surface->GetDC(&dc));
    const LyricLine &line = lyrics.lines[row];
    int32_t length = textLengthOf(line);
    HGDIOBJ previous = SelectObject(dc, lyricFont);
    HFONT shrunk = NULL;
    if (measureTextWithDc(dc, line.text, length) > kWidth)
        for (int32_t h = kFontHeight - 1; h >= kMinLyricFontHeight && !shrunk; h--)
            shrunk = tryFittingFont(dc, lyrics.fontName, line.text, length, h, kWidth);
    SetBkColor(dc, 0);
    SetBkMode(dc, TRANSPARENT);
    const int32_t tops[2] = {bandTop(kFontHeight, 2 * s), bandTop(kFontHeight, 2 * s + 1)};
    drawLineTextCalls(dc, tops, line.text, length, playerLineColours(), 0, kLineTextCalls);
    measured.line = row;
    measureSlotLine(measured, line, measureTextWithDc, dc);
    SelectObject(dc, previous);
    if (shrunk) DeleteObject(shrunk);
    surface->ReleaseDC(dc);
}

struct PreparedLinesFixture : ::testing::Test {
    IDirectDrawSurface *reference = NULL;

    void SetUp() override {
        ASSERT_EQ(DD_OK, DirectDrawCreate(NULL, &ddraw, NULL));
        ASSERT_EQ(DD_OK, ddraw->SetCooperativeLevel(NULL, DDSCL_NORMAL));
        lyricSurface = create565Surface(ddraw, kWidth, kHeight);
        reference = create565Surface(ddraw, kWidth, kHeight);
        ASSERT_TRUE(lyricSurface && reference);
        fillBlack(lyricSurface);
        fillBlack(reference);
        clearTestSong(lyrics);
        snprintf(lyrics.fontName, sizeof lyrics.fontName, "%s", settings.DefaultFont);
        // Rows 2 and 3: a Japanese line in the song's font; a line wider than the screen.
        setTestLine(lyrics, 0, "x", {{0, 0}, {100, 1}});
        setTestLine(lyrics, 1, "y", {{100, 0}, {200, 1}});
        setTestLine(lyrics, 2, "\x8d\xf7\x82\xcc\x89\xcc \x82\xb3\x82\xad\x82\xe7", {{200, 0}, {300, 7}, {400, 13}});
        setTestLine(lyrics, 3, "WWWWWWWWW", {{300, 0}, {400, 4}, {500, 9}});
        lyricFontHeight = kFontHeight;
        lyricFont = createPlainFont(lyrics.fontName, kFontHeight, FW_MEDIUM, 0);
        ASSERT_TRUE(lyricFont != NULL);
        settings.FontColorA1 = RGB(200, 10, 10);
        settings.FontColorA2 = RGB(250, 250, 0);
        settings.FontColorA3 = RGB(255, 255, 255);
        settings.FontColorB1 = RGB(10, 10, 200);
        settings.FontColorB2 = RGB(0, 250, 250);
        settings.FontColorB3 = RGB(255, 128, 0);
        memset(lineSlots, 0, sizeof lineSlots);
        initPreparedLines();
    }

    void TearDown() override {
        quitPreparedLines();
        if (lyricFont) DeleteObject(lyricFont);
        lyricFont = NULL;
        if (reference) reference->Release();
        if (lyricSurface) lyricSurface->Release();
        lyricSurface = NULL;
        if (ddraw) ddraw->Release();
        ddraw = NULL;
    }

    // The slots show rows 0 and 1; `frames` frames of preparation pass; then slot s moves on.
    int placeAfterFrames(int s, int frames) {
        for (int i = 0; i < 2; i++) lineSlots[i] = LineSlot{i, 0, 0, 0, 0, {0}};
        for (int i = 0; i < frames; i++) prepareLinesAhead();
        lineSlots[s].line += 2;
        return placePreparedLine(s);
    }
};

TEST_F(PreparedLinesFixture, APreparedLineIsTheLineDrawnAtOnce) {
    struct Case {
        const char *name;
        int slot, frames;
    } cases[] = {
        {"Japanese, prepared whole", 0, 200},
        {"wider than the screen, prepared whole", 1, 200},
        {"Japanese, three frames of it prepared", 0, 3},
        {"wider than the screen, started but not one step of it taken", 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        forgetPreparedLines();
        fillBlack(lyricSurface);
        fillBlack(reference);
        ASSERT_TRUE(placeAfterFrames(c.slot, c.frames));
        LineSlot drawn = {};
        drawAtOnce(reference, c.slot, lineSlots[c.slot].line, drawn);
        EXPECT_TRUE(bandPixels(lyricSurface, c.slot) == bandPixels(reference, c.slot));
        EXPECT_GT(drawn.lineWidth, 100);
        EXPECT_EQ(lineSlots[c.slot].lineWidth, drawn.lineWidth);
        EXPECT_EQ(0, memcmp(lineSlots[c.slot].segmentWidth, drawn.segmentWidth, sizeof drawn.segmentWidth));
    }
}

TEST_F(PreparedLinesFixture, TheOtherSlotsBandsAreLeftAlone) {
    ASSERT_TRUE(placeAfterFrames(1, 200));
    std::vector<uint16_t> black = bandPixels(reference, 0);
    EXPECT_TRUE(bandPixels(lyricSurface, 0) == black);
    EXPECT_FALSE(bandPixels(lyricSurface, 1) == black);
}

// Placed again at the row it shows, a slot keeps its bands and widths; a row nothing was prepared
// for is left to the caller, as is every row once the lyric surface was cleared.
TEST_F(PreparedLinesFixture, KeptAndUnpreparedLines) {
    ASSERT_TRUE(placeAfterFrames(0, 200));
    LineSlot placed = lineSlots[0];
    lineSlots[0].lineWidth = 0;
    EXPECT_TRUE(placePreparedLine(0));
    EXPECT_EQ(lineSlots[0].lineWidth, placed.lineWidth);
    forgetSlotBandsDrawn();
    EXPECT_FALSE(placePreparedLine(0));
    lineSlots[1].line = 1;  // row 1 was never prepared: the slot showed it from the start
    EXPECT_FALSE(placePreparedLine(1));
}

}  // namespace prepared_lines_win32_test
