"""A line is drawn off screen across the frames before it enters its slot, and the frame that brings
it in copies it. The screen shows exactly what drawing every line at its change shows
(KARAOKE_DRAW_WHOLE=1, which prepares nothing): captures of both ways are compared over a whole song
at font size 110 with its title curtain, lines wider than the screen (drawn in a smaller font),
lines too short for their successor to be prepared in time, seeks forward and back, a step back, a
song change and the way back."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from harness import Bitmap, check, check_same_capture, main, run_host  # noqa: E402
from test_overlay import frames, line_shown  # noqa: E402
from test_player import evenly, write_ini  # noqa: E402

SAKURA, SONG, SPRING = "\u3055\u304f\u3089", "\u685c\u306e\u6b4c", "\u6625\u306e\u7a7a"
BIG = [evenly(SAKURA, 100, 300, 3), evenly("Cherry blossoms", 350, 550, 2), evenly("W" * 9, 600, 800, 3),
       evenly(SONG, 850, 1050, 3),
       # Four quick lines: the slot's next line starts before it could be prepared.
       evenly("a", 1060, 1075), evenly("b", 1080, 1095), evenly("cd", 1100, 1120), evenly("ef", 1125, 1140),
       evenly(SPRING + " late", 1300, 1600, 4), evenly("last line", 1700, 2000, 2)]
SMALL = [evenly("small one", 100, 400, 2), evenly("small two", 450, 800, 2)]
UPPER_TOP_110 = 117  # the upper line's top screen row at font size 110

# Each step ends in a capture.
STEPS = [
    ("start", frames(0, 2000)),
    ("title_curtain", frames(2025, 4000)),
    ("wide", frames(4025, 6500)),
    ("wide_next", frames(6525, 8700)),
    ("quick", frames(8725, 10800)),
    ("quick_end", frames(10825, 11500)),
    ("late", frames(11525, 14000)),
    ("seek_back", "pos 9000\nrender 1\n" + frames(9025, 9500)),
    ("step_back", "pos 9475\nrender 1\n" + frames(9500, 11200)),
    ("seek_forward", "pos 16500\nrender 1\n" + frames(16525, 18000)),
    ("other_song", "select 1\nplay\n" + frames(0, 5000)),
    ("back", "select 0\nplay\n" + frames(0, 2600)),
    ("to_the_end", frames(2625, 20500)),
]


def run(name, whole):
    def setup(folder):
        write_ini(folder, "DisplayTitle=1\n")
        for file_name, size, lines in (("big.moa", 110, BIG), ("small.moa", 64, SMALL)):
            with open(os.path.join(folder, file_name), "w", encoding="cp932", newline="\r\n") as f:
                f.write("@title=Ahead\n@artist=Tester\n@font_size=%d\n" % size + "\n".join(lines) + "\n")
    steps = "".join(sequence + "capture $DIR\\%s.bmp\n" % label for label, sequence in STEPS)
    playlist = "playlist $DIR\\big.mp3|big|600\nplaylist $DIR\\small.mp3|small|600\n"
    return run_host(name, playlist + "select 0\nplay\ninit\n" + steps + "quit\n", setup=setup,
                    env={"KARAOKE_DRAW_WHOLE": "1" if whole else "0"})


def test_lines_prepared_ahead_show_the_pixels_of_lines_drawn_at_their_change():
    ahead, whole = run("lines_ahead", False), run("lines_whole", True)
    for label, _ in STEPS:
        check_same_capture(ahead, whole, label + ".bmp", label)
    # What was compared shows lines at font size 110.
    for label in ("start", "wide", "quick", "late", "back"):
        check(line_shown(Bitmap(ahead.file(label + ".bmp")), UPPER_TOP_110, 110), "a line shown: " + label)


if __name__ == "__main__":
    sys.exit(main(globals()))
