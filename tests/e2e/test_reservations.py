"""Keypad reservations in the full-screen player, driven by `tick` steps on the virtual clock:
the host's command log shows the walk through the playlist and the start; captures show the
reservation area (top right, from (480, 16)), the reserved song's title screen and the idle text.

Places and colours: the area's notices at (500, 16), "complete" in (255, 255, 50), errors in
(255, 50, 50); the title screen in rows 100 to 399 with the title's shadow (10, 10, 200) above the
artist's (200, 20, 20); the idle text white around the screen's centre."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from harness import Bitmap, check, close, main, run_host, with_files  # noqa: E402

NUMPAD = 96
ENTER = 13
DELETE = 46

SONGS = [("alpha", "Alpha", "First"), ("beta", "Beta", "Second"), ("gamma", "Gamma", "Third")]
FILES = {"%s.moa" % name: "@title=%s\n@artist=%s\n[00:01:00]la la la[00:03:00]\n" % (title, artist)
         for name, title, artist in SONGS}
FILES["moa_amp.ini"] = "[KARAOKE player]\nDisplayTitle=0\n"
PLAYLIST = "".join("playlist $DIR\\%s.mp3|%s|200\n" % (name, title) for name, title, _ in SONGS)

AREA = (480, 16, 640, 56)
TITLE_BAND = (0, 100, 640, 360)  # the lyric lines start at row 374
COMPLETE = (255, 255, 50)
WARNING = (255, 50, 50)
WHITE = (255, 255, 255)
TITLE_SHADOW = (10, 10, 200)
ARTIST_SHADOW = (200, 20, 20)
SUNG_OUTLINE = (80, 80, 255)  # the sung version's outer ring (FontColorB1)


def keys(*codes):
    return "".join("key %d\n" % c for c in codes)


def reserve(number):
    """The digits of `number` on the numeric keypad, then Enter."""
    return keys(*[NUMPAD + int(d) for d in str(number)], ENTER)


def ticks(first, last):
    """Ticks `first` to `last`, each followed by a log line naming it."""
    return "".join("tick\nlog tick %d\n" % n for n in range(first, last + 1))


def run_player(name, steps, state="stop"):
    script = PLAYLIST + "select 0\n" + state + "\ninit\n" + steps + "quit\n"
    return run_host(name, script, setup=with_files(FILES))


def capture(run, name):
    path = run.file(name)
    check(os.path.exists(path), "capture " + name, run)
    return Bitmap(path)


def pixels(bmp, box, colour=None):
    """The pixels of box (x0, y0, x1, y1) that are not black, or close to `colour`."""
    x0, y0, x1, y1 = box
    found = []
    for y in range(y0, y1):
        for x in range(x0, x1):
            p = bmp.pixel(x, y)
            if (p != (0, 0, 0)) if colour is None else close(p, colour, 12):
                found.append((x, y))
    return found


def commands_after_tick(run, n):
    """The commands the tick `n` sent (logged between its tick step and its log line)."""
    result, tick = [], 0
    for line in run.lines:
        if line.startswith("log tick "):
            tick = int(line.split()[2])
        elif line.startswith("command ") and tick == n - 1:
            result.append(int(line.split()[1]))
    return result


def test_two_reservations_one_after_the_other():
    steps = (reserve(2) + reserve(3) + ticks(1, 1) + "capture $DIR\\notice.bmp\n" + ticks(2, 6) +
             "capture $DIR\\title.bmp\n" + ticks(7, 13) + "capture $DIR\\restored.bmp\n" +
             ticks(14, 20) +
             "stop\n" + ticks(21, 28) + "capture $DIR\\second.bmp\n" + "state\n")
    run = run_player("r_two", steps)
    check(run.has("log tick 28"), "the run got through its ticks", run)

    # The first reservation: on tick 1 the walk 0 -> 1 (the host has stopped), on tick 8 play.
    for n in range(1, 29):
        expected = {1: [40048], 8: [40045], 21: [40048], 28: [40045]}.get(n, [])
        check(commands_after_tick(run, n) == expected,
              "tick %d sends %s, not %s" % (n, expected, commands_after_tick(run, n)), run)
    check(run.has("state entry 2 of 3, play 1"), "the second reserved song plays at the end", run)

    notice = capture(run, "notice.bmp")
    check(len(pixels(notice, AREA, COMPLETE)) > 20, "the complete notice in its colour", run)
    check(min(x for x, _ in pixels(notice, AREA)) >= 500, "the notice starts at column 500")

    title = capture(run, "title.bmp")
    check(not pixels(title, AREA), "the notice gone after five ticks")
    title_shadow = pixels(title, TITLE_BAND, TITLE_SHADOW)
    artist_shadow = pixels(title, TITLE_BAND, ARTIST_SHADOW)
    white = pixels(title, TITLE_BAND, WHITE)
    check(len(title_shadow) > 200 and len(artist_shadow) > 200 and len(white) > 100,
          "title screen: %d title shadow, %d artist shadow, %d white pixels"
          % (len(title_shadow), len(artist_shadow), len(white)), run)
    mean = lambda ps: sum(y for _, y in ps) / len(ps)
    check(mean(title_shadow) < mean(artist_shadow), "the title above the artist")
    # Left of centre by a tenth of the width: the white letters' middle lies left of 320.
    white_xs = [x for x, _ in white]
    check((min(white_xs) + max(white_xs)) / 2 < 320, "the title screen left of centre")

    restored = capture(run, "restored.bmp")
    check(not pixels(restored, TITLE_BAND), "the title band restored on the eighth tick of the start")
    second = capture(run, "second.bmp")
    check(len(pixels(second, TITLE_BAND, TITLE_SHADOW)) > 200, "the second title screen", run)


def test_reserved_song_reached_while_stopped_is_shown_from_its_start():
    # The first song stops 1.4 s in, its line (from 1.0 s) partly sung; the reserved song's line,
    # also from 1.0 s, shows unsung until play begins.
    steps = ("play\npos 1400\nrender 3\ncapture $DIR\\playing.bmp\nstop\n" + reserve(2) + ticks(1, 1) +
             "render 2\ncapture $DIR\\reserved.bmp\n")
    run = run_player("r_from_start", steps)
    check(run.has("log tick 1"), "the run got through its ticks", run)
    lines = (0, 360, 640, 470)
    check(len(pixels(capture(run, "playing.bmp"), lines, SUNG_OUTLINE)) > 20, "the first song's line partly sung", run)
    check(not pixels(capture(run, "reserved.bmp"), lines, SUNG_OUTLINE), "the reserved song's line not sung yet", run)


def test_input_errors_and_limits():
    steps = (reserve(4) + ticks(1, 1) + "capture $DIR\\error.bmp\n" + ticks(2, 6) +
             # Six digits keep five: the input looks the same after the sixth.
             keys(NUMPAD + 1, NUMPAD + 2, NUMPAD + 3, NUMPAD + 4, NUMPAD + 5) + "capture $DIR\\five.bmp\n" +
             keys(NUMPAD + 6) + "capture $DIR\\six.bmp\n" +
             keys(DELETE) + ticks(7, 7) + "capture $DIR\\deleted.bmp\n" +
             keys(ENTER) + ticks(8, 8) + "capture $DIR\\enter.bmp\n" +
             "".join(reserve(1) for _ in range(8)) + ticks(9, 14) +
             keys(NUMPAD + 2) + ticks(15, 15) + "capture $DIR\\full.bmp\n" +
             keys(ENTER) + ticks(16, 16) + "capture $DIR\\full_enter.bmp\n")
    # The host plays: nothing reserved starts meanwhile.
    run = run_player("r_errors", steps, state="play")
    check(run.has("log tick 16"), "the run got through its ticks", run)
    check(not run.find("command "), "no command while the host plays", run)

    error = capture(run, "error.bmp")
    error_pixels = pixels(error, AREA, WARNING)
    check(len(error_pixels) > 20, "4 is past the three songs: the error notice", run)
    five, six = capture(run, "five.bmp"), capture(run, "six.bmp")
    check(pixels(five, AREA, WHITE) and pixels(five, AREA) == pixels(six, AREA),
          "the sixth digit changes nothing", run)
    check(not pixels(capture(run, "deleted.bmp"), AREA), "Delete clears the input", run)
    check(not pixels(capture(run, "enter.bmp"), AREA), "Enter without digits only restores the area", run)
    full = capture(run, "full.bmp")
    full_pixels = pixels(full, AREA, WARNING)
    check(len(full_pixels) > 20, "a ninth reservation: the full notice", run)
    check(max(x for x, _ in full_pixels) > max(x for x, _ in error_pixels) + 16,
          "the full notice is the longer text")
    check(pixels(capture(run, "full_enter.bmp"), AREA, WARNING) == full_pixels,
          "Enter with a full queue leaves the notice", run)


def test_input_stays_over_frames_composed_on_the_back_buffer():
    # With AnimMode every frame covers the whole screen; the input typed while the song plays stays.
    files = dict(FILES)
    files["moa_amp.ini"] = "[KARAOKE player]\nDisplayTitle=0\nAnimMode=1\n"
    steps = ("render 2\n" + keys(NUMPAD + 2) + ticks(1, 1) + "render 3\ncapture $DIR\\input.bmp\n" +
             keys(ENTER) + ticks(2, 2) + "render 3\ncapture $DIR\\notice.bmp\n" +
             ticks(3, 7) + "render 3\ncapture $DIR\\gone.bmp\n")
    run = run_host("r_anim", PLAYLIST + "select 0\nplay\ninit\n" + steps + "quit\n", setup=with_files(files))
    check(run.has("log tick 7"), "the run got through its ticks", run)
    check(len(pixels(capture(run, "input.bmp"), AREA, WHITE)) > 20, "the input over the frames", run)
    check(len(pixels(capture(run, "notice.bmp"), AREA, COMPLETE)) > 20, "the notice over the frames", run)
    check(not pixels(capture(run, "gone.bmp"), AREA), "the area clear once the notice has gone", run)


IDLE_BOX = (100, 150, 540, 330)


def test_idle_text_blinks_only_while_stopped_and_empty():
    steps = (ticks(1, 1) + "capture $DIR\\t1.bmp\n" + ticks(2, 2) + "capture $DIR\\t2.bmp\n" +
             ticks(3, 6) + "capture $DIR\\t6.bmp\n" + ticks(7, 7) + "capture $DIR\\t7.bmp\n" +
             ticks(8, 12) + "capture $DIR\\t12.bmp\n" +
             "play\n" + ticks(13, 13) + "capture $DIR\\playing13.bmp\n" +
             ticks(14, 30) + "capture $DIR\\playing30.bmp\n")
    run = run_player("r_idle", steps)
    check(run.has("log tick 30"), "the run got through its ticks", run)
    shown = {n: len(pixels(capture(run, "t%d.bmp" % n), IDLE_BOX, WHITE)) for n in (1, 2, 6, 7, 12)}
    check(shown[1] == 0 and shown[2] > 100 and shown[6] == shown[2] and shown[7] == 0 and shown[12] > 100,
          "on from the second tick for five ticks, off for five: %s" % shown, run)
    for name in ("playing13.bmp", "playing30.bmp"):
        check(not pixels(capture(run, name), IDLE_BOX), "no idle text while the host plays: " + name, run)


def test_host_whose_position_cannot_be_moved():
    steps = "playlistmode fixed\n" + reserve(3) + ticks(1, 8) + "capture $DIR\\title.bmp\n" + "state\n"
    run = run_player("r_fixed", steps)
    check(run.has("log tick 8"), "the run got through its ticks", run)
    # Five reversals, then the song the host is at (entry 0) is loaded and started.
    check(commands_after_tick(run, 1) == [40048, 40044, 40048, 40044, 40048, 40044],
          "the walk: %s" % commands_after_tick(run, 1), run)
    check(commands_after_tick(run, 8) == [40045], "started on the third tick of the start", run)
    check(run.has("state entry 0 of 3, play 1"), "the song then current plays", run)
    check(len(pixels(capture(run, "title.bmp"), TITLE_BAND, TITLE_SHADOW)) > 200, "its title screen", run)


def test_host_that_answers_nothing():
    steps = reserve(2) + "hostmode null\n" + ticks(1, 8) + "capture $DIR\\after.bmp\n"
    run = run_player("r_null", steps)
    check(run.has("log tick 8"), "the run got through its ticks", run)
    check(not run.find("command "), "no walk and no start: the playlist is empty now", run)
    check(not pixels(capture(run, "after.bmp"), TITLE_BAND, TITLE_SHADOW), "no title screen", run)


if __name__ == "__main__":
    sys.exit(main(globals()))
