"""The settings file beside the plug-in and the two settings dialogs, driven through Config."""
import configparser
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from harness import BUILD, check, fresh_dir, host_command, main, read_run, run_host, wine_env, with_files  # noqa: E402


def read_ini(run):
    parser = configparser.RawConfigParser(strict=False)
    parser.optionxform = str
    with open(run.file("moa_amp.ini"), encoding="cp932") as f:
        parser.read_file(f)
    return parser


def test_first_start_cancelled_writes_the_fixed_defaults():
    run = run_host("settings_defaults", "answer cancel\nconfig\n")
    check(run.has("dialog player 設定"), "the player dialog opened", run)
    ini = read_ini(run)
    shared, player = ini["player&recorder"], ini["KARAOKE player"]
    expected_shared = {"FontColorA1": "5263440", "FontColorA2": "7895160", "FontColorA3": "16777215",
                       "FontColorB1": "16732240", "FontColorB2": "16748688", "FontColorB3": "16777215",
                       "use_soft": "0", "soft_delay": "400", "DefaultFont": "ＭＳ ゴシック",
                       "Back_path": "", "Lyrics_path": ""}
    for key, value in expected_shared.items():
        check(shared.get(key) == value, "%s=%s (got %r)" % (key, value, shared.get(key)))
    expected_player = {"DisplayTitle": "1", "AnimMode": "0", "DefaultFontSize": "32", "delay_ctrl": "0",
                       "ctrl_time": "1000"}
    for key, value in expected_player.items():
        check(player.get(key) == value, "%s=%s (got %r)" % (key, value, player.get(key)))
    check(not ini.has_section("KARAOKE recorder"), "the player writes no recorder key")


def test_cancel_writes_back_what_was_read():
    ini_text = ("[player&recorder]\nFontColorA1=255\nsoft_delay=-250\nLyrics_path=C:\\lyrics\n"
                "[KARAOKE player]\nDefaultFontSize=40\nctrl_time=-300\n")
    run = run_host("settings_cancel", "dlg 1011 text 999\nanswer cancel\nconfig\n",
                   setup=with_files({"moa_amp.ini": ini_text}))
    ini = read_ini(run)
    check(ini["player&recorder"]["FontColorA1"] == "255", "colour kept")
    check(ini["player&recorder"]["soft_delay"] == "-250", "delay kept")
    check(ini["player&recorder"]["Lyrics_path"] == "C:\\lyrics", "path kept")
    check(ini["KARAOKE player"]["DefaultFontSize"] == "40", "size kept")
    check(ini["KARAOKE player"]["ctrl_time"] == "-300", "drift amount kept")


def test_out_of_range_delays_are_clamped():
    run = run_host("settings_clamp", "dlg 1007 check 1\ndlg 1011 text 2500\ndlg 1009 check 1\n"
                   "dlg 1018 text -7000\nanswer ok\nconfig\n")
    ini = read_ini(run)
    check(ini["player&recorder"]["soft_delay"] == "1000", "2500 stored as 1000", run)
    check(ini["KARAOKE player"]["ctrl_time"] == "-5000", "-7000 stored as -5000", run)
    check(ini["player&recorder"]["use_soft"] == "1", "check box stored as 1", run)
    check(ini["KARAOKE player"]["delay_ctrl"] == "1", "check box stored as 1", run)


def test_each_dialog_keeps_to_its_own_keys():
    ini_text = ("[KARAOKE player]\nDefaultFontSize=40\nDisplayTitle=0\nAnimMode=1\ndelay_ctrl=1\n"
                "ctrl_time=200\n[KARAOKE recorder]\neasy_print=1\nRunAfterMode=1\nAnimEdit=1\n"
                "Skin=C:\\skins\\moa_x.bmp\n")
    # The recorder dialog, with every recorder box changed and OK.
    run = run_host("settings_recorder_own", "dlg 1017 check 0\ndlg 1019 check 0\ndlg 1022 check 0\n"
                   "answer ok\nconfig\n", module=1, setup=with_files({"moa_amp.ini": ini_text}))
    check(run.has("dialog recorder 設定"), "the recorder dialog opened", run)
    ini = read_ini(run)
    player = ini["KARAOKE player"]
    for key, value in (("DefaultFontSize", "40"), ("DisplayTitle", "0"), ("AnimMode", "1"),
                       ("delay_ctrl", "1"), ("ctrl_time", "200")):
        check(player[key] == value, "recorder dialog left %s alone" % key, run)
    recorder = ini["KARAOKE recorder"]
    check(recorder["easy_print"] == "0" and recorder["RunAfterMode"] == "0" and recorder["AnimEdit"] == "0",
          "recorder boxes stored", run)
    # The player dialog, with its boxes changed and OK.
    run = run_host("settings_player_own", "dlg 1019 check 0\ndlg 1008 check 1\nanswer ok\nconfig\n",
                   setup=with_files({"moa_amp.ini": ini_text}))
    ini = read_ini(run)
    recorder = ini["KARAOKE recorder"]
    for key, value in (("easy_print", "1"), ("RunAfterMode", "1"), ("AnimEdit", "1"),
                       ("Skin", "C:\\skins\\moa_x.bmp")):
        check(recorder[key] == value, "player dialog left %s alone" % key, run)
    check(ini["KARAOKE player"]["AnimMode"] == "0" and ini["KARAOKE player"]["DisplayTitle"] == "1",
          "player boxes stored", run)


def test_recorder_windows_open_centred_without_a_usable_place_and_save_where_they_are():
    # 640 x 480 desktop: the display-only window (380 x 81) centred at (130, 199), the editor
    # (420 x 340) at (110, 70).
    cases = [
        ("no place saved", "easy_print=1\n", "", "130 199 380 81", ("130", "199")),
        ("off every monitor", "easy_print=1\nwin_x=-30000\nwin_y=40000\n", "", "130 199 380 81", ("130", "199")),
        ("extreme place", "easy_print=1\nwin_x=-2147483648\nwin_y=-2147483648\n", "", "130 199 380 81",
         ("130", "199")),
        ("editor, no place saved", "", "", "110 70 420 340", ("110", "70")),
        # Dragged by the pointer (under Wine the window may see the move twice, or not at all): saved
        # where the window is after the drag, as the last list of windows gives it.
        ("dragged", "easy_print=1\nwin_x=10\nwin_y=20\n", "press 30 30\ndrag 60 40\nrelease 60 40\nwindows\n",
         "10 20 380 81", None),
    ]
    for i, (name, ini, steps, created, saved) in enumerate(cases):
        run = run_host("settings_place%d" % i, "playlist C:\\songs\\a.mp3\ninit\nwindows\n%squit\n" % steps,
                       module=1, setup=with_files({"moa_amp.ini": "[KARAOKE recorder]\n" + ini}))
        windows = run.find("window ZizOdo")
        check(windows and ("| %s |" % created) in windows[0], name + ": created at " + created, run)
        if saved is None:
            saved = tuple(windows[-1].split(" | ")[2].split()[:2])
        recorder = read_ini(run)["KARAOKE recorder"]
        check((recorder["win_x"], recorder["win_y"]) == saved, name + ": saved where it is %s" % (saved,), run)


def test_both_settings_dialogs_fit_a_640_by_480_screen():
    for module in (0, 1):
        run = run_host("settings_size%d" % module, "dlg 0 capture $DIR\\dialog.bmp\nanswer cancel\nconfig\n",
                       module=module)
        shots = run.find("capture ")
        check(len(shots) == 1, "the dialog was captured", run)
        width, height = (int(v) for v in shots[0].split()[-2:])
        check(width <= 640 and height <= 480, "%d x %d fits 640 x 480" % (width, height), run)


def test_font_list_colour_chooser_and_browse_store_the_choice_and_cancel_keeps_the_values():
    ini_text = "[KARAOKE recorder]\neasy_print=1\nSkin=C:\\skins\\moa_x.bmp\n"
    setup = with_files({"moa_amp.ini": ini_text, "moa_y.bmp": "BM"})
    # The settings dialog: A1's chooser, Browse, a font from the list, OK. Then the chooser: red
    # 255, green 0, blue 16, OK. Then the file dialog: a file name, OK.
    chosen = run_host("settings_choosers_ok", "dlg 1048 click\ndlg 1033 click\ndlg 1043 select #1\n"
                      "dlg 1043 read\nanswer ok\ndlg 706 text 255\ndlg 707 text 0\ndlg 708 text 16\nanswer ok\n"
                      "dlg 1148 text $DIR\\moa_y.bmp\nanswer ok\nconfig\n", module=1, desktop=False, setup=setup)
    cancelled = run_host("settings_choosers_cancel", "dlg 1048 click\ndlg 1033 click\nanswer ok\nanswer cancel\n"
                         "answer cancel\nconfig\n", module=1, desktop=False, setup=setup)
    for run in (chosen, cancelled):
        check(run.find("dialog ") == ["dialog recorder 設定", "dialog 色", "dialog ＭＯＡＳＫＩＮを開く"],
              "the chooser and the file dialog opened from the settings", run)
    font = chosen.find("control 1043 ComboBox ")
    check(font and '"ＭＳ ゴシック"' not in font[0], "another font than the default chosen", chosen)
    ini = read_ini(chosen)
    check(ini["player&recorder"]["DefaultFont"] == font[0].split('"')[1], "the font stored", chosen)
    check(ini["player&recorder"]["FontColorA1"] == str(16 << 16 | 255), "the colour stored", chosen)
    check(ini["KARAOKE recorder"]["Skin"] == chosen.win + "\\moa_y.bmp", "the skin file stored", chosen)
    ini = read_ini(cancelled)
    check(ini["player&recorder"]["FontColorA1"] == "5263440", "the colour kept", cancelled)
    check(ini["KARAOKE recorder"]["Skin"] == "C:\\skins\\moa_x.bmp", "the skin file kept", cancelled)


def fill_up(folder):
    """Writes a file into `folder` until its file system has no room left."""
    with open(os.path.join(folder, "filler"), "wb", buffering=0) as f:
        for chunk in (4096, 1):
            try:
                while True:
                    f.write(b"\0" * chunk)
            except OSError:
                pass


def test_a_full_disk_keeps_the_settings_file_whole_and_says_so():
    # The plug-in's section first and another program's after it, filling two pages of the file
    # system but 100 bytes: the recorder's keys added to the shared section need a third.
    head = "[player&recorder]\r\nsoft_delay=250\r\n[Other plug-in]\r\n"
    other = "".join("key%03d=value of another plug-in %03d\r\n" % (i, i) for i in range(210))
    other += "last=" + "x" * (8192 - 100 - len(head) - len(other) - 7) + "\r\n"
    before = (head + other).encode("cp932")
    unix, win = fresh_dir("settings_full_disk")
    full = os.path.join(unix, "full")
    os.makedirs(full)
    size = os.path.getsize(os.path.join(BUILD, "vis_karaoke.dll")) + 64 * 1024
    if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%d" % size, "tmpfs", full],
                      stderr=subprocess.DEVNULL).returncode != 0:
        print("skipped: this run may not mount a small file system")
        return
    try:
        shutil.copy(os.path.join(BUILD, "vis_karaoke.dll"), full)
        with open(os.path.join(full, "moa_amp.ini"), "wb") as f:
            f.write(before)
        fill_up(full)
        script = "playlist C:\\songs\\a.mp3\ninit\nquit\n"
        cmd = host_command(unix, win, script, win + "\\full\\vis_karaoke.dll", module=1)
        subprocess.run(cmd, env=wine_env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        run = read_run(unix, win)
        check(run.ended(), "the run ended", run)
        with open(os.path.join(full, "moa_amp.ini"), "rb") as f:
            check(f.read() == before, "the settings file is as it was", run)
        check(run.has("messagebox エラー | 設定ファイルに書き込めませんでした。"), "the failure is reported", run)
        check(sorted(os.listdir(full)) == ["filler", "moa_amp.ini", "vis_karaoke.dll"], "nothing left behind", run)

        # With room again the same run writes the keys and keeps the other program's section.
        os.remove(os.path.join(full, "filler"))
        subprocess.run(cmd, env=wine_env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        run = read_run(unix, win)
        check(not run.find("messagebox"), "no report", run)
        with open(os.path.join(full, "moa_amp.ini"), "rb") as f:
            after = f.read()
        check(b"\r\n[Other plug-in]\r\n" + other.encode("cp932") in after, "the other section kept:\n%r" % after, run)
        ini = configparser.RawConfigParser(strict=False)
        ini.optionxform = str
        ini.read_string(after.decode("cp932"))
        check(ini["player&recorder"]["soft_delay"] == "250" and ini.has_option("KARAOKE recorder", "Skin"),
              "the keys written", run)
        check(sorted(os.listdir(full)) == ["moa_amp.ini", "vis_karaoke.dll"], "nothing left behind", run)
    finally:
        if subprocess.run(["umount", full], stderr=subprocess.DEVNULL).returncode != 0:
            subprocess.run(["umount", "-l", full])


if __name__ == "__main__":
    sys.exit(main(globals()))
