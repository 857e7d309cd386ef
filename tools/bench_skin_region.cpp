// Benchmark of the skin's window shape: built from runs of kept pixels (what loadSkin does)
// against the plain way, one region subtraction per white pixel, on the same 640 x 480 skins with
// half of their pixels white, in the same run. Checks that both give the same region and prints
// the time of each and their ratio.
#include <windows.h>
#include <math.h>
#include <stdio.h>

#include <chrono>
#include <random>

#include "skin/skin_win32.h"
#include "tests/win32/skin_region_reference.h"

namespace {

using Clock = std::chrono::steady_clock;

const int32_t kWidth = 640, kHeight = 480;
const uint32_t kWhite = 0xFFFFFF;

// A skin as people draw them: a shape whose edge waves down the rows, white to its left, with
// the picture to its right; exactly half of every row is white on average.
void drawWaveSkin(TestSkin &skin) {
    for (int32_t y = 0; y < kHeight; y++) {
        int32_t edge = kWidth / 2 + (int32_t)(120.0 * sin(y / 37.0));
        for (int32_t x = 0; x < kWidth; x++) setSkinPixel(skin, x, y, x < edge ? kWhite : 0x102030 + (uint32_t)x);
    }
}

// The hard case: every pixel white or not at random, half of them white.
void drawNoiseSkin(TestSkin &skin) {
    std::mt19937 random(640480);
    for (int32_t y = 0; y < kHeight; y++)
        for (int32_t x = 0; x < kWidth; x++) setSkinPixel(skin, x, y, random() % 2 ? kWhite : 0x405060);
}

template <typename F>
double millisecondsOf(F work) {
    Clock::time_point start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int benchSkin(const char *name, void (*draw)(TestSkin &)) {
    TestSkin skin = createTestSkin(kWidth, kHeight);
    if (!skin.bitmap) return 0;
    draw(skin);
    HRGN fast = NULL, plain = NULL;
    // The fast way several times, so that its figure is not one timer tick.
    const int runs = 10;
    double fastMs = millisecondsOf([&] {
        for (int i = 0; i < runs; i++) {
            if (fast) DeleteObject(fast);
            fast = buildSkinRegion(skin.bitmap, kWidth, kHeight, NULL);
        }
    }) / runs;
    double plainMs = millisecondsOf([&] { plain = buildSkinRegionPixelByPixel(skin.bitmap, kWidth, kHeight); });
    int same = fast && plain && EqualRgn(fast, plain);
    printf("skin region %-5s 640x480, half white: runs %8.2f ms, pixel by pixel %9.1f ms = %6.0f x faster%s\n", name,
           fastMs, plainMs, plainMs / fastMs, same ? "" : "  (REGIONS DIFFER)");
    if (fast) DeleteObject(fast);
    if (plain) DeleteObject(plain);
    DeleteObject(skin.bitmap);
    return same;
}

}  // namespace

int main() {
    int ok = benchSkin("wave", drawWaveSkin);
    ok &= benchSkin("noise", drawNoiseSkin);
    return ok ? 0 : 1;
}
