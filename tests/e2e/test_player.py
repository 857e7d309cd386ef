"""The player's karaoke screen in the stand-in host: the wipe at exact positions of the virtual
clock, checked on pixels of screen captures. Geometry for font height 32: slot 0 at screen row 374,
slot 1 at row 416, each line centred (slot 1 moved right by 32); the sung part shows the B colours
(blue rings), the unsung part the A colours (grey rings); black lets the background through."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from harness import Bitmap, check, main, run_host  # noqa: E402

ROW = {0: 374, 1: 416}
BAND = 37  # fs + 5 rows copied per slot


def tag(cs):
    return "[%02d:%02d:%02d]" % (cs // 6000, cs // 100 % 60, cs % 100)


def line(text, times):
    """A lyric line: `times` are (pos, cs) pairs, the first at pos 0; pos == len closes it."""
    out, last = "", 0
    for pos, cs in times:
        out += text[last:pos] + tag(cs)
        last = pos
    return out + text[last:]


def evenly(text, start, end, parts=1):
    """A line wiped evenly from start to end in `parts` segments of equal length."""
    n = len(text)
    return line(text, [(n * i // parts, start + (end - start) * i // parts) for i in range(parts + 1)])


def write_song(folder, name, lines, title="Test song", artist="Tester"):
    with open(os.path.join(folder, name), "w", encoding="cp932", newline="\r\n") as f:
        f.write("@title=%s\n@artist=%s\n" % (title, artist) + "\n".join(lines) + "\n")


def write_ini(folder, player="", shared=""):
    if "DisplayTitle" not in player:
        player = "DisplayTitle=0\n" + player
    with open(os.path.join(folder, "moa_amp.ini"), "w", encoding="cp932", newline="\r\n") as f:
        f.write("[player&recorder]\n" + shared + "[KARAOKE player]\n" + player)


def kind(p):
    r, g, b = p
    if p == (0, 0, 0):
        return None
    if b > r + 60 and b > g + 60:
        return "sung"
    if abs(r - g) < 20 and abs(g - b) < 20 and 50 <= r <= 150:
        return "unsung"
    return "face"


class Slot:
    """Columns of a slot's screen band that hold sung and unsung ring pixels."""

    def __init__(self, bmp, slot):
        self.sung, self.unsung, self.lit = set(), set(), set()
        self.rows = set()
        top = ROW[slot]
        for y in range(top - 6, min(top + BAND + 6, 480)):
            for x in range(640):
                k = kind(bmp.pixel(x, y))
                if k is None:
                    continue
                self.lit.add(x)
                self.rows.add(y)
                if k == "sung":
                    self.sung.add(x)
                elif k == "unsung":
                    self.unsung.add(x)

    @property
    def shown(self):
        return bool(self.lit)

    def extent(self):
        return min(self.lit), max(self.lit)


def check_wipe(slot, fraction, what, run=None, tolerance=4):
    """The sung part ends, and the unsung part begins, at `fraction` of the line's text width
    (the lit extent is the text width plus the 4 columns of the outline)."""
    check(slot.shown, what + ": shown", run)
    left, right = slot.extent()
    expected = left + fraction * (right - left - 4)
    last_sung = max(slot.sung) if slot.sung else left - 1
    first_unsung = min(slot.unsung) if slot.unsung else right + 1
    check(last_sung <= expected + tolerance and first_unsung >= expected - tolerance,
          "%s: wipe at %.1f, sung up to %d, unsung from %d (line %d..%d)"
          % (what, expected, last_sung, first_unsung, left, right), run)


def play(name, songs, steps, ini="", shared_ini="", setup_extra=None):
    """songs: (lyrics file name, or a .mid song name, lines, title); steps: the script after init."""
    def setup(folder):
        write_ini(folder, ini, shared_ini)
        for file_name, lines, title in songs:
            write_song(folder, file_name.rsplit(".", 1)[0] + ".moa", lines, title)
        if setup_extra:
            setup_extra(folder)
    entries = "".join("playlist $DIR\\%s|%s|240\n" % (song_path(f), t) for f, _, t in songs)
    run = run_host(name, entries + "select 0\nplay\ninit\n" + steps + "quit\n", setup=setup)
    return run


def song_path(name):
    return name if name.endswith(".mid") else name[:-4] + ".mp3"


def capture(run, name="c.bmp"):
    path = run.file(name)
    check(os.path.exists(path), "capture " + name, run)
    return Bitmap(path)


M20 = "M" * 20


def wipe_song():
    """Rows 0..11 short lines, row 12 the worked example: segment 3 runs from 62.50 to 63.40 s."""
    lines = [evenly("row %d" % r, 200 + 500 * r, 600 + 500 * r) for r in range(12)]
    lines.append(line(M20, [(0, 6000), (4, 6100), (8, 6200), (12, 6250), (16, 6340), (20, 6400)]))
    lines.append(evenly("row 13", 6500, 6800))
    return lines


def test_position_zero():
    lines = [evenly(M20, 100, 400, 4), evenly("M" * 10, 250, 500)]
    run = play("p_zero", [("s.moa", lines, "Zero")], "render 2\ncapture $DIR\\c.bmp\n")
    bmp = capture(run)
    for s, width_chars in ((0, 20), (1, 10)):
        slot = Slot(bmp, s)
        check(slot.shown, "slot %d shown at position 0" % s, run)
        check(not slot.sung, "nothing wiped at position 0 (slot %d)" % s)
        check(min(slot.rows) >= ROW[s] and max(slot.rows) < ROW[s] + BAND, "slot %d rows" % s)
    left0, right0 = Slot(bmp, 0).extent()
    check(abs(left0 - (639 - right0)) <= 6, "slot 0 centred: %d..%d" % (left0, right0))
    left1, right1 = Slot(bmp, 1).extent()
    check(abs((left1 - 64) - (639 - right1)) <= 6, "slot 1 centred and moved right by 32: %d..%d" % (left1, right1))


def test_worked_example():
    run = play("p_worked", [("s.moa", wipe_song(), "Worked")],
               "pos 63210\nrender 6\ncapture $DIR\\c.bmp\n")
    slot = Slot(capture(run), 0)
    # Segments of 4 equal letters: 3 full segments and 0.79 of the fourth.
    check_wipe(slot, (3 + 0.789) / 5, "row 12 in slot 0", run)


def test_seek_into_odd_row():
    lines = [evenly("M" * 12, 200 * r, 200 * r + 180, 2) for r in range(12)]
    run = play("p_seek", [("s.moa", lines, "Seek")],
               "pos 5000\nrender 2\npos 14900\nrender 3\ncapture $DIR\\c.bmp\n")
    bmp = capture(run)
    lower, upper = Slot(bmp, 1), Slot(bmp, 0)
    check_wipe(lower, 0.5, "row 7 in slot 1, its first segment done", run)
    check(upper.shown and not upper.sung, "row 8 waiting in slot 0")


def test_line_without_inline_tags():
    lines = ["[00:01:00]" + M20, evenly("next", 500, 600)]
    run = play("p_notags", [("s.moa", lines, "No tags")], "pos 3000\nrender 3\ncapture $DIR\\c.bmp\n")
    slot = Slot(capture(run), 0)
    # One segment over the whole line (outline included) up to the next row's start.
    left, right = slot.extent() if slot.shown else (0, 0)
    check_wipe(slot, 0.5 * (right - left) / max(right - left - 4, 1), "half at 3 s", run)


def test_last_line_and_rows_past_it():
    lines = [evenly("M" * 8, 100, 300), evenly(M20, 400, 700, 2)]
    run = play("p_last", [("s.moa", lines, "Last")],
               "pos 6900\nrender 3\ncapture $DIR\\during.bmp\npos 8100\nrender 2\ncapture $DIR\\after.bmp\n"
               "pos 700000\nrender 3\ncapture $DIR\\late.bmp\n")
    during = Slot(capture(run, "during.bmp"), 1)
    check(during.shown and during.sung and during.unsung, "the last line is being wiped", run)
    for name in ("after.bmp", "late.bmp"):
        bmp = capture(run, name)
        check(not Slot(bmp, 0).shown and not Slot(bmp, 1).shown, "nothing shown: " + name, run)


def test_line_shown_four_seconds_ahead():
    lines = [evenly("first", 100, 200), evenly("second", 250, 300), evenly(M20, 2000, 2300)]
    run = play("p_ahead", [("s.moa", lines, "Ahead")],
               "playto 15900 100\ncapture $DIR\\before.bmp\nplayto 16100 100\ncapture $DIR\\ahead.bmp\n")
    check(not Slot(capture(run, "before.bmp"), 0).shown, "not yet 4 s before its start", run)
    ahead = Slot(capture(run, "ahead.bmp"), 0)
    check(ahead.shown and not ahead.sung, "shown unwiped from 4 s before its start", run)


def test_too_wide_line_is_drawn_smaller():
    lines = [evenly("W" * 60, 100, 900, 3)]
    run = play("p_wide", [("s.moa", lines, "Wide")], "render 2\ncapture $DIR\\c.bmp\n")
    slot = Slot(capture(run), 0)
    left, right = slot.extent()
    check(slot.shown and right <= 639 and right - left > 400, "fits the screen: %d..%d" % (left, right), run)
    check(max(slot.rows) - min(slot.rows) < 28, "drawn in a smaller font, not cut")
    check(min(slot.rows) >= ROW[0] and max(slot.rows) < ROW[0] + BAND, "same screen row")


def test_line_timed_per_character_wipes_each_character():
    # 60 hiragana, a tag before each (every 0.2 s from 2 s on) and the closing tag: 61 tags. The
    # line is wider than the screen and drawn smaller, its characters all equally wide.
    text = "".join(chr(0x3042 + i) for i in range(60))
    times = [(i, 200 + 20 * i) for i in range(61)]
    lines = [line(text, times), evenly("next", 1500, 1600)]
    # A seek places the line at its first segment; each frame then completes at most one more.
    points = [(5, 0.5), (30, 0.25), (57, 0.75)]
    steps = "".join("pos %d\nrender 70\ncapture $DIR\\c%d.bmp\n" % ((200 + 20 * i) * 10 + int(f * 200), i)
                    for i, f in points)
    run = play("p_percharacter", [("s.moa", lines, "Per character")], steps)
    for i, f in points:
        slot = Slot(capture(run, "c%d.bmp" % i), 0)
        check_wipe(slot, (i + f) / 60, "character %d of 60, %d%% sung" % (i + 1, f * 100), run)


def test_midi_delay():
    lines = wipe_song()
    run = play("p_midi", [("m.mid", lines, "Midi")], "pos 63610\nrender 6\ncapture $DIR\\c.bmp\n",
               shared_ini="use_soft=1\nsoft_delay=400\n")
    check_wipe(Slot(capture(run), 0), (3 + 0.789) / 5, "the lyrics run 400 ms behind", run)


def test_drift_correction_at_half_of_a_240_second_song():
    lines = [evenly("r%d" % r, 1000 * r, 1000 * r + 500) for r in range(11)]
    lines.append(evenly(M20, 11900, 12200))  # row 11, slot 1: one segment 119 s to 122 s
    run = play("p_drift", [("s.moa", lines, "Drift")], "pos 120000\nrender 3\ncapture $DIR\\c.bmp\n",
               ini="delay_ctrl=1\nctrl_time=1000\n")
    slot = Slot(capture(run), 1)
    left, right = slot.extent() if slot.shown else (0, 0)
    check_wipe(slot, 0.5 * (right - left) / max(right - left - 4, 1), "the lyrics use 120.5 s", run)


def lit(bmp, x0, x1, rows):
    return sum(1 for y in rows for x in range(x0, x1) if bmp.pixel(x, y) != (0, 0, 0))


def test_title_screen_and_curtain():
    lines = [evenly("la la", 1000, 1500)]
    run = play("p_title", [("s.moa", lines, "TITLE SCREEN TEXT")],
               "render 1\ncapture $DIR\\title.bmp\npos 3100\nrender 20\ncapture $DIR\\curtain.bmp\n",
               ini="DisplayTitle=1\n")
    title = capture(run, "title.bmp")
    check(lit(title, 100, 540, range(150, 320)) > 500, "title and artist drawn", run)
    curtain = capture(run, "curtain.bmp")
    # 20 frames: the curtain has moved 200 pixels; even rows are clean from the left up to 200,
    # odd rows from the right down to 440.
    even, odd = range(80, 320, 2), range(81, 320, 2)
    check(lit(curtain, 0, 195, even) == 0, "even rows erased from the left")
    check(lit(curtain, 446, 640, odd) == 0, "odd rows erased from the right")
    check(lit(curtain, 210, 430, even) > 100, "the middle of the title is still there")


def overlay_clock_pixels(bmp):
    return sum(1 for y in range(16, 32) for x in range(16, 80) if bmp.pixel(x, y) != (0, 0, 0))


def test_clock_hidden_while_stopped_and_after_20_minutes():
    lines = [evenly("la", 100, 200)]
    run = play("p_clock", [("s.moa", lines, "Clock")],
               "pos 5000\nrender 2\ncapture $DIR\\playing.bmp\n")
    check(overlay_clock_pixels(capture(run, "playing.bmp")) > 50, "clock shown while playing", run)
    # The clock is not erased when it hides (the window restores the top rows), so each case
    # starts afresh.
    run2 = play("p_clock2", [("s.moa", lines, "Clock")], "stop\nrender 2\ncapture $DIR\\c.bmp\n")
    check(overlay_clock_pixels(capture(run2)) == 0, "no clock while stopped", run2)
    run3 = play("p_clock3", [("s.moa", lines, "Clock")], "pos 1200000\nrender 2\ncapture $DIR\\c.bmp\n")
    check(overlay_clock_pixels(capture(run3)) == 0, "no clock from 20 minutes on", run3)


def test_song_change_to_a_song_without_lyrics():
    lines = [evenly(M20, 100, 400)]
    run = play("p_change", [("s.moa", lines, "With lyrics")],
               "render 2\nplaylist $DIR\\nolyrics.mp3|NO LYRICS SONG|200\nselect 1\nplay\nrender 3\n"
               "capture $DIR\\c.bmp\n", ini="DisplayTitle=1\n",
               setup_extra=lambda folder: open(os.path.join(folder, "nolyrics.mp3"), "wb").close())
    bmp = capture(run)
    check(lit(bmp, 100, 540, range(150, 320)) > 300, "the new song's title stays", run)
    check(not Slot(bmp, 0).shown and not Slot(bmp, 1).shown, "no lyric lines", run)


def test_200_line_song_played_to_its_last_line():
    lines = [evenly("line %03d" % r, 100 * r + 50, 100 * r + 130, 2) for r in range(200)]
    run = play("p_200", [("s.moa", lines, "Long")],
               "playto 199900 100\ncapture $DIR\\c.bmp\nplayto 202000 100\ncapture $DIR\\end.bmp\n")
    slot = Slot(capture(run), 1)  # row 199 at 199.90 s: half wiped
    check(slot.shown and slot.sung and slot.unsung, "row 199 is wiped in slot 1", run)
    end = capture(run, "end.bmp")
    check(not Slot(end, 0).shown and not Slot(end, 1).shown, "nothing after the last line", run)


if __name__ == "__main__":
    sys.exit(main(globals()))
