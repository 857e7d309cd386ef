// Linked only into the benchmark build of the plug-in: where a frame spends its time. The linker
// sends the calls of a few functions through the wrappers below (the --wrap options of the
// benchmark build), which time them by the wall clock: only the outermost of nested timed calls
// counts, so no time counts twice. The stand-in host's song benchmark reads and resets the times
// after each frame, with what the frame did.
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "display/frame_events_win32.h"
#include "display/line_slot.h"
#include "display/surface_win32.h"
#include "images/animation_win32.h"
#include "player/player_frame_win32.h"
#include "player/player_overlay_win32.h"
#include "player/player_slot.h"
#include "player/prepared_lines_win32.h"

enum FrameStep {
    kStepEvents,
    kStepSongChange,
    kStepAnimation,
    kStepLineText,
    kStepPreparing,
    kStepOverlay,
    kStepCopies,
    kStepCount
};
static const char *const kStepNames[kStepCount] = {"frame events", "song change", "animation", "line text",
                                                   "preparing",    "overlay",     "copies"};
static LONGLONG spent[kStepCount];
static int depth;
static int linesPlaced, prepareSteps;

static LONGLONG ticksNow() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

struct TimedStep {
    FrameStep step;
    LONGLONG start;
    explicit TimedStep(FrameStep s) : step(s), start(depth++ == 0 ? ticksNow() : 0) {}
    ~TimedStep() {
        if (--depth == 0) spent[step] += ticksNow() - start;
    }
};

extern "C" {
int __real__Z15readFrameEventsP9VisModule18PositionCorrection(VisModule *module, PositionCorrection correction);
int __real__Z14loadSongLyricsP9VisModulei10ReaderMode(VisModule *module, int32_t index, ReaderMode mode);
int __real__Z18loadPlayerPicturesP9VisModule(VisModule *module);
IDirectDrawSurface *__real__Z18stepAnimationFramej(uint32_t posMs);
void __real__Z17drawLineTextCallsP5HDC__PKiPKciRK11LineColoursii(HDC dc, const int32_t tops[2], const char *text,
                                                                 int32_t length, const LineColours &colours,
                                                                 int32_t from, int32_t to);
int __real__Z17prepareLinesAheadv();
void __real__Z15measureSlotLineR8LineSlotRK9LyricLinePFiPvPKciES4_(LineSlot &slot, const LyricLine &line,
                                                                  MeasureTextFn measure, void *context);
void __real__Z15drawInfoOverlayP18IDirectDrawSurfaceji(IDirectDrawSurface *target, uint32_t posMs, int32_t state);
HRESULT __real__Z11blitClippedP18IDirectDrawSurfaceiiS0_iiiim(IDirectDrawSurface *target, int x, int y,
                                                              IDirectDrawSurface *source, int left, int top,
                                                              int right, int bottom, DWORD flags);
HRESULT __real__Z15fillSurfaceRectP18IDirectDrawSurfaceiiiim(IDirectDrawSurface *surface, int left, int top,
                                                             int right, int bottom, DWORD colour);

int __wrap__Z15readFrameEventsP9VisModule18PositionCorrection(VisModule *module, PositionCorrection correction) {
    TimedStep t(kStepEvents);
    return __real__Z15readFrameEventsP9VisModule18PositionCorrection(module, correction);
}

int __wrap__Z14loadSongLyricsP9VisModulei10ReaderMode(VisModule *module, int32_t index, ReaderMode mode) {
    TimedStep t(kStepSongChange);
    return __real__Z14loadSongLyricsP9VisModulei10ReaderMode(module, index, mode);
}

int __wrap__Z18loadPlayerPicturesP9VisModule(VisModule *module) {
    TimedStep t(kStepSongChange);
    return __real__Z18loadPlayerPicturesP9VisModule(module);
}

IDirectDrawSurface *__wrap__Z18stepAnimationFramej(uint32_t posMs) {
    TimedStep t(kStepAnimation);
    return __real__Z18stepAnimationFramej(posMs);
}

void __wrap__Z17drawLineTextCallsP5HDC__PKiPKciRK11LineColoursii(HDC dc, const int32_t tops[2], const char *text,
                                                                 int32_t length, const LineColours &colours,
                                                                 int32_t from, int32_t to) {
    TimedStep t(kStepLineText);
    __real__Z17drawLineTextCallsP5HDC__PKiPKciRK11LineColoursii(dc, tops, text, length, colours, from, to);
}

int __wrap__Z17prepareLinesAheadv() {
    TimedStep t(kStepPreparing);
    int steps = __real__Z17prepareLinesAheadv();
    prepareSteps += steps;
    return steps;
}

// Every line that enters a slot is measured there, drawn then or prepared before.
void __wrap__Z15measureSlotLineR8LineSlotRK9LyricLinePFiPvPKciES4_(LineSlot &slot, const LyricLine &line,
                                                                  MeasureTextFn measure, void *context) {
    linesPlaced++;
    __real__Z15measureSlotLineR8LineSlotRK9LyricLinePFiPvPKciES4_(slot, line, measure, context);
}

void __wrap__Z15drawInfoOverlayP18IDirectDrawSurfaceji(IDirectDrawSurface *target, uint32_t posMs, int32_t state) {
    TimedStep t(kStepOverlay);
    __real__Z15drawInfoOverlayP18IDirectDrawSurfaceji(target, posMs, state);
}

HRESULT __wrap__Z11blitClippedP18IDirectDrawSurfaceiiS0_iiiim(IDirectDrawSurface *target, int x, int y,
                                                              IDirectDrawSurface *source, int left, int top,
                                                              int right, int bottom, DWORD flags) {
    TimedStep t(kStepCopies);
    return __real__Z11blitClippedP18IDirectDrawSurfaceiiS0_iiiim(target, x, y, source, left, top, right, bottom,
                                                                 flags);
}

HRESULT __wrap__Z15fillSurfaceRectP18IDirectDrawSurfaceiiiim(IDirectDrawSurface *surface, int left, int top,
                                                             int right, int bottom, DWORD colour) {
    TimedStep t(kStepCopies);
    return __real__Z15fillSurfaceRectP18IDirectDrawSurfaceiiiim(surface, left, top, right, bottom, colour);
}

// The wall seconds of each step since the last call into `seconds` (room for `count`), and their
// names; returns the number of steps. Time outside the steps (the rest of the frame's GDI work,
// its decisions) is the frame's wall time less their sum.
__declspec(dllexport) int __cdecl karaokeFrameSteps(double *seconds, const char **names, int count) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    int n = 0;
    for (; n < kStepCount && n < count; n++) {
        if (seconds) seconds[n] = (double)spent[n] / (double)frequency.QuadPart;
        if (names) names[n] = kStepNames[n];
    }
    memset(spent, 0, sizeof spent);
    return n;
}

// What the frame since the last call did: "line" (a line entered its slot), "prepare" (lines were
// prepared ahead), "curtain"
// (the title curtain moved), "picture" (another animation frame came into force), joined by "+",
// else "steady". A call with no room only takes note of the present state. Returns 1.
__declspec(dllexport) int __cdecl karaokeFrameKind(char *out, int size) {
    static int32_t curtainX, curtainOn;
    static IDirectDrawSurface *frame;
    IDirectDrawSurface *frameNow = shownFrameOr(backgroundSurface);
    if (out && size > 0) {
        out[0] = 0;
        const char *names[4];
        int n = 0;
        if (linesPlaced) names[n++] = "line";
        if (prepareSteps) names[n++] = "prepare";
        if (titleCurtainOn != curtainOn || titleCurtainX != curtainX) names[n++] = "curtain";
        if (frameNow != frame) names[n++] = "picture";
        if (!n) names[n++] = "steady";
        for (int i = 0; i < n; i++) {
            size_t used = strlen(out);
            snprintf(out + used, size - used, "%s%s", i ? "+" : "", names[i]);
        }
    }
    linesPlaced = prepareSteps = 0;
    curtainX = titleCurtainX;
    curtainOn = titleCurtainOn;
    frame = frameNow;
    return 1;
}
}
