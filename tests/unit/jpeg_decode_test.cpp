#include "images/jpeg_decode.h"

#include <gtest/gtest.h>

#include "images/picture_fold.h"
#include "tests/unit/jpeg_test_support.h"

// Each test file keeps its helpers in a namespace of its own: the files are compiled in batches.
namespace jpeg_decode_test {

static const JpegLimits kQuiet = {kPictureLimits.maxPixels, kPictureLimits.maxScans, kPictureLimits.maxMemory, 1};

static int decodeInto(const std::vector<unsigned char> &bytes, OwnedBuffer &out, int32_t W, int32_t H,
                      const JpegLimits &limits = kQuiet) {
    JpegTarget target = {W, H, out.buffer};
    return decodeJpegMemory(bytes.data(), bytes.size(), target, limits);
}

// What the decoder must draw: the library's own decode of the same bytes, fitted the plain way.
static void expectLikeThePlainDrawing(const std::vector<unsigned char> &bytes, int32_t W, int32_t H,
                                      PixelFormat format, const char *what) {
    OwnedBuffer drawn(W, H, format), plain(W, H, format);
    ASSERT_EQ(1, decodeInto(bytes, drawn, W, H)) << what;
    referenceFold(decodeWithLibrary(bytes), W, H, plain);
    EXPECT_TRUE(drawn == plain) << what;
}

// Every coding the library reads, in the surface and thumbnail formats.
TEST(JpegDecode, CodingsMatchTheLibrarysOwnPixels) {
    struct Case {
        const char *what;
        int32_t w, h;
        JpegOptions options;
    } cases[] = {
        {"baseline 4:2:0", 640, 480, {}},
        {"baseline 4:4:4", 320, 240, {90, false, false, 0, 1, JCS_RGB}},
        {"progressive", 1280, 960, {90, true, false, 0, 2, JCS_RGB}},
        {"arithmetic", 333, 251, {90, false, true, 0, 2, JCS_RGB}},
        {"restart markers", 640, 480, {90, false, false, 1, 2, JCS_RGB}},
        {"grayscale", 320, 480, {90, false, false, 0, 2, JCS_GRAYSCALE}},
    };
    for (const Case &c : cases) {
        std::vector<unsigned char> bytes = encodeJpeg(noisePicture(c.w, c.h, 7), c.options);
        expectLikeThePlainDrawing(bytes, 640, 480, kPixel565, c.what);
        expectLikeThePlainDrawing(bytes, 640, 480, kPixel555, c.what);
        expectLikeThePlainDrawing(bytes, 160, 120, kPixelColour32, c.what);
    }
}

// Grayscale comes out as grey colours, not as a third of the row read as R, G, B.
TEST(JpegDecode, GrayscaleIsShownGrey) {
    OwnedBuffer out(160, 120, kPixelColour32);
    ASSERT_EQ(1, decodeInto(encodeJpeg(gradientPicture(640, 480), {90, false, false, 0, 2, JCS_GRAYSCALE}), out, 160, 120));
    for (int32_t y = 0; y < 120; y += 7)
        for (int32_t x = 0; x < 160; x += 9) {
            uint32_t c = out.at(x, y);
            EXPECT_EQ(c & 0xFF, (c >> 8) & 0xFF);
            EXPECT_EQ(c & 0xFF, (c >> 16) & 0xFF);
        }
    EXPECT_GT(out.at(159, 60) & 0xFF, 240u);  // the red ramp taken as grey: white on the right
    EXPECT_LT(out.at(0, 60) & 0xFF, 16u);
}

// CMYK pictures (Adobe's inverted form) are shown in their colours.
TEST(JpegDecode, CmykIsShownInItsColours) {
    struct Case {
        unsigned char r, g, b;
    } colours[] = {{230, 20, 20}, {20, 230, 20}, {20, 20, 230}, {200, 200, 40}};
    for (const Case &c : colours) {
        OwnedBuffer out(160, 120, kPixelColour32);
        ASSERT_EQ(1, decodeInto(encodeJpeg(flatPicture(64, 48, c.r, c.g, c.b), {95, false, false, 0, 1, JCS_CMYK}), out,
                                160, 120));
        uint32_t got = out.at(80, 60);
        EXPECT_NEAR(c.r, (int)(got & 0xFF), 6);
        EXPECT_NEAR(c.g, (int)((got >> 8) & 0xFF), 6);
        EXPECT_NEAR(c.b, (int)((got >> 16) & 0xFF), 6);
    }
}

// Damaged and hostile data: refused with 0 (or, where the library repairs the end of a cut
// picture, drawn), never a crash. A refused header draws nothing.
TEST(JpegDecode, DamagedPicturesAreRefusedCleanly) {
    std::vector<unsigned char> good = encodeJpeg(gradientPicture(320, 240));
    size_t sof = findMarker(good, 0xC0), sos = findMarker(good, 0xDA);
    ASSERT_GT(sof, 0u);
    ASSERT_GT(sos, sof);
    std::vector<unsigned char> zeroHeight = good, huge = good, twelveBit = good;
    zeroHeight[sof + 5] = zeroHeight[sof + 6] = 0;
    huge[sof + 5] = huge[sof + 7] = 0xEA;  // 60 000 x 60 000
    huge[sof + 6] = huge[sof + 8] = 0x60;
    twelveBit[sof + 4] = 12;
    struct Case {
        const char *what;
        std::vector<unsigned char> bytes;
    } refused[] = {
        {"not a JPEG", std::vector<unsigned char>(500, 0x42)},
        {"start marker only", {0xFF, 0xD8}},
        {"cut in the header", std::vector<unsigned char>(good.begin(), good.begin() + (long)sof + 4)},
        {"cut before the scan", std::vector<unsigned char>(good.begin(), good.begin() + (long)sos)},
        {"no frame header", withoutSegment(good, sof)},
        {"no scan header", withoutSegment(good, sos)},
        {"zero height", zeroHeight},
        {"huge dimensions", huge},
        {"12-bit samples", twelveBit},
    };
    for (const Case &c : refused) {
        OwnedBuffer out(160, 120, kPixelColour32);
        EXPECT_EQ(0, decodeInto(c.bytes, out, 160, 120)) << c.what;
        if (c.bytes.size() < sos) EXPECT_EQ(out.untouched(), out.at(80, 60)) << c.what;
    }
    OwnedBuffer out(16, 16, kPixel565);
    EXPECT_EQ(0, decodeJpegMemory(nullptr, 0, {16, 16, out.buffer}, kQuiet));
    EXPECT_EQ(0, decodeJpegMemory(good.data(), 0, {16, 16, out.buffer}, kQuiet));
}

// A picture cut inside its scan data, or with garbage in it, is drawn to the end (the library
// fills what is missing) and said to be damaged; the sound picture is said to be drawn.
TEST(JpegDecode, PictureDecodedOverCorruptDataIsDamaged) {
    std::vector<unsigned char> good = encodeJpeg(noisePicture(320, 240, 9));
    size_t sos = findMarker(good, 0xDA);
    std::vector<unsigned char> marker = good;
    size_t middle = (sos + good.size()) / 2;
    marker[middle] = 0xFF, marker[middle + 1] = 0xD3;  // a restart marker the stream never announced
    struct Case {
        const char *what;
        std::vector<unsigned char> bytes;
    } const cases[] = {
        {"cut after the scan header", std::vector<unsigned char>(good.begin(), good.begin() + (long)sos + 40)},
        {"cut in the middle", std::vector<unsigned char>(good.begin(), good.begin() + (long)middle)},
        {"cut before the end marker", std::vector<unsigned char>(good.begin(), good.end() - 2)},
        {"a stray marker in the data", marker},
    };
    for (const Case &c : cases) {
        OwnedBuffer out(160, 120, kPixelColour32);
        EXPECT_EQ(kJpegDamaged, decodeInto(c.bytes, out, 160, 120)) << c.what;
        EXPECT_NE(out.untouched(), out.at(159, 119)) << c.what;
    }
    OwnedBuffer out(160, 120, kPixelColour32);
    EXPECT_EQ(kJpegDrawn, decodeInto(good, out, 160, 120));
}

// A picture one pixel high is drawn fitted; one whose pixels all fall outside the buffer is not
// reported as drawn.
TEST(JpegDecode, OnePixelHighIsDrawnOrRefused) {
    std::vector<unsigned char> line = encodeJpeg(noisePicture(1000, 1, 12));
    OwnedBuffer out(640, 480, kPixel565);
    EXPECT_EQ(kJpegDrawn, decodeInto(line, out, 640, 480));
    EXPECT_NE(out.untouched(), out.at(320, 239));
    OwnedBuffer top(640, 100, kPixel565);  // the line falls on row 239, below this buffer
    EXPECT_EQ(kJpegFailed, decodeInto(line, top, 640, 480));
}

TEST(JpegDecode, LimitsRefuseBeforeDecoding) {
    std::vector<unsigned char> bytes = encodeJpeg(gradientPicture(320, 240));
    OwnedBuffer out(160, 120, kPixelColour32);
    JpegLimits small = kQuiet;
    small.maxPixels = 320 * 240 - 1;
    EXPECT_EQ(0, decodeInto(bytes, out, 160, 120, small));
    EXPECT_EQ(out.untouched(), out.at(80, 60));
    small.maxPixels = 320 * 240;
    EXPECT_EQ(1, decodeInto(bytes, out, 160, 120, small));

    std::vector<unsigned char> progressive = encodeJpeg(gradientPicture(320, 240), {90, true, false, 0, 2, JCS_RGB});
    JpegLimits fewScans = kQuiet;
    fewScans.maxScans = 3;
    EXPECT_EQ(0, decodeInto(progressive, out, 160, 120, fewScans));
    fewScans.maxScans = 100;
    EXPECT_EQ(1, decodeInto(progressive, out, 160, 120, fewScans));
}

// The decoder reads from a C stream as well, from where the stream stands.
TEST(JpegDecode, ReadsFromAStream) {
    std::vector<unsigned char> bytes = encodeJpeg(noisePicture(200, 150, 11));
    FILE *stream = tmpfile();
    ASSERT_NE(nullptr, stream);
    fwrite(bytes.data(), 1, bytes.size(), stream);
    rewind(stream);
    OwnedBuffer fromStream(640, 480, kPixel565), fromMemory(640, 480, kPixel565);
    EXPECT_EQ(1, decodeJpegStream(stream, {640, 480, fromStream.buffer}, kQuiet));
    fclose(stream);
    EXPECT_EQ(1, decodeInto(bytes, fromMemory, 640, 480));
    EXPECT_TRUE(fromStream == fromMemory);
    EXPECT_EQ(0, decodeJpegStream(nullptr, {640, 480, fromStream.buffer}, kQuiet));
}

// The header alone gives the size, whatever the pixels after it; a stream that is no JPEG or ends
// inside the header gives none.
TEST(JpegDecode, SizeFromTheHeader) {
    std::vector<unsigned char> bytes = encodeJpeg(noisePicture(300, 7, 3));
    struct Case {
        const char *what;
        size_t keep;
        int read;
        uint32_t width, height;
    } cases[] = {
        {"whole", bytes.size(), 1, 300, 7},
        {"cut after the header", bytes.size() / 2, 1, 300, 7},
        {"cut inside the header", 20, 0, 0, 0},
        {"empty", 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        FILE *stream = tmpfile();
        ASSERT_NE(nullptr, stream);
        fwrite(bytes.data(), 1, c.keep, stream);
        rewind(stream);
        uint32_t width = 99, height = 99;
        EXPECT_EQ(c.read, readJpegSize(stream, &width, &height)) << c.what;
        EXPECT_EQ(c.width, width) << c.what;
        EXPECT_EQ(c.height, height) << c.what;
        fclose(stream);
    }
    FILE *text = tmpfile();
    fputs("not a picture at all", text);
    rewind(text);
    uint32_t width, height;
    EXPECT_EQ(0, readJpegSize(text, &width, &height));
    fclose(text);
}

}  // namespace jpeg_decode_test
