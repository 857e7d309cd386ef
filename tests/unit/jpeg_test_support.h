// JPEG pictures for the decoder's tests, made with the library's own encoder in memory, and the
// library's own decode of them to compare with.
#pragma once
#include <stdio.h>
#include <stdlib.h>

#include <jpeglib.h>

#include <vector>

#include "tests/unit/picture_reference.h"

struct JpegOptions {
    int quality = 90;
    bool progressive = false;
    bool arithmetic = false;
    int restartRows = 0;
    int lumaSampling = 2;  // 2: 4:2:0, 1: 4:4:4
    J_COLOR_SPACE space = JCS_RGB;  // JCS_RGB, JCS_GRAYSCALE (the red bytes) or JCS_CMYK
};

inline std::vector<unsigned char> encodeJpeg(const RgbPicture &picture, const JpegOptions &options = {}) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char *out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = picture.width;
    cinfo.image_height = picture.height;
    int components = options.space == JCS_GRAYSCALE ? 1 : options.space == JCS_CMYK ? 4 : 3;
    cinfo.input_components = components;
    cinfo.in_color_space = options.space;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, options.quality, TRUE);
    if (options.progressive) jpeg_simple_progression(&cinfo);
    cinfo.arith_code = options.arithmetic ? TRUE : FALSE;
    cinfo.restart_in_rows = options.restartRows;
    if (components == 3) {
        cinfo.comp_info[0].h_samp_factor = cinfo.comp_info[0].v_samp_factor = options.lumaSampling;
    }
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row((size_t)picture.width * components);
    while (cinfo.next_scanline < cinfo.image_height) {
        const unsigned char *rgb = picture.row((int32_t)cinfo.next_scanline);
        for (int32_t x = 0; x < picture.width; x++) {
            const unsigned char *p = rgb + 3 * x;
            if (components == 1) row[x] = p[0];
            if (components == 3) row[3 * x] = p[0], row[3 * x + 1] = p[1], row[3 * x + 2] = p[2];
            // Inverted CMYK, as Adobe writes it: 255 = no ink. Red, green and blue become
            // cyan, magenta and yellow without black.
            if (components == 4) row[4 * x] = p[0], row[4 * x + 1] = p[1], row[4 * x + 2] = p[2], row[4 * x + 3] = 255;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<unsigned char> bytes(out, out + size);
    jpeg_destroy_compress(&cinfo);
    free(out);
    return bytes;
}

// The library's own decode to R, G, B bytes.
inline RgbPicture decodeWithLibrary(const std::vector<unsigned char> &bytes) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), (unsigned long)bytes.size());
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    RgbPicture picture;
    picture.width = (int32_t)cinfo.output_width;
    picture.height = (int32_t)cinfo.output_height;
    picture.rgb.resize((size_t)picture.width * picture.height * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[1] = {picture.rgb.data() + (size_t)cinfo.output_scanline * picture.width * 3};
        jpeg_read_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return picture;
}

// A smooth picture (JPEG keeps it close): red across, green down, blue constant.
inline RgbPicture gradientPicture(int32_t width, int32_t height) {
    RgbPicture p;
    p.width = width;
    p.height = height;
    p.rgb.resize((size_t)width * height * 3);
    for (int32_t y = 0; y < height; y++)
        for (int32_t x = 0; x < width; x++) {
            unsigned char *q = p.rgb.data() + ((size_t)y * width + x) * 3;
            q[0] = (unsigned char)(x * 255 / (width > 1 ? width - 1 : 1));
            q[1] = (unsigned char)(y * 255 / (height > 1 ? height - 1 : 1));
            q[2] = 96;
        }
    return p;
}

// A flat picture of one colour.
inline RgbPicture flatPicture(int32_t width, int32_t height, unsigned char r, unsigned char g, unsigned char b) {
    RgbPicture p;
    p.width = width;
    p.height = height;
    p.rgb.resize((size_t)width * height * 3);
    for (size_t i = 0; i < p.rgb.size(); i += 3) p.rgb[i] = r, p.rgb[i + 1] = g, p.rgb[i + 2] = b;
    return p;
}

// The offset of the first marker 0xFF `code` in a JPEG, or 0 when absent.
inline size_t findMarker(const std::vector<unsigned char> &bytes, unsigned char code) {
    for (size_t i = 2; i + 1 < bytes.size(); i++)
        if (bytes[i] == 0xFF && bytes[i + 1] == code) return i;
    return 0;
}

// The bytes with the marker segment at `at` (its marker, length and body) taken out.
inline std::vector<unsigned char> withoutSegment(const std::vector<unsigned char> &bytes, size_t at) {
    size_t length = (size_t)bytes[at + 2] << 8 | bytes[at + 3];
    std::vector<unsigned char> out(bytes.begin(), bytes.begin() + at);
    out.insert(out.end(), bytes.begin() + at + 2 + length, bytes.end());
    return out;
}
