// The player's DirectDraw object and its four surfaces: a visible primary with one attached back
// buffer, and two off-screen surfaces of the display's size (the rendered lyric lines, whose black
// is transparent, and the clean background picture).
#pragma once
#include <windows.h>
#include <ddraw.h>

struct VisModule;

extern IDirectDraw *ddraw;
extern DWORD coopFlags;
extern IDirectDrawSurface *primarySurface;
extern IDirectDrawSurface *backBuffer;
extern IDirectDrawSurface *lyricSurface;
extern IDirectDrawSurface *backgroundSurface;

int createDirectDraw();
int setCooperativeFlags(DWORD flags);
int setModeAndPrimary();
int createOffscreenSurface(IDirectDrawSurface **where, int width, int height);
// The same without a word when it fails (for surfaces the display can do without): 1 or 0.
int makeOffscreenSurface(IDirectDrawSurface **where, int width, int height);
void releaseSurfaces();
void releaseDirectDraw();

enum { kBlitPlain = DDBLTFAST_WAIT, kBlitKeyed = DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT };

// Both note what they draw on the visible surface (display/screen_areas.h).
HRESULT fillSurfaceRect(IDirectDrawSurface *surface, int left, int top, int right, int bottom, DWORD colour);
HRESULT blitClipped(IDirectDrawSurface *target, int x, int y, IDirectDrawSurface *source,
                    int left, int top, int right, int bottom, DWORD flags);

// The frame drawn whole every time, as if nothing were kept on the visible surface between frames,
// when the environment variable KARAOKE_DRAW_WHOLE is 1 (to compare the two ways).
int drawWholeEveryFrame();
// 1 when what a frame draws on `target` stays there until the next frame, which may then copy only
// what changed: the visible surface, unless every frame is drawn whole.
int keepsScreenPixels(IDirectDrawSurface *target);
