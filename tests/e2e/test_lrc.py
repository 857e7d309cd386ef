"""Lyric files as other players and editors write them, in the stand-in host: an Enhanced LRC song
in UTF-8 wiped word by word by the player, and an LRC song timed further in the recorder, saved as
our own file (the LRC file stays as it was) and played from it."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from harness import BUILD, CLICK_A_TAG, SPRING_SAVE_QUESTION, check, main, run_host  # noqa: E402
from test_player import Slot, capture, check_wipe, write_ini  # noqa: E402


def write_bytes(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# Three words of 4, 8 and 4 letters, one second each: word timing, not an even wipe of the line.
ENHANCED = ("[ti:Word by word]\r\n[ar:\u6b4c\u624b]\r\n"
            "[00:01.00]<00:01.00>MMMM<00:02.00>MMMMMMMM<00:03.00>MMMM<00:04.00>\r\n[00:20.00]end\r\n")


def test_enhanced_lrc_wipes_word_by_word():
    def setup(folder):
        write_ini(folder)
        write_bytes(folder, "s.lrc", b"\xef\xbb\xbf" + ENHANCED.encode("utf-8"))
    steps = "".join("pos %d\nrender 3\ncapture $DIR\\w%d.bmp\n" % (ms, ms) for ms in (1500, 2250, 3500))
    run = run_host("lrc_words", "playlist $DIR\\s.mp3|s|240\nselect 0\nplay\ninit\n" + steps + "quit\n",
                   setup=setup)
    # An even wipe of the whole line would stand at 1/6, 5/12 and 5/6 of it.
    for ms, fraction in ((1500, 2 / 16), (2250, 6 / 16), (3500, 14 / 16)):
        check_wipe(Slot(capture(run, "w%d.bmp" % ms), 0), fraction, "word-timed wipe at %d ms" % ms, run)


SPRING_LRC = ("[ti:Spring]\r\n[ar:Traditional]\r\n[length:00:30]\r\n"
              "[00:01.00]first line here\r\n[00:05.00]second line here\r\n[00:09.00]third line here\r\n")


def test_recorder_times_an_lrc_song_and_saves_our_own_file():
    lrc = SPRING_LRC.encode("utf-8")
    run = run_host("lrc_record", "playlist $DIR\\a.mp3|a.mp3|240\n" + CLICK_A_TAG + "answer yes\nchar s\nquit\n",
                   module=1, setup=lambda folder: write_bytes(folder, "a.lrc", lrc))
    check(run.has(SPRING_SAVE_QUESTION), "the LRC title and artist in the save question", run)
    with open(run.file("a.lrc"), "rb") as f:
        check(f.read() == lrc, "the LRC file is left as it was", run)
    check(os.path.exists(run.file("a.moa")), "saved as our own file beside it", run)
    with open(run.file("a.moa"), "rb") as f:
        saved = f.read()
    check(b"@Title  = Spring" in saved and b"[00:01:00]first" in saved and b"[00:02:" in saved,
          "the saved file holds the LRC timing and the tag clicked at 2 s", run)

    dump = subprocess.run(["timeout", "60", "wine", os.path.abspath(os.path.join(BUILD, "lyricsdump.exe")), "a.mp3"],
                          cwd=os.path.dirname(run.file("a.moa")), capture_output=True)
    check(b"lyricsdump: read moa" in dump.stderr, "our own file is read before the LRC file: %r" % dump.stderr)

    def setup(folder):
        write_ini(folder)
        write_bytes(folder, "a.moa", saved)
        write_bytes(folder, "a.lrc", lrc)
    play = run_host("lrc_record_play", "playlist $DIR\\a.mp3|a.mp3|240\nselect 0\nplay\ninit\n"
                    "pos 3000\nrender 3\ncapture $DIR\\c.bmp\nquit\n", setup=setup)
    slot = Slot(capture(play), 0)
    check(slot.shown and slot.sung and slot.unsung, "the player wipes the recorded line at 3 s", play)


if __name__ == "__main__":
    sys.exit(main(globals()))
