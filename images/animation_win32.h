// The player's pictures: the background choice at each song change, the animation's frames as
// off-screen surfaces with their loading screen, and the frame of the switch in force.
#pragma once
#include <windows.h>
#include <ddraw.h>
#include <stdint.h>

#include "images/animation.h"
#include "images/picture_surfaces_win32.h"

struct VisModule;

// The animation read last (frame list and switch list with its cursor), and whether it opened at
// least one picture file.
extern AnimationFile animation;
extern int32_t framesLoaded;

// Fresh state for a module start: no pictures, the default picture beside the plug-in `dll`.
void initPictures(HINSTANCE dll);
// Releases every picture (at Quit, before the DirectDraw object goes).
void quitPictures();

enum PictureChoice {
    kPicturesUnchanged = 0,  // no candidate loaded; the background stays as it was
    kPicturesLoaded = 1,
    kPicturesDisplayLost = -1,  // a frame surface could not be made: the display is released
};

// Loads the song's background: the still picture (AnimMode 0), or the animation, falling back to
// the still picture when no animation with a frame and a switch is found.
PictureChoice chooseBackground(const PictureSurfaces &surfaces, VisModule *module, int32_t animMode,
                               const char *backPath, const char *songPath);

// Reads the animation file beside `basePath` and makes its frames, showing the loading screen.
// kPicturesUnchanged when there is no such file.
PictureChoice loadAnimation(const PictureSurfaces &surfaces, VisModule *module, const char *basePath);

// Releases the frames and empties both lists; empties the recorder's recording too (its switches,
// its pictures with their thumbnails, the keys' pictures).
void freeAnimation();

// The picture of the first frame with `number`, or of the first frame; NULL without frames.
IDirectDrawSurface *frameSurfaceFor(int32_t number);

// 1 when an animation is shown: a picture was loaded and a switch is in force.
int animationShown();

// The player's frame step: moves the switch cursor for the position. Returns the frame of the
// switch in force, or NULL when no animation is shown.
IDirectDrawSurface *stepAnimationFrame(uint32_t positionMs);

// The frame of the switch in force, or `still` when no animation is shown.
IDirectDrawSurface *shownFrameOr(IDirectDrawSurface *still);
