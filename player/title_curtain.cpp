/*
 * Prepares the title curtain's keyed source and the two rectangles copied from it each step.
 * findAbsentPixel picks a 16-bit value missing from the background's curtain rows.
 * fillCurtainSource writes those rows twice into the source, once per band, with every other row
 * set to that value. curtainCopies gives the rectangles to copy from the two bands, at a column
 * and at its mirror.
 */
#include "player/title_curtain.h"

#include <string.h>

// curtainCopies depends on this: the first band's last row is then odd (keyed) and the second
// band's first row even (keyed), so both copies can skip them.
static_assert(kCurtainTop % 2 == 0 && kCurtainBandRows % 2 == 0,
              "the curtain starts on an even row and ends on an odd one");

static int is16Bit(const PixelBuffer &b) { return b.pixels && b.format != kPixelColour32 && b.width > 0; }

static uint16_t pixelAt(const unsigned char *row, int32_t x) {
    uint16_t value;
    // memcpy reads the two bytes without assuming the row is aligned for uint16_t.
    memcpy(&value, row + 2 * x, 2);
    return value;
}

int findAbsentPixel(const PixelBuffer &pixels, int32_t top, int32_t bottom, uint16_t *absent) {
    if (!is16Bit(pixels) || top < 0 || bottom > pixels.height || top >= bottom) return 0;
    uint32_t seen[65536 / 32];
    memset(seen, 0, sizeof seen);
    for (int32_t y = top; y < bottom; y++) {
        const unsigned char *row = pixels.pixels + (size_t)y * pixels.pitch;
        for (int32_t x = 0; x < pixels.width; x++) {
            uint16_t v = pixelAt(row, x);
            // One bit per possible value in 2048 words; for example, value 34 sets bit 2 of word
            // 1.
            seen[v >> 5] |= 1u << (v & 31);
        }
    }
    for (uint32_t word = 0; word < 65536 / 32; word++) {
        // A full word means all 32 of its values occur, so the first word with a clear bit holds
        // the lowest absent value.
        if (seen[word] == 0xFFFFFFFFu) continue;
        uint32_t bit = 0;
        while (seen[word] >> bit & 1) bit++;
        *absent = (uint16_t)(word * 32 + bit);
        return 1;
    }
    return 0;
}

int fillCurtainSource(const PixelBuffer &background, const PixelBuffer &source, uint16_t key) {
    if (!is16Bit(background) || !is16Bit(source) || background.height < kCurtainBottom ||
        source.height < kCurtainSourceRows)
        return 0;
    // Only the narrower width is copied or keyed; any wider part of the source is left as it was.
    int32_t width = background.width < source.width ? background.width : source.width;
    for (int32_t band = 0; band < 2; band++) {
        for (int32_t i = 0; i < kCurtainBandRows; i++) {
            int32_t screenRow = kCurtainTop + i;
            unsigned char *to = source.pixels + (size_t)(band * kCurtainBandRows + i) * source.pitch;
            // The first band keeps the even screen rows, the second the odd ones.
            if ((screenRow & 1) == band) {
                memcpy(to, background.pixels + (size_t)screenRow * background.pitch, (size_t)width * 2);
            } else {
                for (int32_t x = 0; x < width; x++) memcpy(to + 2 * x, &key, 2);
            }
        }
    }
    return 1;
}

CurtainCopies curtainCopies(int32_t curtainX, int32_t screenWidth) {
    // For example, curtainX 100 on a 640-wide screen puts the second strip at column 540.
    int32_t mirrored = screenWidth - curtainX;
    CurtainCopies c;
    // Even rows kCurtainTop..kCurtainBottom - 2 from the first band.
    c.strip[0] = {curtainX, kCurtainTop, curtainX, 0, curtainX + kCurtainStripWidth, kCurtainBandRows - 1};
    // Odd rows kCurtainTop + 1..kCurtainBottom - 1 from the second.
    c.strip[1] = {mirrored, kCurtainTop + 1, mirrored, kCurtainBandRows + 1, mirrored + kCurtainStripWidth,
                  kCurtainSourceRows};
    return c;
}
