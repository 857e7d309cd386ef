#!/usr/bin/env python3
"""Writes the large fuzz seeds, which are generated rather than committed: lyrics documents at the
reader's limits (a full 500-row document with long tagged lines, one with a tag in every slot of
every row, lines with tags past a line's slots, more rows than a document holds, lines of the
longest length read and one byte longer), song tails whose lyrics block fills the
part of the file that is searched, an animation file with thousands of switches running past the
lines examined, and a long skin positions file.

    make_seeds.py OUT_DIR [TARGET]

writes OUT_DIR/<target>/<seed> for every target in TARGETS (or only TARGET; nothing for a target
without generated seeds). The output is the same on every run.
"""
import os
import sys

ROWS = 500            # rows a document holds
LINE_TEXT = 159       # text bytes a row holds
SLOTS = 64            # tags a row holds
LONGEST_LINE = 9999   # the longest line the reader takes
TAIL = 8000           # bytes of a song's end searched for the embedded block
KANA = "あかさたなはまやらわカキクケコ歌詞"


def text_of(length, row):
    """`length` bytes of Shift-JIS text: double-byte characters and ASCII, never a split pair."""
    out = b""
    i = row
    while len(out) < length:
        piece = KANA[i % len(KANA)].encode("cp932") if i % 3 else bytes([0x61 + i % 26])
        if len(out) + len(piece) > length:
            piece = b" "
        out += piece
        i += 1
    return out


def moa_tag(centis):
    return b"[%02d:%02d:%02d]" % (centis // 6000 % 100, centis // 100 % 60, centis % 100)


def txt_tag(centis, short):
    if short:
        return b"[%02d:%02d]" % (centis // 6000 % 100, centis // 100 % 60)
    return moa_tag(centis)


def tagged_row(row, tag, pieces, length):
    """A row of `length` text bytes with its start tag and a tag before each of its `pieces`."""
    start = row * 300
    out = b""
    for k in range(pieces):
        size = length // pieces + (length % pieces if k == pieces - 1 else 0)
        out += tag(start + k * 25) + text_of(size, row * pieces + k)
    return out


MOA_HEADER = ("@Title=限界の歌\r\n@Artist=歌手\r\n@Album=アルバム\r\n@Font_Name=ＭＳ ゴシック\r\n"
              "@Font_Size=28\r\n\r\n").encode("cp932")


def lyrics_moa():
    crlf = b"\r\n"
    full = MOA_HEADER + crlf.join(tagged_row(r, moa_tag, 10, LINE_TEXT) for r in range(ROWS)) + crlf
    more_rows = MOA_HEADER + crlf.join(moa_tag(r * 200) + text_of(200 if r % 50 == 0 else 40, r)
                                       for r in range(ROWS + 40)) + crlf
    # Tagged lines of exactly the longest length read, and one byte over.
    long_lines = MOA_HEADER + moa_tag(100) + b"before" + crlf
    for length in (LONGEST_LINE, LONGEST_LINE + 1):
        row = tagged_row(1, moa_tag, 100, 0)
        long_lines += row + text_of(length - len(row), 7) + crlf
    long_lines += moa_tag(900) + b"after" + crlf
    # A tag in every slot of every row, and rows with tags past a line's slots.
    every_slot = MOA_HEADER + crlf.join(tagged_row(r, moa_tag, SLOTS, LINE_TEXT) for r in range(ROWS)) + crlf
    past_slots = MOA_HEADER + crlf.join(tagged_row(r, moa_tag, SLOTS + 10, LINE_TEXT) for r in range(40)) + crlf
    return {"full_document.moa": full, "more_rows.moa": more_rows, "long_lines.moa": long_lines,
            "every_slot.moa": every_slot, "past_the_slots.moa": past_slots}


def lrc_tag(centis, word):
    time = b"%02d:%02d.%02d" % (centis // 6000 % 100, centis // 100 % 60, centis % 100)
    return (b"<%s>" if word else b"[%s]") % time


def lyrics_lrc():
    """Enhanced LRC lines with a word tag for every slot of a line, and with far more."""
    crlf = b"\r\n"
    header = b"[ti:Limits]\r\n[ar:Singer]\r\n"
    rows = []
    for r in range(60):
        words = SLOTS if r % 2 == 0 else 4 * SLOTS
        start = r * 300
        line = lrc_tag(start, False)
        for k in range(words):
            line += lrc_tag(start + k, True) + text_of(2, r * words + k)
        rows.append(line + lrc_tag(start + words, True))
    return {"every_slot.lrc": header + crlf.join(rows) + crlf}


def lyrics_txt():
    crlf = b"\r\n"
    full = crlf.join(tagged_row(r, lambda c, r=r: txt_tag(c, r % 2), 10, LINE_TEXT)
                     for r in range(ROWS)) + crlf
    plain = crlf.join(text_of(60 + r % 150, r) for r in range(ROWS + 100)) + crlf
    long_lines = (txt_tag(100, True) + b"before" + crlf + txt_tag(200, True) + text_of(LONGEST_LINE - 7, 0) + crlf +
                  txt_tag(300, True) + text_of(LONGEST_LINE + 1 - 7, 1) + crlf + txt_tag(900, False) + b"after" + crlf)
    return {"full_document.txt": full, "plain_rows.txt": plain, "long_lines.txt": long_lines}


def id3v1():
    def field(text, size):
        return text.encode("cp932")[:size].ljust(size, b"\0")
    return b"TAG" + field("限界の歌", 30) + field("歌手", 30) + field("アルバム", 30) + b"2024" + b"\0" * 30 + b"\xff"


def filled_tail(block):
    """An MP3 tail of TAIL bytes ending in `block`, frame bytes before it."""
    frames = bytes((0xFF, 0xFB, 0x90, 0x64)) + bytes(range(256)) * 40
    return frames[:TAIL - len(block)].rjust(TAIL - len(block), b"\0") + block


def lyrics3_block(lyrics):
    fields = b"IND0000211" + b"LYR%05d" % len(lyrics) + lyrics + b"ETT00008" + "限界の歌".encode("cp932")
    body = b"LYRICSBEGIN" + fields
    return body + b"%06d" % len(body) + b"LYRICS200"


def lyrics_embedded():
    crlf = b"\r\n"
    room = TAIL - 128 - 200
    rows = []
    r = 0
    while sum(len(x) + 2 for x in rows) < room - 200:
        rows.append(txt_tag(r * 300, r % 2) + text_of(50 + r % 60, r))
        r += 1
    lyrics3 = lyrics3_block(crlf.join(rows))
    moa_rows = []
    r = 0
    while sum(len(x) + 2 for x in moa_rows) < room - 300:
        moa_rows.append(tagged_row(r, moa_tag, 4, 48))
        r += 1
    moa = ("@title=限界の歌\r\n@artist=歌手\r\n").encode("cp932") + crlf.join(moa_rows) + crlf
    moa_block = moa + b"%06d" % len(moa) + b"LYRICS200"
    return {"lyrics3v2_big.bin": filled_tail(lyrics3 + id3v1()),
            "moa_block_big.bin": filled_tail(moa_block + id3v1())}


def animation_file():
    """Frame declarations, then lines of switch tags running past the lines examined."""
    crlf = b"\r\n"
    frames = crlf.join(b"@back = %d,frames\\f%03d.jpg" % (i % 1000, i) for i in range(300))
    switches = crlf.join(b"".join(b"[back=%d,%s]" % (k % 600, moa_tag(row * 600 + k * 10)[1:-1])
                                  for k in range(40)) for row in range(ROWS - 300 + 50))
    return {"many_frames_and_switches.anm": frames + crlf + switches + crlf}


def skin_positions():
    """Every key, with values long, negative, out of range, repeated, in a long file."""
    keys = ["LyricsPos1", "LyricsPos2", "TitlePos", "ArtistPos", "TimePos"]
    lines = []
    for i in range(400):
        key = keys[i % len(keys)]
        lines.append(b"@%s = %d,%d,%d,%d" % (key.encode(), i - 200, i * 7, 640 + i, 100000 * i))
        lines.append(b"@font_name=\t" + ("ＭＳ ゴシック" * (1 + i % 20)).encode("cp932"))
        lines.append(b"@font_color=%06X" % (i * 40503 % 0x1000000))
    return {"long_layout.txt": b"\r\n".join(lines) + b"\r\n"}


def lrc_export():
    """The full ".moa" document behind the form byte that has it read as ".moa" again."""
    return {"full_document.moa": b"\x00" + lyrics_moa()["full_document.moa"]}


# Targets without generated seeds (jpeg_decode) run over their committed files only.
TARGETS = {"lyrics_moa": lyrics_moa, "lyrics_txt": lyrics_txt, "lyrics_lrc": lyrics_lrc, "lyrics_embedded": lyrics_embedded,
           "animation_file": animation_file, "skin_positions": skin_positions, "lrc_export": lrc_export}


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    names = [sys.argv[2]] if len(sys.argv) == 3 else sorted(TARGETS)
    names = [n for n in names if n in TARGETS]
    for name in names:
        folder = os.path.join(sys.argv[1], name)
        os.makedirs(folder, exist_ok=True)
        for seed, data in TARGETS[name]().items():
            with open(os.path.join(folder, seed), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
