#!/usr/bin/env python3
"""Turns the text table (UTF-8 lines `TEXT(kTextName, "テキスト")`) into a C++ header whose constants
hold the texts as code page 932 bytes, the same in the native and the Windows build.

    gen_texts.py TABLE HEADER
    gen_texts.py --nsis PREFIX TABLE INCLUDE

The second form writes the texts whose names start with PREFIX as `!define NAME "text"` lines in
UTF-8 for the setup program's NSIS script (dist/installer.nsi), which is built with
-INPUTCHARSET UTF8.

Inside the quotes \\n, \\t, \\0, \\" and \\\\ are escapes; everything else is taken as written
(printf formats included). Blank lines and lines starting with // are skipped. A malformed line,
a name given twice, or a character code page 932 cannot hold fails with the table's file and line.
"""
import os
import re
import sys

LINE = re.compile(r'^TEXT\(\s*(k[A-Za-z0-9_]+)\s*,\s*"((?:[^"\\]|\\.)*)"\s*\)\s*(//.*)?$')
ESCAPES = {"n": "\n", "t": "\t", "0": "\0", '"': '"', "\\": "\\"}
HEX_DIGITS = "0123456789abcdefABCDEF"


class TableError(Exception):
    pass


def unescape(body, where):
    out = []
    i = 0
    while i < len(body):
        c = body[i]
        if c == "\\":
            e = body[i + 1] if i + 1 < len(body) else ""
            if e not in ESCAPES:
                raise TableError(f"{where}: unknown escape \\{e}")
            out.append(ESCAPES[e])
            i += 2
            continue
        out.append(c)
        i += 1
    return "".join(out)


def encode(text, where):
    """The text as (character, code page 932 bytes) pairs."""
    pieces = []
    for ch in text:
        try:
            pieces.append((ch, ch.encode("cp932")))
        except UnicodeEncodeError:
            raise TableError(f"{where}: {ch!r} (U+{ord(ch):04X}) has no code page 932 byte") from None
    return pieces


def c_literal(pieces):
    """A C string literal of the bytes: ASCII characters as they are, every byte of the others as a
    hex escape. A hex escape takes every hex digit after it, so a literal that would go on with
    one is split there."""
    simple = {'"': '\\"', "\\": "\\\\", "\n": "\\n", "\t": "\\t"}
    parts, current, after_hex = [], [], False
    for ch, data in pieces:
        if len(data) == 1 and (0x20 <= data[0] < 0x7F or ch in simple):
            if after_hex and ch in HEX_DIGITS:
                parts.append("".join(current))
                current = []
            current.append(simple.get(ch, ch))
            after_hex = False
        else:
            current.extend(f"\\x{b:02X}" for b in data)
            after_hex = True
    parts.append("".join(current))
    return " ".join(f'"{p}"' for p in parts)


def read_table(path):
    entries = []
    names = set()
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("//"):
                continue
            where = f"{path}:{number}"
            m = LINE.match(line)
            if not m:
                raise TableError(f"{where}: expected TEXT(kTextName, \"...\")")
            name, body = m.group(1), m.group(2)
            if name in names:
                raise TableError(f"{where}: {name} is defined twice")
            names.add(name)
            text = unescape(body, where)
            entries.append((name, body, encode(text, where)))
    return entries


def header(entries):
    lines = [
        "// Generated from resources/texts.def by tools/gen_texts.py: edit the table, not this file.",
        "// The texts as code page 932 bytes.",
        "#pragma once",
        "",
    ]
    for name, body, data in entries:
        lines.append(f'// "{body}"')
        lines.append(f"inline constexpr char {name}[] = {c_literal(data)};")
    return "\n".join(lines) + "\n"


def nsis_string(text, name):
    """An NSIS string literal: $ doubled, quotes and line ends as NSIS escapes."""
    if "\0" in text:
        raise TableError(f"{name}: an NSIS string cannot hold \\0")
    escaped = {"$": "$$", '"': '$\\"', "\n": "$\\r$\\n", "\t": "$\\t"}
    return '"' + "".join(escaped.get(ch, ch) for ch in text) + '"'


def nsis_defines(entries, prefix):
    lines = ["; Generated from resources/texts.def by tools/gen_texts.py: edit the table, not this file."]
    for name, _, pieces in entries:
        if name.startswith(prefix):
            lines.append(f"!define {name} {nsis_string(''.join(ch for ch, _ in pieces), name)}")
    return "\n".join(lines) + "\n"


def main(argv):
    nsis = len(argv) == 5 and argv[1] == "--nsis"
    if len(argv) != 3 and not nsis:
        print("usage: gen_texts.py TABLE HEADER | gen_texts.py --nsis PREFIX TABLE INCLUDE", file=sys.stderr)
        return 2
    table, out = (argv[3], argv[4]) if nsis else (argv[1], argv[2])
    try:
        entries = read_table(table)
        text = nsis_defines(entries, argv[2]) if nsis else header(entries)
    except (TableError, UnicodeDecodeError) as e:
        print(f"gen_texts: {e}", file=sys.stderr)
        return 1
    try:
        with open(out, encoding="utf-8") as f:
            if f.read() == text:
                return 0  # unchanged: nothing that includes it is rebuilt
    except OSError:
        pass
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
