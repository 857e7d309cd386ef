"""The plug-in loads in the host, starts and stops both modules, and survives odd hosts."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from harness import Bitmap, check, main, run_host, with_files  # noqa: E402


def test_header_and_modules():
    run = run_host("header", "log loaded\n")
    check(run.has("header version 101"), "interface version 0x101", run)
    for line in ("module -1 (null)", "module 0 KARAOKE player", "module 1 KARAOKE recorder",
                 "module 2 (null)"):
        check(run.has(line), line, run)


def test_player_goes_full_screen_black_and_back():
    run = run_host("player_fullscreen", """playlist C:\\songs\\a.mp3|Song A|240
screen
play
init
screen
windows
render 3
capture $DIR\\screen.bmp
quit
screen
render 2
""")
    screens = run.find("screen ")
    check(len(screens) == 3, "three screen lines", run)
    check(screens[1] == "screen 640 480 16", "640 x 480 x 16 while the player runs", run)
    check(screens[2] == screens[0], "the display mode is restored at Quit", run)
    window = run.find("window ZizOdo")
    check(len(window) == 1 and "| KARAOKE player | 0 0 640 480 |" in window[0], "player window", run)
    check(run.lacks("messagebox"), "no error", run)
    check(Bitmap(run.file("screen.bmp")).all_black(), "the screen starts black")
    check(run.has("end"), "the host ran to its end", run)


def test_recorder_windows_by_mode():
    cases = [
        ("", "420 340", "情報入力(&I)"),
        ("[KARAOKE recorder]\nAnimEdit=1\n", "420 340", "フレーム定義(&P)"),
        ("[KARAOKE recorder]\neasy_print=1\nwin_x=10\nwin_y=20\n", "10 20 380 81", None),
    ]
    for i, (ini, geometry, menu_item) in enumerate(cases):
        run = run_host("recorder_mode%d" % i, "playlist C:\\songs\\a.mp3\ninit\nwindows\nstatus\nquit\n",
                       module=1, setup=with_files({"moa_amp.ini": ini}))
        window = run.find("window ZizOdo | KARAOKE recorder |")
        check(len(window) == 1 and geometry in window[0], "recorder window " + geometry, run)
        style = int(window[0].split("style ")[1].split()[0], 16)
        has_caption = bool(style & 0x00C00000)
        check(has_caption == (menu_item is not None), "caption only when editing", run)
        menubar = run.find("menubar")
        if menu_item:
            check(len(menubar) == 1 and menu_item in menubar[0], "menu " + menu_item, run)
            check(run.find("status ") and not run.has("status (none)"), "status bar", run)
        else:
            check(not menubar, "no menu in display-only mode", run)
            check(run.has("status (none)"), "no status bar in display-only mode", run)


# A settings file as a user has it: another copy's Init and Quit must leave it as it is.
USER_INI = """[player&recorder]
Lyrics_path=C:\\lyrics
Back_path=C:\\pictures\\back.jpg
FontColorA1=1193046
[KARAOKE recorder]
win_x=200
win_y=100
Skin=C:\\skins\\mine.bmp
"""


def test_existing_instance_is_only_brought_forward():
    for module in (0, 1):
        run = run_host("single%d" % module, "decoy\nconfig\ninit\nwindows\nrender 2\nquit\n", module=module,
                       setup=with_files({"moa_amp.ini": USER_INI}))
        check(run.has("decoy shown"), "decoy", run)
        with open(run.file("moa_amp.ini"), encoding="cp932", newline="") as f:
            check(f.read() == USER_INI.replace("\n", "\r\n"), "the settings file is untouched", run)
        check(run.lacks("window ZizOdo | KARAOKE"), "no module window", run)
        check(run.lacks("dialog"), "no settings dialog", run)
        check(run.lacks("messagebox"), "no message", run)
        check(run.has("end"), "ran to the end", run)


def test_second_init_in_the_same_library_starts_afresh():
    # Hosts may keep the library loaded between runs: the second run shows the lyrics as the first.
    files = {"a.txt": "[00:01:00]first line here\n[00:05:00]second line here\n",
             "moa_amp.ini": "[KARAOKE player]\nDisplayTitle=0\n"}
    for module in (0, 1):
        run = run_host("twice%d" % module, """playlist $DIR\\a.mp3|a.mp3|240
play
pos 2000
init
render 3
capture $DIR\\first.bmp
quit
init
render 3
capture $DIR\\second.bmp
quit
""", module=module, setup=with_files(files))
        check(run.count("init 0") == 2 and run.has("end"), "both runs started and ended", run)
        first, second = Bitmap(run.file("first.bmp")), Bitmap(run.file("second.bmp"))
        check(not first.all_black(), "the first run shows the lyrics", run)
        check(first.data == second.data, "the second run shows exactly what the first did", run)


def test_player_without_virtual_desktop_reports_and_tears_down():
    run = run_host("player_nodesktop", "playlist C:\\songs\\a.mp3\nplay\ninit\nrender 3\nquit\nrender\n",
                   desktop=False)
    boxes = run.find("messagebox")
    check(boxes == ["messagebox エラー | ディスプレイモードの変更に失敗しました。",
                    "messagebox エラー | DirectDrawの初期化に失敗しました。"], "two error boxes in order", run)
    check(run.lacks("window ZizOdo"), "the window is gone", run)
    check(run.has("init 1"), "Init tells the host that the module does not run", run)
    check(run.has("end"), "no crash", run)


def test_recorder_that_cannot_make_its_window_reports_and_runs_after():
    # A host that hands over a stale parent window: the window cannot be made. Init says so, leaves
    # nothing behind, and the next Init with a usable parent runs.
    run = run_host("recorder_noparent", "playlist C:\\songs\\a.mp3\nparent invalid\ninit\nwindows\n"
                   "parent host\ninit\nwindows\nquit\n", module=1)
    check(run.find("init ") == ["init 1", "init 0"], "the first Init failed, the second ran", run)
    check(run.has("messagebox エラー | CreateWindowに失敗しました。"), "the failure is said", run)
    check(run.count("window ZizOdo") == 1, "one window: the second run's", run)
    check(run.has("end"), "no crash", run)


def test_odd_hosts_do_not_crash_or_hang():
    # Hosts that answer 0 or NULL to every query, and hosts that call Render from another thread.
    for module in (0, 1):
        run = run_host("odd%d" % module, """hostmode null
play
init
render 5
render-main 5
pos 5000
render 5
quit
render-main 2
render 2
quit
""", module=module)
        check(run.has("end"), "ran to the end", run)
        check(run.lacks("messagebox"), "no error", run)


if __name__ == "__main__":
    sys.exit(main(globals()))
