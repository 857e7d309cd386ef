"""The recorder's window frame in the host: the title while playing and stopped, the caret rows, the
tag labels, the space bar holding the lines, the last line in the editor and in the display-only
window, the display-only box that scrolls a long line, and an empty box that shows nothing.

Pixel checks follow from the layout: the editor's lines at client (16, 16) and (16, 48), the tag
labels of slot n from y 120 + 80·n in rows 16 apart, the display-only boxes (15, 15, 365, 40) and
(15, 42, 365, 67). The sung outline is blue (80, 80, 255) / (144, 144, 255), the labels (255, 255, 200).
"""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(__file__))
from harness import (CLICK_A_TAG, SPRING_SAVE_QUESTION, SPRING_SONG, Bitmap, check, close, main,  # noqa: E402
                     run_host, write_file)

HERE = os.path.dirname(os.path.abspath(__file__))
DEMO = os.path.join(HERE, "..", "..", "demo", "demo.moa")
DEMO_TITLE = "さくら さくら/日本古謡 (traditional)"


def with_song(moa_text=None, ini=""):
    """Setup: the song's lyrics as song.moa (or the demo's), and the settings file."""
    def setup(unix_dir):
        if moa_text is None:
            shutil.copy(DEMO, os.path.join(unix_dir, "song.moa"))
        else:
            write_file(unix_dir, "song.moa", moa_text)
        if ini:
            write_file(unix_dir, "moa_amp.ini", ini)
    return setup


SONG = "playlist $DIR\\song.mp3|Song|60\n"
DISPLAY_ONLY = "[KARAOKE recorder]\neasy_print=1\n"


def is_sung(p):
    return p[2] > 200 and p[0] < 170 and p[1] < 170


def is_label(p):
    return close(p, (255, 255, 200), 12)


def client_origin(bmp):
    """Top-left of the editor's client area: the first all-black row below the menu bar."""
    for y in range(bmp.height):
        if all(bmp.pixel(x, y) == (0, 0, 0) for x in range(100, 400, 25)):
            for x in range(bmp.width):
                if bmp.pixel(x, y + 1) == (0, 0, 0):
                    return x, y
    raise AssertionError("no client area in the capture")


def count(bmp, origin, left, top, right, bottom, test):
    ox, oy = origin
    return sum(1 for y in range(top, bottom) for x in range(left, right)
               if 0 <= x + ox < bmp.width and 0 <= y + oy < bmp.height and test(bmp.pixel(x + ox, y + oy)))


def rightmost(bmp, left, top, right, bottom, test):
    xs = [x for y in range(top, bottom) for x in range(left, right) if test(bmp.pixel(x, y))]
    return max(xs) if xs else None


def test_title_while_playing_and_stopped():
    run = run_host("recdisp_title", SONG + """play
init
pos 2500
render 2
title
stop
render 2
title
quit
""", module=1, setup=with_song())
    titles = run.find("title ")
    check(titles == ["title " + DEMO_TITLE + " --- TIME [00:02:50]", "title " + DEMO_TITLE + " --- STOPPED"],
          "title while playing, then stopped", run)
    check(run.lacks("messagebox"), "no message", run)


def test_display_only_title_shows_the_song_information():
    run = run_host("recdisp_title_easy", SONG + "play\ninit\nrender 2\ntitle\nquit\n", module=1,
                   setup=with_song(ini=DISPLAY_ONLY))
    check(run.has("title " + DEMO_TITLE + "　(作詞:traditional　作曲:traditional)　[MOAFILE by...vis_karaoke demo]"),
          "display-only title with words, music and author", run)


def test_frames_while_stopped_keep_the_rows_the_scroll_key_chose():
    # Four lines shown at once (all start before 3 s). W moves both text boxes two rows on; a host
    # that draws while stopped reports no position, which must not put them back.
    moa = "@title=Stopped\n[00:00:50]aaaa aaaa\n[00:01:00]bbbb bbbb\n[00:01:50]MMMMMMMMMMMMMMMMMMMM\n" \
          "[00:02:00]MMMMMMMMMMMMMMMMMMMM\n"
    run = run_host("recdisp_stopped", SONG + """init
render 3
capture $DIR\\before.bmp
char w
render 3
capture $DIR\\after.bmp
quit
""", module=1, setup=with_song(moa))
    before, after = Bitmap(run.file("before.bmp")), Bitmap(run.file("after.bmp"))
    origin = client_origin(before)
    lit = lambda p: p != (0, 0, 0)
    check(count(before, origin, 100, 16, 300, 40, lit) == 0, "before W the short first line ends early", run)
    check(count(after, origin, 100, 16, 300, 40, lit) > 0, "after W the long third line is shown", run)


def test_caret_rows():
    # Pointer at x 20 is left of the text: the caret stands at the text's start, client x 16.
    run = run_host("recdisp_caret", SONG + """play
init
pos 2500
render 2
move 20 39
render 2
capture $DIR\\row39.bmp
move 20 40
render 2
capture $DIR\\row40.bmp
move 20 78
render 2
capture $DIR\\row78.bmp
quit
""", module=1, setup=with_song())

    def caret_rows(name):
        bmp = Bitmap(run.file(name))
        ox, oy = client_origin(bmp)
        return [top for top in (16, 48)
                if all(bmp.pixel(16 + ox, y + oy) == (255, 255, 255) for y in range(top - 2, top + 18))]

    check(caret_rows("row39.bmp") == [16], "y 39 marks the upper line", run)
    check(caret_rows("row40.bmp") == [48], "y 40 marks the lower line", run)
    check(caret_rows("row78.bmp") == [], "y 78 marks no line", run)


# Line 0: tags at bytes 0, 3, 6, 10 and its end (26); line 1: 0, 2, 14 and its end (28).
LABELS_SONG = """@title=Labels
@artist=Test

[00:01:00]abc[00:01:10]def[00:01:20]ghij[00:01:30]klmnopqrstuvwxyz[00:01:40]
[00:02:00]ab[00:02:10]cdefghijklmn[00:02:20]opqrstuvwxyzab[00:02:30]
"""


def test_tag_labels_of_close_tags_go_to_consecutive_rows():
    run = run_host("recdisp_labels", SONG + """play
init
pos 1050
render 3
move 300 300
render 3
capture $DIR\\labels.bmp
quit
""", module=1, setup=with_song(LABELS_SONG))
    bmp = Bitmap(run.file("labels.bmp"))
    origin = client_origin(bmp)

    def labels_in_row(n, row):
        top = 120 + 16 * (5 * n + row)
        return count(bmp, origin, 16, top, 400, top + 16, is_label)

    # Tags 3 and 4 bytes after the one before: rows 0, 1, 2, then 0 again.
    check(all(labels_in_row(0, row) > 0 for row in range(3)), "upper list: labels on rows 0, 1 and 2", run)
    # Tag 2 bytes after the start goes one row down; 12 bytes after it starts again at row 0.
    check(labels_in_row(1, 0) > 0 and labels_in_row(1, 1) > 0, "lower list: rows 0 and 1", run)
    check(labels_in_row(1, 2) == 0, "lower list: nothing on row 2", run)
    # A white tick under the line text marks each tag.
    ticks = count(bmp, origin, 16, 96 + 17, 400, 96 + 23, lambda p: p == (255, 255, 255))
    check(ticks >= 5 * 6, "five ticks under the upper line", run)


def test_space_holds_both_lines():
    # Row 0 ends at 5.5 s, row 1 at 9.5 s; rows 2 and 3 start at 10 and 14 s.
    def play(name, hold):
        return run_host(name, SONG + """play
init
pos 5000
render 2
%s
playto 9800 25
capture $DIR\\at9800.bmp
playto 10600 25
capture $DIR\\at10600.bmp
quit
""" % ("key 32" if hold else ""), module=1, setup=with_song())

    held, free = play("recdisp_space", True), play("recdisp_nospace", False)
    for run, name in ((held, "at9800.bmp"), (free, "at9800.bmp"), (held, "at10600.bmp"), (free, "at10600.bmp")):
        check(os.path.exists(run.file(name)), "capture " + name, run)

    def sung(run, name, s):
        bmp = Bitmap(run.file(name))
        return count(bmp, client_origin(bmp), 16, 16 + 32 * s, 400, 38 + 32 * s, is_sung)

    check(sung(held, "at9800.bmp", 0) > 100, "space: the finished upper line stays, wiped", held)
    check(sung(free, "at9800.bmp", 0) == 0, "without space the upper slot shows row 2, unwiped", free)
    check(sung(held, "at10600.bmp", 1) > 100, "space: the finished lower line stays, wiped", held)
    check(sung(free, "at10600.bmp", 1) == 0, "without space the lower slot shows row 3, unwiped", free)


TWO_LINES = """@title=Two
@artist=Lines

[00:01:00]first line[00:02:00]
[00:01:50]second line[00:03:00]
"""


def test_last_line_stays_in_the_editor_and_leaves_the_display_only_window():
    script = SONG + "play\ninit\npos 0\nrender 2\nplayto 6000 50\ncapture $DIR\\end.bmp\nquit\n"
    editor = run_host("recdisp_last_edit", script, module=1, setup=with_song(TWO_LINES))
    easy = run_host("recdisp_last_easy", script, module=1, setup=with_song(TWO_LINES, DISPLAY_ONLY))
    bmp = Bitmap(editor.file("end.bmp"))
    origin = client_origin(bmp)
    for s in (0, 1):
        check(count(bmp, origin, 16, 16 + 32 * s, 400, 38 + 32 * s, is_sung) > 50,
              "editor keeps line %d, wiped" % s, editor)
    small = Bitmap(easy.file("end.bmp"))
    check((small.width, small.height) == (380, 81), "display-only window", easy)
    # Rows 68 on are the strip that says the (absent) default skin could not be loaded.
    check(all(small.pixel(x, y) == (0, 0, 0) for y in range(68) for x in range(380)),
          "display-only: both lines have moved past the end", easy)


LONG_LINE = """@title=Long
@artist=Line

[00:00:00]The quick brown fox jumps over the lazy dog and keeps on running far away[00:10:00]
[00:00:50]short[00:11:00]
"""


def test_display_only_box_scrolls_a_long_line_around_the_wipe():
    run = run_host("recdisp_scroll", SONG + """play
init
pos 0
render 2
playto 1000 50
capture $DIR\\start.bmp
playto 5000 50
capture $DIR\\middle.bmp
playto 9900 50
capture $DIR\\end.bmp
quit
""", module=1, setup=with_song(LONG_LINE, DISPLAY_ONLY))

    def wipe_edge(name):
        bmp = Bitmap(run.file(name))
        return rightmost(bmp, 15, 15, 365, 40, is_sung)

    def unsung_right(name):
        bmp = Bitmap(run.file(name))
        return rightmost(bmp, 15, 15, 380, 40, lambda p: p == (80, 80, 80) or p == (120, 120, 120))

    start, middle, end = wipe_edge("start.bmp"), wipe_edge("middle.bmp"), wipe_edge("end.bmp")
    check(start is not None and start < 150, "early on the wipe is near the box's left: %s" % start, run)
    check(middle is not None and 175 <= middle <= 200, "mid-line the wipe stays at the box's middle: %s" % middle, run)
    check(end is not None and end > 300, "at the end the line's end is in view: %s" % end, run)
    check(unsung_right("middle.bmp") <= 364, "nothing is drawn right of the box", run)
    # The short lower line is centred in its box.
    bmp = Bitmap(run.file("start.bmp"))
    lower = [x for y in range(42, 67) for x in range(0, 380) if bmp.pixel(x, y) != (0, 0, 0)]
    check(lower and min(lower) > 120 and max(lower) < 260, "the short line is centred", run)


def test_display_only_without_boxes_draws_nothing():
    run = run_host("recdisp_noboxes", SONG + "play\ninit\npos 2500\nrender 5\ncapture $DIR\\none.bmp\nquit\n",
                   module=1, setup=with_song(ini=DISPLAY_ONLY + "Skin=\n"))
    check(Bitmap(run.file("none.bmp")).all_black(), "no text box, nothing drawn", run)
    check(run.has("end"), "ran to the end", run)


def test_not_found_shown_and_retried():
    run = run_host("recdisp_notfound", SONG + """play
init
render 3
capture $DIR\\missing.bmp
status
quit
""", module=1, setup=lambda d: None)
    bmp = Bitmap(run.file("missing.bmp"))
    origin = client_origin(bmp)
    check(count(bmp, origin, 32, 32, 130, 48, lambda p: p == (255, 0, 0)) > 100, "red Not Found... box", run)
    check(run.has("status 歌詞ファイルが見つかりません。"), "status says the lyrics are missing", run)


# Two songs; a click on the upper line of the first places a tag, so it has changes when the host
# moves on to the second.
SECOND_SONG = """@title=Autumn
@artist=Other

[00:01:00]another song
"""
EDIT_THEN_NEXT = "playlist $DIR\\a.mp3|a.mp3|240\nplaylist $DIR\\b.mp3|b.mp3|240\n" + CLICK_A_TAG
SAVE_QUESTION = SPRING_SAVE_QUESTION


def two_songs(extra=None):
    def setup(unix_dir):
        write_file(unix_dir, "a.moa", SPRING_SONG)
        write_file(unix_dir, "b.moa", SECOND_SONG)
        if extra:
            extra(unix_dir)
    return setup


def saved_first_song(run):
    with open(run.file("a.moa"), encoding="cp932") as f:
        return "[00:02:" in f.read()


def test_song_change_with_changes_asks_before_reloading():
    cases = [("yes", True), ("no", False)]
    for answer, saved in cases:
        run = run_host("recdisp_change_" + answer, EDIT_THEN_NEXT + "answer %s\nselect 1\nrender 2\ntitle\nquit\n"
                       % answer, module=1, setup=two_songs())
        check(run.count(SAVE_QUESTION) == 1, "asked once, with the title of the song being left", run)
        check(saved_first_song(run) == saved, "answer %s: saved %s" % (answer, saved), run)
        check(run.has("title Autumn/Other --- TIME"), "the second song is loaded", run)
        check(run.lacks("messagebox エラー"), "no error", run)


def test_song_change_save_that_fails_keeps_the_changes_and_asks_again():
    def block_target(unix_dir):
        # The lyrics come from a.txt; the save goes to a.moa, a folder that no file can replace.
        os.replace(os.path.join(unix_dir, "a.moa"), os.path.join(unix_dir, "a.txt"))
        os.makedirs(os.path.join(unix_dir, "a.moa"))
    run = run_host("recdisp_change_fails", EDIT_THEN_NEXT + """answer yes
answer ok
select 1
render 1
title
answer no
render 2
title
quit
""", module=1, setup=two_songs(block_target))
    check(run.count("messagebox エラー") == 1, "the failed save is reported", run)
    # (Read from a.txt, the first song has no header: its title and artist are empty.)
    questions = [l for l in run.find("messagebox zizodo | ") if l.endswith(" の変更を保存しますか？")]
    check(len(questions) == 2, "the question comes again: the changes were kept", run)
    titles = run.find("title ")
    check(not titles[0].startswith("title Autumn"), "the first song stays until answered", run)
    check(titles[-1].startswith("title Autumn/Other"), "No discards the changes and loads the next song", run)


if __name__ == "__main__":
    sys.exit(main(globals()))
