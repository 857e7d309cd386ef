// The picture decoder over arbitrary bytes, into the three kinds of target (chosen by the input's
// size). The pixel limit is lower than the plug-in's so that each run stays short; the code path
// is the same.
#include <stdint.h>
#include <string.h>

#include "images/jpeg_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static uint16_t surface[640 * 480];
    static uint32_t thumbnail[160 * 120];
    static const JpegLimits limits = {256 * 256, 50, 64L * 1024 * 1024, 1};
    JpegTarget target;
    switch (size % 3) {
    case 0:
        target = {640, 480, {(unsigned char *)surface, 640 * 2, 640, 480, kPixel565}};
        break;
    case 1:
        target = {160, 120, {(unsigned char *)thumbnail, 160 * 4, 160, 120, kPixelColour32}};
        break;
    default:  // a buffer smaller than the area: writes clipped to it
        target = {640, 480, {(unsigned char *)surface, 380 * 2, 380, 81, kPixel555}};
        break;
    }
    decodeJpegMemory(data, size, target, limits);
    return 0;
}
