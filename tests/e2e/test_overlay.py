"""The player copies only what changed onto the screen (the clock's changed glyphs from the overlay's
cache, the columns a line's wipe moved over; with AnimMode the back buffer's rows that can have
changed) while nothing else drew there. Captures of that way and
of drawing the whole frame every time (KARAOKE_DRAW_WHOLE=1: the overlay as text, both lines composed
whole) are compared after sequences of frames that step, seek back, draw over the overlay and the
lines, and change many of the clock's characters at once: identical pixels, with and without
AnimMode (over an animation and over the still background), for titles of different kinds and two
font sizes. The first song stands over a picture of many colours, where each step of the title
curtain copies pixels of its own (its upper line overlaps the curtain's rows); the second over one
holding every 16-bit colour in the curtain's rows."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import make_pictures as pictures  # noqa: E402
from harness import Bitmap, check, check_same_capture, close, main, run_host  # noqa: E402
from test_player import evenly, write_ini  # noqa: E402

# File, font size, title, artist; the top screen rows of the upper and lower lines at that size;
# the picture behind it (in the odd columns: the lines are looked for in the even ones).
SONGS = [("big.moa", 64, "Short", "Artist", (268, 351), lambda: pictures.speckled_ppm()),
         ("japanese.moa", 32, "\u685c\u306e\u6b4c \u301c\u6625\u301c", "\u6b4c\u624b", (374, 416),
          lambda: pictures.every_colour_ppm(top=80, bottom=320)),
         ("wide.moa", 32, "W" * 90, "", (374, 416), None)]
LINES = [evenly("M" * 12, 150, 290, 3), evenly("second", 950, 1100, 2), evenly("third", 1200, 1500),
         evenly("late line", 5900, 6200, 2)]


def frames(start, end, step=25):
    return "".join("pos %d\nrender 1\n" % ms for ms in range(start, end + 1, step))


# Each sequence ends in a capture; they run in this order on each song.
SEQUENCES = [
    ("wiping", frames(2000, 2600)),
    ("stepped_back", "pos 2500\nrender 1\npos 2400\nrender 1\n"),
    ("typed", "key 97\n" + frames(2425, 2500)),        # a reservation number over the screen
    ("taken_back", "key 46\n" + frames(2525, 2600)),   # and taken back
    ("switched", "click 100 100\n" + frames(2625, 2650) + "click 100 100\n" + frames(2675, 2700)),
    ("curtain", frames(3000, 3300)),                    # the title screen's curtain, a fifth
    ("curtain_half", frames(3325, 3800)),               # and half of it
    ("lower", frames(10000, 10600)),
    ("running", frames(59950, 60050) + frames(60975, 61000)),  # every character of the clock changes
    ("stopped", "stop\nrender 2\nplay\n" + frames(61025, 61050)),  # the clock hidden and back
    ("ten_minutes", frames(599900, 599990, 30)),
]


def write_song(folder, name, size, title, artist):
    with open(os.path.join(folder, name), "w", encoding="cp932", newline="\r\n") as f:
        f.write("@title=%s\n@artist=%s\n@font_size=%d\n" % (title, artist, size) + "\n".join(LINES) + "\n")


def run(name, anim, whole):
    def setup(folder):
        write_ini(folder, "DisplayTitle=1\nAnimMode=%d\n" % anim)
        for file_name, size, title, artist, _, picture in SONGS:
            write_song(folder, file_name, size, title, artist)
            if picture:
                pictures.magick(picture(), "BMP3:" + os.path.join(folder, file_name[:-4] + ".bmp"))
        if anim:  # the first song over an animation switching every three seconds
            pictures.animation(folder, SONGS[0][0][:-4])
    playlist = "".join("playlist $DIR\\%s|%s|600\n" % (s[0][:-4] + ".mp3", s[0][:-4]) for s in SONGS)
    steps = ""
    for i in range(len(SONGS)):
        steps += "select %d\nplay\npos 0\nrender 2\n" % i
        for label, sequence in SEQUENCES:
            steps += sequence + "capture $DIR\\s%d_%s.bmp\n" % (i, label)
    return run_host(name, playlist + "select 0\nplay\ninit\n" + steps + "quit\n", setup=setup,
                    env={"KARAOKE_DRAW_WHOLE": "1" if whole else "0"})


def line_shown(bitmap, top, rows):
    return any(bitmap.pixel(x, y) != (0, 0, 0) for y in range(top, top + rows, 3) for x in range(0, 640, 2))


def compare(anim):
    changes, whole = run("frame_changes_%d" % anim, anim, False), run("frame_whole_%d" % anim, anim, True)
    compared = 0
    for i, (_, size, _, _, tops, _) in enumerate(SONGS):
        for label, _ in SEQUENCES:
            name = "s%d_%s.bmp" % (i, label)
            check_same_capture(changes, whole, name, "AnimMode=%d %s" % (anim, name))
            compared += 1
        # What was compared shows the overlay and the lines.
        a = Bitmap(changes.file("s%d_wiping.bmp" % i))
        check(any(close(a.pixel(x, 20), (0x32, 0x32, 0x50)) for x in range(640)), "overlay shown in song %d" % i)
        check(line_shown(a, tops[0], size), "upper line shown in song %d" % i)
        check(line_shown(Bitmap(changes.file("s%d_lower.bmp" % i)), tops[1], size), "lower line shown in song %d" % i)
    check(compared == len(SONGS) * len(SEQUENCES), "every capture compared")


def test_changes_only_give_the_pixels_of_the_whole_frame():
    compare(0)


def test_changes_only_give_the_pixels_of_the_whole_frame_with_animation_mode():
    compare(1)


if __name__ == "__main__":
    sys.exit(main(globals()))
