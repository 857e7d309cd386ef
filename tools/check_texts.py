#!/usr/bin/env python3
"""Fails when a C++ string or character literal holds a non-ASCII byte outside the text table.

    check_texts.py ROOT [STAMP]

User-visible texts live in resources/texts.def and reach the code as the generated constants of
"resources/texts.h"; a UTF-8 literal elsewhere would be UTF-8 natively but code page 932 in the
DLL. Comments may hold any text. Every .cpp and .h file of the folders below is read; on success
STAMP (when given) is written, so that the build runs the check again only after a change.
"""
import os
import sys

FOLDERS = ["plugin", "host", "settings", "lyrics", "display", "player", "recorder", "images", "skin", "resources", "standin", "tools",
           "tests"]
# Where bytes above 0x7F may be written as escapes: test data and tools' byte patterns.
DATA_FOLDERS = ["tests", "tools"]


def has_high_escape(literal):
    """1 when an escape of the literal gives a byte above 0x7F (\\x80 and up, octal \\200 and up)."""
    i = 0
    while i < len(literal):
        if literal[i] != "\\":
            i += 1
            continue
        e = literal[i + 1:i + 2]
        if e == "x":
            digits = ""
            j = i + 2
            while j < len(literal) and literal[j] in "0123456789abcdefABCDEF":
                digits += literal[j]
                j += 1
            if digits and int(digits, 16) > 0x7F:
                return True
            i = j
        elif e.isdigit():
            j = i + 1
            while j < len(literal) and j < i + 4 and literal[j] in "01234567":
                j += 1
            if j > i + 1 and int(literal[i + 1:j], 8) > 0x7F:
                return True
            i = max(j, i + 2)
        else:
            i += 2
    return False


def holds_text(literal, escapes_count):
    """1 when the literal holds a byte above 0x7F written as it is, or (with escapes_count) as an
    escape: texts spelled as bytes are as unreadable as they are unchecked."""
    if any(ord(ch) > 0x7F for ch in literal):
        return True
    return escapes_count and has_high_escape(literal)


def literal_offenders(source, escapes_count=False):
    """(line, literal) for each string or character literal holding a byte above 0x7F."""
    found = []
    i, n, line = 0, len(source), 1
    number_token = False  # inside a token that began with a digit: ' is a digit separator
    while i < n:
        c = source[i]
        if c == "\n":
            line += 1
            i += 1
            number_token = False
            continue
        if source.startswith("//", i):
            end = source.find("\n", i)
            i = n if end < 0 else end
            continue
        if source.startswith("/*", i):
            end = source.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += source.count("\n", i, end)
            i = end
            continue
        if c == '"' and i > 0 and source[i - 1] == "R" and (i < 2 or not (source[i - 2].isalnum() or source[i - 2] == "_") or source[i - 2] in "uUL8"):
            open_paren = source.find("(", i)
            delimiter = source[i + 1:open_paren]
            close = source.find(")" + delimiter + '"', open_paren)
            end = n if close < 0 else close + len(delimiter) + 2
            start_line = line
            line += source.count("\n", i, end)
            text = source[i:end]
            if any(ord(ch) > 0x7F for ch in text):  # no escapes in a raw string
                found.append((start_line, text))
            i = end
            continue
        if c == "'" and number_token:
            i += 1
            continue
        if c in "\"'":
            j = i + 1
            while j < n and source[j] != c and source[j] != "\n":
                j += 2 if source[j] == "\\" else 1
            text = source[i:j + 1]
            if holds_text(text, escapes_count):
                found.append((line, text))
            i = j + 1
            number_token = False
            continue
        if c.isalnum() or c == "_" or (c == "." and number_token):
            if not number_token and not (i > 0 and (source[i - 1].isalnum() or source[i - 1] == "_")):
                number_token = c.isdigit()
            i += 1
            continue
        number_token = False
        i += 1
    return found


def files_to_check(root):
    for folder in FOLDERS:
        top = os.path.join(root, folder)
        for dirpath, dirnames, filenames in os.walk(top):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(dirpath, name)
                relative = os.path.relpath(path, root).replace(os.sep, "/")
                yield path, relative


def main(argv):
    if len(argv) not in (2, 3):
        print("usage: check_texts.py ROOT [STAMP]", file=sys.stderr)
        return 2
    root = argv[1]
    failures = 0
    for path, relative in files_to_check(root):
        with open(path, encoding="utf-8", errors="surrogateescape") as f:
            source = f.read()
        escapes_count = relative.split("/")[0] not in DATA_FOLDERS
        for line, text in literal_offenders(source, escapes_count):
            shown = text if len(text) <= 60 else text[:57] + "..."
            print(f"{relative}:{line}: non-ASCII literal {shown}: put the text in resources/texts.def",
                  file=sys.stderr)
            failures += 1
    if failures:
        return 1
    if len(argv) == 3:
        with open(argv[2], "w") as f:
            f.write("texts checked\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
