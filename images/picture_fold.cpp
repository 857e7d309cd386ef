#include "images/picture_fold.h"

#include <string.h>

uint32_t foldWorkspaceBytes(int32_t areaWidth, int32_t sourceWidth) {
    if (areaWidth <= 0 || sourceWidth <= 0) return 0;
    // accumulator (w), column sources (W), used columns (at most one per target column)
    return 4u * ((uint32_t)sourceWidth + 2u * (uint32_t)areaWidth);
}

// The scale in single precision: the smaller of the two ratios.
static float fitScale(int32_t areaWidth, int32_t areaHeight, int32_t sourceWidth, int32_t sourceHeight) {
    float sx = (float)areaWidth / (float)sourceWidth;
    float sy = (float)areaHeight / (float)sourceHeight;
    return sy < sx ? sy : sx;
}

// Target column (or row) of block offset i of the source column (or row) at scaled position
// `scaled`: offset + i is an integer, added to the float position and truncated.
static int32_t blockCoordinate(int32_t offset, int32_t i, float scaled) {
    return (int32_t)((float)(offset + i) + scaled);
}

static void mapColumns(FoldScale *f) {
    int32_t clipWidth = f->target.width < f->areaWidth ? f->target.width : f->areaWidth;
    for (int32_t X = 0; X < f->areaWidth; X++) f->columnSource[X] = -1;
    for (int32_t x = 0; x < f->sourceWidth; x++) {
        float cx = (float)x * f->scale;
        for (int32_t i = 0; i < f->blockSize; i++) {
            int32_t X = blockCoordinate(f->offsetX, i, cx);
            if (X >= 0 && X < clipWidth) f->columnSource[X] = x;
        }
    }
    f->firstColumn = f->endColumn = 0;
    for (int32_t X = 0; X < clipWidth; X++) {
        if (f->columnSource[X] < 0) continue;
        if (f->endColumn == 0) f->firstColumn = X;
        f->endColumn = X + 1;
    }
    f->gapless = 1;
    for (int32_t X = f->firstColumn; X < f->endColumn; X++)
        if (f->columnSource[X] < 0) f->gapless = 0;
    // The source columns that stay visible, each once; the accumulator serves as the marks.
    uint32_t *mark = f->rowAccumulator;
    memset(mark, 0, sizeof *mark * (size_t)f->sourceWidth);
    for (int32_t X = f->firstColumn; X < f->endColumn; X++)
        if (f->columnSource[X] >= 0) mark[f->columnSource[X]] = 1;
    f->usedCount = 0;
    for (int32_t x = 0; x < f->sourceWidth; x++)
        if (mark[x]) f->usedColumns[f->usedCount++] = x;
    f->columnShift = f->endColumn > f->firstColumn ? f->firstColumn - f->columnSource[f->firstColumn] : -1;
    for (int32_t X = f->firstColumn; X < f->endColumn && f->columnShift >= 0; X++)
        if (f->columnSource[X] != X - f->columnShift) f->columnShift = -1;
}

int beginFold(FoldScale *f, int32_t areaWidth, int32_t areaHeight, int32_t sourceWidth, int32_t sourceHeight,
              const PixelBuffer &target, void *workspace) {
    memset(f, 0, sizeof *f);
    if (areaWidth <= 0 || areaHeight <= 0 || sourceWidth <= 0 || sourceHeight <= 0 || !workspace) return 0;
    f->areaWidth = areaWidth;
    f->areaHeight = areaHeight;
    f->sourceWidth = sourceWidth;
    f->sourceHeight = sourceHeight;
    f->scale = fitScale(areaWidth, areaHeight, sourceWidth, sourceHeight);
    f->offsetX = (int32_t)(((float)areaWidth - f->scale * (float)sourceWidth) * 0.5f);
    f->offsetY = (int32_t)(((float)areaHeight - f->scale * (float)sourceHeight) * 0.5f);
    while ((float)f->blockSize < f->scale) f->blockSize++;
    f->pictureRows = (int32_t)(f->scale * (float)sourceHeight + 0.5f);
    f->outRow = 0;
    f->filledAt = -1;
    f->sourceRow = 0;
    f->target = target;
    uint32_t *words = (uint32_t *)workspace;
    f->rowAccumulator = words;
    f->columnSource = (int32_t *)(words + sourceWidth);
    f->usedColumns = (int32_t *)(words + sourceWidth + areaWidth);
    mapColumns(f);
    return 1;
}

// Source columns [first, first + count) one after another, or the listed ones.
template <typename Step>
static void forUsedColumns(const FoldScale *f, Step step) {
    const int32_t *used = f->usedColumns;
    if (f->columnShift >= 0) {
        for (int32_t x = used[0], end = used[0] + f->usedCount; x < end; x++) step(x);
    } else {
        for (int32_t k = 0; k < f->usedCount; k++) step(used[k]);
    }
}

// Takes the row into the accumulator: averaged with what is there, or in its place.
static void accumulateRow(FoldScale *f, const unsigned char *rgb, bool average) {
    uint32_t *acc = f->rowAccumulator;
    if (f->usedCount == 0) return;
    if (average) {
        forUsedColumns(f, [&](int32_t x) {
            const unsigned char *p = rgb + 3 * x;
            acc[x] = averageColours(acc[x], colourFromRgb(p[0], p[1], p[2]));
        });
    } else {
        forUsedColumns(f, [&](int32_t x) {
            const unsigned char *p = rgb + 3 * x;
            acc[x] = colourFromRgb(p[0], p[1], p[2]);
        });
    }
}

template <typename Pixel, typename Convert>
static void writeRow(const FoldScale *f, Pixel *row, Convert convert) {
    const int32_t *source = f->columnSource;
    const uint32_t *acc = f->rowAccumulator;
    if (f->columnShift >= 0) {
        const uint32_t *from = acc + (f->firstColumn - f->columnShift);
        Pixel *to = row + f->firstColumn;
        for (int32_t n = f->endColumn - f->firstColumn, k = 0; k < n; k++) to[k] = convert(from[k]);
    } else if (f->gapless) {
        for (int32_t X = f->firstColumn; X < f->endColumn; X++) row[X] = convert(acc[source[X]]);
    } else {
        for (int32_t X = f->firstColumn; X < f->endColumn; X++)
            if (source[X] >= 0) row[X] = convert(acc[source[X]]);
    }
}

static void drawAccumulatedRow(FoldScale *f, int32_t Y) {
    f->rowsDrawn++;
    unsigned char *row = f->target.pixels + (intptr_t)Y * f->target.pitch;
    PixelFormat format = f->target.format;
    if (format == kPixelColour32)
        writeRow(f, (uint32_t *)row, [](uint32_t c) { return c; });
    else if (format == kPixel555)
        writeRow(f, (uint16_t *)row, [](uint32_t c) { return pixel16FromColour(c, kPixel555); });
    else
        writeRow(f, (uint16_t *)row, [](uint32_t c) { return pixel16FromColour(c, kPixel565); });
}

static int32_t bytesPerPixel(PixelFormat format) { return format == kPixelColour32 ? 4 : 2; }

static int32_t clipHeightOf(const FoldScale *f) {
    return f->target.height < f->areaHeight ? f->target.height : f->areaHeight;
}

// Target row Y gets the accumulated row: drawn once per source row, then copied.
static void drawOrCopyRow(FoldScale *f, int32_t Y, int32_t *drawn) {
    if (*drawn >= 0 && f->gapless) {
        int32_t size = bytesPerPixel(f->target.format);
        unsigned char *from = f->target.pixels + (intptr_t)*drawn * f->target.pitch + f->firstColumn * size;
        unsigned char *to = f->target.pixels + (intptr_t)Y * f->target.pitch + f->firstColumn * size;
        memcpy(to, from, (size_t)(f->endColumn - f->firstColumn) * size);
        f->rowsDrawn++;
    } else {
        drawAccumulatedRow(f, Y);
    }
    *drawn = Y;
}

// The block rows of the current source row, each drawn once: the source algorithm draws them again
// while the output row catches up, with the same values.
static void drawBlockRows(FoldScale *f, float ry) {
    int32_t clipHeight = clipHeightOf(f);
    int32_t drawn = -1;
    for (int32_t j = 0; j < f->blockSize; j++) {
        int32_t Y = blockCoordinate(f->offsetY, j, ry);
        if (Y < 0 || Y >= clipHeight || Y == drawn) continue;
        drawOrCopyRow(f, Y, &drawn);
    }
}

// An enlarged picture: every target row of the picture shows the source row a plain nearest-
// neighbour fit puts there, trunc((Y - offY) / s), from the picture's first row on. (The fold
// below would leave the rows before the second source row's position unwritten, a band of s
// rows at the top, and draw every row one source row late.)
static void enlargeSourceRow(FoldScale *f, const unsigned char *rgb) {
    accumulateRow(f, rgb, false);
    bool last = f->sourceRow == f->sourceHeight - 1;
    int32_t clipHeight = clipHeightOf(f);
    int32_t drawn = -1;
    for (; f->outRow < f->pictureRows; f->outRow++) {
        int32_t r = (int32_t)((float)f->outRow / f->scale);
        if (r > f->sourceRow && !last) break;
        int32_t Y = f->offsetY + f->outRow;
        if (Y >= 0 && Y < clipHeight && f->endColumn > f->firstColumn) drawOrCopyRow(f, Y, &drawn);
    }
}

void foldSourceRow(FoldScale *f, const unsigned char *rgb) {
    if (f->sourceRow >= f->sourceHeight) return;
    if (f->scale > 1.0f) {
        enlargeSourceRow(f, rgb);
        f->sourceRow++;
        return;
    }
    accumulateRow(f, rgb, f->filledAt == f->outRow);
    f->filledAt = f->outRow;
    float ry = (float)f->sourceRow * f->scale;
    bool passes = (float)f->outRow < ry;
    // A picture reduced to less than one row (1000 x 1) never passes a target row: its only row
    // is drawn where it lies rather than nothing at all.
    bool onlyChance = f->sourceRow == f->sourceHeight - 1 && f->rowsDrawn == 0;
    if ((passes || onlyChance) && f->endColumn > f->firstColumn) drawBlockRows(f, ry);
    while ((float)f->outRow < ry) f->outRow++;
    f->sourceRow++;
}
