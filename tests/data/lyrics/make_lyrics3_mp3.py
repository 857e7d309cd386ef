#!/usr/bin/env python3
"""Writes lyrics3v2.mp3: a few silent MPEG frames, a Lyrics3 v2 block and an ID3 v1 tag, built byte
for byte from the public layouts:

Lyrics3 v2: "LYRICSBEGIN", then fields of a 3-letter name, a 5-digit decimal size and the data
(IND: flags "lyrics present", "timestamps present"; LYR: the lyrics, lines ended by CR LF, time
stamps [mm:ss]; ETT: the title), then a 6-digit decimal size of everything from "LYRICSBEGIN" to
the end of the last field, then "LYRICS200".
ID3 v1: "TAG", title 30 bytes, artist 30, album 30, year 4, comment 30, genre 1 (128 bytes).
"""
import os
import sys


def field(name, data):
    assert len(name) == 3 and len(data) <= 99999
    return name + b"%05d" % len(data) + data


def lyrics3v2(lyrics, title):
    body = b"LYRICSBEGIN" + field(b"IND", b"11") + field(b"LYR", lyrics) + field(b"ETT", title)
    return body + b"%06d" % len(body) + b"LYRICS200"


def id3v1(title, artist):
    def pad(text, size, fill):
        assert len(text) <= size
        return text + fill * (size - len(text))
    tag = (b"TAG" + pad(title, 30, b" ") + pad(artist, 30, b"\0") + pad(b"Fixture Album", 30, b"\0")
           + b"2024" + pad(b"", 30, b"\0") + bytes([255]))
    assert len(tag) == 128
    return tag


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "lyrics3v2.mp3")
    frame = bytes([0xFF, 0xFB, 0x90, 0x64]) + bytes(413)  # MPEG-1 layer III, 128 kbit/s, 44.1 kHz
    lyrics = b"Fixture Song\r\n[00:01]First line\r\n[00:05]Second line\r\n[00:09]Last line"
    data = frame * 4 + lyrics3v2(lyrics, b"Fixture Song") + id3v1(b"Fixture Song", b"Fixture Artist")
    with open(out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
