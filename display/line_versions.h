// The text calls that draw a lyric line's two versions: unsung (version 0, A colours) and sung
// (version 1, B colours), each a 5 x 5 block of the outer colour, a 3 x 3 block of the inner colour
// and the face, so that the face gets a 1-pixel inner and a 1-pixel outer edge. The calls are
// drawn in this order, all at once or a few at a time: the pixels are the same.
#pragma once
#include <stdint.h>

enum {
    kVersionTextCalls = 25 + 9 + 1,
    kLineTextCalls = 2 * kVersionTextCalls,
};

enum LineRing { kRingOuter, kRingInner, kRingFace, kRingCount };

struct LineTextCall {
    int32_t version;  // 0 unsung, 1 sung
    LineRing ring;
    int32_t dx, dy;   // the offset of the text from the band's corner
};

// Call i (0 .. kLineTextCalls - 1) of a line.
LineTextCall lineTextCall(int32_t i);
