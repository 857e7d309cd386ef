"""The recorder draws a tag list again only when what it shows changed (its row, text, tags, the
next row's start, the hovered text or label) or its pixels were erased or painted over. Captures of
that way and of drawing the lists every time (KARAOKE_DRAW_WHOLE=1) are compared after sequences
that move the pointer over labels and texts, place, nudge, undo, tap and take back tags, open and
cancel a dialog over the window, edit a line's text, seek and play on to other lines, and change
the song: identical pixels.

The layout: list n's text at client (16, 96 + 80·n), its labels from y 120 + 80·n in rows 16 apart;
a hovered label stands on (50, 50, 80), a hovered text on (120, 0, 0)."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from harness import Bitmap, check, check_same_capture, close, main, run_host, with_files  # noqa: E402

# Close tags, so that labels stand on all three label rows of the upper list.
SONG = """@title=Kept
@artist=Test

[00:01:00]abc[00:01:10]def[00:01:20]ghij[00:01:30]klmnopqrstuvwxyz[00:01:40]
[00:02:00]ab[00:02:10]cdefghijklmn[00:02:20]opqrstuvwxyzab[00:02:30]
[00:03:00]third[00:03:20] line[00:03:50]
[00:04:00]fourth[00:04:20] line[00:04:50]
[00:05:00]fifth line[00:05:50]
[00:06:00]sixth line[00:06:50]
"""
OTHER_SONG = """@title=Other
@artist=Test

[00:01:00]other first[00:01:50]
[00:02:00]other second[00:02:50]
"""

UPPER_LABEL = "move 20 124\n"  # the upper list's first label
LOWER_LABEL = "move 20 204\n"  # the lower list's first label
UPPER_TEXT = "move 30 100\n"
NOWHERE = "move 300 300\n"

# Each sequence ends in a capture; they run in this order. "render 1" captures in the middle of
# the three frames between two list frames.
SEQUENCES = [
    ("start", "render 3\n"),
    ("label_hovered", UPPER_LABEL + "render 3\n"),
    ("label_left_1", NOWHERE + "render 1\n"),
    ("label_left", "render 2\n"),
    ("text_hovered", UPPER_TEXT + "render 3\n"),
    ("lower_label", LOWER_LABEL + "render 3\n"),
    ("second_label", "move 40 140\nrender 3\n"),
    ("nowhere", NOWHERE + "render 3\n"),
    ("clicked", "move 60 20\nrender 2\nclick 60 20\nrender 3\n"),
    ("ctrl_clicked", "move 70 20\nrender 2\nclick 70 20 ctrl\nrender 3\n"),
    ("nudged", UPPER_LABEL + "render 3\nchar .\nrender 3\nchar .\nrender 3\n"),
    ("nudged_back_1", "char <\nrender 1\n"),
    ("nudged_back", "render 2\n"),
    ("undone", "char z\nrender 3\n"),
    # A dialog closed leaves a paint, which erases the caret and the tap marker until the next
    # frame: no caret (the pointer stays below the lines) and no marker (no tap yet) around it.
    ("dialog_cancelled", UPPER_LABEL + "render 3\nanswer cancel\nclick 20 124\nrender 3\n"),
    ("line_edited", UPPER_TEXT + "render 3\ndlg 1072 text abcdefg\nanswer ok\nclick 30 100\nrender 3\n"),
    ("tapped", NOWHERE + "render 3\nkey 13\nrender 3\nkey 13\nrender 3\n"),
    ("taken_back", "key 8\nrender 3\n"),
    ("seek", NOWHERE + "pos 3500\nrender 3\n"),
    ("seek_back_1", "pos 1200\nrender 1\n"),
    ("played_on", "playto 5400 25\nrender 3\n"),
    ("hover_after_lines", UPPER_LABEL + "render 3\n"),
    ("song_changed", "answer no\nselect 1\nplay\npos 1200\nrender 3\n"),
    ("hover_in_new_song", UPPER_TEXT + "render 3\n"),
]


def run(whole):
    script = "playlist $DIR\\song.mp3|Kept|300\nplaylist $DIR\\other.mp3|Other|300\nselect 0\nplay\npos 1050\ninit\n"
    for label, steps in SEQUENCES:
        script += steps + "capture $DIR\\%s.bmp\n" % label
    script += "quit\n"
    return run_host("recorder_%s" % ("whole" if whole else "changes"), script, module=1,
                    setup=with_files({"song.moa": SONG, "other.moa": OTHER_SONG}),
                    env={"KARAOKE_DRAW_WHOLE": "1"} if whole else None)


def shows(bitmap, colour):
    return any(close(bitmap.pixel(x, y), colour, 6) for y in range(0, bitmap.height, 2) for x in range(bitmap.width))


def test_lists_drawn_when_changed_give_the_pixels_of_lists_drawn_every_time():
    changes, whole = run(False), run(True)
    check(changes.ended() and whole.ended(), "both runs got to their end", changes)
    for label, _ in SEQUENCES:
        check_same_capture(changes, whole, label + ".bmp", label)
    # What was compared shows the lists' labels and their hovered states, and the edits changed it.
    bitmap = Bitmap(changes.file("start.bmp"))
    check(shows(bitmap, (255, 255, 200)), "labels shown", changes)
    check(shows(Bitmap(changes.file("label_hovered.bmp")), (50, 50, 80)), "a hovered label shown", changes)
    check(shows(Bitmap(changes.file("text_hovered.bmp")), (120, 0, 0)), "a hovered text shown", changes)
    for before, after in [("nowhere", "clicked"), ("clicked", "ctrl_clicked"), ("label_hovered", "nudged"),
                          ("nudged", "nudged_back"), ("nudged_back", "undone"), ("dialog_cancelled", "line_edited"),
                          ("line_edited", "tapped"), ("tapped", "taken_back"), ("seek", "played_on"),
                          ("played_on", "song_changed")]:
        check(Bitmap(changes.file(before + ".bmp")).data != Bitmap(changes.file(after + ".bmp")).data,
              "%s changed the window" % after, changes)
    check(changes.has("dialog タグの調整") and changes.has("dialog 歌詞の編集"), "both dialogs opened", changes)


if __name__ == "__main__":
    sys.exit(main(globals()))
