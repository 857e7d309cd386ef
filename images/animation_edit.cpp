/*
 * Keeps the recorder's animation state in one global edit: pictures registered into a numbered
 * registry and bound to the nine key slots, switches appended as keys are pressed or a sequence
 * advances, and the text written from both. registerPicture gives each slot a registry number.
 * pressPictureKey and stepSequence turn that number into a switch at the play position through
 * appendSwitch, which keeps the list ordered by time. A sequence relies on its files having been
 * registered in order, so its numbers follow from the slot's last number and its digit range.
 * saveAnimation formats the registry and switches with writeAnimationFile and writes the file only
 * when all of it fit.
 */
#include "images/animation_edit.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "lyrics/lyrics_path.h"
#include "lyrics/lyrics_writer.h"
#include "resources/texts.h"

AnimationEdit animationEdit;

//-----------------------------------------------------------------------------
// [SECTION] Folders
//-----------------------------------------------------------------------------

static int copyWhole(char *out, int32_t outSize, const char *text, int32_t length) {
    // A text that would need the last byte for its terminator is refused whole rather than cut:
    // with outSize 10, length 9 fits and length 10 leaves `out` empty.
    if (length < 0 || length >= outSize) {
        out[0] = '\0';
        return 0;
    }
    memcpy(out, text, (size_t)length);
    out[length] = '\0';
    return 1;
}

void setPictureFolders(AnimationEdit *edit, const char *backPath, const char *songPath) {
    int32_t length;
    if (backPath && backPath[0]) {
        length = (int32_t)strlen(backPath);
        // Only one trailing '\' is removed: "C:\pics\" becomes "C:\pics". A path too long for
        // frameBaseDir leaves it empty.
        if (backPath[length - 1] == '\\') length--;
        copyWhole(edit->frameBaseDir, kPathSize, backPath, length);
    } else {
        // Without a pictures folder the song's folder is used: the bytes before its file name,
        // less the '\' that ends them.
        const char *name = fileNamePart(songPath);
        length = (int32_t)(name - songPath);
        if (length > 0 && songPath[length - 1] == '\\') length--;
        copyWhole(edit->frameBaseDir, kPathSize, songPath, length);
    }
    // The whole buffer is copied, so after a song change the browse folder equals the base folder,
    // even when that is empty.
    memcpy(edit->lastBrowseDir, edit->frameBaseDir, kPathSize);
}

static unsigned char lowerAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? (unsigned char)(c + 32) : c; }

int isInsideFolder(const char *path, const char *folder) {
    size_t n = strlen(folder);
    // A path shorter than the folder ends the loop at its terminating zero, which differs from the
    // folder byte there, so no byte past the path is read.
    if (n == 0) return 0;
    for (size_t i = 0; i < n; i++)
        if (lowerAscii((unsigned char)path[i]) != lowerAscii((unsigned char)folder[i])) return 0;
    // The '\' marks the boundary: folder "C:\songs" holds "C:\songs\a.jpg" (path[8] is '\'), but
    // neither "C:\songs2\a.jpg" nor the path "C:\songs" itself.
    return folder[n - 1] == '\\' || path[n] == '\\';
}

const char *pathBelowFolder(const char *path, const char *folder) {
    if (!isInsideFolder(path, folder)) return path;
    const char *below = path + strlen(folder);
    // A folder that ends in '\' has already taken it, so only a folder written without one leaves
    // a '\' to skip.
    return *below == '\\' ? below + 1 : below;
}

int copyFolderPart(char *out, int32_t outSize, const char *path) {
    const char *name = fileNamePart(path);
    if (name == path) {
        out[0] = '\0';
        return 0;
    }
    return copyWhole(out, outSize, path, (int32_t)(name - path));
}

//-----------------------------------------------------------------------------
// [SECTION] Registry
//-----------------------------------------------------------------------------

const PictureEntry *findPictureNumbered(const PictureRegistry &registry, int32_t number) {
    for (int32_t i = 0; i < registry.count; i++)
        if (registry.entries[i].number == number) return &registry.entries[i];
    return nullptr;
}

static const PictureEntry *findPicturePath(const PictureRegistry &registry, const char *path) {
    for (int32_t i = 0; i < registry.count; i++)
        if (strcmp(registry.entries[i].path, path) == 0) return &registry.entries[i];
    return nullptr;
}

// One above the largest number rather than count + 1, so a new number never repeats an existing
// one; an empty registry gives 1.
static int32_t nextPictureNumber(const PictureRegistry &registry) {
    int32_t largest = 0;
    for (int32_t i = 0; i < registry.count; i++)
        if (registry.entries[i].number > largest) largest = registry.entries[i].number;
    return largest + 1;
}

int registerPicture(AnimationEdit *edit, int32_t slot, const char *path, const PictureSource &source) {
    if (slot < 0 || slot >= kPictureSlots || !path) return 0;
    // Checked even for a known path, so a file gone since its registration is not bound again.
    if (!source.canOpen(path, source.context)) return 0;
    // A known path reuses its entry and makes no second thumbnail.
    if (const PictureEntry *known = findPicturePath(edit->registry, path)) {
        edit->slots[slot].frameNumber = known->number;
        return 1;
    }
    PictureRegistry &registry = edit->registry;
    // Both limits are tested before the thumbnail is made, so a refused path leaves no thumbnail
    // without an owner, and the copy below always fits.
    if (registry.count >= kMaxPictures || strlen(path) >= kPathSize) return 0;
    void *thumbnail = source.makeThumbnail(path, source.context);
    if (!thumbnail) return 0;
    PictureEntry &entry = registry.entries[registry.count];
    // Computed before count grows, so only the existing entries are compared.
    entry.number = nextPictureNumber(registry);
    copyWhole(entry.path, kPathSize, path, (int32_t)strlen(path));
    entry.thumbnail = thumbnail;
    registry.count++;
    edit->slots[slot].frameNumber = entry.number;
    return 1;
}

// Slots keep their frameNumber and sequence digits; only their path and sequence flag are cleared.
void freeAnimationEdit(AnimationEdit *edit, void (*releaseThumbnail)(void *thumbnail)) {
    for (int32_t i = 0; i < edit->registry.count; i++)
        if (releaseThumbnail && edit->registry.entries[i].thumbnail) releaseThumbnail(edit->registry.entries[i].thumbnail);
    edit->registry.count = 0;
    edit->switches.count = 0;
    edit->switches.cursor = -1;
    for (PictureSlot &slot : edit->slots) {
        slot.isSequence = 0;
        slot.path[0] = '\0';
    }
    // A zeroed run has activeSequence 0, which stepSequence treats as no sequence.
    edit->run = SequenceRun{};
}

//-----------------------------------------------------------------------------
// [SECTION] Switches
//-----------------------------------------------------------------------------

int appendSwitch(SwitchList *switches, int32_t time, int32_t number) {
    // Walks back over the tail at or after `time`, so times stay strictly increasing: 100, 200,
    // 300 with a new switch at 200 become 100, 200 (the new number). The limit is checked after
    // this, so re-recording over a full list can still succeed.
    int32_t kept = switches->count;
    while (kept > 0 && switches->entries[kept - 1].time >= time) kept--;
    if (kept >= kMaxRecordedSwitches) return 0;
    switches->entries[kept] = FrameSwitch{time, number};
    switches->count = kept + 1;
    switches->cursor = kept;
    return 1;
}

// The registry number of a sequence's first file: its files were registered in order.
static int32_t sequenceFirstNumber(const PictureSlot &slot) {
    // Example: seqStart "001", seqEnd "005" and frameNumber 7 (the last file) give 7 - 5 + 1 = 3,
    // so the files are numbers 3 to 7.
    return slot.frameNumber - (int32_t)digitsValue(slot.seqEnd) + (int32_t)digitsValue(slot.seqStart);
}

static int recordPicture(AnimationEdit *edit, int32_t number, uint32_t positionMs) {
    // The registry numbers from 1, so a slot whose number is 0 records nothing.
    if (number == 0 || !findPictureNumbered(edit->registry, number)) return 0;
    // Milliseconds become hundredths of a second, the unit of FrameSwitch::time; 12345 ms is time
    // 1234.
    return appendSwitch(&edit->switches, (int32_t)(positionMs / 10u), number);
}

int pressPictureKey(AnimationEdit *edit, int32_t slot, uint32_t positionMs) {
    if (slot < 0 || slot >= kPictureSlots) return 0;
    const PictureSlot &s = edit->slots[slot];
    int32_t number;
    if (s.isSequence) {
        // Pressing a sequence key restarts it from step 0 at this position, even when it is
        // already running.
        edit->run = SequenceRun{slot + 1, positionMs, 0};
        number = sequenceFirstNumber(s);
    } else {
        // A single picture stops any running sequence.
        edit->run.activeSequence = 0;
        number = s.frameNumber;
    }
    return recordPicture(edit, number, positionMs);
}

int stepSequence(AnimationEdit *edit, uint32_t positionMs) {
    SequenceRun &run = edit->run;
    if (run.activeSequence < 1 || run.activeSequence > kPictureSlots) return 0;
    const PictureSlot &s = edit->slots[run.activeSequence - 1];
    // The 64-bit sum keeps a large start or wait from wrapping. Example: started at 1000 ms with
    // 200 ms a frame, step 1 is due at 1200 ms and step 2 at 1400 ms. A position before that, as
    // after a seek back, makes nothing due.
    uint64_t due = (uint64_t)run.startTimeMs + (uint64_t)s.seqWait * (uint64_t)(run.step + 1);
    if (due > positionMs) return 0;
    // The steps after the first file: "001" to "005" gives 4.
    int64_t lastStep = (int64_t)digitsValue(s.seqEnd) - (int64_t)digitsValue(s.seqStart);
    // Past the last file. A run that does not loop stays active, so every later call comes back
    // here and returns 0.
    if (run.step + 1 > lastStep) {
        if (!s.seqLoop) return 0;  // ended: stays on its last frame
        // Looping records the first file again and measures the next waits from now.
        run.step = 0;
        run.startTimeMs = positionMs;
    } else {
        run.step++;
    }
    return recordPicture(edit, sequenceFirstNumber(s) + run.step, positionMs);
}

//-----------------------------------------------------------------------------
// [SECTION] Numbered files
//-----------------------------------------------------------------------------

static int isDigit(char c) { return c >= '0' && c <= '9'; }

// At most kMaxSequenceDigits digits, so the value stays below 10^9 and fits; reading stops at the
// first non-digit, so an empty text gives 0.
uint32_t digitsValue(const char *digits) {
    uint32_t value = 0;
    for (int32_t i = 0; i < kMaxSequenceDigits && isDigit(digits[i]); i++) value = value * 10u + (uint32_t)(digits[i] - '0');
    return value;
}

// Carries from the last byte: in "009" the '9' turns to '0' and then the '0' to '1'. An empty text
// returns 0 at once.
int incrementDigits(char *digits) {
    for (int32_t i = (int32_t)strlen(digits) - 1; i >= 0; i--) {
        if (!isDigit(digits[i])) return 0;
        if (digits[i] != '9') {
            digits[i]++;
            return 1;
        }
        digits[i] = '0';
    }
    return 0;
}

// Example: "TEST001.jpg" has its last digit at index 6, and the run reaches back to index 4,
// giving start 4 and length 3. A longer run keeps only its last kMaxSequenceDigits digits.
int findLastDigitRun(const char *path, DigitRun *run) {
    int32_t end = (int32_t)strlen(path) - 1;
    while (end > 0 && !isDigit(path[end])) end--;
    // `end` stops at index 0 without testing it, so an empty path, or one whose only digit is its
    // first byte, has no run.
    if (end <= 0) return 0;
    int32_t start = end;
    while (start > 0 && isDigit(path[start - 1]) && end - start + 1 < kMaxSequenceDigits) start--;
    run->start = start;
    run->length = end - start + 1;
    return 1;
}

int numberedFileName(char *out, int32_t outSize, const char *path, const DigitRun &run, const char *digits) {
    int32_t pathLength = (int32_t)strlen(path);
    if (run.start < 0 || run.length < 0 || run.start + run.length > pathLength) {
        out[0] = '\0';
        return 0;
    }
    // The bytes before the run, the new digits, then the rest: "TEST001.jpg" with run {4, 3} and
    // "002" becomes "TEST002.jpg". The digits may differ in width from the run.
    int n = snprintf(out, (size_t)outSize, "%.*s%s%s", (int)run.start, path, digits, path + run.start + run.length);
    if (n < 0 || n >= outSize) {
        out[0] = '\0';
        return 0;
    }
    return 1;
}

int probeSequence(const char *path, int (*canOpen)(const char *path, void *context), void *context,
                  char *seqStart, char *seqEnd) {
    DigitRun run;
    // seqEnd stays empty when not even the first file opens; the result is still 1 because the
    // path has digits.
    seqEnd[0] = '\0';
    if (!findLastDigitRun(path, &run)) {
        seqStart[0] = '\0';
        return 0;
    }
    copyWhole(seqStart, kSequenceDigitsSize, path + run.start, run.length);
    char digits[kSequenceDigitsSize];
    memcpy(digits, seqStart, sizeof digits);
    char name[kPathSize];
    // Each file that opens becomes the end. The loop stops at the first gap, at a name that does
    // not fit, or when the digits would wrap to all zeros.
    while (numberedFileName(name, sizeof name, path, run, digits) && canOpen(name, context)) {
        memcpy(seqEnd, digits, kSequenceDigitsSize);
        if (!incrementDigits(digits)) break;
    }
    return 1;
}

//-----------------------------------------------------------------------------
// [SECTION] The animation file
//-----------------------------------------------------------------------------

struct FileOutput {
    char *bytes;
    int32_t size, length;
    // Set by the first piece that does not fit; later pieces are then skipped, so a cut file is
    // never reported as written.
    int full;
};

static void appendFormatted(FileOutput &out, const char *format, ...) __attribute__((format(printf, 2, 3)));

static void appendFormatted(FileOutput &out, const char *format, ...) {
    if (out.full) return;
    va_list args;
    va_start(args, format);
    int n = vsnprintf(out.bytes + out.length, (size_t)(out.size - out.length), format, args);
    va_end(args);
    // vsnprintf has already written a cut piece by then, but length is not advanced, and `full`
    // makes the result 0.
    if (n < 0 || n >= out.size - out.length) {
        out.full = 1;
        return;
    }
    out.length += n;
}

int32_t writeAnimationFile(const PictureRegistry &registry, const SwitchList &switches, const char *folder,
                           char *out, int32_t outSize) {
    if (registry.count <= 0 || switches.count <= 0 || !out || outSize <= 0) return 0;
    FileOutput file = {out, outSize, 0, 0};
    appendFormatted(file, "\r\n");
    // Pictures below the folder are written relative to it; any other keeps its full path.
    for (int32_t i = 0; i < registry.count; i++)
        appendFormatted(file, "@back = %d,%s\r\n", (int)registry.entries[i].number,
                        pathBelowFolder(registry.entries[i].path, folder));
    appendFormatted(file, "\r\n");
    for (int32_t i = 0; i < switches.count; i++) {
        const FrameSwitch &s = switches.entries[i];
        uint32_t t = s.time < 0 ? 0u : (uint32_t)s.time;
        // Time 12345 gives minutes 2, seconds 3 and hundredths 45, so "02:03:45". One hundred
        // minutes or more print all their digits, the long form readLongTime accepts. Negative
        // times are written as 0.
        appendFormatted(file, "[back=%d,%02u:%02u:%02u]", (int)s.number, t / 6000u, t / 100u % 60u, t % 100u);
        // A line break follows every seventh tag. When the count is a multiple of seven, the final
        // CR LF below adds an empty line, which the reader ignores.
        if ((i + 1) % kSwitchesPerLine == 0) appendFormatted(file, "\r\n");
    }
    appendFormatted(file, "\r\n");
    return file.full ? 0 : file.length;
}

// The reason for the last kAnimationNotSaved result; saveAnimation resets it at each call.
static const char *saveFailure = "";

const char *animationSaveFailure() { return saveFailure; }

AnimationSave saveAnimation(const AnimationEdit &edit, const char *basePath) {
    saveFailure = "";
    if (edit.registry.count <= 0 || edit.switches.count <= 0) return kAnimationNothingToSave;
    // Static because of its size, so one buffer is shared by every call.
    static char bytes[kMaxWrittenAnimationBytes];
    // Formatted before the target is checked, so a text that did not fit (size 0) is reported only
    // after the path checks pass.
    int32_t size = writeAnimationFile(edit.registry, edit.switches, edit.frameBaseDir, bytes, sizeof bytes);
    char target[kPathSize];
    if (!basePath || !basePath[0]) {
        saveFailure = kTextAnimationNoFolder;
        return kAnimationNotSaved;
    }
    if (!replaceExtension(target, sizeof target, basePath, "anm")) {
        saveFailure = kTextWritePathTooLong;
        return kAnimationNotSaved;
    }
    if (size <= 0 || !writeFileReplacing(target, bytes, size)) {
        // Size 0 here can only mean the text did not fit, since the nothing-to-save case returned
        // earlier; otherwise lyricsWriteFailure() gives the reason.
        saveFailure = size <= 0 ? kTextAnimationTooLarge : lyricsWriteFailure();
        return kAnimationNotSaved;
    }
    return kAnimationSaved;
}
