"""The lyrics the plug-in loads for a song are the ones lyricsdump reports for it."""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(__file__))
from harness import check, lyricsdump, main, run_host  # noqa: E402

SONG = ("@title=春の歌\r\n@artist=日本の歌手\r\n@words=作詞者\r\n\r\n"
        "[00:01:00]はる[00:01:50]の[00:02:00]うた[00:03:00]\r\n"
        "[00:04:00]second [00:04:50]line\r\n"
        "[00:06:00]last line\r\n")
# What saving that document gives: the header lines in the writer's own spelling after two empty
# lines, the rows as they were.
SAVED = ("\r\n\r\n@Title  = 春の歌\r\n@Artist = 日本の歌手\r\n@Words  = 作詞者\r\n\r\n"
         "[00:01:00]はる[00:01:50]の[00:02:00]うた[00:03:00]\r\n"
         "[00:04:00]second [00:04:50]line\r\n"
         "[00:06:00]last line\r\n").encode("cp932")


def test_recorder_loads_what_lyricsdump_reports():
    def setup(unix_dir):
        with open(os.path.join(unix_dir, "song.moa"), "wb") as f:
            f.write(SONG.encode("cp932"))
        shutil.copy(os.path.join(unix_dir, "song.moa"), os.path.join(unix_dir, "original.moa"))
    # The recorder loads the song, then saves what it loaded (command 40002) over song.moa.
    run = run_host("loaded_same", "playlist $DIR\\song.mp3|song.mp3|60\ninit\nstatus\ncommand 40002\nquit\n",
                   module=1, setup=setup)
    check(run.has('status "春の歌 / 日本の歌手"  をロードしました。'), "the status names title and artist", run)
    # lyricsdump reads the untouched copy the same way and saves it with the same writer.
    shutil.copy(run.file("original.moa"), run.file("check.moa"))
    dump = lyricsdump("--recorder", "--write", run.win + "\\dumped.moa", run.win + "\\check.mp3")
    check(dump.returncode == 0, "lyricsdump found the lyrics: " + dump.stderr.decode(errors="replace"))
    report = dump.stdout.decode("cp932")
    check("title\t春の歌\n" in report and "artist\t日本の歌手\n" in report and "last_line\t2\n" in report,
          "lyricsdump's document: " + report)
    with open(run.file("song.moa"), "rb") as saved, open(run.file("dumped.moa"), "rb") as dumped:
        plugin_bytes, dumped_bytes = saved.read(), dumped.read()
    check(plugin_bytes == SAVED, "the plug-in saved the document it loaded: %r" % plugin_bytes, run)
    check(dumped_bytes == SAVED, "lyricsdump saved the same: %r" % dumped_bytes, run)


if __name__ == "__main__":
    sys.exit(main(globals()))
