"""The recorder window's keys, commands, menus and dropped files, driven through the host."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from harness import (CLICK_A_TAG, SPRING_SAVE_QUESTION, SPRING_SONG, check, main, run_host,  # noqa: E402
                     with_files, write_file)

SONG = "playlist C:\\songs\\a.mp3|Song A|240\n"


def write_ini(text):
    return with_files({"moa_amp.ini": text})


def window_open(run, after):
    """Whether the recorder window was still there at the `windows` step logged after `after`."""
    lines = run.lines[run.lines.index(after):]
    return any(l.startswith("window ZizOdo |") for l in lines)


def window_gone(run, after):
    """Whether the run got to its end with no recorder window listed after the line `after`."""
    return run.ended() and not window_open(run, after)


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
    check(window_open(run, "log after-first") and window_gone(run, "log after-second"),
          "the first Esc keeps the window, the second closes it", run)
    run = run_host("escape_plain", SONG + "init\nkey 27\nwindows\n", module=1)
    check(run.lacks("window ZizOdo"), "Esc without tracking closes", run)
    check(run.has("visthread quitmessage"), "the window's loop ended", run)


def test_quit_key_asks_without_changes():
    run = run_host("quit_key", SONG + "init\nanswer no\nchar x\nlog kept\nwindows\nanswer yes\nchar X\n"
                   "log closed\nwindows\n", module=1)
    check(run.find("messagebox zizodo | 終了しますか？") and run.count("messagebox zizodo | 終了しますか？") == 2,
          "asked twice", run)
    check(window_open(run, "log kept"), "No keeps the window", run)
    check(window_gone(run, "log closed"), "Yes closes it", run)


def test_save_key_without_changes_does_nothing():
    run = run_host("save_nochange", SONG + "init\nchar s\nchar S\nquit\n", module=1)
    check(run.lacks("messagebox"), "no question", run)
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



def test_saved_always_in_front_holds_from_the_start():
    ini = "[KARAOKE recorder]\neasy_print=1\nAlwaysOnTop=1\n"
    run = run_host("topmost_saved", SONG + "init\nwindows\nquit\n", module=1, setup=write_ini(ini))
    window = run.find("window ZizOdo")
    check(window and int(window[0].split(" ex ")[1], 16) & 0x8, "the window is top-most", run)


def song_folder(extra=None):
    return with_files({"a.moa": SPRING_SONG}, extra)


# Play to 2 s and click on the upper line: a tag is placed, and the document has changes.
EDIT = "playlist $DIR\\a.mp3|a.mp3|240\n" + CLICK_A_TAG
QUESTION = SPRING_SAVE_QUESTION


def test_pointer_over_the_lists_offers_their_edits_without_waiting_for_a_frame():
    # The pointer moves onto the first list's line text, then onto its start tag's label, with no
    # frame drawn in between: what it points at follows the move itself.
    run = run_host("hover", "playlist $DIR\\a.mp3|a.mp3|240\nplay\npos 2000\ninit\nrender 3\n"
                   "move 50 100\nstatus\nrclick 50 100\nmove 20 125\nstatus\nrclick 20 125\nquit\n",
                   module=1, setup=song_folder())
    menus = run.find("menu ")
    check(len(menus) == 2 and menus[0].startswith("menu 歌詞の編集(&E) | やり直す(&Z)"), "line text: edit lyrics first",
          run)
    check(menus[1].startswith("menu タグの編集(&E) | やり直す(&Z)"), "tag label: edit tag first", run)
    check(run.find("status ") == ["status 左クリックで歌詞を編集します。",
                                   "status 左クリックでタグの調整、DELETE キーでタグを消します。"], "their hints", run)


def test_close_with_changes_asks_and_cancel_keeps_everything():
    run = run_host("close_cancel", EDIT + "answer cancel\nchar x\nlog kept\nwindows\n"
                   "answer yes\nchar s\nquit\n", module=1, setup=song_folder())
    check(run.count(QUESTION) == 2, "X asked, then S asked again: the changes were kept", run)
    check(window_open(run, "log kept"), "Cancel keeps the window", run)
    with open(run.file("a.moa"), encoding="cp932") as f:
        saved = f.read()
    check("[00:02:" in saved, "Yes to S saved the tag placed at 2 s", run)


def test_close_with_changes_no_discards():
    run = run_host("close_no", EDIT + "answer no\nkey 27\nwindows\n", module=1, setup=song_folder())
    check(run.count(QUESTION) == 1, "asked once", run)
    check(run.lacks("window ZizOdo"), "No closes", run)
    with open(run.file("a.moa"), encoding="cp932") as f:
        check("[00:02:" not in f.read(), "nothing saved", run)


def test_failed_save_keeps_changes_and_says_so():
    def block_target(unix_dir):
        # The lyrics come from a.txt; the save goes to a.moa, which is a folder here and cannot be
        # replaced by a file.
        os.replace(os.path.join(unix_dir, "a.moa"), os.path.join(unix_dir, "a.txt"))
        os.makedirs(os.path.join(unix_dir, "a.moa"))
    run = run_host("save_fails", EDIT + "answer yes\nanswer ok\nchar s\nlog after-save\n"
                   "answer cancel\nkey 27\nlog after-close\nwindows\n", module=1,
                   setup=song_folder(extra=block_target))
    errors = run.find("messagebox エラー")
    check(len(errors) == 1, "the failed save is reported", run)
    check(len(run.find("messagebox zizodo")) == 2, "closing still asks after the failed save", run)
    check(window_open(run, "log after-close"), "Cancel keeps the window and its changes", run)


def test_read_only_lyrics_file_is_refused():
    def read_only(unix_dir):
        os.chmod(os.path.join(unix_dir, "a.moa"), 0o444)
    run = run_host("save_read_only", EDIT + "answer yes\nanswer ok\nchar s\nlog after-save\n"
                   "answer cancel\nkey 27\nlog after-close\nwindows\n", module=1,
                   setup=song_folder(extra=read_only))
    errors = run.find("messagebox エラー")
    check(len(errors) == 1, "the refused save is reported", run)
    check(errors[0].endswith("(ファイルが読み取り専用です)"), "in Japanese, with the reason", run)
    check(len(run.find("messagebox zizodo")) == 2, "closing still asks: the changes are kept", run)
    check(window_open(run, "log after-close"), "Cancel keeps the window", run)
    with open(run.file("a.moa"), encoding="cp932", newline="") as f:
        check(f.read() == SPRING_SONG.replace("\n", "\r\n"), "the old file is intact", run)
    os.chmod(run.file("a.moa"), 0o644)


def test_host_quit_with_changes_asks_and_keeps_what_cannot_be_saved():
    # Yes saves, No drops them, as closing the window does.
    for answer, saved in (("yes", True), ("no", False)):
        run = run_host("quit_" + answer, EDIT + "answer %s\nquit\n" % answer, module=1, setup=song_folder())
        check(run.count(QUESTION) == 1, "Quit asked once", run)
        with open(run.file("a.moa"), encoding="cp932") as f:
            check(("[00:02:" in f.read()) == saved, "answer %s: saved %s" % (answer, saved), run)
        check(not os.path.exists(run.file("a.recover.moa")), "no recovery file", run)

    # A save that fails (a read-only file) leaves the edits in a recovery file beside the lyrics,
    # which the next start offers; taken, they are the document's unsaved edits.
    def read_only(unix_dir):
        os.chmod(os.path.join(unix_dir, "a.moa"), 0o444)
    run = run_host("quit_recover", EDIT + "answer yes\nanswer ok\nquit\n", module=1,
                   setup=song_folder(extra=read_only))
    check(len(run.find("messagebox エラー")) == 1, "the failed save is reported", run)
    with open(run.file("a.recover.moa"), encoding="cp932") as f:
        check("[00:02:" in f.read(), "the edits are in the recovery file", run)
    os.chmod(run.file("a.moa"), 0o644)
    run = run_host("quit_recover", "playlist $DIR\\a.mp3|a.mp3|240\nanswer yes\ninit\nstatus\nanswer yes\nchar s\nquit\n",
                   module=1, keep=True)
    check(run.has("messagebox zizodo | 保存されていない変更があります。復元しますか？"), "offered on the next start", run)
    check(run.has("status 保存されていなかった変更を復元しました。"), "restored", run)
    check(run.count(QUESTION) == 1, "the restored edits are unsaved: S asks", run)
    with open(run.file("a.moa"), encoding="cp932") as f:
        check("[00:02:" in f.read(), "and saves them", run)
    check(not os.path.exists(run.file("a.recover.moa")), "the recovery file is not offered again", run)


def test_save_with_nothing_to_save_is_quiet():
    # No lyrics for the song; then the animation editor without any edit. Save (40002) shows
    # nothing, and closing does not ask.
    for name, ini in (("save_nolyrics", ""), ("save_animedit", "[KARAOKE recorder]\nAnimEdit=1\n")):
        run = run_host(name, SONG + "init\ncommand 40002\nkey 27\nlog closed\nwindows\n", module=1,
                       setup=write_ini(ini))
        check(run.lacks("messagebox"), "no box", run)
        check(not window_open(run, "log closed"), "the window closed without a question", run)
        check(not os.path.exists(run.file("a.moa")), "nothing written", run)


def test_render_during_a_frame_draws_nothing():
    # A song change with changes asks inside the frame; the host asks for three more frames while
    # the question is open. Had any of them drawn, the song change would have been asked again.
    def second_song(unix_dir):
        write_file(unix_dir, "b.moa", "@title=Other\n[00:01:00]other song\n")
    run = run_host("render_reentry", EDIT + "playlist $DIR\\b.mp3|b.mp3|240\nselect 1\nreenter 3\n"
                   "answer no\nrender 1\nrender 2\ntitle\nquit\n", module=1, setup=song_folder(extra=second_song))
    check(run.has("rendered 3 inside the box"), "three frames were drawn while the question was open", run)
    check(run.count(QUESTION) == 1, "asked once: the frames inside the frame drew nothing", run)
    check(any(l.startswith("title Other/") for l in run.lines), "then the new song was loaded", run)
    with open(run.file("a.moa"), encoding="cp932") as f:
        check("[00:02:" not in f.read(), "No discarded the changes of the song left", run)


if __name__ == "__main__":
    sys.exit(main(globals()))
