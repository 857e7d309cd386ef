"""The skinned display-only window in the host: the window takes the skin's shape (the desktop shows
through its white), the song information and the time are drawn in their rectangles in the skin's
colour, the lyrics wipe in the two lyric rectangles, and a skin that is missing, damaged, too large
or too intricate a shape gives the plain 380 x 81 window with a line that says why.

The default skin is the one tools/make_skin.py draws (480 x 158; lyric boxes (18, 52, 462, 88) and
(18, 92, 462, 128), title (40, 6, 300, 26), time (404, 28, 456, 44), text colour D0DCF5). The
window is placed at (40, 50) on the 640 x 480 desktop; a capture of the desktop before the module
starts tells its colour under the window.
"""
import os
import shutil
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from harness import Bitmap, check, close, main, run_host, write_file  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
DEMO = os.path.join(ROOT, "demo", "demo.moa")

WIN_X, WIN_Y = 40, 50
SETTINGS = "[KARAOKE recorder]\neasy_print=1\nwin_x=%d\nwin_y=%d\n" % (WIN_X, WIN_Y)
SONG = "playlist $DIR\\song.mp3|Song|60\n"
WHITE = (255, 255, 255)
TEXT_COLOUR = (0xD0, 0xDC, 0xF5)
LYRICS1, LYRICS2 = (18, 52, 462, 88), (18, 92, 462, 128)
TITLE, ARTIST, TIME = (40, 6, 300, 26), (40, 26, 300, 42), (404, 28, 456, 44)
WORDS, MUSIC, MOA_BY = (30, 134, 170, 150), (176, 134, 316, 150), (322, 134, 456, 150)


def default_skin(extra=None):
    """Setup: the demo song, the settings, and the default skin beside the plug-in."""
    def setup(unix_dir):
        shutil.copy(DEMO, os.path.join(unix_dir, "song.moa"))
        write_file(unix_dir, "moa_amp.ini", SETTINGS)
        subprocess.run([sys.executable, os.path.join(ROOT, "tools", "make_skin.py"), unix_dir], check=True,
                       stdout=subprocess.DEVNULL)
        if extra:
            extra(unix_dir)
    return setup


def write_bmp(path, width, height, colour_at):
    """A 24-bit bitmap file; colour_at(x, y) gives (r, g, b) with y from the top."""
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = colour_at(x, y)
            row += bytes((b, g, r))
        rows.append(bytes(row) + b"\0" * (stride - width * 3))
    image = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(image), 0, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", 54 + len(image), 0, 0, 54) + info + image)


def count(bmp, rect, test):
    left, top, right, bottom = rect
    return sum(1 for y in range(top, bottom) for x in range(left, right) if test(bmp.pixel(x, y)))


def rightmost(bmp, rect, test):
    left, top, right, bottom = rect
    xs = [x for y in range(top, bottom) for x in range(left, right) if test(bmp.pixel(x, y))]
    return max(xs) if xs else None


def is_text(p):
    return close(p, TEXT_COLOUR, 40)


def is_sung(p):
    return p[2] > 200 and p[0] < 170 and p[1] < 170


def window_line(run):
    lines = run.find("window ZizOdo")
    return lines[0] if lines else ""


def test_default_skin_shapes_the_window_and_places_its_texts():
    run = run_host("skin_default", SONG + """capture $DIR\\desktop.bmp
play
init
pos 3000
render 5
windows
capture $DIR\\at3000.bmp
pos 7000
render 5
capture $DIR\\at7000.bmp
quit
""", module=1, setup=default_skin())
    check("| %d %d 480 158 |" % (WIN_X, WIN_Y) in window_line(run), "the window has the skin's size", run)
    desktop = Bitmap(run.file("desktop.bmp"))
    skin = Bitmap(run.file("moa_skin.bmp"))
    at3000 = Bitmap(run.file("at3000.bmp"))

    # The white of the skin is cut out: the desktop shows there; elsewhere the skin is drawn.
    for x, y in [(0, 0), (479, 0), (400, 5), (330, 10), (0, 157), (479, 157)]:
        check(skin.pixel(x, y) == WHITE, "(%d, %d) is white in the skin" % (x, y))
        under = desktop.pixel(WIN_X + x, WIN_Y + y)
        check(close(at3000.pixel(x, y), under, 8) and not close(under, WHITE, 8),
              "the desktop shows through at (%d, %d): %s, desktop %s" % (x, y, at3000.pixel(x, y), under), run)
    for x, y in [(5, 40), (240, 20), (470, 100), (200, 131), (10, 150), (470, 24)]:
        check(close(at3000.pixel(x, y), skin.pixel(x, y), 8),
              "the skin at (%d, %d): %s, skin %s" % (x, y, at3000.pixel(x, y), skin.pixel(x, y)), run)

    # Title, artist, words, music and the file's author in their rectangles; the time in its own.
    for name, rect in [("title", TITLE), ("artist", ARTIST), ("words", WORDS), ("music", MUSIC),
                       ("author", MOA_BY), ("time", TIME)]:
        check(count(at3000, rect, is_text) > 20, "the %s in its rectangle in the skin's colour" % name, run)
    check(count(at3000, (300, 0, 400, 24), is_text) == 0, "nothing right of the title's rectangle", run)

    # The upper line wipes in the first box, then the lower line in the second.
    at7000 = Bitmap(run.file("at7000.bmp"))
    check(count(at3000, LYRICS1, is_sung) > 50, "the upper line is being sung in box 1", run)
    check(count(at3000, LYRICS2, is_sung) == 0, "the lower line waits in box 2", run)
    check(count(at3000, LYRICS2, lambda p: p == WHITE) > 50, "the lower line is shown unsung", run)
    check(count(at7000, LYRICS2, is_sung) > 50, "the lower line is being sung in box 2", run)
    check(count(at7000, (18, 52, 462, 88), is_sung) == 0, "box 1 shows its next line, unsung", run)
    # Time has moved on in its rectangle.
    time3 = [at3000.pixel(x, y) for y in range(TIME[1], TIME[3]) for x in range(TIME[0], TIME[2])]
    time7 = [at7000.pixel(x, y) for y in range(TIME[1], TIME[3]) for x in range(TIME[0], TIME[2])]
    check(time3 != time7, "the time changes from 00:03 to 00:07", run)
    check(run.has("end"), "ran to the end", run)


def test_positions_file_sets_places_colour_and_cut():
    # A 300 x 120 skin of one colour with a white band at the top; the title cut to 80 pixels.
    def skin(unix_dir):
        write_bmp(os.path.join(unix_dir, "moa_skin.bmp"), 300, 120,
                  lambda x, y: WHITE if y < 10 else (20, 30, 40))
        write_file(unix_dir, "moa_skin.txt", "@TitlePos = 10, 14, 90, 34\n@FONT_NAME\tＭＳ ゴシック\n"
                   "@font_color=FF8000\n@LyricsPos1=5,40,295,70\n@LyricsPos2=5,75,295,105\n"
                   "@ArtistPos=0,0,0,0\n")
    run = run_host("skin_positions", SONG + "play\ninit\npos 3000\nrender 5\nwindows\ncapture $DIR\\shot.bmp\nquit\n",
                   module=1, setup=default_skin(skin))
    check("| %d %d 300 120 |" % (WIN_X, WIN_Y) in window_line(run), "the window has the skin's size", run)
    shot = Bitmap(run.file("shot.bmp"))
    orange = lambda p: p[0] > 200 and 90 < p[1] < 170 and p[2] < 60  # noqa: E731
    check(count(shot, (10, 14, 90, 34), orange) > 20, "the title in orange in its rectangle", run)
    right = rightmost(shot, (0, 10, 300, 40), orange)
    check(right is not None and right < 90, "the title is cut to its 80 pixels: %s" % right, run)
    check(count(shot, (0, 34, 300, 120), orange) == 0, "no artist (its rectangle is empty)", run)
    check(count(shot, (5, 40, 295, 70), is_sung) > 50, "the upper line is being sung in its box", run)
    check(shot.pixel(150, 5) != (20, 30, 40) and shot.pixel(150, 5) != WHITE, "the white band is cut out", run)


def test_hostile_positions_file_draws_nothing_outside():
    def hostile(unix_dir):
        with open(os.path.join(unix_dir, "moa_skin.txt"), "wb") as f:
            f.write(b"@LyricsPos1=4294967295,-5,99999999999999,2147483648\r\n"
                    b"@LyricsPos2=1,2\r\n@TitlePos=2147483647,2147483647,4294967295,4294967295\r\n"
                    b"@TimePos=0,0,99999,99999\r\n@font_name=" + b"\x82\xa0" * 300 + b"\r\n"
                    b"@font_color=zzzzzzzzzzzzzzzzzzzzzzz\r\n" + b"#" * 60000)
    run = run_host("skin_hostile", SONG + "play\ninit\npos 3000\nrender 5\ncapture $DIR\\shot.bmp\n"
                   "pos 9000\nrender 5\nquit\n", module=1, setup=default_skin(hostile))
    check(run.has("end"), "ran to the end", run)
    shot = Bitmap(run.file("shot.bmp"))
    check(shot.width == 480 and shot.height == 158, "the skin still gives the window its size", run)
    # Box 1 is upside down and box 2 empty: no line is drawn anywhere.
    for box in (LYRICS1, LYRICS2):
        check(count(shot, box, lambda p: is_sung(p) or p == WHITE) == 0, "no line in the skin's slot %s" % (box,), run)


def plain_window_checks(run, reason):
    check("| %d %d 380 81 |" % (WIN_X, WIN_Y) in window_line(run), "the plain 380 x 81 window", run)
    shot = Bitmap(run.file("shot.bmp"))
    grey = lambda p: p[0] == p[1] == p[2] and 60 < p[0] < 200  # noqa: E731
    check(count(shot, (6, 68, 374, 80), grey) > 20, "%s: the strip under the boxes says why" % reason, run)
    check(count(shot, (15, 15, 365, 40), is_sung) > 20, "%s: the lines wipe in the default boxes" % reason, run)


def test_missing_or_unusable_skin_gives_the_plain_window():
    script = SONG + "play\ninit\npos 3000\nrender 5\nwindows\ncapture $DIR\\shot.bmp\nquit\n"

    def no_skin(unix_dir):
        os.remove(os.path.join(unix_dir, "moa_skin.bmp"))

    def huge_skin(unix_dir):
        # A header that claims 30000 x 30000 pixels: refused before anything is loaded.
        with open(os.path.join(unix_dir, "moa_skin.bmp"), "r+b") as f:
            f.seek(18)
            f.write(struct.pack("<ii", 30000, 30000))

    def cut_skin(unix_dir):
        with open(os.path.join(unix_dir, "moa_skin.bmp"), "r+b") as f:
            f.truncate(2000)

    def checkerboard_skin(unix_dir):
        # 38 000 runs of one pixel: a shape no window system wants (under X it would end the host).
        write_bmp(os.path.join(unix_dir, "moa_skin.bmp"), 480, 158,
                  lambda x, y: WHITE if (x + y) % 2 else (40, 60, 90))

    for reason, damage in [("missing", no_skin), ("too large", huge_skin), ("cut short", cut_skin),
                           ("too complex", checkerboard_skin)]:
        run = run_host("skin_plain_" + reason.replace(" ", "_"), script, module=1, setup=default_skin(damage))
        plain_window_checks(run, reason)


if __name__ == "__main__":
    sys.exit(main(globals()))
