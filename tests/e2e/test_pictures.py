"""Pictures behind the lyrics in the stand-in host: still JPEG and BMP backgrounds by their four
candidate names, pictures of every coding and damaged ones (a refused JPEG falls back to the BMP of
the same name), animations switching frames at their times, and the lyrics over a picture. The
pictures are made for each run by tools/make_pictures.py."""
import os
import sys

HERE = os.path.dirname(__file__)
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import make_pictures as pictures  # noqa: E402
from harness import Bitmap, check, close, main, run_host  # noqa: E402

QUADRANT_SPOTS = ((160, 120), (480, 120), (160, 360), (480, 360))
MAGENTA = (255, 0, 255)
TOLERANCE = 14  # JPEG rounding and the 16-bit screen


def flat(colour, width=640, height=480):
    return pictures.quadrant_ppm(width, height, (colour,) * 4)


def write_jpeg(folder, name, ppm):
    os.makedirs(os.path.dirname(os.path.join(folder, name)), exist_ok=True)
    pictures.write(os.path.join(folder, name), pictures.cjpeg(ppm))


def write_bmp(folder, name, ppm):
    os.makedirs(os.path.dirname(os.path.join(folder, name)), exist_ok=True)
    pictures.magick(ppm, "BMP3:" + os.path.join(folder, name))


def write_text(folder, name, text):
    with open(os.path.join(folder, name), "w", encoding="cp932", newline="\r\n") as f:
        f.write(text)


def write_ini(folder, player=""):
    write_text(folder, "moa_amp.ini", "[player&recorder]\n[KARAOKE player]\nDisplayTitle=0\n" + player)


def capture(run, name):
    path = run.file(name)
    check(os.path.exists(path), "capture " + name, run)
    return Bitmap(path)


def check_quadrants(bmp, colours, what, run=None):
    for spot, colour in zip(QUADRANT_SPOTS, colours):
        got = bmp.pixel(*spot)
        check(close(got, colour, TOLERANCE), "%s: %s at %s, expected %s" % (what, got, spot, colour), run)


def check_flat(bmp, colour, what, run=None):
    check_quadrants(bmp, (colour,) * 4, what, run)


def song_run(name, setup, steps, songs=("song.mp3",)):
    entries = "".join("playlist $DIR\\%s|Song %d|240\n" % (s, i) for i, s in enumerate(songs))
    return run_host(name, entries + "select 0\nplay\ninit\n" + steps + "quit\n", setup=setup)


def test_still_jpeg_beside_the_song_wins_over_its_bmp():
    def setup(d):
        write_ini(d)
        write_jpeg(d, "song.jpg", pictures.quadrant_ppm())
        write_bmp(d, "song.bmp", flat(MAGENTA))
    run = song_run("pic_still_jpeg", setup, "render 2\ncapture $DIR\\c.bmp\n")
    bmp = capture(run, "c.bmp")
    check_quadrants(bmp, pictures.QUADRANTS, "the song's JPEG", run)
    check(bmp.pixel(320, 0) == (0, 0, 0), "row 0 of a same-size picture stays black", run)


def test_back_bmp_in_the_song_folder_and_the_default_beside_the_plugin():
    colours = ((250, 250, 250), (0, 0, 250), (250, 0, 0), (0, 250, 0))
    def setup(d):
        write_ini(d)
        write_bmp(d, "music\\back.bmp".replace("\\", os.sep), pictures.quadrant_ppm(colours=colours))
        write_bmp(d, "back.bmp", flat((120, 60, 200)))
        os.makedirs(os.path.join(d, "other"), exist_ok=True)
    run = song_run("pic_back_bmp", setup,
                   "render 2\ncapture $DIR\\folder.bmp\nselect 1\nrender 2\ncapture $DIR\\default.bmp\n",
                   songs=("music\\song.mp3", "other\\song.mp3"))
    check_quadrants(capture(run, "folder.bmp"), colours, "back.bmp in the song's folder", run)
    check_flat(capture(run, "default.bmp"), (120, 60, 200), "back.bmp beside the plug-in", run)


def test_song_change_to_another_picture_and_back():
    def setup(d):
        write_ini(d)
        write_jpeg(d, "a.jpg", flat((200, 40, 40)))
        write_jpeg(d, "b.jpg", flat((40, 40, 200)))
    run = song_run("pic_change", setup,
                   "render 2\ncapture $DIR\\a1.bmp\nselect 1\nrender 2\ncapture $DIR\\b.bmp\n"
                   "select 0\nrender 2\ncapture $DIR\\a2.bmp\n", songs=("a.mp3", "b.mp3"))
    check_flat(capture(run, "a1.bmp"), (200, 40, 40), "first song", run)
    check_flat(capture(run, "b.bmp"), (40, 40, 200), "second song", run)
    check_flat(capture(run, "a2.bmp"), (200, 40, 40), "back to the first song", run)


LOADING_BLUE = (0, 0, 41)  # the loading screen's dark blue on the 16-bit screen


def test_large_picture_decodes_while_frames_go_on():
    """A photograph of more than four million pixels holds up no frame: its loading screen shows
    until the picture has decoded on a thread of its own. A song change while it decodes drops it
    for the next song's picture, and Quit while it decodes ends cleanly."""
    def setup(d):
        write_ini(d)
        write_jpeg(d, "big.jpg", pictures.quadrant_ppm(2600, 1950))
        write_jpeg(d, "small.jpg", flat((40, 40, 200)))
    spot, colour = QUADRANT_SPOTS[3], pictures.QUADRANTS[3]
    steps = ("render 1\ncapture $DIR\\loading.bmp\n"
             "renderuntil %d %d %d %d %d\ncapture $DIR\\shown.bmp\n" % (spot + colour) +
             "select 1\nrender 1\nselect 0\nrender 1\nselect 1\nrender 2\ncapture $DIR\\changed.bmp\n"
             "select 0\nrender 1\n")
    run = song_run("pic_large", setup, steps, songs=("big.mp3", "small.mp3"))
    loading = capture(run, "loading.bmp")
    check_flat(loading, LOADING_BLUE, "the loading screen while the picture decodes", run)
    check(any(loading.pixel(x, y) == (255, 255, 255) for y in range(234, 248) for x in range(0, 400)),
          "the loading screen names the picture", run)
    check(run.count("renderuntil ") == 1 and run.find("renderuntil ")[0].endswith(" frames")
          and not run.has("renderuntil not"), "the picture arrived while frames went on", run)
    check_quadrants(capture(run, "shown.bmp"), pictures.QUADRANTS, "the large picture", run)
    check_flat(capture(run, "changed.bmp"), (40, 40, 200), "the next song's picture, not the dropped one", run)
    check(run.ended(), "Quit while a picture decodes ends cleanly", run)


def grey_of(colour):
    r, g, b = colour
    v = round(0.299 * r + 0.587 * g + 0.114 * b)
    return (v, v, v)


def test_every_coding_is_shown_and_damaged_pictures_fall_back_to_the_bmp():
    names = sorted(pictures.CODINGS) + sorted(pictures.DAMAGED)
    without_bmp = "no_end_marker"  # a damaged picture with no BMP beside it: what was decoded
    def setup(d):
        write_ini(d)
        pictures.codings(d)
        pictures.damaged(d)
        for name in names:  # a small BMP: it is stretched to the screen
            if name != without_bmp:
                write_bmp(d, name + ".bmp", flat(MAGENTA, 64, 48))
    steps = "".join("select %d\nrender 2\ncapture $DIR\\shot_%s.bmp\n" % (i, n) for i, n in enumerate(names))
    run = song_run("pic_codings", setup, steps, songs=[n + ".mp3" for n in names])
    for name in sorted(pictures.CODINGS):
        bmp = capture(run, "shot_%s.bmp" % name)
        expected = [grey_of(c) for c in pictures.QUADRANTS] if name == "grayscale" else pictures.QUADRANTS
        check_quadrants(bmp, expected, name, run)
    for name, outcome in sorted(pictures.DAMAGED.items()):
        bmp = capture(run, "shot_%s.bmp" % name)
        if name == without_bmp:
            check_quadrants(bmp, pictures.QUADRANTS[:2], name + " without a BMP: what was decoded is shown", run)
        else:
            check_flat(bmp, MAGENTA, name + " " + outcome + ": its BMP is shown", run)
    check(run.has("end"), "the host ran to the end", run)


ANIMATION = """
@back = 1,f1.jpg
@BACK==  2,f2.jpg
@back\t= 3,sub\\f3.jpg

[back=1,00:00:00][back=2,00:02:00][back=3,00:04:00]
"""
FRAMES = {1: (200, 40, 40), 2: (40, 200, 40), 3: (40, 40, 200)}
SPOT = (320, 200)  # away from the lyrics and the overlay


def animation_setup(anm=ANIMATION, frames=(("f1.jpg", 1), ("f2.jpg", 2), ("sub\\f3.jpg", 3)), still=None):
    def setup(d):
        write_ini(d, "AnimMode=1\n")
        write_text(d, "song.moa", "@title=Anim\n[00:00:00]la la la[00:09:00]\n")
        if anm is not None:
            write_text(d, "song.anm", anm)
        for name, number in frames:
            write_jpeg(d, name.replace("\\", os.sep), flat(FRAMES[number]))
        if still:
            write_jpeg(d, "song.jpg", flat(still))
    return setup


def test_animation_switches_frames_at_their_times_and_steps_back_one_per_frame():
    steps = ["render 2", "capture $DIR\\start.bmp"]
    for ms in (1000, 2500, 4500):
        steps += ["pos %d" % ms, "render 1", "capture $DIR\\at_%d.bmp" % ms]
    steps += ["pos 500"]
    for k in range(3):
        steps += ["render 1", "capture $DIR\\back_%d.bmp" % k]
    run = song_run("pic_anim", animation_setup(), "\n".join(steps) + "\n")
    check(run.has("command 40047") and run.has("command 40045"), "stop and play around the loading", run)
    stop, play = run.lines.index("command 40047"), run.lines.index("command 40045")
    check(stop < play, "stop before play", run)
    check_flat(capture(run, "start.bmp"), FRAMES[1], "the first switch's frame at the start", run)
    for ms, frame in ((1000, 1), (2500, 2), (4500, 3)):
        got = capture(run, "at_%d.bmp" % ms).pixel(*SPOT)
        check(close(got, FRAMES[frame], TOLERANCE), "frame %d at %d ms: %s" % (frame, ms, got), run)
    # Back at 0.5 s: one switch per rendered frame, 3 -> 2 -> 1, then it stays.
    for k, frame in enumerate((2, 1, 1)):
        got = capture(run, "back_%d.bmp" % k).pixel(*SPOT)
        check(close(got, FRAMES[frame], TOLERANCE), "frame %d after %d frames back: %s" % (frame, k + 1, got), run)


def test_animation_mode_without_a_usable_animation_shows_the_still_picture():
    cases = {
        "pic_anim_none": animation_setup(anm=None, frames=(), still=(120, 60, 200)),
        "pic_anim_no_switch": animation_setup(anm="@back = 1,f1.jpg\r\n", frames=(("f1.jpg", 1),),
                                              still=(120, 60, 200)),
    }
    for name, setup in cases.items():
        run = song_run(name, setup, "render 2\npos 1000\nrender 2\ncapture $DIR\\c.bmp\n")
        got = capture(run, "c.bmp").pixel(*SPOT)
        check(close(got, (120, 60, 200), TOLERANCE), "%s: the still picture, got %s" % (name, got), run)


def test_lyrics_wipe_over_the_picture_with_black_keyed_out():
    picture = (60, 110, 160)
    def setup(d):
        write_ini(d)
        write_text(d, "song.moa", "@title=Over\n[00:00:00]MMMMMMMMMM HHHHHHHHHH[00:04:00]\n")
        write_jpeg(d, "song.jpg", flat(picture))
    run = song_run("pic_lyrics", setup, "pos 2000\nrender 3\ncapture $DIR\\c.bmp\n")
    bmp = capture(run, "c.bmp")
    top, band = 374, 37
    lit = [x for x in range(640) if not close(bmp.pixel(x, top + 16), picture, TOLERANCE)]
    check(lit, "the line is drawn", run)
    left, right = min(lit), max(lit)
    background = text = black = 0
    for y in range(top, top + band):
        for x in range(left, right + 1):
            p = bmp.pixel(x, y)
            if p == (0, 0, 0):
                black += 1
            elif close(p, picture, TOLERANCE):
                background += 1
            else:
                text += 1
    check(black == 0, "no black of the lyric surface reaches the screen (%d pixels)" % black, run)
    check(background > 100 and text > 100, "the picture shows between the letters (%d) and the letters "
          "are drawn (%d)" % (background, text), run)
    check(close(bmp.pixel(320, 200), picture, TOLERANCE), "the picture above the lyrics", run)


if __name__ == "__main__":
    sys.exit(main(globals()))
