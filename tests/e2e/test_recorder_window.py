"""The recorder window's keys, commands, menus and dropped files, driven through the host."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from harness import check, main, run_host  # noqa: E402

SONG = "playlist C:\\songs\\a.mp3|Song A|240\n"


def write_ini(text):
    def setup(unix_dir):
        with open(os.path.join(unix_dir, "moa_amp.ini"), "w", encoding="cp932", newline="\r\n") as f:
            f.write(text)
    return setup


def window_open(run, after):
    """Whether the recorder window was still there at the `windows` step logged after `after`."""
    lines = run.lines[run.lines.index(after):]
    return any(l.startswith("window ZizOdo | KARAOKE recorder") for l in lines)


def test_dropped_files_add_the_song_of_the_same_name():
    run = run_host("drop", SONG + "init\ndrop C:\\songs\\b.txt\nstatus\n"
                   "drop C:\\songs\\c.moa C:\\songs\\d.jpg C:\\songs\\e.wav\nstatus\nquit\n", module=1)
    copies = run.find("copydata")
    check(copies == ["copydata 100 C:\\songs\\b.mp3", "copydata 100 C:\\songs\\c.mp3",
                     "copydata 100 C:\\songs\\d.mp3", "copydata 100 C:\\songs\\e.wav"], "copy-data per file", run)
    statuses = run.find("status ")
    check(statuses[0] == "status C:\\songs\\b.mp3　をプレイリストに追加しました。", "one file", run)
    check(statuses[1] == "status C:\\songs\\c.mp3他　をプレイリストに追加しました。", "several files", run)


def test_escape_ends_tracking_first_then_closes():
    ini = "[KARAOKE recorder]\nRunAfterMode=1\n"
    run = run_host("escape_tracking", SONG + "play\ninit\nchar t\nkey 27\nlog after-first\nstatus\nwindows\n"
                   "key 27\nlog after-second\nwindows\n", module=1, setup=write_ini(ini))
    check(run.has("status マウス追跡モードを解除しました。"), "tracking ended", run)
    check(window_open(run, "log after-first") and not any(
        l.startswith("window ZizOdo") for l in run.lines[run.lines.index("log after-second"):]),
        "the first Esc keeps the window, the second closes it", run)
    run = run_host("escape_plain", SONG + "init\nkey 27\nwindows\n", module=1)
    check(not run.find("window ZizOdo"), "Esc without tracking closes", run)
    check(run.has("visthread quitmessage"), "the window's loop ended", run)


def test_quit_key_asks_without_changes():
    run = run_host("quit_key", SONG + "init\nanswer no\nchar x\nlog kept\nwindows\nanswer yes\nchar X\n"
                   "log closed\nwindows\n", module=1)
    check(run.find("messagebox zizodo | 終了しますか？") and run.count("messagebox zizodo | 終了しますか？") == 2,
          "asked twice", run)
    check(window_open(run, "log kept"), "No keeps the window", run)
    check(not any(l.startswith("window ZizOdo") for l in run.lines[run.lines.index("log closed"):]),
          "Yes closes it", run)


def test_save_key_without_changes_does_nothing():
    run = run_host("save_nochange", SONG + "init\nchar s\nchar S\nquit\n", module=1)
    check(not run.find("messagebox"), "no question", run)
    check(not os.path.exists(run.file("a.moa")), "nothing written", run)


def test_context_menu_entries_by_mode():
    run = run_host("menu_editing", SONG + "init\nmove 100 40\nrclick 100 40\nquit\n", module=1)
    check(run.has("menu やり直す(&Z) | 上書き保存(&S) | - | 情報入力(&I) | 設定(&S) | - | 終了(&X)"),
          "editing menu", run)
    ini = "[KARAOKE recorder]\neasy_print=1\nAlwaysOnTop=1\n"
    run = run_host("menu_display_only", SONG + "init\nrclick 20 20\nquit\n", module=1, setup=write_ini(ini))
    check(run.has("menu 常に手前に表示(&T) [x] | 設定(&S) | - | 終了(&X)"), "display-only menu", run)


def test_always_in_front_toggles_and_is_saved():
    ini = "[KARAOKE recorder]\neasy_print=1\n"
    run = run_host("topmost", SONG + "init\nchoose 40022\nrclick 20 20\nwindows\nquit\n", module=1,
                   setup=write_ini(ini))
    window = run.find("window ZizOdo")
    check(window and int(window[0].split(" ex ")[1], 16) & 0x8, "the window is top-most", run)
    with open(run.file("moa_amp.ini"), encoding="cp932") as f:
        check("AlwaysOnTop=1" in f.read(), "saved with the settings", run)


if __name__ == "__main__":
    sys.exit(main(globals()))
