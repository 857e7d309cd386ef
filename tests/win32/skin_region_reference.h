// The skin's window shape built the plain way, for comparison: the rectangle (0, 0)-(width + 1,
// height + 1), less one 1 x 1 rectangle for every pixel that reads as pure white. One pixel read
// and one region subtraction per white pixel, so it is slow on large skins.
#pragma once
#include <windows.h>
#include <stdint.h>

inline HRGN buildSkinRegionPixelByPixel(HBITMAP bitmap, int32_t width, int32_t height) {
    HDC dc = CreateCompatibleDC(NULL);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    HRGN shape = CreateRectRgn(0, 0, width + 1, height + 1);
    for (int32_t y = 0; y < height; y++) {
        for (int32_t x = 0; x < width; x++) {
            if (GetPixel(dc, x, y) != RGB(255, 255, 255)) continue;
            HRGN pixel = CreateRectRgn(x, y, x + 1, y + 1);
            CombineRgn(shape, shape, pixel, RGN_DIFF);
            DeleteObject(pixel);
        }
    }
    SelectObject(dc, previous);
    DeleteDC(dc);
    return shape;
}

// A 24-bit bitmap of the given size whose pixels the caller fills through *bits (0x00RRGGBB
// values are written with setSkinPixel), rows from the top.
struct TestSkin {
    HBITMAP bitmap;
    uint8_t *bits;
    int32_t width, height, stride;
};

inline TestSkin createTestSkin(int32_t width, int32_t height) {
    BITMAPINFO info;
    ZeroMemory(&info, sizeof info);
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    TestSkin skin = {NULL, NULL, width, height, (width * 3 + 3) & ~3};
    void *bits = NULL;
    skin.bitmap = CreateDIBSection(NULL, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    skin.bits = (uint8_t *)bits;
    return skin;
}

inline void setSkinPixel(TestSkin &skin, int32_t x, int32_t y, uint32_t rgb) {
    uint8_t *p = skin.bits + (size_t)y * skin.stride + (size_t)x * 3;
    p[0] = (uint8_t)rgb;          // blue
    p[1] = (uint8_t)(rgb >> 8);   // green
    p[2] = (uint8_t)(rgb >> 16);  // red
}

inline void fillTestSkin(TestSkin &skin, uint32_t rgb) {
    for (int32_t y = 0; y < skin.height; y++)
        for (int32_t x = 0; x < skin.width; x++) setSkinPixel(skin, x, y, rgb);
}
