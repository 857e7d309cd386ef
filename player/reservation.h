// Song reservations in the full-screen player, karaoke style: playlist numbers typed on the numeric
// keypad go into a queue; when the host has stopped, the next reserved song is selected in the
// playlist, its title is shown large and it starts. While the host is stopped and nothing is
// queued, an idle text blinks.
//
// Everything here depends only on the state and on the host's answers passed in; what to draw,
// restore or send comes back. Times are counted in ticks of the window's timer, because the host
// stops calling Render while it is stopped. How the window uses it:
//
//   keypad digit   carry out reservationDigitKey(reservation, digit)
//   Enter          carry out reservationEnterKey(reservation, playlist length)    (query 124)
//   Delete         carry out reservationDeleteKey(reservation)
//   tick           dropped = 0;
//                  if (isReservedSongDue(reservation, hostPlayState)) {
//                      target = takeReservedSong(reservation, playlist length);
//                      if (target < 0) dropped = 1 (the number left the playlist);
//                      else: reached = walkPlaylistTo(host, target, playlist length);
//                            load and show the song at `reached` (without the display's own
//                            title screen); beginSongChange(reservation);
//                  }
//                  carry out stepReservationArea(reservation);
//                  unless dropped, carry out stepSongChange(reservation, hostPlayState);
//
// The area's step does not depend on the start, so it may come after it: setting up the new song
// clears the screen, and the area drawn afterwards stays.
//
// "Carry out" means: the restores of the returned ReservationWork first, then its drawing, then
// its host command.
#pragma once
#include <stdint.h>

enum {
    kReservationSlots = 10,  // the queue's room; at most kMaxReservations are accepted
    kNoReservation = 65535,  // an unused queue entry
    kMaxReservations = 8,
    kReservationDigitsMax = 5,
    kReservationDigitsSize = kReservationDigitsMax + 1,
    kReservationTextSize = 64,

    // Timing (ticks).
    kNoticeTicks = 5,          // a notice is shown this many ticks and gone on the next
    kTitlePhaseTicks = 6,      // the title screen appears on this tick of the first phase
    kStartPhaseTicks = 8,      // the second phase ends on this tick
    kPlayOnStartPhaseTick = 3, // the host is told to play on this tick of the second phase
    kIdleShowTick = 1,         // the idle text blinks on at this count ...
    kIdleHideTick = 6,         // ... and off at this one
    kIdleCycleTicks = 10,

    // The walk through the playlist.
    kWalkReversalLimit = 5,
};

// What the reservation area shows.
enum ReservationAreaState : int32_t {
    kAreaEmpty = 0,
    kAreaInput = 1,     // the digits typed so far
    kAreaComplete = 2,  // "予約完了！"
    kAreaError = 3,     // "予約エラー！"
    kAreaFull = 4,      // "予約が一杯です！"
};

// Starting a reserved song.
enum SongChangePhase : int32_t {
    kSongChangeIdle = 0,
    kSongChangeTitle = 1,  // waiting to show the reserved song's title
    kSongChangeStart = 2,  // the title is up; the song is started on the way
};

// What is on the screen over the picture and has to be erased again.
enum ShownText : int32_t {
    kNothingShown = 0,
    kIdleTextShown = 1,
    kTitleScreenShown = 2,
};

struct ReservationState {
    int32_t reservationQueue[kReservationSlots];  // playlist numbers counted from 1, oldest first
    int32_t reservationCount;
    char reservationDigits[kReservationDigitsSize];
    int32_t reservationState;  // ReservationAreaState
    int32_t reservationTicks;  // ticks since a notice appeared
    int32_t songChangePhase;   // SongChangePhase
    int32_t songChangeTicks;   // ticks of the phases, and of the idle blink
    int32_t titleShown;        // ShownText
};

// The player's reservations, from its start to its end; nothing is kept after it.
extern ReservationState reservation;

// Work for the window to carry out, in this order: restores, drawing, the host command.
enum ReservationWorkFlags : uint32_t {
    // The places are the display's (player/player_layout.h); restores copy from the back buffer.
    kRestoreReservationArea = 1u << 0,
    kRestoreTitleBand = 1u << 1,
    kRestoreIdleRect = 1u << 2,
    kDrawReservationInput = 1u << 3,   // formatReservationInput in white
    kDrawReservationNotice = 1u << 4,  // reservationNoticeText in its colour
    kDrawReservedTitle = 1u << 5,      // the song's title and artist large, with their shadows
    kDrawIdleText = 1u << 6,           // kTextReservationIdle in white, centred, 64-pixel font
    kHidePointer = 1u << 7,
};

struct ReservationWork {
    uint32_t flags;       // ReservationWorkFlags
    int32_t hostCommand;  // 0, or a host command to post
};

// A fresh queue: every entry unused, nothing typed, nothing shown.
void startReservations(ReservationState &r);

// The keys (player only). `digit` is 0 to 9; `playlistLength` is the host's answer to query 124.
ReservationWork reservationDigitKey(ReservationState &r, int32_t digit);
ReservationWork reservationEnterKey(ReservationState &r, int32_t playlistLength);
ReservationWork reservationDeleteKey(ReservationState &r);

// The reservation area's share of a tick: the input or the notice drawn again, a notice taken away
// after its time.
ReservationWork stepReservationArea(ReservationState &r);

// 1 when the next reserved song should be started now: something is queued, the host is stopped
// and no start is under way.
int isReservedSongDue(const ReservationState &r, int32_t hostPlayState);

// Takes the oldest reservation off the queue. Returns its playlist position (counted from 0), or -1
// when it no longer lies within the playlist of `playlistLength` entries (it is dropped).
int32_t takeReservedSong(ReservationState &r, int32_t playlistLength);

// The walk to a playlist position with the host's next/previous commands, one step per answer of
// the host's playlist position. The host may stop at its ends (then the walk turns round), wrap
// round, or not move at all (then the walk gives up after kWalkReversalLimit reversals); a walk
// also never sends more commands than twice the playlist's length and a few turns need.
struct PlaylistWalk {
    int32_t target;
    int32_t command;       // the direction: kCmdNext or kCmdPrevious
    int32_t lastPosition;  // the position before the last command; -1 before the first
    int32_t reversals;
    int32_t commandsLeft;
    int32_t finished;
};

void beginPlaylistWalk(PlaylistWalk &w, int32_t target, int32_t playlistLength);
// The command to send after the host answered `position`, or 0 when the walk is over (the target
// is reached, or the host cannot be moved there).
int32_t stepPlaylistWalk(PlaylistWalk &w, int32_t position);

// The host as the walk needs it: its playlist position (query 125) and the next/previous commands,
// sent and waited for.
struct WalkHost {
    int32_t (*playlistPosition)(void *ctx);
    void (*sendCommand)(void *ctx, int32_t command);
    void *ctx;
};

// Walks the host's playlist to `target`; returns the position the host answered last.
int32_t walkPlaylistTo(const WalkHost &host, int32_t target, int32_t playlistLength);

// The reserved song is loaded: its title screen follows after a few ticks.
void beginSongChange(ReservationState &r);

// The song change's and the idle text's share of a tick.
ReservationWork stepSongChange(ReservationState &r, int32_t hostPlayState);

// The texts of the reservation area: kTextReservationIdle of "resources/texts.h", and
// "予約入力 %d ： %s" with the number the next reservation will get and the digits. Returns the
// text's length.
int32_t formatReservationInput(char *out, int32_t outSize, const ReservationState &r);
// The notice of states 2 to 4 and its colour (0x00BBGGRR); an empty text for the other states.
const char *reservationNoticeText(int32_t state);
uint32_t reservationNoticeColour(int32_t state);

enum : uint32_t { kReservationTextColour = 0xFFFFFF };
