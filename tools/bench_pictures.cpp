// Benchmark of background loading: a 640 x 480 and a 1920 x 1080 JPEG read from a file and fitted
// into a 640 x 480 16-bit buffer, against the library's own decode of the same file to memory in
// the same run; and, for scale, the same fitting drawn the plain way (every source pixel's block
// in float arithmetic) after the library's decode; and a picture of the most pixels read, in frames
// of the player. Prints times and ratios.
#include <stdio.h>
#include <string.h>

#include <chrono>
#include <vector>

#include "images/jpeg_decode.h"
#include "tests/unit/jpeg_test_support.h"

namespace {

using Clock = std::chrono::steady_clock;

template <typename F>
double milliseconds(F work) {
    Clock::time_point start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The fastest of `rounds` runs of each, the two taken in turn: other work on the machine only
// ever adds time, so the minimum is the cost of the code itself.
struct Best {
    double ms = 1e30;
    void take(double t) { ms = t < ms ? t : ms; }
};

volatile unsigned sink;

// Something like a photograph: smooth light and colour with fine grain, so the file has the size
// and the entropy data of a real picture.
RgbPicture photoLike(int32_t width, int32_t height) {
    RgbPicture p = gradientPicture(width, height);
    uint32_t seed = 12345;
    for (unsigned char &b : p.rgb) {
        seed = seed * 1664525u + 1013904223u;
        int v = b + (int)(seed >> 28) - 8;
        b = (unsigned char)(v < 0 ? 0 : v > 255 ? 255 : v);
    }
    return p;
}

// The library's own decode of the file to memory: R, G, B rows.
void libraryDecode(const char *path, std::vector<unsigned char> &out) {
    FILE *f = fopen(path, "rb");
    if (!f) return;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    size_t stride = (size_t)cinfo.output_width * 3;
    out.resize(stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.data() + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    fclose(f);
    sink = out[out.size() / 2];
}

void benchOne(int32_t width, int32_t height, int runs, bool withPlain = true) {
    char path[64];
    snprintf(path, sizeof path, "bench_%dx%d.jpg", (int)width, (int)height);
    std::vector<unsigned char> bytes = encodeJpeg(photoLike(width, height), {85, false, false, 0, 2, JCS_RGB});
    FILE *f = fopen(path, "wb");
    if (!f) return;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);

    static uint16_t surface[640 * 480];
    std::vector<unsigned char> decoded;
    Best library, load, plain;
    for (int round = 0; round < runs; round++) {
        library.take(milliseconds([&] { libraryDecode(path, decoded); }));
        load.take(milliseconds([&] {
            FILE *stream = fopen(path, "rb");
            JpegTarget target = {640, 480, {(unsigned char *)surface, 640 * 2, 640, 480, kPixel565}};
            sink = decodeJpegStream(stream, target, kPictureLimits);
            fclose(stream);
        }));
        if (!withPlain || round % 4 != 0) continue;
        plain.take(milliseconds([&] {
            libraryDecode(path, decoded);
            RgbPicture source;
            source.width = width;
            source.height = height;
            source.rgb = decoded;
            OwnedBuffer out(640, 480, kPixel565);
            referenceFold(source, 640, 480, out);
            sink = out.at(320, 240);
        }));
    }
    double libraryMs = library.ms, loadMs = load.ms, plainMs = plain.ms;
    if (withPlain)
        printf("%4dx%-4d (%6u bytes)  library decode %7.2f ms   background load %7.2f ms = %.2f x   "
               "plain drawing %7.2f ms = %.2f x\n",
               (int)width, (int)height, (unsigned)bytes.size(), libraryMs, loadMs, loadMs / libraryMs, plainMs,
               plainMs / libraryMs);
    else  // the largest picture read: how many of the player's 25 ms frames its load holds up
        printf("%4dx%-4d (%8u bytes)  library decode %7.1f ms   background load %7.1f ms = %.2f x = %.0f frames "
               "of 25 ms\n",
               (int)width, (int)height, (unsigned)bytes.size(), libraryMs, loadMs, loadMs / libraryMs, loadMs / 25.0);
    remove(path);
}

}  // namespace

int main() {
    benchOne(640, 480, 80);
    benchOne(1920, 1080, 40);
    benchOne(6000, 6000, 2, false);  // 36 million pixels, the most a picture may have
    return 0;
}
