#!/usr/bin/env python3
"""Writes the Unicode to code page 932 table the lyrics readers convert UTF-8 and UTF-16 text with:
two parallel arrays sorted by code point (the BMP characters code page 932 can hold).
Usage: gen_cp932_table.py OUTPUT_HEADER"""
import os
import sys


def main():
    out = sys.argv[1]
    points, codes = [], []
    for cp in range(0x80, 0x10000):
        if 0xD800 <= cp <= 0xDFFF:
            continue
        try:
            b = chr(cp).encode("cp932")
        except UnicodeEncodeError:
            continue
        points.append(cp)
        codes.append(b[0] if len(b) == 1 else (b[0] << 8) | b[1])
    lines = ["// Generated from Python's cp932 codec by tools/gen_cp932_table.py; do not edit.",
             "#pragma once", "#include <stdint.h>", "",
             "enum { kCp932TableSize = %d };" % len(points), "",
             "// Code points above 0x7F that code page 932 holds, ascending.",
             "static const uint16_t kCp932CodePoints[kCp932TableSize] = {"]
    for i in range(0, len(points), 12):
        lines.append("    " + ", ".join("0x%04X" % p for p in points[i:i + 12]) + ",")
    lines += ["};", "",
              "// The code page 932 bytes of each: one byte (0xA1-0xDF) or lead << 8 | trail.",
              "static const uint16_t kCp932Codes[kCp932TableSize] = {"]
    for i in range(0, len(codes), 12):
        lines.append("    " + ", ".join("0x%04X" % c for c in codes[i:i + 12]) + ",")
    lines.append("};")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    text = "\n".join(lines) + "\n"
    if os.path.exists(out) and open(out).read() == text:
        return 0
    with open(out, "w") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
