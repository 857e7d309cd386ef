"""Recording an animation in the recorder: pictures bound to the keys in the frame definition
dialogs, keys pressed while the song plays, the preview, and the animation file saved beside the
song."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from harness import Bitmap, check, close, main, run_host  # noqa: E402
from test_recorder_display import client_origin  # noqa: E402

LYRICS = "@title=Spring\n@artist=Trad\n\n[00:01:00]first line here\n[00:05:00]second line here\n"
ANIM_EDIT_INI = "[KARAOKE recorder]\nAnimEdit=1\n"
SAVE_QUESTION = "messagebox zizodo | Spring(anm) の変更を保存しますか？"

# Colours of the test pictures (JPEG keeps plain areas within a few steps).
RED, BLUE, GREEN = (255, 0, 0), (0, 0, 255), (0, 255, 0)
SEQUENCE = [(0, 20 * n, 240 - 15 * n) for n in range(7, 13)]  # TEST007 ... TEST012


def write_text(path, text):
    with open(path, "w", encoding="cp932", newline="\r\n") as f:
        f.write(text)


def picture(path, colour):
    subprocess.run(["convert", "-size", "64x48", "xc:rgb(%d,%d,%d)" % colour, path], check=True)


def song_folder(unix_dir, songs=("a",)):
    """songs\\ with the lyrics and a picture, elsewhere\\ with pictures outside it."""
    for sub in ("songs", "elsewhere"):
        os.makedirs(os.path.join(unix_dir, sub), exist_ok=True)
    for name in songs:
        write_text(os.path.join(unix_dir, "songs", name + ".moa"), LYRICS)
    write_text(os.path.join(unix_dir, "moa_amp.ini"), ANIM_EDIT_INI)
    picture(os.path.join(unix_dir, "songs", "red.jpg"), RED)
    picture(os.path.join(unix_dir, "elsewhere", "blue.jpg"), BLUE)
    picture(os.path.join(unix_dir, "elsewhere", "green.jpg"), GREEN)
    for n, colour in zip(range(7, 13), SEQUENCE):
        picture(os.path.join(unix_dir, "songs", "TEST%03d.jpg" % n), colour)


# Key 1: red.jpg from the song's folder; key 2: blue.jpg from elsewhere, copied; key 3: green.jpg
# from elsewhere, not copied; key 4: TEST007 ... TEST012, 200 ms each. Each window opened by a
# click takes the entries after those of the dialog that opened it, in the order they open.
FRAME_DEFINITION = r"""dlg 1210 click
dlg 1211 click
dlg 1212 click
dlg 1223 click
dlg 1200 read
dlg 1201 read
dlg 1202 read
dlg 1203 read
dlg 0 capture $DIR\frames.bmp
answer ok
dlg 1148 text $DIR\songs\red.jpg
answer ok
dlg 1148 text $DIR\elsewhere\blue.jpg
answer ok
answer yes
dlg 1148 text $DIR\elsewhere\green.jpg
answer ok
answer no
answer ok
dlg 1073 click
dlg 1075 text 200
dlg 1085 read
dlg 1087 read
dlg 0 capture $DIR\numbered.bmp
answer ok
dlg 1148 text $DIR\songs\TEST007.jpg
answer ok
command 40015
"""

# Keys while the song plays; a frame first, so that the play position is the one set.
RECORD_KEYS = """render 2
pos 2000
render
char 1
pos 3000
render
char 2
pos 3500
render
char 9
pos 4000
render
char 4
playto 5600 100
"""

EXPECTED_ANM = (b"\r\n@back = 1,red.jpg\r\n@back = 2,blue.jpg\r\n"
                + b"".join(b"@back = %d,TEST%03d.jpg\r\n" % (n - 4, n) for n in range(7, 13))
                + b"\r\n[back=1,00:02:00][back=2,00:03:00][back=3,00:04:00][back=4,00:04:20][back=5,00:04:40]"
                + b"[back=6,00:04:60][back=7,00:04:80]\r\n[back=8,00:05:00]\r\n")

PLAYLIST = "playlist $DIR\\songs\\a.mp3|Song A|240\n"


def preview_colour(run, name):
    bmp = Bitmap(run.file(name))
    ox, oy = client_origin(bmp)
    return bmp.pixel(ox + 200, oy + 180)


def test_pictures_keys_preview_and_save():
    run = run_host("anm_record", PLAYLIST + "play\npos 1000\ninit\nrender 2\n" + FRAME_DEFINITION + RECORD_KEYS
                   + "capture $DIR\\last.bmp\npos 2500\nrender 10\ncapture $DIR\\back.bmp\n"
                   + "answer yes\nchar s\nchar s\nquit\n", module=1, setup=song_folder)
    check(run.has("dialog フレーム設定") and run.has("dialog 連番ファイルの指定"), "both dialogs", run)
    check(run.count("dialog ＪＰＥＧを開く") == 4, "the picture file dialog for each browse", run)
    songs = run.win + "\\songs"
    check(run.has('messagebox zizodo | ファイル  "%s\\elsewhere\\blue.jpg" を ディレクトリ  "%s" に   コピーしますか？'
                  % (run.win, songs)), "copy offered for a picture outside the folder", run)
    check(run.has('messagebox エラー | "%s" より下層の ディレクトリを指定してください。' % songs),
          "No refuses the picture", run)
    check(run.has('control 1200 Edit "red.jpg"') and run.has('control 1201 Edit "blue.jpg"')
          and run.has('control 1202 Edit ""') and run.has('control 1203 Edit "連番ファイルを使用。" disabled'),
          "the rows show the pictures and the sequence", run)
    check(run.has('control 1085 Edit "007"') and run.has('control 1087 Edit "012"'), "the sequence's numbers", run)
    with open(run.file("elsewhere/blue.jpg"), "rb") as a, open(run.file("songs/blue.jpg"), "rb") as b:
        check(a.read() == b.read(), "the copy is the picture", run)
    check(not os.path.exists(run.file("songs/green.jpg")), "nothing copied on No", run)
    # The preview shows the thumbnail of the picture in force; after a seek back it follows.
    check(close(preview_colour(run, "last.bmp"), SEQUENCE[-1], 12), "the sequence's last picture", run)
    check(close(preview_colour(run, "back.bmp"), RED, 12), "back at 2.5 s: the red picture", run)
    # Saved once (the second S finds nothing changed), byte for byte.
    check(run.count(SAVE_QUESTION) == 1, "asked once", run)
    with open(run.file("songs/a.anm"), "rb") as f:
        written = f.read()
    check(written == EXPECTED_ANM, "the animation file:\n%r\n%r" % (written, EXPECTED_ANM), run)


def test_song_change_saves_for_the_song_left():
    setup = lambda d: song_folder(d, ("a", "b"))  # noqa: E731
    run = run_host("anm_song_change", PLAYLIST + "playlist $DIR\\songs\\b.mp3|Song B|240\nplay\npos 1000\ninit\n"
                   + "render 2\ndlg 1210 click\nanswer ok\ndlg 1148 text $DIR\\songs\\red.jpg\nanswer ok\n"
                   + "command 40015\nrender\nchar 1\nanswer yes\nselect 1\nrender 3\npos 2000\nrender\nchar 1\n"
                   + "key 27\n", module=1, setup=setup)
    check(run.count(SAVE_QUESTION) == 1, "asked at the song change only: the new song has no pictures", run)
    with open(run.file("songs/a.anm"), "rb") as f:
        check(f.read() == b"\r\n@back = 1,red.jpg\r\n\r\n[back=1,00:01:00]\r\n", "saved for song a", run)
    check(not os.path.exists(run.file("songs/b.anm")), "nothing for song b", run)


def test_failed_save_is_reported_and_keeps_the_changes():
    def setup(d):
        song_folder(d)
        os.makedirs(os.path.join(d, "songs", "a.anm"))  # a folder where the file should go
    run = run_host("anm_save_fails", PLAYLIST + "play\npos 1000\ninit\nrender 2\ndlg 1210 click\nanswer ok\n"
                   + "dlg 1148 text $DIR\\songs\\red.jpg\nanswer ok\ncommand 40015\nrender\nchar 1\n"
                   + "command 40002\nanswer no\nkey 27\n", module=1, setup=setup)
    failures = run.find("messagebox エラー | アニメーションファイルを保存できませんでした。")
    check(len(failures) == 1 and "songs\\a.anm" in failures[0], "the failure names the file", run)
    check(run.count(SAVE_QUESTION) == 1, "the close still asks: the changes were kept", run)


def test_nothing_recorded_saves_nothing():
    run = run_host("anm_nothing", PLAYLIST + "play\npos 1000\ninit\nrender 2\nchar 1\ncommand 40002\nchar s\n"
                   + "key 27\n", module=1, setup=song_folder)
    check(not run.find("messagebox"), "no question, no error", run)
    check(not os.path.exists(run.file("songs/a.anm")), "no file", run)


def test_the_player_plays_the_recorded_animation():
    record = run_host("anm_loop", PLAYLIST + "play\npos 1000\ninit\nrender 2\n" + FRAME_DEFINITION + RECORD_KEYS
                      + "answer yes\nchar s\nquit\n", module=1, setup=song_folder)
    with open(record.file("songs/a.anm"), "rb") as f:
        check(f.read() == EXPECTED_ANM, "recorded", record)

    def player_ini(d):
        write_text(os.path.join(d, "moa_amp.ini"), "[KARAOKE player]\nDisplayTitle=0\nAnimMode=1\n")
    # Each seek moves the switch in force one switch per frame: enough frames to catch up.
    shots = ((2500, 1, RED), (3500, 2, BLUE), (4300, 3, SEQUENCE[1]), (4700, 3, SEQUENCE[3]), (5500, 5, SEQUENCE[5]))
    steps = "".join("pos %d\nrender %d\ncapture $DIR\\at_%d.bmp\n" % (ms, frames, ms) for ms, frames, _ in shots)
    run = run_host("anm_loop", PLAYLIST + "play\ninit\nrender 2\n" + steps + "quit\n", keep=True, setup=player_ini)
    check(run.has("command 40047") and run.has("command 40045"), "the animation was loaded", run)
    for ms, _, colour in shots:
        got = Bitmap(run.file("at_%d.bmp" % ms)).pixel(320, 200)
        check(close(got, colour, 14), "at %d ms: %s, expected %s" % (ms, got, colour), run)


if __name__ == "__main__":
    sys.exit(main(globals()))
