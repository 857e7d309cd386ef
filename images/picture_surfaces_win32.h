// What the pictures draw on and with. The display owns the DirectDraw surfaces and their drawing
// primitives; it hands them down in this record, so the pictures stay below the displays.
#pragma once
#include <windows.h>
#include <ddraw.h>
#include <stdint.h>

struct PictureSurfaces {
    IDirectDrawSurface *primary;     // shows the loading screen of an animation
    IDirectDrawSurface *background;  // receives the still picture, and each frame as it loads
    int32_t width, height;           // the display area pictures are fitted into
    // The display's rectangle fill and its copy (x, y on the target; the source rectangle).
    HRESULT (*fill)(IDirectDrawSurface *surface, int left, int top, int right, int bottom, DWORD colour);
    HRESULT (*copy)(IDirectDrawSurface *target, int x, int y, IDirectDrawSurface *source, int left, int top,
                    int right, int bottom, DWORD flags);
    // A new off-screen surface of the display's format (on failure it has released the display's
    // surfaces and said so), and the release of the DirectDraw object after such a failure.
    int (*createOffscreen)(IDirectDrawSurface **where, int width, int height);
    void (*releaseDirectDraw)();
};
