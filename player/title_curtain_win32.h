// The title curtain on the visible surface. A step is two keyed copies from a source surface of
// the curtain's own (player/title_curtain.h), built from the background at the curtain's first
// step and again whenever it is missing (the background changed, the surfaces were restored). It
// copies the background row by row instead when every frame is drawn whole (the reference way),
// and when no source can be had: no colour free for the key, a surface that is not 16-bit or
// cannot be made or locked.
#pragma once
#include <stdint.h>

// After the surfaces exist.
void initTitleCurtain();
void quitTitleCurtain();
// The background picture changed: the next step builds the source again.
void forgetTitleCurtainSource();
// After the surfaces were restored: the source goes with what it held, and is made again.
void restoreTitleCurtain();

// The step with the strips at column `curtainX` (the left-moving one) and its mirror.
void drawTitleCurtainStep(int32_t curtainX, int32_t screenWidth);
