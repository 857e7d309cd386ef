"""The recorder's editing dialogs in the host: song information, lyric edit, tag adjust and about.
Each edit is saved (command 40002) and the saved file read back by lyricsdump."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from harness import Bitmap, check, lyricsdump, main, project_version, run_host, with_files  # noqa: E402

# Line 0 starts at 1:05.25; its list text is at (16, 96) of the window, its start tag's label at
# (16, 120), below the text. Line 1 starts at 1:09.00.
SONG = """@title=Spring
@artist=Traditional
@Font_Name=NoSuchFace
@Font_Size=40

[01:05:25]first[01:06:00] line here[01:08:00]
[01:09:00]second line here
[01:13:00]third line here
"""
START = """playlist $DIR\\song.mp3|song|300
play
pos 65600
init
render 3
"""
SAVE_AND_QUIT = "command 40002\nquit\n"
LIST_TEXT = "move 30 100\nrender 3\n"
START_TAG_LABEL = "move 30 125\nrender 3\n"


def edited(name, steps):
    return run_host(name, START + steps + SAVE_AND_QUIT, module=1, setup=with_files({"song.moa": SONG}))


def saved_document(run):
    """lyricsdump's report of the saved song: {field: value} and the rows as lists of fields."""
    dump = lyricsdump("--recorder", run.win + "\\song.mp3")
    check(dump.returncode == 0, "lyricsdump read the saved song: " + dump.stderr.decode(errors="replace"), run)
    fields, rows = {}, []
    for line in dump.stdout.decode("cp932").splitlines():
        parts = line.split("\t")
        if parts[0] == "row":
            rows.append(parts[3:])
        else:
            fields[parts[0]] = parts[1] if len(parts) > 1 else ""
    return fields, rows


def row_of(rows, text):
    """The dumped row with `text` (the reader orders the rows by their start times)."""
    found = [row for row in rows if row[0] == text]
    check(len(found) == 1, "one row %r in %r" % (text, rows))
    return found[0]


def tags(row):
    """The tags of a dumped row as (time, pos) up to the first empty slot."""
    out = []
    for i, tag in enumerate(row[1:]):
        time, pos = tag.split(":")
        if i > 0 and int(pos) == 0:
            break
        out.append((None if time == "-" else int(time), int(pos)))  # "-": no time set
    return out


def preview_box(path):
    """The font preview of a dialog capture: the rows with a black run of 40 pixels or more, and
    the white pixels ("TEST") between their ends. Returns (left, top, right, bottom, whites)."""
    bitmap = Bitmap(path)
    rows = []
    for y in range(bitmap.height):
        x = 0
        while x < bitmap.width:
            start = x
            while x < bitmap.width and bitmap.pixel(x, y) == (0, 0, 0):
                x += 1
            if x - start >= 40:
                rows.append((y, start, x))
            x += 1
    if not rows:
        return None
    left, right = min(r[1] for r in rows), max(r[2] for r in rows)
    top, bottom = rows[0][0], rows[-1][0] + 1
    whites = [(x, y) for y in range(top, bottom) for x in range(left, right)
              if bitmap.pixel(x, y) == (255, 255, 255)]
    return left, top, right, bottom, whites


def test_song_information_round_trip():
    run = edited("songinfo", "dlg 1031 text 春の歌\ndlg 1032 text 歌手\ndlg 1036 text 作詞者\n"
                 "dlg 1038 text 作曲者\ndlg 1041 text 記録者\ndlg 1043 select DejaVu Sans Mono\ndlg 1066 text 28\n"
                 "dlg 0 capture $DIR\\songinfo.bmp\nanswer ok\ncommand 40009\nstatus\n")
    check(run.has("dialog 情報入力"), "the dialog opened", run)
    box = preview_box(run.file("songinfo.bmp"))
    check(box and box[3] - box[1] >= 30 and len(box[4]) > 20, "a black preview with white text: %r"
          % (box and box[:4],), run)
    left, top, right, bottom, whites = box
    centre_x = sum(x for x, _ in whites) / len(whites)
    check(abs(centre_x - ((left + right) / 2 + 2)) < 8, "the text centred in the box", run)
    check(run.has("status 曲の情報を変更しました。"), "the status bar says what changed", run)
    fields, _ = saved_document(run)
    expected = {"title": "春の歌", "artist": "歌手", "words": "作詞者", "music": "作曲者", "moaby": "記録者",
                "font_name": "DejaVu Sans Mono", "font_size": "28"}
    for key, value in expected.items():
        check(fields.get(key) == value, "%s saved: %r" % (key, fields.get(key)), run)


def test_invalid_size_falls_back_and_a_face_not_installed_stays():
    run = edited("songinfo_size", "dlg 1066 text big\nanswer ok\nchar i\nstatus\n")
    check(run.has("dialog 情報入力"), "the I key opened the dialog", run)
    fields, _ = saved_document(run)
    check(fields.get("font_size") == "32", "the default size replaced the invalid one", run)
    check(fields.get("font_name") == "NoSuchFace", "the face that is not installed was kept", run)
    check(fields.get("title") == "Spring", "the title unchanged", run)


def test_cancelled_song_information_changes_nothing():
    run = edited("songinfo_cancel", "dlg 1031 text Other\nanswer cancel\ncommand 40009\nstatus\n")
    check(not run.has("status 曲の情報を変更しました。"), "no change reported", run)
    fields, _ = saved_document(run)
    check(fields.get("title") == "Spring" and fields.get("font_size") == "40", "the document as read", run)


def test_shortened_line_loses_its_later_tags_and_gets_a_fresh_closing_tag():
    # A tag placed in the line before its edit: Z afterwards must not bring back slots of the old text.
    run = edited("lineedit", "move 40 20\nrender 2\nclick 40 20\nstatus\n" + LIST_TEXT +
                 "status\ndlg 0 capture $DIR\\lineedit.bmp\ndlg 1072 text firs\nanswer ok\nclick 30 100\nstatus\n"
                 "char z\n")
    check(run.find("status タグを追加しました。") or run.find("status タグを上書きしました。"), "a tag was placed first", run)
    check(run.has("status 左クリックで歌詞を編集します。"), "the pointer was on the line's text", run)
    check(run.has("dialog 歌詞の編集"), "the click opened the lyric edit", run)
    check(run.has("status 1 行目の歌詞を変更しました。"), "the status bar says which line changed", run)
    _, rows = saved_document(run)
    first = row_of(rows, "firs")
    check(tags(first) == [(6525, 0), (6560, 2), (6900, 4)],
          "start tag and the placed tag kept, closing tag at the next start, Z no undo: %r" % (tags(first),), run)
    check(row_of(rows, "second line here"), "the next line unchanged", run)


def test_empty_line_is_refused_and_the_dialog_stays_open():
    # OK pressed as a click: the warning is answered, then the same dialog goes on with a text.
    run = edited("lineedit_empty", LIST_TEXT + "dlg 1072 text\ndlg 1 click\ndlg 1072 read\n"
                 "dlg 1072 text first line\nanswer ok\nanswer ok\nclick 30 100\nstatus\n")
    check(run.has("messagebox zizodo | 文章がありません！"), "the warning", run)
    after = run.lines[run.lines.index("messagebox zizodo | 文章がありません！") + 1:]
    check(after and after[0].startswith('control 1072 Edit ""'), "the dialog still open, its text empty", run)
    check(run.count("dialog 歌詞の編集") == 1, "one dialog throughout", run)
    _, rows = saved_document(run)
    check(tags(row_of(rows, "first line")) == [(6525, 0), (6600, 5), (6900, 10)],
          "the later text kept the tags within it and closes at the next start", run)


def test_tag_time_shown_and_stored_back_unchanged():
    run = edited("tagadjust_same", START_TAG_LABEL + "status\ndlg 1068 read\ndlg 1070 read\ndlg 1074 read\n"
                 "dlg 0 capture $DIR\\tag.bmp\nanswer ok\nclick 30 125\nstatus\n")
    check(run.has("status 左クリックでタグの調整、DELETE キーでタグを消します。"), "the pointer was on the label", run)
    check(run.has("dialog タグの調整"), "the click opened the tag adjust", run)
    shown = [line.split('"')[1] for line in run.find("control ")]
    check(shown == ["1", "5", "25"], "1 min 5.25 s shown as 1, 5, 25: %r" % (shown,), run)
    check(not run.find("status 1 行目のタグ"), "OK without edits reports no change", run)
    _, rows = saved_document(run)
    check(tags(rows[0])[0] == (6525, 0), "the start time unchanged", run)


def sung_right_edge(path):
    """The rightmost column of the upper line's sung colour in a capture of the window."""
    bitmap = Bitmap(path)
    edge = -1
    for y in range(50, 85):
        for x in range(0, bitmap.width):
            if bitmap.pixel(x, y) in ((80, 80, 255), (144, 144, 255)):
                edge = max(edge, x)
    return edge


def test_new_tag_time_moves_the_wipe():
    run = edited("tagadjust_move", "capture $DIR\\before.bmp\n" + START_TAG_LABEL +
                 "dlg 1068 text 1\ndlg 1070 text 0\ndlg 1074 text 0\nanswer ok\nclick 30 125\nstatus\n"
                 "render 3\ncapture $DIR\\after.bmp\n")
    check(run.has("status 1 行目のタグの時間を [01:00:00] に変更しました。"), "the status bar names the new time", run)
    before, after = sung_right_edge(run.file("before.bmp")), sung_right_edge(run.file("after.bmp"))
    check(before > 0 and after > before + 10, "the wipe moved on: %d -> %d" % (before, after), run)
    _, rows = saved_document(run)
    check(tags(rows[0])[0] == (6000, 0), "the new start time saved: %r" % (tags(rows[0]),), run)


def test_sixty_five_seconds_count_as_such():
    # The start tag may go up to the next tag (1:06.00): 0 min 65.50 s is 1:05.50.
    run = edited("tagadjust_65", START_TAG_LABEL + "dlg 1068 text 0\ndlg 1070 text 65\ndlg 1074 text 50\n"
                 "answer ok\nclick 30 125\n")
    _, rows = saved_document(run)
    first = tags(row_of(rows, "first line here"))
    check(first[0] == (6550, 0), "0 min 65.50 s: %r" % (first,), run)


def test_about_dialog():
    run = edited("about", "dlg 0 capture $DIR\\about.bmp\ndlg 1044 read\nanswer ok\ncommand 40008\n")
    check(run.has("dialog バージョン情報"), "the about dialog opened", run)
    check(run.has('control 1044 Static "バージョン %d.%d.%d"' % project_version()), "the project's version shown", run)


if __name__ == "__main__":
    sys.exit(main(globals()))
