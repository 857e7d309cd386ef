// A block of pixels the picture code draws into: a locked 16-bit surface (5-5-5 or 5-6-5) or a
// bitmap of 32-bit colour values. The caller owns the memory; nothing is written outside
// width x height.
#pragma once
#include <stdint.h>

enum PixelFormat : int32_t {
    kPixel555,       // x RRRRR GGGGG BBBBB
    kPixel565,       // RRRRR GGGGGG BBBBB
    kPixelColour32,  // 0x00BBGGRR, a GDI colour reference
};

struct PixelBuffer {
    unsigned char *pixels;  // row 0 first; 16-bit rows are 2-byte aligned
    int32_t pitch;          // bytes from the start of one row to the next
    int32_t width, height;
    PixelFormat format;
};

// A colour value 0x00BBGGRR: red in the low byte.
inline uint32_t colourFromRgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }

// A surface whose green mask is 0x03E0 holds 5-5-5 pixels; any other mask means 5-6-5.
inline PixelFormat pixelFormatForGreenMask(uint32_t greenMask) {
    return greenMask == 0x03E0 ? kPixel555 : kPixel565;
}

// The top bits of each channel packed into one 16-bit pixel.
inline uint16_t pixel16FromColour(uint32_t colour, PixelFormat format) {
    uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    if (format == kPixel555) return (uint16_t)((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
    return (uint16_t)((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

// Each channel of two colour values averaged, rounding down: (old + new) >> 1 per channel. The
// mask keeps each channel's low bit from falling into the channel below.
inline uint32_t averageColours(uint32_t a, uint32_t b) { return (a & b) + (((a ^ b) & 0xFEFEFEu) >> 1); }
