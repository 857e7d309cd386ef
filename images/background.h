// Which picture goes behind a song's lyrics. The candidates, each a name with the extension
// "bmp" (the loaders try the ".jpg" or ".anm" of the same name):
//   1. the pictures folder (setting Back_path) and the song's file name;
//   2. the song's own path;
//   3. "back.bmp" in the song's folder;
//   4. the plug-in's own default picture.
// A candidate that does not fit a path buffer is left out rather than cut; without a song the
// song's candidates are left out too.
#pragma once
#include <stdint.h>

#include "lyrics/lyrics_document.h"

enum { kBackgroundCandidates = 4 };

struct BackgroundCandidates {
    char paths[kBackgroundCandidates][kPathSize];
    int32_t count;
    int32_t lastIsDefault;  // 1 when paths[count - 1] is the plug-in's default picture
};

// The still picture now in the background surface (empty when it holds none of the candidates),
// and the plug-in's default picture, "back.bmp" beside the plug-in.
extern char currentBackgroundPath[kPathSize];
extern char defaultBackgroundPath[kPathSize];

void listBackgroundCandidates(const char *backPath, const char *songPath, const char *defaultPath,
                              BackgroundCandidates *out);

// Loads a picture or an animation for a candidate; 1 on success.
typedef int (*CandidateLoader)(const char *path, void *context);

// Still pictures: the first candidate that is already shown (`currentPath`) or that loads wins
// and becomes `currentPath`. Returns 1 when a candidate's picture is shown; when all fail the
// background stays as it was and 0 is returned.
int chooseStillBackground(const BackgroundCandidates &candidates, char *currentPath, CandidateLoader load,
                          void *context);

// Animations: the song's candidates in turn until one loads; when none does, the default one,
// whose result is returned. No cache: the animation is read again at every song change.
int chooseAnimationCandidate(const BackgroundCandidates &candidates, CandidateLoader load, void *context);
