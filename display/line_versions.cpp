/*
 * Maps call index i to its version, ring and offset, with 35 calls per version; for example, i =
 * 40 gives version 1, j = 5, an outer call at dx 1, dy 0.
 */
#include "display/line_versions.h"

LineTextCall lineTextCall(int32_t i) {
    LineTextCall call;
    call.version = i / kVersionTextCalls;
    int32_t j = i % kVersionTextCalls;
    if (j < 25) {
        call.ring = kRingOuter;
        call.dx = j / 5;
        call.dy = j % 5;
    } else if (j < 34) {
        call.ring = kRingInner;
        call.dx = 1 + (j - 25) / 3;
        call.dy = 1 + (j - 25) % 3;
    } else {
        call.ring = kRingFace;
        call.dx = call.dy = 2;
    }
    return call;
}
