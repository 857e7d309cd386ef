"""The window's inputs reach their actions: host-command keys, character keys and commands, the
mouse in each mode (hints, tracking, the context menu's entries), the player's click and
its return after the user switched to another program. Each case checks the effect a user would see, so a key or message routed to the
wrong handler fails here even when the handler itself is tested on its own."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from harness import CLICK_A_TAG, SPRING_SONG, Bitmap, check, close, main, run_host, with_files  # noqa: E402

THREE_SONGS = ("playlist C:\\songs\\a.mp3|A|100\nplaylist C:\\songs\\b.mp3|B|200\n"
               "playlist C:\\songs\\c.mp3|C|300\n")
# The recorder on the song of the test folder, with its lyrics, playing at 2 s.
RECORDER_SONG = "playlist $DIR\\a.mp3|a.mp3|240\nplay\npos 2000\ninit\nrender 3\n"

HINT_TAG = "status クリックか Enter でタグ、BS で取消、, . で微調整、P で再生します。"
HINT_LOCKED = "status 歌詞をロックしています。"
HINT_TRACKING = "status マウス追跡中です。右クリックで行移動、ESC キーで解除します。"


def song_and_ini(ini=""):
    files = {"a.moa": SPRING_SONG}
    if ini:
        files["moa_amp.ini"] = ini
    return with_files(files)


def test_host_command_keys_in_both_modules():
    # F5 F6 F7 F8, left up right down, then space: the player also stops the host with space.
    keys = "".join("key %d\n" % k for k in (116, 117, 118, 119, 37, 38, 39, 40, 32)) + "keyup 32\n"
    common = [40044, 40045, 40047, 40048, 40061, 40058, 40060, 40059]
    for module, expected in ((0, common + [40047]), (1, common)):
        run = run_host("wiring_keys%d" % module, THREE_SONGS + "select 1\nplay\ninit\nrender 1\n" + keys + "quit\n",
                       module=module)
        commands = [int(l.split()[1]) for l in run.find("command ")]
        check(commands == expected and run.ended(), "module %d sends %s" % (module, expected), run)


def test_status_hints_follow_the_editing_state():
    cases = [
        ("", "move 100 40\nstatus\nkey 32\nmove 100 40\nstatus\nkeyup 32\nmove 100 41\nstatus\n",
         [HINT_TAG, HINT_LOCKED, HINT_TAG]),
        ("[KARAOKE recorder]\nRunAfterMode=1\n", "char t\nmove 100 40\nstatus\n", [HINT_TRACKING]),
    ]
    for i, (ini, steps, hints) in enumerate(cases):
        run = run_host("wiring_hints%d" % i, RECORDER_SONG + steps + "quit\n", module=1, setup=song_and_ini(ini))
        check(run.find("status ") == hints, "hints %s" % hints, run)


def test_tracking_pins_the_pointer_to_the_row_and_the_right_button_switches_rows():
    # The pointer goes to the window's corner + (mouseX + 3, 65 + 32 x row), mouseX at least 16,
    # at every fourth message. The moves after the switch are many: the display's own report of an
    # earlier placing of the pointer can still arrive after the switch (with two displays busy
    # side by side), and a later pin puts the pointer back.
    run = run_host("wiring_tracking", RECORDER_SONG + "char t\ncursor\nrclick 5 40\n" + "move 5 40\n" * 12 +
                   "cursor\nquit\n", module=1, setup=song_and_ini("[KARAOKE recorder]\nRunAfterMode=1\n"))
    rows = [int(l.split()[2]) for l in run.find("cursor ")]
    check(rows == [65, 97], "pinned to row 0, then to row 1", run)
    check(run.lacks("menu "), "the right button opened no menu while tracking", run)


def test_context_menu_offers_the_edits_under_the_pointer():
    # The first list's line text starts at (16, 96); its first tag label at (16, 120).
    cases = [("move 30 100\nrclick 30 100\n", "menu 歌詞の編集(&E) | やり直す(&Z)"),
             ("move 20 124\nrclick 20 124\n", "menu タグの編集(&E) | やり直す(&Z)")]
    for i, (steps, menu) in enumerate(cases):
        run = run_host("wiring_menu%d" % i, RECORDER_SONG + steps + "quit\n", module=1, setup=song_and_ini())
        check(run.has(menu), menu, run)


def test_character_keys_and_commands_reach_their_edits():
    # After a tag was placed at 2 s: the steps, then S with Yes. Whether the tag is in the file
    # tells whether the steps kept the edit.
    cases = [
        ("answer yes\nchar r\n", False),   # R asks; Yes reloads, dropping the edit
        ("answer no\nchar R\n", True),     # No keeps it
        ("command 40007\n", False),        # 40007 reloads without asking
        ("char z\nstatus\n", False),       # Z undoes the tag placed
        ("char q\nchar w\n", True),        # Q and W only move the rows
    ]
    for i, (steps, kept) in enumerate(cases):
        run = run_host("wiring_edit%d" % i, "playlist $DIR\\a.mp3|a.mp3|240\n" + CLICK_A_TAG + steps +
                       "answer yes\nchar s\nquit\n", module=1, setup=song_and_ini())
        with open(run.file("a.moa"), encoding="cp932") as f:
            saved = "[00:02:" in f.read()
        check(run.ended() and saved == kept, "case %d: the tag kept: %s" % (i, kept), run)
        if "char r" in steps.lower():
            check(run.count("messagebox zizodo | 全てやり直しますか？") == 1, "R asks first", run)
        if "char z" in steps:
            check(run.has("status 元に戻しました。"), "Z says it undid", run)


def test_adjust_and_delete_keys_reach_their_edits():
    # (steps at 2 s, the status, starts of lines the saved file must have). Spring's lines start at
    # 1, 5 and 9 s.
    cases = [
        ("char a\n", "status 一行アジャストを実行しました。\"Z\"キーで元に戻します。",
         ["[00:02:00]first line here", "[00:05:00]second line here"]),
        ("char M\n", "status 全行アジャストを実行しました。この処理は元に戻せません。",
         ["[00:02:00]first line here", "[00:06:00]second line here", "[00:10:00]third line here"]),
        (CLICK_A_TAG.split("init\n")[1] + "key 46\n", "status タグを削除しました。\"Z\"キーで元に戻します。",
         ["[00:01:00]first line here"]),
    ]
    for i, (steps, status, lines) in enumerate(cases):
        run = run_host("wiring_adjust%d" % i, RECORDER_SONG + steps + "status\nanswer yes\nchar s\nquit\n",
                       module=1, setup=song_and_ini())
        check(run.has(status), status, run)
        with open(run.file("a.moa"), encoding="cp932") as f:
            saved = f.read().splitlines()
        check(all(any(l.startswith(line) for l in saved) for line in lines), "saved %s" % lines, run)
        check(steps.startswith("char") or not any("[00:02:" in l for l in saved), "the tag placed is gone", run)


def test_player_click_toggles_the_elapsed_time():
    run = run_host("wiring_player", "playlist $DIR\\a.mp3|a.mp3|240\nplay\npos 6000\ninit\nrender 3\n"
                   "capture $DIR\\first.bmp\nclick 300 300\nrender 2\ncapture $DIR\\toggled.bmp\n"
                   "click 300 300\nrender 2\ncapture $DIR\\back.bmp\nquit\n", setup=song_and_ini())

    def band(name):
        bmp = Bitmap(run.file(name))
        return [bmp.pixel(x, y) for y in range(0, 64, 2) for x in range(0, 640, 2)]

    def shows_overlay(name):  # the overlay's colour under the clock and the title
        return any(close(p, (0x32, 0x32, 0x50)) for p in band(name))

    check(shows_overlay("first.bmp"), "the elapsed time and title are shown at first", run)
    check(not shows_overlay("toggled.bmp") and band("toggled.bmp") != band("first.bmp"),
          "the click takes them away", run)
    check(band("back.bmp") == band("first.bmp"), "a second click brings them back as they were", run)


def test_player_switched_away_and_back_draws_its_lyrics_again():
    # Switching to another program minimises the player and gives the display back; switching back
    # restores its lost surfaces, and the next frames draw the lyrics where they were.
    run = run_host("wiring_reactivate", "playlist $DIR\\a.mp3|a.mp3|240\nplay\npos 6000\ninit\nrender 3\n"
                   "capture $DIR\\before.bmp\nactivate 0\nwindows\nactivate 1\nrender 2\n"
                   "capture $DIR\\after.bmp\nquit\n", setup=song_and_ini())
    check(any(l.startswith("window KaraokeHostOther") for l in run.lines), "the other program came forward", run)

    def lyrics(name):
        bmp = Bitmap(run.file(name))
        return [bmp.pixel(x, y) for y in range(360, 460, 2) for x in range(0, 640, 2)]

    before, after = lyrics("before.bmp"), lyrics("after.bmp")
    check(any(p != (0, 0, 0) for p in before), "lyrics drawn before the switch", run)
    check(all(close(a, b) for a, b in zip(before, after)) and run.ended(), "and again after it", run)


if __name__ == "__main__":
    sys.exit(main(globals()))
