/*
 * Builds the ordered list of background candidates for a song and walks it with a loader the
 * caller supplies. listBackgroundCandidates writes each path straight into paths[count] and keeps
 * it only by raising count, so paths[0] to paths[count - 1] are exactly the candidates that were
 * written. chooseStillBackground reads and updates the caller's current path, while
 * chooseAnimationCandidate keeps nothing between calls.
 */
#include "images/background.h"

#include <stdio.h>
#include <string.h>

#include "lyrics/lyrics_path.h"

char currentBackgroundPath[kPathSize];
char defaultBackgroundPath[kPathSize];

// A failed or empty slot is not counted, so the next candidate is written over it.
static void addCandidate(BackgroundCandidates *out, const char *path, int ok) {
    if (ok && path[0]) out->count++;
}

void listBackgroundCandidates(const char *backPath, const char *songPath, const char *defaultPath,
                              BackgroundCandidates *out) {
    out->count = 0;
    out->lastIsDefault = 0;
    if (songPath && songPath[0]) {
        if (backPath && backPath[0]) {
            char joined[kPathSize];
            char *slot = out->paths[out->count];
            int ok = joinFolderAndName(joined, sizeof joined, backPath, fileNamePart(songPath)) &&
                     replaceExtension(slot, kPathSize, joined, "bmp");
            addCandidate(out, slot, ok);
        }
        char *slot = out->paths[out->count];
        addCandidate(out, slot, replaceExtension(slot, kPathSize, songPath, "bmp"));
        char folder[kPathSize];
        size_t folderLength = (size_t)(fileNamePart(songPath) - songPath);
        slot = out->paths[out->count];
        if (folderLength < sizeof folder) {
            memcpy(folder, songPath, folderLength);
            folder[folderLength] = '\0';
            // The terminator is counted, so the folder plus back.bmp must fit whole; otherwise
            // this candidate is left out.
            int ok = strlen(folder) + sizeof "back.bmp" <= kPathSize;
            if (ok) snprintf(slot, kPathSize, "%sback.bmp", folder);
            addCandidate(out, slot, ok);
        }
    }
    if (defaultPath && defaultPath[0]) {
        copyTruncated(out->paths[out->count], kPathSize, defaultPath);
        out->count++;
        out->lastIsDefault = 1;
    }
}

int chooseStillBackground(const BackgroundCandidates &candidates, char *currentPath, CandidateLoader load,
                          void *context) {
    for (int32_t i = 0; i < candidates.count; i++) {
        const char *path = candidates.paths[i];
        // Candidates are checked in order, so an earlier candidate that loads wins even when a
        // later one is the picture already shown.
        if (strncmp(path, currentPath, kPathSize) == 0) return 1;
        if (load(path, context)) {
            copyTruncated(currentPath, kPathSize, path);
            return 1;
        }
    }
    return 0;
}

int chooseAnimationCandidate(const BackgroundCandidates &candidates, CandidateLoader load, void *context) {
    // The default is held back from the loop so that it is always tried last.
    int32_t songCandidates = candidates.count - (candidates.lastIsDefault ? 1 : 0);
    for (int32_t i = 0; i < songCandidates; i++)
        if (load(candidates.paths[i], context)) return 1;
    return candidates.lastIsDefault ? load(candidates.paths[candidates.count - 1], context) : 0;
}
