#!/usr/bin/env python3
"""Draws the plug-in's own default skin: moa_skin.bmp and its positions file moa_skin.txt.

    python3 tools/make_skin.py OUTPUT_FOLDER

The display-only window takes the skin's shape (pure white is cut away) and draws the lyrics, the
song information and the time where moa_skin.txt says. The design: a dark blue panel with a tab
at the top left for the title, two black slots for the lyric lines (the lines are copied onto
black, so black slots make them seamless), a pill for the time, a blue-to-violet rim that hides
the stair steps of the cut-out edge, and a note in the tab. Nothing is antialiased against white:
an almost-white edge pixel would stay in the window as a pale fringe.
"""
import os
import struct
import sys

WIDTH, HEIGHT = 480, 158
WHITE = (255, 255, 255)

# Rectangles (left, top, right, bottom) of the positions file; the drawing follows them.
TITLE = (40, 6, 300, 26)
ARTIST = (40, 26, 300, 42)
TIME = (404, 28, 456, 44)
LYRICS1 = (18, 52, 462, 88)
LYRICS2 = (18, 92, 462, 128)
WORDS = (30, 134, 170, 150)
MUSIC = (176, 134, 316, 150)
MOA_BY = (322, 134, 456, 150)
FONT_COLOR = "D0DCF5"  # RRGGBB, light blue-grey

TAB = (14, 0, 318, 46, 14)     # left, top, right, bottom, corner radius
BODY = (0, 16, WIDTH, HEIGHT, 20)
TIME_PILL = (394, 25, 466, 47, 10)
RIM = 2


def in_rounded(x, y, box, inset=0):
    """Pixel (x, y) inside a rounded rectangle shrunk by `inset` on every side."""
    left, top, right, bottom, radius = box
    left, top, right, bottom = left + inset, top + inset, right - inset, bottom - inset
    radius = max(radius - inset, 0)
    if not (left <= x < right and top <= y < bottom):
        return False
    cx = min(max(x + 0.5, left + radius), right - radius)
    cy = min(max(y + 0.5, top + radius), bottom - radius)
    return (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= radius * radius


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def rim_colour(x):
    """The rim runs from cyan at the left to violet at the right."""
    return mix((60, 200, 230), (170, 90, 230), x / (WIDTH - 1))


def panel_colour(x, y):
    base = mix((34, 46, 78), (12, 16, 32), y / (HEIGHT - 1))
    # A soft diagonal sheen across the upper part, as on glass.
    d = (x * 0.35 + y) - 40
    if -18 < d < 18:
        base = mix(base, (70, 90, 140), 0.25 * (1 - abs(d) / 18))
    return base


def in_shape(x, y, inset=0):
    return in_rounded(x, y, TAB, inset) or in_rounded(x, y, BODY, inset)


def slot_box(rect, radius):
    return (rect[0], rect[1], rect[2], rect[3], radius)


def note_pixel(x, y):
    """A quaver in the tab, left of the title."""
    head = ((x + 0.5 - 25) / 5.0) ** 2 + ((y + 0.5 - 22) / 3.6) ** 2 <= 1
    stem = 29 <= x < 31 and 7 <= y < 22
    flag = 31 <= x < 35 and 7 <= y < 16 and (y - 7) >= (x - 31) * 1.4
    return head or stem or flag


def pixel(x, y):
    if not in_shape(x, y):
        return WHITE
    if not in_shape(x, y, RIM):
        return rim_colour(x)
    for rect in (LYRICS1, LYRICS2):
        box = slot_box(rect, 8)
        if in_rounded(x, y, box):
            return (0, 0, 0) if in_rounded(x, y, box, 1) else (44, 58, 96)
    if in_rounded(x, y, TIME_PILL):
        return (6, 9, 20) if in_rounded(x, y, TIME_PILL, 1) else rim_colour(x)
    if note_pixel(x, y):
        return rim_colour(x)
    # A hairline under the header and above the footer.
    if (y == 49 or y == 131) and 24 <= x < WIDTH - 24:
        return (48, 64, 108)
    return panel_colour(x, y)


def write_bmp(path):
    rows = []
    for y in range(HEIGHT - 1, -1, -1):  # bottom-up
        row = bytearray()
        for x in range(WIDTH):
            r, g, b = pixel(x, y)
            if (r, g, b) != WHITE:  # only the outside is pure white
                r, g, b = min(r, 254), min(g, 254), min(b, 254)
            row += bytes((b, g, r))
        row += b"\0" * ((4 - len(row) % 4) % 4)
        rows.append(bytes(row))
    image = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(image), 2835, 2835, 0, 0)
    header = b"BM" + struct.pack("<IHHI", 14 + len(info) + len(image), 0, 0, 14 + len(info))
    with open(path, "wb") as f:
        f.write(header + info + image)


def write_positions(path):
    def rect(name, r):
        return "@%s = %d,%d,%d,%d" % ((name,) + r)

    lines = [
        "# Positions of moa_skin.bmp: left,top,right,bottom in skin pixels.",
        "# Lines that do not start with @ are not read.",
        rect("LyricsPos1", LYRICS1),
        rect("LyricsPos2", LYRICS2),
        rect("TitlePos", TITLE),
        rect("ArtistPos", ARTIST),
        rect("WordsPos", WORDS),
        rect("MusicPos", MUSIC),
        rect("MoaByPos", MOA_BY),
        rect("TimePos", TIME),
        "@font_color = " + FONT_COLOR,
    ]
    with open(path, "w", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_skin.py OUTPUT_FOLDER")
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    write_bmp(os.path.join(folder, "moa_skin.bmp"))
    write_positions(os.path.join(folder, "moa_skin.txt"))
    print("skin: %s" % os.path.join(folder, "moa_skin.bmp"))


if __name__ == "__main__":
    main()
