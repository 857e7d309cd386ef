// Fitting a picture into a target area, one source row at a time, as it comes out of the decoder.
//
// The picture is scaled by s, the smaller of W / w and H / h (single precision), and centred; the
// bars beside it are not touched. Source column x covers the target columns
// trunc(offX + i + x*s) for every whole i < s; where several source columns cover a target
// column, the last one stays.
//
// Reduced (s <= 1): source row r covers the rows trunc(offY + j + r*s). Rows that fall before
// the same target row are folded into a row accumulator, each new row averaged with what is there
// (so later rows weigh more); the accumulated row is drawn when the scaled position of the source
// row passes the next target row. A picture whose rows never pass one (a single row) has its
// last row drawn where it lies.
//
// Enlarged (s > 1): the picture's round(s*h) target rows from offY on each show the source row
// trunc((Y - offY) / s), a plain nearest-neighbour fit.
//
// The column arithmetic is done once per picture: each target column knows the source column
// that ends up there, and only those source columns are accumulated. Every row is then one
// pass of integer work, with pixels identical to drawing each source pixel's block in turn.
#pragma once
#include <stdint.h>

#include "images/pixel_buffer.h"

struct FoldScale {
    int32_t areaWidth, areaHeight;      // W, H: the area the picture is fitted into
    int32_t sourceWidth, sourceHeight;  // w, h
    float scale;                        // s
    int32_t offsetX, offsetY;
    int32_t blockSize;                  // the count of whole i (and j) below s
    int32_t outRow, filledAt, sourceRow;
    int32_t pictureRows;                // enlarged: the target rows the picture covers
    int32_t rowsDrawn;                  // target rows written so far
    PixelBuffer target;                 // writes are clipped to its width and height
    uint32_t *rowAccumulator;           // one colour value per source column
    int32_t *columnSource;              // per target column: the source column drawn there, or -1
    int32_t *usedColumns;               // the distinct source columns that reach the target, ascending
    int32_t usedCount;
    int32_t firstColumn, endColumn;     // target columns [first, end) that receive pixels
    int32_t gapless;                    // 1 when every column in [first, end) receives pixels
    int32_t columnShift;                // >= 0 when target column X shows source column X - shift
                                        // throughout [first, end) (same width or cropped), else -1
};

// Bytes of workspace beginFold needs for a source of width w fitted into an area of width W.
uint32_t foldWorkspaceBytes(int32_t areaWidth, int32_t sourceWidth);

// Prepares the fold of a w x h source into the W x H area of `target` (whose own width and
// height clip the writes). `workspace` holds foldWorkspaceBytes bytes, 4-byte aligned, and stays
// the caller's. Returns 0 for an empty source or area.
int beginFold(FoldScale *fold, int32_t areaWidth, int32_t areaHeight, int32_t sourceWidth, int32_t sourceHeight,
              const PixelBuffer &target, void *workspace);

// Takes the next source row (w pixels of R, G, B bytes) and draws what it completes.
void foldSourceRow(FoldScale *fold, const unsigned char *rgb);

// 1 when the fold wrote any pixel into the target so far.
inline int foldDrewAnything(const FoldScale &fold) { return fold.rowsDrawn > 0; }
