"""Paths that name a device instead of a file, in the stand-in host: a song named AUX.mp3 in both
modules, a skin setting naming COM1, and an animation whose frames are AUX and COM1. Reading a
device blocks for good, so each is treated as missing: the run reaches its end (the host's own
time limit ends a blocked run short of it)."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from harness import check, main, run_host, write_file  # noqa: E402
from test_player import write_ini  # noqa: E402

LIMIT = 40  # seconds the host gives a run before ending it; a run here takes a few


def test_song_named_like_a_device_is_taken_as_missing():
    for module in (0, 1):
        run = run_host("device_song_%d" % module, "playlist $DIR\\AUX.mp3|AUX|60\nplay\ninit\npos 2000\nrender 5\n"
                       "quit\n", module=module, setup=write_ini, timeout=LIMIT)
        check(run.ended(), "module %d: Init, frames and Quit return with the song AUX.mp3" % module, run)


def test_device_skin_and_animation_frames_are_taken_as_missing():
    def skin(unix_dir):
        write_file(unix_dir, "moa_amp.ini", "[KARAOKE recorder]\neasy_print=1\nSkin=C:\\COM1\n")
    run = run_host("device_skin", "playlist $DIR\\song.mp3|Song|60\nplay\ninit\nrender 3\nquit\n", module=1,
                   setup=skin, timeout=LIMIT)
    check(run.ended(), "the recorder starts with the skin COM1 and ends", run)

    def animation(unix_dir):
        write_ini(unix_dir, "AnimMode=1\n")
        write_file(unix_dir, "song.moa", "[00:00:00]la la la[00:09:00]\n")
        write_file(unix_dir, "song.anm", "@back = 1,AUX\n@back = 2,com1.jpg\n\n[back=1,00:00:00][back=2,00:01:00]\n")
    run = run_host("device_frames", "playlist $DIR\\song.mp3|Song|60\nplay\ninit\nrender 5\nquit\n",
                   setup=animation, timeout=LIMIT)
    check(run.ended(), "the player loads an animation whose frames are AUX and COM1 and ends", run)


if __name__ == "__main__":
    sys.exit(main(globals()))
