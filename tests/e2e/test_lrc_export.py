"""The recorder's LRC export (menu command 40023) in the host: the save dialog proposes the song's
name ending in ".lrc", the file written equals what `lyricsdump --lrc` prints for the same song,
an existing file is replaced only after a yes, and a file that cannot be replaced stays whole
while an error box says why."""
import os
import stat
import sys

sys.path.insert(0, os.path.dirname(__file__))
from harness import check, lyricsdump, main, run_host, with_files  # noqa: E402

# Title "夜空", a line timed word by word, a line of Japanese characters with the wave dash.
SONG = ("@Title  = 夜空\r\n@Artist = Singer\r\n@MoaBy  = Timer\r\n\r\n"
        "[00:01:00]Hello [00:01:50]world[00:02:20]\r\n"
        "[00:03:00]あ[00:03:40]い[00:03:80]～[00:04:10]\r\n"
        "[01:05:25]end[01:06:00]\r\n").encode("cp932")

EXPECTED = ("[ti:夜空]\r\n[ar:Singer]\r\n[by:Timer]\r\n"
            "[00:01.00]Hello <00:01.50>world<00:02.20>\r\n"
            "[00:03.00]あ<00:03.40>い<00:03.80>～<00:04.10>\r\n"
            "[01:05.25]end<01:06.00>\r\n").encode("utf-8")

START = """playlist $DIR\\song.mp3|song|300
play
pos 1200
init
render 3
"""


def setup(extra=None):
    def make(unix_dir):
        with open(os.path.join(unix_dir, "song.moa"), "wb") as f:
            f.write(SONG)
        with open(os.path.join(unix_dir, "song.mp3"), "wb") as f:
            f.write(b"audio")
        if extra:
            extra(unix_dir)
    return make


def export(answers):
    """The steps of one export: the dialog's proposal read, then `answers` (the dialog's and the
    replace question's)."""
    return "dlg 1148 read\n" + answers + "command 40023\nstatus\n"


def read(path):
    with open(path, "rb") as f:
        return f.read()


def test_menu_export_equals_lyricsdump():
    run = run_host("lrc_export", START + "windows\n" + export("answer ok\n") + "quit\n", module=1, setup=setup())
    check(any("LRC 形式で書き出し(&L)..." in l for l in run.find("menubar")), "the file menu holds the export", run)
    check(any(l.startswith("control 1148 ") and l.endswith(' "song.lrc"') for l in run.lines), "song.lrc proposed", run)
    check(run.lacks("messagebox"), "no question for a new file", run)
    check(run.has("status LRC 形式で書き出しました: song.lrc"), "the status bar says where", run)
    written = read(run.file("song.lrc"))
    check(written == EXPECTED, "the export's bytes: %r" % written, run)
    dump = lyricsdump("--lrc", run.win + "\\song.mp3")
    check(dump.returncode == 0, "lyricsdump --lrc: " + dump.stderr.decode(errors="replace"))
    check(dump.stdout == written, "lyricsdump --lrc prints the menu's export: %r" % dump.stdout)


def test_existing_file_replaced_only_after_yes():
    def old(unix_dir):
        with open(os.path.join(unix_dir, "song.lrc"), "wb") as f:
            f.write(b"old")
    question = "messagebox zizodo | %s\\song.lrc は既にあります。置き換えますか？"
    run = run_host("lrc_replace", START + export("answer ok\nanswer no\n") + "log after no\n"
                   + export("answer ok\nanswer yes\n") + "quit\n", module=1, setup=setup(old))
    check(run.count(question % run.win) == 2, "asked both times", run)
    after_no = run.lines.index("log after no")
    check(not any(l.startswith("status LRC") for l in run.lines[:after_no]), "no export after no", run)
    check(read(run.file("song.lrc")) == EXPECTED, "replaced after yes", run)


def test_failed_export_keeps_the_old_file_and_says_why():
    def read_only(unix_dir):
        path = os.path.join(unix_dir, "song.lrc")
        with open(path, "wb") as f:
            f.write(b"old")
        os.chmod(path, stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH)
    run = run_host("lrc_readonly", START + export("answer ok\nanswer yes\nanswer ok\n") + "quit\n", module=1,
                   setup=setup(read_only))
    error = "messagebox エラー | LRC ファイルを書き出せませんでした。前のファイルはそのままです。 %s\\song.lrc (ファイルが読み取り専用です)"
    check(run.has(error % run.win), "an error box says which file and why", run)
    check(read(run.file("song.lrc")) == b"old", "the old file whole", run)
    check(not os.path.exists(run.file("song.lr~")), "no temporary file left", run)


if __name__ == "__main__":
    sys.exit(main(globals()))
