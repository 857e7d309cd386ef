// Recording an animation in the recorder: the pictures the user binds to the keys 1 to 9, the
// switches recorded while the song plays, numbered-file sequences, and the animation file written
// from them (read back by readAnimationFile).
//
// Pictures are registered once each, numbered 1, 2, ... in registry order; a key's slot names
// either one picture or a sequence of numbered files ("TEST001.jpg" ... "TEST005.jpg") whose
// registry numbers are consecutive. The thumbnails are the Windows layer's bitmaps: this code only
// carries them.
#pragma once
#include <stdint.h>

#include "images/animation.h"
#include "lyrics/lyrics_document.h"

enum {
    kPictureSlots = 9,  // keys 1 to 9
    kSequenceDigitsSize = 10,
    kMaxSequenceDigits = kSequenceDigitsSize - 1,
    kSwitchesPerLine = 7,
    // What a written file may hold so that the reader reads all of it: the two empty lines, one
    // line per picture and the switch lines within its line count, and the bytes (at most 520 a
    // picture line, 23 a tag) far below its byte limit.
    kMaxPictures = 200,
    kMaxRecordedSwitches = kSwitchesPerLine * (kMaxAnimationLines - 3 - kMaxPictures),
    kMaxWrittenAnimationBytes = 2 + kMaxPictures * 520 + 2 + kMaxRecordedSwitches * 23 + 2 * (kMaxRecordedSwitches / kSwitchesPerLine + 1),
};
static_assert((int32_t)kMaxWrittenAnimationBytes <= (int32_t)kMaxAnimationFileBytes, "a written file is read whole");

struct PictureEntry {
    int32_t number;
    char path[kPathSize];
    void *thumbnail;  // the Windows layer's bitmap
};

struct PictureRegistry {
    PictureEntry entries[kMaxPictures];
    int32_t count;
};

struct PictureSlot {
    char path[kPathSize];  // the picture, or the first file of a sequence
    int32_t frameNumber;   // registry number; of a sequence, the number of its last file
    int32_t isSequence;
    char seqStart[kSequenceDigitsSize];
    char seqEnd[kSequenceDigitsSize];
    uint32_t seqWait;  // milliseconds per frame
    int32_t seqLoop;
};

// The sequence started by the last key: slot + 1 (0 for none), its start and its frame index.
struct SequenceRun {
    int32_t activeSequence;
    uint32_t startTimeMs;
    int32_t step;
};

struct AnimationEdit {
    PictureRegistry registry;
    PictureSlot slots[kPictureSlots];
    SwitchList switches;  // at most kMaxRecordedSwitches are recorded
    SequenceRun run;
    char frameBaseDir[kPathSize];   // the folder of the song's animation file and its pictures
    char lastBrowseDir[kPathSize];  // where the picture file dialog opens
};

extern AnimationEdit animationEdit;

// ---- Folders ----

// At each song change: the pictures folder (Back_path) without one trailing '\', or the song's
// folder without its '\'; the browse folder the same. A folder that does not fit stays empty.
void setPictureFolders(AnimationEdit *edit, const char *backPath, const char *songPath);

// 1 when `path` lies in `folder` or below it: the folder's bytes (letters in any case) followed by
// a '\' (so "C:\songs2\a.jpg" is not in "C:\songs"). An empty folder holds nothing.
int isInsideFolder(const char *path, const char *folder);

// The path below `folder` without the '\' after it; the whole path when it is not inside.
const char *pathBelowFolder(const char *path, const char *folder);

// The folder part of `path` with its trailing '\'. Returns 0 (and an empty `out`) when it has none
// or it does not fit.
int copyFolderPart(char *out, int32_t outSize, const char *path);

// ---- Registry ----

// The entry with `number`, or null.
const PictureEntry *findPictureNumbered(const PictureRegistry &registry, int32_t number);

// What registering needs from the system: whether a file opens, and its thumbnail (null on
// failure, after the maker's own message).
struct PictureSource {
    int (*canOpen)(const char *path, void *context);
    void *(*makeThumbnail)(const char *path, void *context);
    void *context;
};

// Binds `path` to slot `slot`: an entry with exactly this path gives its number; otherwise a new
// entry (1 + the largest number) with its thumbnail. Returns 0 when the file does not open, the
// thumbnail is not made, the registry is full or the path does not fit.
int registerPicture(AnimationEdit *edit, int32_t slot, const char *path, const PictureSource &source);

// Empties the switches and the registry, clears the slots' pictures and sequence marks and stops
// a running sequence. `releaseThumbnail` is called for every thumbnail (may be null).
void freeAnimationEdit(AnimationEdit *edit, void (*releaseThumbnail)(void *thumbnail));

// ---- Switches ----

// Removes every switch at `time` or later, then appends {time, number}; the cursor moves to it.
// Returns 0 (nothing changed) when the list is full.
int appendSwitch(SwitchList *switches, int32_t time, int32_t number);

// The picture key of slot `slot` pressed at `positionMs`: a sequence starts (its first file is
// recorded), a single picture is recorded. Returns 1 when a switch was appended.
int pressPictureKey(AnimationEdit *edit, int32_t slot, uint32_t positionMs);

// One rendered frame of the running sequence: when its next frame is due, records it (a looping
// sequence starts again after its last file; another one stops there). Returns 1 when a switch
// was appended.
int stepSequence(AnimationEdit *edit, uint32_t positionMs);

// ---- Numbered files ----

// Decimal value of a digit text (value * 10 + digit).
uint32_t digitsValue(const char *digits);

// Raises a digit text by one keeping its width: "009" -> "010", "999" -> "000". Returns 0 when it
// wrapped to all zeros.
int incrementDigits(char *digits);

// The last run of digits in `path`: its last digit is the last one found scanning from the end
// (a digit at the very first byte does not count), and it reaches back at most
// kMaxSequenceDigits digits. Returns 0 when there is none.
struct DigitRun {
    int32_t start, length;
};
int findLastDigitRun(const char *path, DigitRun *run);

// `path` with `digits` in place of the run. Returns 0 (and an empty `out`) when it does not fit.
int numberedFileName(char *out, int32_t outSize, const char *path, const DigitRun &run, const char *digits);

// From the first file `path` (its digit run gives the start): the last digits whose file opens,
// counting up from the start; stops before the digits wrap around. `seqStart` and `seqEnd` receive
// kSequenceDigitsSize bytes. Returns 0 when the path has no digits.
int probeSequence(const char *path, int (*canOpen)(const char *path, void *context), void *context,
                  char *seqStart, char *seqEnd);

// ---- The animation file ----

// The file for the registry and the switches, pictures written relative to `folder`: an empty
// line, "@back = N,name" per picture, an empty line, the switches seven tags a line, a final
// CR LF. Returns its length, or 0 when there is nothing to write (no picture or no switch) or it
// does not fit in `outSize` bytes.
int32_t writeAnimationFile(const PictureRegistry &registry, const SwitchList &switches, const char *folder,
                           char *out, int32_t outSize);

enum AnimationSave : int32_t {
    kAnimationNotSaved = 0,      // the file could not be written: animationSaveFailure() says why
    kAnimationSaved = 1,
    kAnimationNothingToSave = 2,  // no picture or no switch: no file is written
};

// Saves the recording as `basePath` with the extension "anm", the pictures relative to the
// edit's frameBaseDir. The old file is replaced only by a complete new one. An empty `basePath`
// (no song folder) saves nothing and fails when there is something to save.
AnimationSave saveAnimation(const AnimationEdit &edit, const char *basePath);
const char *animationSaveFailure();
