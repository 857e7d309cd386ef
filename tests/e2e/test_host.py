"""The stand-in host itself: answers that do not fit the window they reach, its own timeout, the
dialog actions and captures, and a dialog that opens another one."""
import configparser
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from harness import Bitmap, check, main, run_host  # noqa: E402

SONG = "playlist C:\\songs\\a.mp3|Song A|240\n"


def test_answers_that_do_not_fit_are_logged_and_never_leave_a_window_open():
    # (module, script, the mismatch logged, a line showing the run went on)
    cases = [
        (0, "answer no\nconfig\n", "dialog player 設定 got the answer no meant for a message box: cancelled",
         "config done"),
        (1, SONG + "init\nanswer ok\nchar x\nlog kept\nwindows\n", "messagebox has no ok button: pressed 7",
         "window ZizOdo | KARAOKE recorder"),
    ]
    for i, (module, script, mismatch, went_on) in enumerate(cases):
        run = run_host("host_mismatch%d" % i, script, module=module, timeout=30)
        check(run.has(mismatch), mismatch, run)
        check(run.has(went_on) and run.ended(), "the run went on to its end", run)


def test_timeout_ends_the_run_with_a_log_line():
    run = run_host("host_timeout", "log start\nwait 600000\nlog never\n", timeout=3)
    check(run.has("timeout after 3 s in step 2: wait 600000"), "the step that overran is named", run)
    check(not run.has("log never") and not run.ended(), "the run stopped there", run)


def test_dialog_is_captured_and_read_as_it_is_shown():
    run = run_host("host_dialog_capture", "dlg 0 capture $DIR\\dialog.bmp\ndlg 1043 read\ndlg 1008 read\n"
                   "dlg 1011 read\nanswer cancel\nconfig\n", desktop=False)
    check(run.has("control 1043 ComboBox \"ＭＳ ゴシック\" entry "), "the font list's choice", run)
    check(run.has("control 1008 Button \"曲の始まりでタイトルを表示する(&T)\" checked"), "a check box", run)
    check(run.has("control 1011 Edit \"400\" disabled"), "an edit box", run)
    check(run.find("capture ") and run.ended(), "captured", run)
    bmp = Bitmap(run.file("dialog.bmp"))
    pixels = [bmp.pixel(x, y) for y in range(0, bmp.height, 3) for x in range(0, bmp.width, 3)]
    face = max(set(pixels), key=pixels.count)
    black = pixels.count((0, 0, 0))
    # Painted: mostly the dialog's face colour, with the black preview of the colours in it.
    check(face != (0, 0, 0) and pixels.count(face) > len(pixels) // 3, "the dialog face", run)
    check(len(pixels) // 50 < black < len(pixels) // 3, "the colour preview", run)


def test_dialog_opened_by_a_click_is_answered_before_its_parent_goes_on():
    run = run_host("host_nested", "dlg 1048 click\ndlg 1011 text 700\nanswer ok\nanswer cancel\nconfig\n",
                   module=1, desktop=False)
    dialogs = run.find("dialog ")
    check(dialogs == ["dialog recorder 設定", "dialog 色"], "the colour chooser opened from the settings", run)
    parser = configparser.RawConfigParser(strict=False)
    with open(run.file("moa_amp.ini"), encoding="cp932") as f:
        parser.read_file(f)
    check(parser["player&recorder"]["soft_delay"] == "700", "the action after the click, then OK", run)
    check(parser["player&recorder"]["FontColorA1"] == "5263440", "the chooser was cancelled", run)


PLAYLIST = "playlist C:\\songs\\a.mp3|A|100\nplaylist C:\\songs\\b.mp3|B|200\nplaylist C:\\songs\\c.mp3|C|300\n"


def test_playlist_walks_as_a_player_and_stops_at_its_ends():
    run = run_host("host_walk", PLAYLIST + "play\npos 5000\nhostcommand 40048\nstate\nhostcommand 40048\n"
                   "hostcommand 40048\nstate\nhostcommand 40044\nhostcommand 40044\nhostcommand 40044\nstate\n"
                   "playlistmode fixed\nhostcommand 40048\nstate\nhostcommand 40047\nstate\n")
    check(run.find("state ") == ["state entry 1 of 3, play 1, position 0",
                                 "state entry 2 of 3, play 1, position 0",
                                 "state entry 0 of 3, play 1, position 0",
                                 "state entry 0 of 3, play 1, position 0",
                                 "state entry 0 of 3, play 0, position 0"], "the walk", run)
    check(run.count("command 40048") == 4 and run.count("command 40044") == 3, "each command logged", run)


def test_query_modes():
    queries = "query 104\nquery 105\nquery 105 1\nquery 124\nquery 125\nquery 211 1\nquery 212 2\n"
    cases = [
        ("", ["answer 104 1", "answer 105 2500", "answer 105 100", "answer 124 3", "answer 125 0",
              "answer 211 C:\\songs\\b.mp3", "answer 212 C"]),
        ("hostmode null\n", ["answer 104 1"] + ["answer %d 0" % q for q in (105, 105, 124, 125, 211, 212)]),
        ("hostmode none\n", ["answer %d 0" % q for q in (104, 105, 105, 124, 125, 211, 212)]),
    ]
    for i, (mode, answers) in enumerate(cases):
        run = run_host("host_queries%d" % i, PLAYLIST + "play\npos 2500\n" + mode + queries)
        check(run.find("answer ") == answers, "answers " + mode, run)


if __name__ == "__main__":
    sys.exit(main(globals()))
