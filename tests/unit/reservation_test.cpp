#include "player/reservation.h"

#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "host/host_messages.h"

// Each test file keeps its helpers in a namespace of its own: the files are compiled in batches.
namespace reservation_test {

// Keys written as text: digits, E for Enter, D for Delete.
static std::string typeKeys(ReservationState &r, const char *keys, int32_t playlistLength,
                            uint32_t *lastFlags = nullptr) {
    ReservationWork w = {0, 0};
    for (const char *k = keys; *k; k++) {
        if (*k == 'E') w = reservationEnterKey(r, playlistLength);
        else if (*k == 'D') w = reservationDeleteKey(r);
        else w = reservationDigitKey(r, *k - '0');
    }
    if (lastFlags) *lastFlags = w.flags;
    std::string queue;
    for (int i = 0; i < r.reservationCount; i++) queue += (i ? " " : "") + std::to_string(r.reservationQueue[i]);
    return queue;
}

static ReservationState freshReservations() {
    ReservationState r;
    memset(&r, 0x5A, sizeof r);  // whatever a previous run left
    startReservations(r);
    return r;
}

TEST(Reservation, StartsEmpty) {
    ReservationState r = freshReservations();
    for (int32_t entry : r.reservationQueue) EXPECT_EQ(entry, kNoReservation);
    EXPECT_EQ(r.reservationCount, 0);
    EXPECT_STREQ(r.reservationDigits, "");
    EXPECT_EQ(r.reservationState + r.reservationTicks + r.songChangePhase + r.songChangeTicks + r.titleShown, 0);
}

TEST(Reservation, Keys) {
    const uint32_t kInput = kRestoreReservationArea | kDrawReservationInput;
    const uint32_t kEnter = kHidePointer | kRestoreReservationArea;
    struct Case {
        const char *keys;
        int32_t playlistLength;
        const char *queue, *digits;
        int32_t state;
        uint32_t lastFlags;
    } cases[] = {
        {"123", 5, "", "123", kAreaInput, kInput},
        {"123456", 5, "", "12345", kAreaInput, kInput},  // the sixth digit is not kept
        {"3E", 5, "3", "", kAreaComplete, kEnter},
        {"00005E", 5, "5", "", kAreaComplete, kEnter},
        {"3E1E", 5, "3 1", "", kAreaComplete, kEnter},
        {"6E", 5, "", "", kAreaError, kEnter},           // past the playlist
        {"0E", 5, "", "", kAreaError, kEnter},
        {"99999E", 5, "", "", kAreaError, kEnter},
        {"1E", 0, "", "", kAreaError, kEnter},           // an empty playlist takes nothing
        {"E", 5, "", "", kAreaEmpty, kEnter},            // without digits only the area is restored
        {"3EE", 5, "3", "", kAreaComplete, kEnter},
        {"12D", 5, "", "", kAreaEmpty, kRestoreReservationArea},
        {"3ED", 5, "3", "", kAreaEmpty, kRestoreReservationArea},
        {"12D4", 5, "", "4", kAreaInput, kInput},
    };
    for (const Case &c : cases) {
        ReservationState r = freshReservations();
        uint32_t flags = 0;
        EXPECT_EQ(typeKeys(r, c.keys, c.playlistLength, &flags), c.queue) << c.keys;
        EXPECT_STREQ(r.reservationDigits, c.digits) << c.keys;
        EXPECT_EQ(r.reservationState, c.state) << c.keys;
        EXPECT_EQ(flags, c.lastFlags) << c.keys;
        EXPECT_EQ(r.reservationTicks, 0) << c.keys;
    }
}

// Eight reservations fill the queue: every further digit shows the "full" notice, and Enter then
// changes nothing but restores the area.
TEST(Reservation, NinthReservationIsRefused) {
    ReservationState r = freshReservations();
    uint32_t flags = 0;
    EXPECT_EQ(typeKeys(r, "1E2E3E4E5E6E7E8E", 9), "1 2 3 4 5 6 7 8");
    typeKeys(r, "9", 9, &flags);
    EXPECT_EQ(r.reservationState, kAreaFull);
    EXPECT_EQ(flags, kRestoreReservationArea);  // the "complete" notice was up
    EXPECT_STREQ(r.reservationDigits, "");
    typeKeys(r, "E", 9, &flags);
    EXPECT_EQ(flags, kHidePointer | kRestoreReservationArea);
    EXPECT_EQ(r.reservationState, kAreaFull);
    EXPECT_EQ(r.reservationCount, 8);
    EXPECT_EQ(r.reservationQueue[8], kNoReservation);

    // With nothing shown, a digit only sets the notice, which the next tick draws.
    r.reservationState = kAreaEmpty;
    r.reservationTicks = 3;
    typeKeys(r, "9", 9, &flags);
    EXPECT_EQ(flags, 0u);
    EXPECT_EQ(r.reservationState, kAreaFull);
    EXPECT_EQ(r.reservationTicks, 0);
    EXPECT_EQ(stepReservationArea(r).flags, (uint32_t)kDrawReservationNotice);
}

// A notice is drawn on five ticks and gone on the sixth; the input stays until Enter or Delete.
TEST(Reservation, AreaTicks) {
    for (int32_t state : {kAreaComplete, kAreaError, kAreaFull}) {
        ReservationState r = freshReservations();
        r.reservationState = state;
        std::string seen;
        for (int tick = 0; tick < 8; tick++) {
            uint32_t flags = stepReservationArea(r).flags;
            seen += flags == kDrawReservationNotice ? 'n' : flags == kRestoreReservationArea ? 'r' : flags == 0 ? '.' : '?';
        }
        EXPECT_EQ(seen, "nnnnnr..") << state;
        EXPECT_EQ(r.reservationState, kAreaEmpty);
    }
    ReservationState r = freshReservations();
    typeKeys(r, "12", 5);
    for (int tick = 0; tick < 20; tick++) EXPECT_EQ(stepReservationArea(r).flags, (uint32_t)kDrawReservationInput);
    EXPECT_EQ(r.reservationState, kAreaInput);
}

TEST(Reservation, Texts) {
    ReservationState r = freshReservations();
    typeKeys(r, "3E12", 5);
    char text[kReservationTextSize];
    int32_t length = formatReservationInput(text, sizeof text, r);
    // "予約入力 2 ： 12": the number the next reservation gets, then the digits.
    EXPECT_STREQ(text, "\x97\x5c\x96\xf1\x93\xfc\x97\xcd 2 \x81" "F 12");
    EXPECT_EQ(length, (int32_t)strlen(text));

    char small[6];
    memset(small, 'x', sizeof small);
    EXPECT_EQ(formatReservationInput(small, sizeof small, r), 5);
    EXPECT_EQ(small[5], 0);
    EXPECT_EQ(formatReservationInput(small, 0, r), 0);

    EXPECT_STREQ(reservationNoticeText(kAreaInput), "");
    EXPECT_STRNE(reservationNoticeText(kAreaComplete), reservationNoticeText(kAreaError));
    EXPECT_STRNE(reservationNoticeText(kAreaError), reservationNoticeText(kAreaFull));
    EXPECT_EQ(reservationNoticeColour(kAreaComplete), 0x32FFFFu);  // red 255, green 255, blue 50
    EXPECT_EQ(reservationNoticeColour(kAreaError), 0x3232FFu);     // red 255, green 50, blue 50
    EXPECT_EQ(reservationNoticeColour(kAreaFull), 0x3232FFu);
}

TEST(Reservation, ReservedSongsLeaveTheQueueOldestFirst) {
    ReservationState r = freshReservations();
    typeKeys(r, "3E5E1E", 5);
    EXPECT_FALSE(isReservedSongDue(r, 1));  // the host plays
    EXPECT_FALSE(isReservedSongDue(r, 3));  // paused
    EXPECT_TRUE(isReservedSongDue(r, 0));
    EXPECT_EQ(takeReservedSong(r, 5), 2);
    EXPECT_EQ(r.reservationCount, 2);
    EXPECT_EQ(r.reservationQueue[0], 5);
    EXPECT_EQ(r.reservationQueue[1], 1);
    EXPECT_EQ(r.reservationQueue[2], kNoReservation);
    // The playlist became shorter meanwhile: the reservation is dropped, never used.
    EXPECT_EQ(takeReservedSong(r, 4), -1);
    EXPECT_EQ(r.reservationCount, 1);
    // A host that answers nothing has an empty playlist.
    EXPECT_EQ(takeReservedSong(r, 0), -1);
    EXPECT_EQ(r.reservationCount, 0);
    EXPECT_EQ(takeReservedSong(r, 5), -1);
    EXPECT_EQ(r.reservationCount, 0);
    EXPECT_FALSE(isReservedSongDue(r, 0));

    r.reservationCount = 1;
    r.songChangePhase = kSongChangeTitle;
    EXPECT_FALSE(isReservedSongDue(r, 0));  // one start at a time
}

// A host's playlist for the walk: it moves on next/previous as told, or not at all.
struct FakePlaylist {
    enum Kind { StopsAtEnds, WrapsRound, Stuck, Wanders } kind;
    int32_t length;
    int32_t position;
    std::string commands;
    int32_t answers = 0;

    static int32_t answerPosition(void *ctx) {
        FakePlaylist &p = *(FakePlaylist *)ctx;
        p.answers++;
        if (p.kind == Wanders) return 100 + p.answers;  // never the same twice, never the target
        return p.position;
    }
    static void carryOut(void *ctx, int32_t command) {
        FakePlaylist &p = *(FakePlaylist *)ctx;
        p.commands += command == kCmdNext ? "N" : command == kCmdPrevious ? "P" : "?";
        int32_t step = command == kCmdNext ? 1 : -1;
        if (p.kind == StopsAtEnds && p.position + step >= 0 && p.position + step < p.length) p.position += step;
        if (p.kind == WrapsRound) p.position = (p.position + step + p.length) % p.length;
    }
    WalkHost host() { return WalkHost{answerPosition, carryOut, this}; }
};

// The walk always ends: at the target, after the turns of a host that does not move, or after at
// most twice the playlist of commands for a host whose answers make no sense.
TEST(Reservation, PlaylistWalk) {
    struct Case {
        FakePlaylist::Kind kind;
        int32_t length, start, target;
        const char *commands;
        int32_t reached;
    } cases[] = {
        {FakePlaylist::StopsAtEnds, 5, 1, 3, "NN", 3},
        {FakePlaylist::StopsAtEnds, 5, 2, 2, "", 2},
        {FakePlaylist::StopsAtEnds, 5, 3, 1, "NNPPP", 1},  // to the end, once more, then back
        {FakePlaylist::StopsAtEnds, 5, 4, 0, "NPPPP", 0},
        {FakePlaylist::StopsAtEnds, 1, 0, 0, "", 0},
        {FakePlaylist::WrapsRound, 5, 3, 1, "NNN", 1},
        {FakePlaylist::Stuck, 5, 2, 4, "NPNPNP", 2},        // five turns, then the song there
        {FakePlaylist::Stuck, 2000000000, 0, 7, "NPNPNP", 0},
    };
    for (const Case &c : cases) {
        FakePlaylist p = {c.kind, c.length, c.start, ""};
        EXPECT_EQ(walkPlaylistTo(p.host(), c.target, c.length), c.reached) << c.commands;
        EXPECT_EQ(p.commands, c.commands);
    }

    FakePlaylist wanderer = {FakePlaylist::Wanders, 5, 0, ""};
    walkPlaylistTo(wanderer.host(), 3, 5);
    EXPECT_EQ(wanderer.commands, std::string(2 * 5 + 2 * (kWalkReversalLimit + 1), 'N'));
    FakePlaylist hugeWanderer = {FakePlaylist::Wanders, 0, 0, ""};
    PlaylistWalk w;
    beginPlaylistWalk(w, 3, INT32_MAX);
    EXPECT_GT(w.commandsLeft, 0) << "no overflow";
    beginPlaylistWalk(w, 3, 0);
    int32_t steps = 0;
    while (stepPlaylistWalk(w, FakePlaylist::answerPosition(&hugeWanderer)) != 0 && steps < 1000) steps++;
    EXPECT_EQ(steps, 2 * (kWalkReversalLimit + 1));
    EXPECT_EQ(stepPlaylistWalk(w, 3), 0) << "a finished walk stays finished";
}

static std::string quietTicks(int n) {
    std::string s;
    for (int i = 0; i < n; i++) s += "[]";
    return s;
}

// The window's tick as the header describes it, against a fake host, logging what it would do:
// "walk NN" (commands), "load i", "dropped", "title", "play", "band", "idle+", "idle-", and the
// area's "input", "notice", "area".
struct TickRunner {
    ReservationState r = freshReservations();
    FakePlaylist host{FakePlaylist::StopsAtEnds, 3, 0, ""};
    int32_t playState = 0;
    int32_t loaded = -1;

    std::string tick() {
        std::string log;
        if (isReservedSongDue(r, playState)) {
            int32_t target = takeReservedSong(r, host.length);
            if (target < 0) return "dropped " + describe(stepReservationArea(r));
            host.commands.clear();
            loaded = walkPlaylistTo(host.host(), target, host.length);
            log += "walk " + host.commands + " load " + std::to_string(loaded) + " ";
            beginSongChange(r);
        }
        log += describe(stepReservationArea(r));
        ReservationWork w = stepSongChange(r, playState);
        if (w.hostCommand == kCmdPlay) playState = 1;
        return log + describe(w);
    }
    std::string ticks(int n) {
        std::string all;
        for (int i = 0; i < n; i++) all += "[" + tick() + "]";
        return all;
    }

    static std::string describe(const ReservationWork &w) {
        std::string s;
        if (w.flags & kRestoreReservationArea) s += "area ";
        if (w.flags & kRestoreTitleBand) s += "band ";
        if (w.flags & kRestoreIdleRect) s += "idle- ";
        if (w.flags & kDrawReservationInput) s += "input ";
        if (w.flags & kDrawReservationNotice) s += "notice ";
        if (w.flags & kDrawReservedTitle) s += "title ";
        if (w.flags & kDrawIdleText) s += "idle+ ";
        if (w.hostCommand == kCmdPlay) s += "play ";
        else if (w.hostCommand) s += "command " + std::to_string(w.hostCommand) + " ";
        return s;
    }
};

// Two reservations played one after the other, each when the host has stopped: the title on the
// sixth tick, play on the third tick of the second phase, the band restored on its eighth.
TEST(Reservation, ReservedSongsStartWhenTheHostStops) {
    TickRunner t;
    typeKeys(t.r, "2E3E", 3);
    EXPECT_EQ(t.ticks(8),
              "[walk N load 1 notice ][notice ][notice ][notice ][notice ][area title ][][play ]");
    EXPECT_EQ(t.r.titleShown, kTitleScreenShown) << "the title stays while the song starts";
    EXPECT_EQ(t.ticks(5), "[][][][][band ]");
    EXPECT_EQ(t.r.songChangePhase, kSongChangeIdle);
    EXPECT_EQ(t.r.titleShown, kNothingShown);
    EXPECT_EQ(t.ticks(20), quietTicks(20)) << "nothing while the host plays";
    t.playState = 0;  // the song ended
    EXPECT_EQ(t.ticks(1), "[walk N load 2 ]");
    EXPECT_EQ(t.ticks(7), "[][][][][title ][][play ]");
    EXPECT_EQ(t.loaded, 2);
    EXPECT_EQ(t.r.reservationCount, 0);
}

// The idle text blinks only while the host is stopped with nothing queued: on for five ticks, off
// for five; it is taken away as soon as the host plays or a start begins.
TEST(Reservation, IdleTextBlinksOnlyWhileStoppedAndEmpty) {
    TickRunner t;
    EXPECT_EQ(t.ticks(12), "[][idle+ ][][][][][idle- ][][][][][idle+ ]");
    EXPECT_EQ(t.r.titleShown, kIdleTextShown);
    t.playState = 1;
    EXPECT_EQ(t.ticks(12), "[idle- ]" + quietTicks(11));
    t.playState = 3;
    EXPECT_EQ(t.ticks(12), quietTicks(12)) << "paused";
    t.playState = 0;
    for (int tick = 0; tick < kIdleCycleTicks && t.r.titleShown != kIdleTextShown; tick++) t.tick();
    EXPECT_EQ(t.r.titleShown, kIdleTextShown);
    typeKeys(t.r, "1E", 3);
    EXPECT_EQ(t.ticks(1), "[walk  load 0 notice idle- ]");
}

// A reservation that no longer lies within the playlist is dropped; the tick ends there.
TEST(Reservation, DroppedReservationEndsTheTick) {
    TickRunner t;
    typeKeys(t.r, "3E2E", 3);
    t.host.length = 2;
    EXPECT_EQ(t.ticks(1), "[dropped notice ]");
    EXPECT_EQ(t.r.reservationCount, 1);
    EXPECT_EQ(t.loaded, -1);
    EXPECT_EQ(t.ticks(1), "[walk N load 1 notice ]");
}

}  // namespace reservation_test
