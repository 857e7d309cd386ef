// The decoder: libjpeg with its errors trapped, grayscale asked for as RGB, CMYK converted here,
// every row folded into the target as it is read (picture_fold.h).
#include "images/jpeg_decode.h"

#include <setjmp.h>
#include <string.h>

#include <jpeglib.h>
#include <jerror.h>

#include "images/picture_fold.h"

const JpegLimits kPictureLimits = {36u * 1000u * 1000u, 1000, 384L * 1024 * 1024, 0};

// The library's standard error manager followed by the jump back into the decode. Its
// error_exit jumps instead of ending the process; its warnings are counted where they say the
// data is corrupt.
struct JpegErrorTrap {
    jpeg_error_mgr manager;
    jmp_buf jump;
    void (*libraryEmit)(j_common_ptr, int);
    int32_t corruptWarnings;
};

static void jumpBack(j_common_ptr cinfo) { longjmp(((JpegErrorTrap *)cinfo->err)->jump, 1); }

// The warnings the library gives when it gets through damaged data by guessing (a cut file, a
// bad code, a lost marker); the others (an unknown JFIF revision, a bad ICC profile) leave the
// pixels sound.
static bool isCorruptDataWarning(int code) {
    switch (code) {
    case JWRN_ARITH_BAD_CODE:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_JPEG_EOF:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
        return true;
    default:
        return false;
    }
}

static void countWarning(j_common_ptr cinfo, int level) {
    JpegErrorTrap *trap = (JpegErrorTrap *)cinfo->err;
    if (level < 0 && isCorruptDataWarning(cinfo->err->msg_code)) trap->corruptWarnings++;
    trap->libraryEmit(cinfo, level);
}

static void stayQuiet(j_common_ptr) {}

// Stops a progressive stream after too many scans: each scan of a corrupt picture can cost a
// whole pass over its coefficients.
struct ScanLimit {
    jpeg_progress_mgr manager;
    int32_t maxScans;
};

static void checkScanCount(j_common_ptr cinfo) {
    j_decompress_ptr d = (j_decompress_ptr)cinfo;
    if (d->input_scan_number > ((ScanLimit *)cinfo->progress)->maxScans) jumpBack(cinfo);
}

// Adobe writes CMYK inverted (0 = full ink); other writers store it plainly.
static void cmykToRgb(const JSAMPLE *cmyk, unsigned char *rgb, int32_t width, int inverted) {
    for (int32_t x = 0; x < width; x++, cmyk += 4, rgb += 3) {
        uint32_t c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        rgb[0] = (unsigned char)(c * k / 255);
        rgb[1] = (unsigned char)(m * k / 255);
        rgb[2] = (unsigned char)(y * k / 255);
    }
}

// Asks for R, G, B output, or CMYK that readRows converts; refuses other spaces and pictures too
// large for the limits.
static int chooseOutput(j_decompress_ptr cinfo, const JpegLimits &limits) {
    if (cinfo->image_width == 0 || cinfo->image_height == 0) return 0;
    if ((uint64_t)cinfo->image_width * cinfo->image_height > limits.maxPixels) return 0;
    switch (cinfo->jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
        cinfo->out_color_space = JCS_RGB;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        cinfo->out_color_space = JCS_CMYK;
        break;
    default:
        return 0;
    }
    cinfo->quantize_colors = FALSE;
    return 1;
}

// One output row. The library writes rows that start on a 16-byte boundary with stores that
// bypass the cache, and every row is read back at once here: a row one word off that boundary
// stays in the cache, which halves the cost of a load.
static JSAMPROW cacheableRow(j_decompress_ptr cinfo, size_t bytes) {
    unsigned char *block = (unsigned char *)(*cinfo->mem->alloc_large)((j_common_ptr)cinfo, JPOOL_IMAGE, bytes + 32);
    unsigned char *row = block + 4;
    if (((uintptr_t)row & 15) == 0) row += 4;
    return row;
}

// Header to last row; returns 1 when every row was read and some pixel drawn. Runs under the
// error trap: any library error leaves through it. Memory comes from the library's image pool,
// freed with the decoder.
static int decodeRows(j_decompress_ptr cinfo, const JpegTarget &target, const JpegLimits &limits) {
    if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) return 0;
    if (!chooseOutput(cinfo, limits)) return 0;
    jpeg_start_decompress(cinfo);
    int32_t components = cinfo->output_components;
    if (components != 3 && components != 4) return 0;
    int32_t width = (int32_t)cinfo->output_width, height = (int32_t)cinfo->output_height;
    JSAMPROW row[1] = {cacheableRow(cinfo, (size_t)width * (size_t)components)};
    unsigned char *rgb = row[0];
    if (components == 4)
        rgb = (unsigned char *)(*cinfo->mem->alloc_large)((j_common_ptr)cinfo, JPOOL_IMAGE, (size_t)width * 3);
    uint32_t workspaceBytes = foldWorkspaceBytes(target.areaWidth, width);
    if (workspaceBytes == 0) return 0;
    void *workspace = (*cinfo->mem->alloc_large)((j_common_ptr)cinfo, JPOOL_IMAGE, workspaceBytes);
    FoldScale fold;
    if (!beginFold(&fold, target.areaWidth, target.areaHeight, width, height, target.buffer, workspace)) return 0;
    while (cinfo->output_scanline < cinfo->output_height) {
        if (jpeg_read_scanlines(cinfo, row, 1) != 1) return 0;
        if (components == 4) cmykToRgb(row[0], rgb, width, cinfo->saw_Adobe_marker);
        foldSourceRow(&fold, rgb);
    }
    jpeg_finish_decompress(cinfo);
    return foldDrewAnything(fold);
}

// Sets up the trap and the limits, then runs `work` on the decoder (0 on any library error).
// `attachSource` gives the decoder its input; `corruptWarnings` receives the count of warnings
// about corrupt data.
template <typename AttachSource, typename Work>
static int runWithTrap(const JpegLimits &limits, AttachSource attachSource, Work work, int32_t *corruptWarnings) {
    jpeg_decompress_struct cinfo;
    JpegErrorTrap trap;
    ScanLimit scans;
    memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = jumpBack;
    trap.libraryEmit = trap.manager.emit_message;
    trap.manager.emit_message = countWarning;
    trap.corruptWarnings = 0;
    if (limits.quiet) trap.manager.output_message = stayQuiet;
    if (setjmp(trap.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return 0;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = limits.maxMemory;
    memset(&scans, 0, sizeof scans);
    scans.manager.progress_monitor = checkScanCount;
    scans.maxScans = limits.maxScans;
    cinfo.progress = &scans.manager;
    attachSource(&cinfo);
    int result = work(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    *corruptWarnings = trap.corruptWarnings;
    return result;
}

template <typename AttachSource>
static int decodeWithTrap(const JpegTarget &target, const JpegLimits &limits, AttachSource attachSource) {
    int32_t corruptWarnings = 0;
    int drawn = runWithTrap(limits, attachSource,
                            [&](j_decompress_ptr cinfo) { return decodeRows(cinfo, target, limits); }, &corruptWarnings);
    if (!drawn) return kJpegFailed;
    return corruptWarnings > 0 ? kJpegDamaged : kJpegDrawn;
}

int decodeJpegStream(FILE *stream, const JpegTarget &target, const JpegLimits &limits) {
    if (!stream) return 0;
    return decodeWithTrap(target, limits, [stream](j_decompress_ptr cinfo) { jpeg_stdio_src(cinfo, stream); });
}

int decodeJpegMemory(const unsigned char *data, size_t size, const JpegTarget &target, const JpegLimits &limits) {
    if (!data || size == 0 || size > 0x7FFFFFFF) return 0;
    return decodeWithTrap(target, limits, [data, size](j_decompress_ptr cinfo) {
        jpeg_mem_src(cinfo, const_cast<unsigned char *>(data), (unsigned long)size);
    });
}

int readJpegSize(FILE *stream, uint32_t *width, uint32_t *height) {
    *width = *height = 0;
    if (!stream) return 0;
    JpegLimits quiet = kPictureLimits;
    quiet.quiet = 1;
    int32_t corruptWarnings = 0;
    return runWithTrap(
        quiet, [stream](j_decompress_ptr cinfo) { jpeg_stdio_src(cinfo, stream); },
        [&](j_decompress_ptr cinfo) {
            if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) return 0;
            *width = cinfo->image_width;
            *height = cinfo->image_height;
            return 1;
        },
        &corruptWarnings);
}
