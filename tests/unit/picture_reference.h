// Test helpers for the pictures: the fitting drawn the plain way, pixel by pixel in float
// arithmetic, to compare the row-at-a-time fold with; and source pictures.
#pragma once
#include <stdint.h>
#include <string.h>

#include <vector>

#include "images/pixel_buffer.h"

// A picture of R, G, B bytes, row after row.
struct RgbPicture {
    int32_t width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char *row(int32_t r) const { return rgb.data() + (size_t)r * width * 3; }
    uint32_t colourAt(int32_t x, int32_t y) const {
        const unsigned char *p = row(y) + 3 * x;
        return colourFromRgb(p[0], p[1], p[2]);
    }
};

// Pixels from a fixed pseudo-random sequence, so every run compares the same pictures.
inline RgbPicture noisePicture(int32_t width, int32_t height, uint32_t seed) {
    RgbPicture p;
    p.width = width;
    p.height = height;
    p.rgb.resize((size_t)width * height * 3);
    for (unsigned char &b : p.rgb) {
        seed = seed * 1664525u + 1013904223u;
        b = (unsigned char)(seed >> 24);
    }
    return p;
}

// A pixel buffer with its own memory, every byte preset to `fill` so untouched pixels show.
struct OwnedBuffer {
    std::vector<uint32_t> memory;
    PixelBuffer buffer;
    OwnedBuffer(int32_t width, int32_t height, PixelFormat format, int32_t padBytes = 0, unsigned char fill = 0xA5) {
        int32_t size = format == kPixelColour32 ? 4 : 2;
        int32_t pitch = (width * size + padBytes + 3) / 4 * 4;
        memory.resize((size_t)pitch * height / 4 + 1);
        memset(memory.data(), fill, memory.size() * 4);
        buffer = {(unsigned char *)memory.data(), pitch, width, height, format};
    }
    uint32_t at(int32_t x, int32_t y) const {
        const unsigned char *row = buffer.pixels + (size_t)y * buffer.pitch;
        if (buffer.format == kPixelColour32) {
            uint32_t v;
            memcpy(&v, row + 4 * x, 4);
            return v;
        }
        uint16_t v;
        memcpy(&v, row + 2 * x, 2);
        return v;
    }
    uint32_t untouched() const { return buffer.format == kPixelColour32 ? 0xA5A5A5A5u : 0xA5A5u; }
    bool operator==(const OwnedBuffer &other) const { return memory == other.memory; }
};

inline uint32_t targetPixel(uint32_t colour, PixelFormat format) {
    return format == kPixelColour32 ? colour : pixel16FromColour(colour, format);
}

// Writes one pixel of the plain drawing; counts the writes outside the buffer (dropped).
inline void plainPixel(OwnedBuffer &out, int X, int Y, uint32_t colour, int *outside) {
    if (X < 0 || Y < 0 || X >= out.buffer.width || Y >= out.buffer.height) {
        (*outside)++;
        return;
    }
    unsigned char *row = out.buffer.pixels + (size_t)Y * out.buffer.pitch;
    uint32_t value = targetPixel(colour, out.buffer.format);
    if (out.buffer.format == kPixelColour32) {
        memcpy(row + 4 * X, &value, 4);
    } else {
        uint16_t v16 = (uint16_t)value;
        memcpy(row + 2 * X, &v16, 2);
    }
}

// The drawing as first written down for a reduction (a picture of one row drawn where it lies),
// and a plain nearest-neighbour enlargement. Returns the number of writes that fell outside the
// buffer (and were dropped).
inline int32_t referenceFold(const RgbPicture &source, int32_t W, int32_t H, OwnedBuffer &out) {
    int32_t w = source.width, h = source.height;
    float sx = (float)W / (float)w;
    float sy = (float)H / (float)h;
    float s = sy < sx ? sy : sx;
    int offX = (int)((W - s * w) * 0.5);
    int offY = (int)((H - s * h) * 0.5);
    int outside = 0;
    if (s > 1) {
        int rows = (int)(s * h + 0.5f);
        for (int k = 0; k < rows; k++) {
            int r = (int)((float)k / s);
            if (r > h - 1) r = h - 1;
            for (int x = 0; x < w; x++)
                for (int i = 0; i < s; i++) plainPixel(out, (int)(offX + i + x * s), offY + k, source.colourAt(x, r), &outside);
        }
        return outside;
    }
    std::vector<uint32_t> rowAccumulator(w);
    int outRow = 0, filledAt = -1;
    bool drewAny = false;
    for (int r = 0; r < h; r++) {
        for (int x = 0; x < w; x++) {
            const unsigned char *p = source.row(r) + 3 * x;
            uint32_t R = p[0], G = p[1], B = p[2];
            uint32_t &entry = rowAccumulator[x];
            if (filledAt == outRow) {
                R = ((entry & 0xFF) + R) >> 1;
                G = (((entry >> 8) & 0xFF) + G) >> 1;
                B = (((entry >> 16) & 0xFF) + B) >> 1;
            }
            entry = R | G << 8 | B << 16;
        }
        filledAt = outRow;
        float ry = r * s;
        bool onlyChance = r == h - 1 && !drewAny;
        while (outRow < ry || onlyChance) {
            for (int x = 0; x < w; x++) {
                float cx = x * s;
                for (int i = 0; i < s; i++)
                    for (int j = 0; j < s; j++)
                        plainPixel(out, (int)(offX + i + cx), (int)(offY + j + ry), rowAccumulator[x], &outside);
            }
            drewAny = true;
            onlyChance = false;
            if (outRow < ry) outRow++;
        }
    }
    return outside;
}
