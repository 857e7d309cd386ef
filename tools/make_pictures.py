#!/usr/bin/env python3
"""Pictures for the tests, the demo and the benchmarks, made on this machine with the JPEG
library's tools (cjpeg) and ImageMagick, and by hand for the damaged ones. Nothing is downloaded.

    make_pictures.py codings DIR      the same picture in every coding the player reads
    make_pictures.py damaged DIR      damaged and hostile JPEGs (and what each should do)
    make_pictures.py scene FILE.jpg [WIDTH HEIGHT [HOUR]]  a picture for the demo
    make_pictures.py animation DIR [BASE]                   four scenes and BASE.anm switching them
    make_pictures.py quadrants FILE [R,G,B ...]            four flat colours (BMP or JPEG by name)

As a module: quadrant_ppm, speckled_ppm, every_colour_ppm, codings(dir), damaged(dir),
scene(path, w, h, hour), animation(dir).
"""
import os
import struct
import subprocess
import sys

# Four flat quarters: easy to check after scaling, steady through JPEG compression.
QUADRANTS = ((200, 40, 40), (40, 200, 40), (40, 40, 200), (200, 200, 40))


def quadrant_ppm(width=640, height=480, colours=QUADRANTS):
    rows = []
    for y in range(height):
        top = y < height // 2
        left, right = (colours[0], colours[1]) if top else (colours[2], colours[3])
        rows.append(bytes(left) * (width // 2) + bytes(right) * (width - width // 2))
    return b"P6\n%d %d\n255\n" % (width, height) + b"".join(rows)


def run(args, data=None):
    return subprocess.run(args, input=data, stdout=subprocess.PIPE, check=True).stdout


def cjpeg(ppm, *options):
    return run(["cjpeg", "-quality", "92"] + list(options), ppm)


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def magick(ppm, out, *options):
    """ImageMagick's own writer (the real convert, not a stand-in)."""
    subprocess.run(["/usr/bin/convert", "ppm:-"] + list(options) + [out], input=ppm, check=True)


# name -> (how it is made, what the player does with it: "shown" or "refused")
CODINGS = {
    "baseline": "shown",
    "progressive": "shown",
    "grayscale": "shown",
    "cmyk": "shown",
    "arithmetic": "shown",
    "restart": "shown",
    "sampling420": "shown",
    "sampling444": "shown",
    "larger": "shown",       # 1280 x 960: halved
    "smaller": "shown",      # 320 x 240: doubled
}


def codings(folder, width=640, height=480):
    os.makedirs(folder, exist_ok=True)
    ppm = quadrant_ppm(width, height)
    made = {
        "baseline": cjpeg(ppm),
        "progressive": cjpeg(ppm, "-progressive"),
        "grayscale": cjpeg(ppm, "-grayscale"),
        "arithmetic": cjpeg(ppm, "-arithmetic"),
        "restart": cjpeg(ppm, "-restart", "1"),
        "sampling420": cjpeg(ppm, "-sample", "2x2"),
        "sampling444": cjpeg(ppm, "-sample", "1x1"),
        "larger": cjpeg(quadrant_ppm(width * 2, height * 2)),
        "smaller": cjpeg(quadrant_ppm(width // 2, height // 2)),
    }
    for name, data in made.items():
        write(os.path.join(folder, name + ".jpg"), data)
    magick(ppm, os.path.join(folder, "cmyk.jpg"), "-colorspace", "CMYK", "-quality", "92")
    return sorted(CODINGS)


def segment_at(data, code):
    """Offset of the first marker 0xFF code after the start marker."""
    i = data.find(bytes((0xFF, code)), 2)
    if i < 0:
        raise ValueError("marker %02x missing" % code)
    return i


def without_segment(data, code):
    i = segment_at(data, code)
    length = struct.unpack(">H", data[i + 2:i + 4])[0]
    return data[:i] + data[i + 2 + length:]


def patched(data, offset, new):
    return data[:offset] + new + data[offset + len(new):]


# Damaged JPEGs and what the player does with each: "refused" (the BMP of the same name is shown
# instead) or "damaged" (the library gets through to the end over corrupt data: the BMP of the
# same name is shown when there is one, else what was decoded).
DAMAGED = {
    "empty": "refused", "text": "refused", "start_only": "refused", "cut_in_header": "refused",
    "cut_before_scan": "refused", "cut_in_scan": "damaged", "no_end_marker": "damaged",
    "no_frame_header": "refused", "no_scan_header": "refused", "zero_height": "refused",
    "huge": "refused", "twelve_bit": "refused",
}


def damaged(folder):
    """Writes the damaged JPEGs of DAMAGED into `folder`."""
    os.makedirs(folder, exist_ok=True)
    good = cjpeg(quadrant_ppm())
    sof, sos = segment_at(good, 0xC0), segment_at(good, 0xDA)
    cases = {
        "empty": b"",
        "text": b"this is not a picture\r\n" * 20,
        "start_only": good[:2],
        "cut_in_header": good[:sof + 6],
        "cut_before_scan": good[:sos],
        "cut_in_scan": good[:sos + (len(good) - sos) * 3 // 4],
        "no_end_marker": good[:-2],
        "no_frame_header": without_segment(good, 0xC0),
        "no_scan_header": without_segment(good, 0xDA),
        "zero_height": patched(good, sof + 5, b"\x00\x00"),
        "huge": patched(good, sof + 5, struct.pack(">HH", 60000, 60000)),
        "twelve_bit": patched(good, sof + 4, b"\x0c"),
    }
    assert sorted(cases) == sorted(DAMAGED)
    for name, data in cases.items():
        write(os.path.join(folder, name + ".jpg"), data)
    return dict(DAMAGED)


def scene_ppm(width, height, hour=0):
    """An evening scene: a sky from deep blue to orange, a sun, dark hills. `hour` 0 to 3 moves
    the sun down and the light towards dusk, so a few of them make an animation."""
    import math
    sun_x = width * (0.25 + 0.15 * hour)
    sun_y = height * (0.35 + 0.1 * hour)
    sun_r2 = (height * 0.08) ** 2
    hills = [height * (0.72 + 0.05 * math.sin(x / width * 6.0 + 0.7) + 0.03 * math.sin(x / width * 17.0))
             for x in range(width)]
    dusk = hour / 3.0
    rows = []
    for y in range(height):
        t = y / max(1, height - 1)
        sky = bytes((int((20 + 200 * t ** 1.5) * (1 - 0.45 * dusk)), int((30 + 90 * t ** 2) * (1 - 0.6 * dusk)),
                     int(90 + 40 * (1 - t) - 30 * dusk)))
        ground = bytes((18, 24 + int(20 * t), 30))
        sun = bytes((255, int(210 - 60 * dusk), int(120 - 60 * dusk)))
        dy2 = (y - sun_y) ** 2
        row = bytearray()
        for x in range(width):
            if y > hills[x]:
                row += ground
            elif (x - sun_x) ** 2 + dy2 < sun_r2:
                row += sun
            else:
                row += sky
        rows.append(bytes(row))
    return b"P6\n%d %d\n255\n" % (width, height) + b"".join(rows)


def speckled_ppm(width=640, height=480, seed=1):
    """Colours at random in the odd columns, black in the even ones: tens of thousands of
    different 16-bit colours on the screen, and columns left for the lines to show on black."""
    import random
    noise = random.Random(seed).randbytes(width * height * 3)
    rows = []
    for y in range(height):
        row = bytearray(noise[y * width * 3:(y + 1) * width * 3])
        for x in range(0, width, 2):
            row[x * 3:x * 3 + 3] = b"\0\0\0"
        rows.append(bytes(row))
    return b"P6\n%d %d\n255\n" % (width, height) + b"".join(rows)


def every_colour_ppm(width=640, height=480, top=0, bottom=None):
    """Every 5-6-5 colour in the odd columns of rows top..bottom - 1 (one after the other, again
    from the first when there is room), black elsewhere. Each is its 16-bit value widened to 8 bits
    a channel, so a 16-bit surface holds it exactly."""
    bottom = height if bottom is None else bottom
    def widened(v):
        r, g, b = v >> 11, v >> 5 & 63, v & 31
        return bytes((r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2))
    colours = [widened(v) for v in range(65536)]
    black = b"\0\0\0"
    rows, k = [], 0
    for y in range(height):
        row = bytearray()
        for x in range(width):
            if top <= y < bottom and x % 2:
                row += colours[k % 65536]
                k += 1
            else:
                row += black
        rows.append(bytes(row))
    assert k >= 65536, "room for every colour"
    return b"P6\n%d %d\n255\n" % (width, height) + b"".join(rows)


def scene(path, width=640, height=480, hour=0):
    write(path, cjpeg(scene_ppm(width, height, hour)))


def animation(folder, base="demo", seconds=3, length_s=60):
    """Four scenes of the evening (folder\\evening\\hour_N.jpg) and base.anm switching to the next
    every `seconds` seconds over `length_s` seconds."""
    os.makedirs(os.path.join(folder, "evening"), exist_ok=True)
    for hour in range(4):
        scene(os.path.join(folder, "evening", "hour_%d.jpg" % hour), hour=hour)
    lines = ["", ""] + ["@back = %d,evening\\hour_%d.jpg" % (hour + 1, hour) for hour in range(4)] + [""]
    tags = ["[back=%d,%02d:%02d:00]" % (k % 4 + 1, t // 60, t % 60)
            for k, t in enumerate(range(0, length_s, seconds))]
    lines += ["".join(tags[i:i + 7]) for i in range(0, len(tags), 7)]
    with open(os.path.join(folder, base + ".anm"), "w", newline="\r\n") as f:
        f.write("\n".join(lines[1:]) + "\n")


def main(argv):
    if len(argv) >= 3 and argv[1] == "codings":
        print(" ".join(codings(argv[2])))
    elif len(argv) >= 3 and argv[1] == "damaged":
        for name, outcome in sorted(damaged(argv[2]).items()):
            print(name, outcome)
    elif len(argv) >= 3 and argv[1] == "scene":
        w, h = (int(argv[3]), int(argv[4])) if len(argv) >= 5 else (640, 480)
        scene(argv[2], w, h, int(argv[5]) if len(argv) >= 6 else 0)
    elif len(argv) >= 3 and argv[1] == "animation":
        animation(argv[2], argv[3] if len(argv) >= 4 else "demo")
    elif len(argv) >= 3 and argv[1] == "quadrants":
        colours = tuple(tuple(int(v) for v in c.split(",")) for c in argv[3:7]) if len(argv) >= 7 else QUADRANTS
        ppm = quadrant_ppm(colours=colours)
        if argv[2].lower().endswith(".jpg"):
            write(argv[2], cjpeg(ppm))
        else:
            magick(ppm, "BMP3:" + argv[2])
    else:
        print(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
