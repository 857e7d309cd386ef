"""The player's clock, title and artist overlay composed from its cache gives the same pixels as
drawing it as text every frame (KARAOKE_OVERLAY_AS_TEXT=1): captures of both ways compared at
several clock values, for titles of different kinds, with and without AnimMode."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from harness import Bitmap, check, close, main, run_host  # noqa: E402
from test_player import evenly, write_ini, write_song  # noqa: E402

SONGS = [("short.moa", "Short", "Artist"),
         ("japanese.moa", "\u685c\u306e\u6b4c \u301c\u6625\u301c", "\u6b4c\u624b"),
         ("wide.moa", "W" * 90, "")]
POSITIONS = (1230, 61999, 599990)


def run(name, anim, as_text):
    def setup(folder):
        write_ini(folder, "AnimMode=%d\n" % anim)
        for file_name, title, artist in SONGS:
            write_song(folder, file_name, [evenly("M" * 12, 100, 900, 3), evenly("second", 1000, 1300)],
                       title, artist)
    playlist = "".join("playlist $DIR\\%s|%s|600\n" % (f[:-4] + ".mp3", f[:-4]) for f, _, _ in SONGS)
    steps = ""
    for i in range(len(SONGS)):
        steps += "select %d\nplay\n" % i
        for ms in POSITIONS:
            steps += "pos %d\nrender 3\ncapture $DIR\\s%d_%d.bmp\n" % (ms, i, ms)
    if as_text:
        os.environ["KARAOKE_OVERLAY_AS_TEXT"] = "1"
    try:
        return run_host(name, playlist + "select 0\nplay\ninit\n" + steps + "quit\n", setup=setup)
    finally:
        os.environ.pop("KARAOKE_OVERLAY_AS_TEXT", None)


def first_difference(a, b):
    for y in range(a.height):
        for x in range(a.width):
            if a.pixel(x, y) != b.pixel(x, y):
                return "(%d, %d): %s against %s" % (x, y, a.pixel(x, y), b.pixel(x, y))
    return "none"


def compare(anim):
    cached, text = run("overlay_cache_%d" % anim, anim, False), run("overlay_text_%d" % anim, anim, True)
    compared = 0
    for i in range(len(SONGS)):
        for ms in POSITIONS:
            name = "s%d_%d.bmp" % (i, ms)
            paths = (cached.file(name), text.file(name))
            check(all(os.path.exists(p) for p in paths), "both captured: " + name, cached)
            a, b = Bitmap(paths[0]), Bitmap(paths[1])
            check(a.data == b.data, "AnimMode=%d %s: the same pixels; first difference %s"
                  % (anim, name, first_difference(a, b)), cached)
            compared += 1
            # The overlay is there: the overlay colour stands in the title's row.
            check(any(close(a.pixel(x, 20), (0x32, 0x32, 0x50)) for x in range(640)),
                  "overlay shown in " + name)
    check(compared == len(SONGS) * len(POSITIONS), "every capture compared")


def test_cached_overlay_same_pixels_as_text():
    compare(0)


def test_cached_overlay_same_pixels_as_text_with_animation_mode():
    compare(1)


if __name__ == "__main__":
    sys.exit(main(globals()))
