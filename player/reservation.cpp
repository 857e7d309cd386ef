#include "player/reservation.h"

#include <stdio.h>
#include <string.h>

#include "host/host_messages.h"
#include "resources/texts.h"

enum : uint32_t {
    kCompleteColour = 0x32FFFF,  // red 255, green 255, blue 50
    kWarningColour = 0x3232FF,   // red 255, green 50, blue 50
};

ReservationState reservation;

void startReservations(ReservationState &r) {
    r = ReservationState{};
    for (int32_t &entry : r.reservationQueue) entry = kNoReservation;
}

static ReservationWork work(uint32_t flags, int32_t hostCommand = 0) {
    ReservationWork w = {flags, hostCommand};
    return w;
}

//-----------------------------------------------------------------------------
// Keys
//-----------------------------------------------------------------------------

static int isQueueFull(const ReservationState &r) { return r.reservationCount >= kMaxReservations; }

ReservationWork reservationDigitKey(ReservationState &r, int32_t digit) {
    if (digit < 0 || digit > 9) return work(0);
    if (isQueueFull(r)) {
        uint32_t flags = r.reservationState != kAreaEmpty ? (uint32_t)kRestoreReservationArea : 0u;
        r.reservationTicks = 0;
        r.reservationState = kAreaFull;
        return work(flags);
    }
    size_t typed = strnlen(r.reservationDigits, kReservationDigitsMax);
    if (typed < kReservationDigitsMax) {
        r.reservationDigits[typed] = (char)('0' + digit);
        r.reservationDigits[typed + 1] = 0;
    }
    r.reservationState = kAreaInput;
    return work(kRestoreReservationArea | kDrawReservationInput);
}

// At most five digits: the value always fits, and is counted unsigned all the same.
static uint32_t valueOfDigits(const char *digits) {
    uint32_t value = 0;
    for (int i = 0; i < kReservationDigitsMax && digits[i]; i++) value = value * 10u + (uint32_t)(digits[i] - '0');
    return value;
}

ReservationWork reservationEnterKey(ReservationState &r, int32_t playlistLength) {
    ReservationWork w = work(kHidePointer | kRestoreReservationArea);
    if (isQueueFull(r) || r.reservationDigits[0] == 0) return w;
    uint32_t v = valueOfDigits(r.reservationDigits);
    r.reservationTicks = 0;
    r.reservationDigits[0] = 0;
    if (v >= 1 && playlistLength > 0 && v <= (uint32_t)playlistLength) {
        r.reservationQueue[r.reservationCount++] = (int32_t)v;
        r.reservationState = kAreaComplete;
    } else {
        r.reservationState = kAreaError;
    }
    return w;
}

ReservationWork reservationDeleteKey(ReservationState &r) {
    r.reservationState = kAreaEmpty;
    r.reservationDigits[0] = 0;
    return work(kRestoreReservationArea);
}

//-----------------------------------------------------------------------------
// Tick: the reservation area
//-----------------------------------------------------------------------------

// A notice is drawn on each of its first five ticks and taken away on the sixth.
ReservationWork stepReservationArea(ReservationState &r) {
    if (r.reservationState == kAreaInput) return work(kDrawReservationInput);
    if (r.reservationState < kAreaComplete || r.reservationState > kAreaFull) return work(0);
    if (++r.reservationTicks > kNoticeTicks) {
        r.reservationState = kAreaEmpty;
        return work(kRestoreReservationArea);
    }
    return work(kDrawReservationNotice);
}

//-----------------------------------------------------------------------------
// Tick: taking a reserved song and walking the playlist to it
//-----------------------------------------------------------------------------

int isReservedSongDue(const ReservationState &r, int32_t hostPlayState) {
    return r.reservationCount > 0 && hostPlayState == 0 && r.songChangePhase == kSongChangeIdle;
}

int32_t takeReservedSong(ReservationState &r, int32_t playlistLength) {
    if (r.reservationCount <= 0) return -1;
    int32_t target = r.reservationQueue[0] - 1;
    for (int i = 0; i + 1 < kReservationSlots; i++) r.reservationQueue[i] = r.reservationQueue[i + 1];
    r.reservationQueue[kReservationSlots - 1] = kNoReservation;
    r.reservationCount--;
    // The playlist may have become shorter since the number was accepted.
    if (target < 0 || target >= playlistLength) return -1;
    return target;
}

void beginPlaylistWalk(PlaylistWalk &w, int32_t target, int32_t playlistLength) {
    w.target = target;
    w.command = kCmdNext;
    w.lastPosition = -1;
    w.reversals = 0;
    w.finished = 0;
    // Up to the end and back covers any start and target; a few more for the turns.
    int32_t turns = 2 * (kWalkReversalLimit + 1);
    int32_t length = playlistLength > 0 ? playlistLength : 0;
    w.commandsLeft = length > (INT32_MAX - turns) / 2 ? INT32_MAX : 2 * length + turns;
}

// The position has not moved since the last command: the host is at an end of its playlist (or
// cannot be moved), so the walk turns round, and gives up when turning does not help either.
int32_t stepPlaylistWalk(PlaylistWalk &w, int32_t position) {
    if (w.finished || position == w.target || w.commandsLeft <= 0) {
        w.finished = 1;
        return 0;
    }
    if (position == w.lastPosition) {
        w.command = w.command == kCmdNext ? kCmdPrevious : kCmdNext;
        if (++w.reversals > kWalkReversalLimit) {
            w.finished = 1;
            return 0;
        }
    }
    w.lastPosition = position;
    w.commandsLeft--;
    return w.command;
}

int32_t walkPlaylistTo(const WalkHost &host, int32_t target, int32_t playlistLength) {
    PlaylistWalk w;
    beginPlaylistWalk(w, target, playlistLength);
    for (;;) {
        int32_t position = host.playlistPosition(host.ctx);
        int32_t command = stepPlaylistWalk(w, position);
        if (command == 0) return position;
        host.sendCommand(host.ctx, command);
    }
}

//-----------------------------------------------------------------------------
// Tick: the song change and the idle text
//-----------------------------------------------------------------------------

void beginSongChange(ReservationState &r) {
    r.songChangeTicks = 0;
    r.songChangePhase = kSongChangeTitle;
}

static void stepTitlePhase(ReservationState &r, ReservationWork &w) {
    if (++r.songChangeTicks < kTitlePhaseTicks) return;
    r.songChangeTicks = 0;
    r.songChangePhase = kSongChangeStart;
    r.titleShown = kTitleScreenShown;
    w.flags |= kDrawReservedTitle;
}

static void stepStartPhase(ReservationState &r, ReservationWork &w) {
    if (++r.songChangeTicks == kPlayOnStartPhaseTick) w.hostCommand = kCmdPlay;
    if (r.songChangeTicks < kStartPhaseTicks) return;
    r.songChangeTicks = 0;
    r.songChangePhase = kSongChangeIdle;
    w.flags |= kRestoreTitleBand;
    // The band holds the title screen (and the idle text's place).
    r.titleShown = kNothingShown;
}

// The idle text blinks while the host is stopped and nothing is queued or starting. The title
// screen of a start is not the idle text: it stays until the start is over.
static void stepIdleText(ReservationState &r, int32_t hostPlayState, ReservationWork &w) {
    int idle = hostPlayState == 0 && r.songChangePhase == kSongChangeIdle && r.reservationCount == 0;
    if (!idle) {
        if (r.titleShown == kIdleTextShown) {
            w.flags |= kRestoreIdleRect;
            r.titleShown = kNothingShown;
        }
        return;
    }
    if (r.songChangeTicks == kIdleShowTick) {
        w.flags |= kDrawIdleText;
        r.titleShown = kIdleTextShown;
    } else if (r.songChangeTicks == kIdleHideTick) {
        w.flags |= kRestoreIdleRect;
        r.titleShown = kNothingShown;
    }
    if (++r.songChangeTicks >= kIdleCycleTicks) r.songChangeTicks = 0;
}

ReservationWork stepSongChange(ReservationState &r, int32_t hostPlayState) {
    ReservationWork w = work(0);
    // One after the other: the tick that shows the title is also the first of the second phase.
    if (r.songChangePhase == kSongChangeTitle) stepTitlePhase(r, w);
    if (r.songChangePhase == kSongChangeStart) stepStartPhase(r, w);
    stepIdleText(r, hostPlayState, w);
    return w;
}

//-----------------------------------------------------------------------------
// Texts and places
//-----------------------------------------------------------------------------

int32_t formatReservationInput(char *out, int32_t outSize, const ReservationState &r) {
    if (outSize <= 0) return 0;
    char digits[kReservationDigitsSize];
    size_t typed = strnlen(r.reservationDigits, kReservationDigitsMax);
    memcpy(digits, r.reservationDigits, typed);
    digits[typed] = 0;
    int n = snprintf(out, (size_t)outSize, kTextReservationInput, (int)(r.reservationCount + 1), digits);
    if (n < 0) {
        out[0] = 0;
        return 0;
    }
    return n < outSize ? n : outSize - 1;
}

const char *reservationNoticeText(int32_t state) {
    switch (state) {
    case kAreaComplete: return kTextReservationComplete;
    case kAreaError: return kTextReservationError;
    case kAreaFull: return kTextReservationFull;
    default: return "";
    }
}

uint32_t reservationNoticeColour(int32_t state) {
    return state == kAreaComplete ? kCompleteColour : kWarningColour;
}
