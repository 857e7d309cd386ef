// Index
//   [SECTION] State
//   [SECTION] Loading an animation
//   [SECTION] Background choice and the frame in force
#include "images/animation_win32.h"

#include <stdio.h>
#include <string.h>

#include "host/host_link_win32.h"
#include "host/host_messages.h"
#include "images/animation_edit.h"
#include "images/background.h"
#include "images/picture_win32.h"
#include "lyrics/disk_file.h"
#include "lyrics/lyrics_document.h"
#include "lyrics/lyrics_path.h"
#include "resources/texts.h"

//-----------------------------------------------------------------------------
// [SECTION] State
//-----------------------------------------------------------------------------

AnimationFile animation;
// Set to 1 once any frame's picture file opens, and back to 0 only by freeAnimation;
// animationShown requires exactly 1.
int32_t framesLoaded;
// Owned here. freeAnimation releases the entries below animation.frameCount, so that count must
// not be cleared before they are released.
static IDirectDrawSurface *frameSurfaces[kMaxFrames];
// loadAnimation reads at most this many bytes, so a longer file is cut.
static char animationText[kMaxAnimationFileBytes];

static void deleteThumbnail(void *thumbnail) {
    DeleteObject((HBITMAP)thumbnail);
}

// Setting cursor to -1 and framesLoaded to 0 makes animationShown return 0 after every free.
void freeAnimation() {
    freeAnimationEdit(&animationEdit, deleteThumbnail);
    for (int32_t i = 0; i < animation.frameCount; i++) {
        if (frameSurfaces[i]) frameSurfaces[i]->Release();
        frameSurfaces[i] = NULL;
    }
    animation.frameCount = 0;
    animation.switches.count = 0;
    animation.switches.cursor = -1;
    framesLoaded = 0;
}

// The default is back.bmp in the plug-in's folder: for a module C:\Plugins\vis.dll the name is cut
// off and the result is C:\Plugins\back.bmp. When the path cannot be read or the result does not
// fit, the default stays empty and no default candidate is listed.
void initPictures(HINSTANCE dll) {
    freeAnimation();
    currentBackgroundPath[0] = '\0';
    defaultBackgroundPath[0] = '\0';
    char module[MAX_PATH];
    DWORD length = GetModuleFileNameA(dll, module, sizeof module);
    // GetModuleFileNameA returns the buffer size when it had to cut the path.
    if (length == 0 || length >= sizeof module) return;
    module[fileNamePart(module) - module] = '\0';
    if (strlen(module) + sizeof "back.bmp" <= sizeof defaultBackgroundPath)
        snprintf(defaultBackgroundPath, sizeof defaultBackgroundPath, "%sback.bmp", module);
}

// Clearing currentBackgroundPath keeps the next choice from taking any picture as already shown.
void quitPictures() {
    dropPictureDecode();
    freeAnimation();
    currentBackgroundPath[0] = '\0';
}

//-----------------------------------------------------------------------------
// [SECTION] Loading an animation
//-----------------------------------------------------------------------------

// The picture decoded into the background surface; 1 when it decoded. A picture file that opens
// counts as loaded whatever its content.
static int decodeFramePicture(const PictureSurfaces &s, const char *path) {
    FILE *stream = openDiskFile(path);
    if (!stream) return 0;
    int drawn = decodeJpegToSurface(stream, s.background, s.width, s.height);
    fclose(stream);
    framesLoaded = 1;
    return drawn;
}

// One "@back" frame: its picture through the background surface into a surface of its own, with
// its line on the loading screen. Returns 0 when the surface cannot be made.
static int makeFrame(const PictureSurfaces &s, LoadingScreen *screen, const char *folder, int32_t index) {
    char path[kPathSize] = "";
    const char *name = animation.frames[index].name;
    // path stays empty when the name is empty or does not fit after the folder; the loading line
    // then shows the bare name.
    if (name[0] && strlen(folder) + strlen(name) < sizeof path) snprintf(path, sizeof path, "%s%s", folder, name);
    // The surface is cleared before each decode, so a frame whose picture does not open or decode
    // gets a cleared surface, not the previous frame's picture.
    s.fill(s.background, 0, 0, s.width, s.height, 0);
    char text[kLoadingTextSize];
    snprintf(text, sizeof text, kTextLoadingPicture, path[0] ? path : name);
    drawLoadingText(*screen, text, kLoadingText);
    int drawn = decodeFramePicture(s, path);
    if (!s.createOffscreen(&frameSurfaces[index], s.width, s.height)) {
        frameSurfaces[index] = NULL;
        return 0;
    }
    // The background surface is reused as staging for the next frame, so each frame keeps its own
    // copy.
    s.copy(frameSurfaces[index], 0, 0, s.background, 0, 0, s.width, s.height, DDBLTFAST_WAIT);
    size_t length = strlen(text);
    snprintf(text + length, sizeof text - length, "%s", drawn ? kTextLoadingDone : kTextLoadingFailed);
    drawLoadingText(*screen, text, drawn ? kLoadingText : kLoadingFailedText);
    nextLoadingLine(screen);
    return 1;
}

// After a frame surface failed: the display is gone, the user is told, nothing is kept.
static PictureChoice giveUpAnimation(const PictureSurfaces &s) {
    // kPicturesDisplayLost makes loadAnimationCandidate set the lost flag, which ends the whole
    // background choice.
    s.releaseDirectDraw();
    if (mainWindow) ShowWindow(mainWindow, SW_MINIMIZE);
    showError(NULL, kTextAnimationFrameFailed);
    freeAnimation();
    return kPicturesDisplayLost;
}

PictureChoice loadAnimation(const PictureSurfaces &s, VisModule *module, const char *basePath) {
    // The animation is freed first, so every return below leaves no frames of the previous
    // animation.
    freeAnimation();
    char path[kPathSize];
    if (!s.primary || !s.background || !replaceExtension(path, sizeof path, basePath, "anm"))
        return kPicturesUnchanged;
    FILE *file = openDiskFile(path);
    if (!file) return kPicturesUnchanged;
    // kCmdPlay is posted only when every frame was made, so after a failure the host stays
    // stopped.
    postHostCommand(module, kCmdStop);
    LoadingScreen screen = openLoadingScreen(s, s.primary);
    int32_t size = (int32_t)fread(animationText, 1, sizeof animationText, file);
    fclose(file);
    readAnimationFile(animationText, size, &animation);
    // The frames pass through the background surface: the still picture there is gone.
    if (animation.frameCount > 0) currentBackgroundPath[0] = '\0';

    char folder[kPathSize];
    // The size is the folder's length plus one, so the copy ends just before the file name:
    // C:\Songs\a.anm gives C:\Songs\.
    copyTruncated(folder, (int32_t)(fileNamePart(path) - path) + 1, path);
    int made = 1;
    // The loop stops at the first frame whose surface cannot be made.
    for (int32_t i = 0; i < animation.frameCount && made; i++) made = makeFrame(s, &screen, folder, i);
    closeLoadingScreen(&screen);
    if (!made) return giveUpAnimation(s);
    postHostCommand(module, kCmdPlay);
    return kPicturesLoaded;
}

//-----------------------------------------------------------------------------
// [SECTION] Background choice and the frame in force
//-----------------------------------------------------------------------------

struct ChoiceContext {
    const PictureSurfaces *surfaces;
    VisModule *module;
    // Latches once an animation load reports the display lost; both loaders then refuse every
    // further candidate.
    int lost;
};

static int loadStillCandidate(const char *path, void *context) {
    ChoiceContext *c = (ChoiceContext *)context;
    return !c->lost && loadBackgroundPicture(*c->surfaces, path);
}

static int loadAnimationCandidate(const char *path, void *context) {
    ChoiceContext *c = (ChoiceContext *)context;
    if (c->lost) return 0;
    // An anm file that reads counts as loaded even when animationShown stays 0; the search stops
    // there, and chooseBackground then falls back to the still pictures.
    PictureChoice result = loadAnimation(*c->surfaces, c->module, path);
    if (result == kPicturesDisplayLost) c->lost = 1;
    return result == kPicturesLoaded;
}

PictureChoice chooseBackground(const PictureSurfaces &surfaces, VisModule *module, int32_t animMode,
                               const char *backPath, const char *songPath) {
    // A picture still decoding for the last choice is dropped; the background shows its loading
    // screen, so the same picture chosen again is loaded again.
    if (dropPictureDecode()) currentBackgroundPath[0] = '\0';
    BackgroundCandidates candidates;
    listBackgroundCandidates(backPath, songPath, defaultBackgroundPath, &candidates);
    ChoiceContext context = {&surfaces, module, 0};
    if (animMode) {
        chooseAnimationCandidate(candidates, loadAnimationCandidate, &context);
        if (context.lost) return kPicturesDisplayLost;
        if (animationShown()) return kPicturesLoaded;
    }
    // A candidate equal to currentBackgroundPath counts as shown without a reload; loadAnimation
    // clears that path once its frames have overwritten the background surface.
    return chooseStillBackground(candidates, currentBackgroundPath, loadStillCandidate, &context) ? kPicturesLoaded
                                                                                                  : kPicturesUnchanged;
}

IDirectDrawSurface *frameSurfaceFor(int32_t number) {
    if (animation.frameCount <= 0) return NULL;
    // The guard keeps an empty frame list from being indexed.
    return frameSurfaces[frameIndexFor(animation.frames, animation.frameCount, number)];
}

int animationShown() { return framesLoaded == 1 && animation.switches.cursor >= 0; }

IDirectDrawSurface *stepAnimationFrame(uint32_t positionMs) {
    if (!animationShown()) return NULL;
    stepSwitchCursor(&animation.switches, positionMs);
    // The cursor is moved first, so the returned frame matches positionMs.
    return frameSurfaceFor(currentSwitchNumber(animation.switches));
}

IDirectDrawSurface *shownFrameOr(IDirectDrawSurface *still) {
    // The cursor is not moved here; a NULL frame also falls back to still.
    IDirectDrawSurface *frame = animationShown() ? frameSurfaceFor(currentSwitchNumber(animation.switches)) : NULL;
    return frame ? frame : still;
}
