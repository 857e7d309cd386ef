// Animations behind the lyrics: frames declared in an animation file (".anm") and the switches
// that say from which time on each frame is shown.
//
// The file is Shift-JIS text; each line is classified by its start:
//   [back=N,MM:SS:CC][back=...]...   frame switches, tags directly one after another
//   @back = N,name                   a frame: picture `name`, relative to the file's folder
// Other lines are ignored. Letters of "back" may be in any case; after "@back" any run of '=',
// spaces and tabs may follow. Numbers are the bytes before the ',' (at most 10 count), each taken
// as a digit without a test; a time is ((MM * 60) + SS) * 100 + CC hundredths of a second, read
// from fixed positions. A switch of 100 minutes or more is written with all its minute digits
// ("[back=N,123:04:05]"): a tag of exactly that form with three to six minute digits is read
// with them.
#pragma once
#include <stdint.h>

enum {
    kMaxAnimationFileBytes = 500000,  // read from the file at most
    kMaxAnimationLines = 500,         // lines examined at most
    kMaxFrames = kMaxAnimationLines,  // one per "@back" line
    // The shortest tag, "[back=,00:00:00]", has 16 bytes: room for every tag a file can hold.
    kMaxSwitches = kMaxAnimationFileBytes / 16 + 1,
    kFrameNameSize = 500,
};

struct FrameSwitch {
    int32_t time;    // hundredths of a second from the start of the song
    int32_t number;  // frame number
};

// The switches in list order; the one in force is `cursor` (-1 when the list is empty). The
// neighbours of a switch are the entries before and after it.
struct SwitchList {
    FrameSwitch entries[kMaxSwitches];
    int32_t count;
    int32_t cursor;
};

struct FrameDeclaration {
    int32_t number;
    char name[kFrameNameSize];  // as written, relative to the file's folder; empty when too long
};

// An animation as read from its file: the frames in file order and the switches.
struct AnimationFile {
    FrameDeclaration frames[kMaxFrames];
    int32_t frameCount;
    SwitchList switches;
};

// Reads the animation text `data` (at most kMaxAnimationFileBytes of it are looked at) into
// `file`, which it empties first; the cursor is put on the first switch.
void readAnimationFile(const char *data, int32_t size, AnimationFile *file);

// Moves the cursor for the play position: at most one switch forward (when the next switch's
// time is below the position) and then at most one back (when the cursor's own time is above
// it). After a seek the cursor thus catches up one switch per frame.
void stepSwitchCursor(SwitchList *switches, uint32_t positionMs);

// The index of the first frame with `number` among `count` frames, or 0 when none has it (and
// when there are none).
int32_t frameIndexFor(const FrameDeclaration *frames, int32_t count, int32_t number);

// The frame number in force, or -1 when the list is empty.
int32_t currentSwitchNumber(const SwitchList &switches);
