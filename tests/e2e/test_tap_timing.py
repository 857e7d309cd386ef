"""Timing by key in the recorder, driven through the host: a song timed with Enter taps alone,
Backspace, the replay key, nudges and the tag adjust dialog's refusal, each checked on the saved
.moa (read back by lyricsdump), the host's log and the window's pixels."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from harness import Bitmap, check, main, run_host, with_files  # noqa: E402
from test_edit_dialogs import saved_document, tags  # noqa: E402

# Each line with the byte positions a tap times: the start of each unit (a word with the spaces
# after it, or one Shift-JIS character), then the closing tag at the text's end.
LINES = [
    ("Twinkle twinkle", [0, 8, 15]),
    ("little star", [0, 7, 11]),
    ("さくら咲く", [0, 2, 4, 6, 8, 10]),
    ("How I wonder", [0, 4, 6, 12]),
    ("夢の中へ", [0, 2, 4, 6, 8]),
    ("up above the world", [0, 3, 9, 13, 18]),
    ("星がひかる", [0, 2, 4, 6, 8, 10]),
    ("so high", [0, 3, 7]),
]
SONG_TEXT = "".join(text + "\n" for text, _ in LINES)
START = "playlist $DIR\\song.mp3|song|300\nplay\npos 0\ninit\nrender 3\n"


def tap_times():
    """The scripted tap times in ms, line by line: odd steps, so that every tag is its own."""
    return [[2000 + 3000 * i + 370 * k + 7 * i for k in range(len(stops))] for i, (_, stops) in enumerate(LINES)]


def tap_at(ms):
    # playto may pass the time by part of a step: the position is then set back to it exactly
    # (a step back far below a seek) before the frame the tap reads.
    return "playto %d 50\npos %d\nrender\nkey 13\n" % (ms, ms)


def white_runs(path):
    """{row: [(start, length), ...]} of the horizontal runs of white pixels in a capture."""
    bitmap = Bitmap(path)
    runs = {}
    for y in range(bitmap.height):
        x = 0
        while x < bitmap.width:
            if bitmap.pixel(x, y) != (255, 255, 255):
                x += 1
                continue
            start = x
            while x < bitmap.width and bitmap.pixel(x, y) == (255, 255, 255):
                x += 1
            runs.setdefault(y, []).append((start, x - start))
    return runs


def new_runs(before, after):
    """The runs of `after` that `before` lacks, as (row, start, length)."""
    return [(y, start, length) for y, row in after.items() for start, length in row
            if (start, length) not in before.get(y, [])]


def test_a_song_timed_by_taps_alone_saves_the_tap_times():
    times = tap_times()
    script = START + "capture $DIR\\untapped.bmp\n"
    for i, line_times in enumerate(times):
        for k, ms in enumerate(line_times):
            script += tap_at(ms)
            if i == 0 and k < 2:
                script += "render\ncapture $DIR\\tapped%d.bmp\n" % k
            if i == 2 and k == 1:
                # A tap too many, taken back: the next tap times the same unit again.
                script += "pos %d\nrender\nkey 13\nkey 8\nstatus\n" % (ms + 120)
    script += "command 40002\nstatus\nchar p\nstatus\nrender\nstate\nquit\n"
    run = run_host("tap_song", script, module=1, setup=with_files({"song.txt": SONG_TEXT}))
    check(run.ended(), "the run got to its end", run)

    _, rows = saved_document(run)
    check(len(rows) == len(LINES), "%d rows saved: %r" % (len(LINES), rows), run)
    for (text, stops), line_times, row in zip(LINES, times, rows):
        want = [(ms // 10, pos) for ms, pos in zip(line_times, stops)]
        check(row[0] == text and tags(row) == want, "%s timed by its taps: %r, not %r" % (text, tags(row), want), run)

    check(run.has("status タップを取り消しました。"), "Backspace took the extra tap back", run)
    check(run.has("status 保存しました: song.moa"), "the save named its file", run)
    last_start = times[-1][0] // 10 * 10
    check(run.has("jump %d" % (last_start - 2000)), "P asked the host for 2 s before the last line", run)
    check(run.has("state entry 0 of 1, play 1, position %d" % (last_start - 2000)), "the host went there", run)
    mm, ss = divmod((last_start - 2000) // 1000, 60)
    check(run.has("status [%02d:%02d:%02d] から再生し直します。" % (mm, ss, (last_start - 2000) % 1000 // 10)),
          "the status bar says where the replay starts", run)

    # The marker: an underline under the unit the next tap times, moving on with the taps.
    untapped = white_runs(run.file("untapped.bmp"))
    first = sorted(r for r in new_runs(untapped, white_runs(run.file("tapped0.bmp"))) if r[2] >= 20)
    second = [r for r in new_runs(untapped, white_runs(run.file("tapped1.bmp")))
              if first and r[0] == first[0][0] and 6 <= r[2] <= 10]
    check(first and second, "an underline after each tap: %r, %r" % (first, second), run)
    check(second[0][1] > first[0][1] + first[0][2] - 2,
          "under the second word, then after the line's end: %r, %r" % (first[0], second[0]), run)


NUDGED_SONG = """@title=Nudge
@artist=Tester

[00:01:00]first[00:01:15] line[00:03:00]
[00:04:00]second line
[00:08:00]third line
"""
START_TAG_LABEL = "move 30 125\nrender 3\n"


def test_nudges_stay_between_neighbours_and_the_adjust_dialog_refuses_a_time_out_of_order():
    nudges = "".join("char %s\nstatus\n" % c for c in [".", ">", ">", ">", ",", "<"])
    script = ("playlist $DIR\\song.mp3|song|300\nplay\npos 1500\ninit\nrender 3\nkey 8\nstatus\n" + START_TAG_LABEL
              + nudges + "char z\n"
              + "dlg 1068 text 0\ndlg 1070 text 2\ndlg 1074 text 0\ndlg 1 click\n"
              + "dlg 1070 text 1\ndlg 1074 text 10\nanswer ok\nanswer ok\nclick 30 125\nstatus\n"
              + "command 40002\nquit\n")
    run = run_host("tap_nudge", script, module=1, setup=with_files({"song.moa": NUDGED_SONG}))
    check(run.has("status 取り消すタップがありません。"), "Backspace without a tap says so", run)
    moved = "status タグの時間を [00:01:%s] にしました。"
    stopped = "status タグは隣のタグの時間 [00:01:15] を越えて動かせません。"
    statuses = [line for line in run.find("status ") if "タグ" in line and "調整" not in line]
    want = [moved % "01", moved % "11", stopped, stopped, moved % "14", moved % "04"]
    check(statuses[:6] == [w if w == stopped else w + "\"Z\"キーで元に戻します。" for w in want],
          "each press moved the start tag, up to its neighbour: %r" % (statuses,), run)
    refusal = [line for line in run.lines if "[00:00:00] から [00:01:15]" in line]
    check(run.has("messagebox zizodo | タグの順序が崩れるため") and refusal,
          "the dialog refused 0:02.00 and named the range", run)
    check(run.count("dialog タグの調整") == 1, "the dialog stayed open for the next time", run)
    check(run.has("status 1 行目のタグの時間を [00:01:10] に変更しました。"), "the time in range was taken", run)
    _, rows = saved_document(run)
    check(tags(rows[0]) == [(110, 0), (115, 5), (300, 10)], "saved in order: %r" % (tags(rows[0]),), run)


if __name__ == "__main__":
    sys.exit(main(globals()))
