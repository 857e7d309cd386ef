// The player's full screen on the display's surfaces (display/surface_win32.h).
#pragma once
#include "images/animation_win32.h"

struct VisModule;

// DirectDraw in the player's exclusive full-screen mode, the visible surface with its back buffer,
// and the lyric and background surfaces, all black. 0 with an error box when any step fails.
int enterFullScreen(VisModule *module);
// Brings lost surfaces back, loads the song's pictures again and has both lines drawn anew.
void restoreSurfaces(VisModule *module);
// The player's surfaces and primitives as the pictures use them.
PictureSurfaces playerPictureSurfaces();
// Loads the current song's background (still picture or animation) as the settings say. Returns
// kPicturesDisplayLost when the display had to be released on the way.
PictureChoice loadPlayerPictures(VisModule *module);
