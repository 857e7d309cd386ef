#!/usr/bin/env python3
"""Reads the #include lines of the plug-in's sources and fails on an include that goes up the
layer order of docs/architecture.md, or on units that include each other in a circle.

A unit is a header with its .cpp (display/player_slot.h and .cpp are one unit). Usage:
    check_layers.py [ROOT]    (ROOT: the repository, default the folder above this script)
"""
import os
import re
import sys

SUBSYSTEMS = ("host", "settings", "lyrics", "display", "recorder", "images", "resources")

# From the bottom up. A file belongs to the first layer whose test accepts it.
def is_win32(path):
    return re.search(r"_win32\.(h|cpp)$", path) is not None

LAYERS = [
    ("resources and the host's message numbers",
     lambda p: p.startswith("resources/") or p == "host/host_messages.h"),
    ("lyrics (portable)", lambda p: p.startswith("lyrics/") and not is_win32(p)),
    ("settings (portable)", lambda p: p.startswith("settings/") and not is_win32(p)),
    ("pictures (portable)", lambda p: p.startswith("images/") and not is_win32(p)),
    ("displays (portable)", lambda p: p.startswith("display/") and not is_win32(p)),
    ("recorder editing (portable)", lambda p: p.startswith("recorder/") and not is_win32(p)),
    ("host link", lambda p: p.startswith("host/") and not p.startswith("host/entry_points")),
    ("settings and lyrics files (Windows)", lambda p: p.startswith(("settings/", "lyrics/"))),
    ("pictures (Windows)", lambda p: p.startswith("images/")),
    ("displays (Windows)", lambda p: p.startswith("display/")),
    ("window procedure and editing (Windows)", lambda p: p.startswith("recorder/")),
    ("entry points", lambda p: p.startswith("host/entry_points")),
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def layer_of(path):
    for index, (_, accepts) in enumerate(LAYERS):
        if accepts(path):
            return index
    return None


def unit_of(path):
    return re.sub(r"\.(h|cpp)$", "", path)


def sources(root):
    for sub in SUBSYSTEMS:
        folder = os.path.join(root, sub)
        if not os.path.isdir(folder):
            continue
        for name in sorted(os.listdir(folder)):
            if name.endswith((".h", ".cpp")):
                yield sub + "/" + name


def find_cycle(graph):
    """Returns one circle of units as a list, or None."""
    state = {}
    stack = []

    def visit(unit):
        state[unit] = 1
        stack.append(unit)
        for nxt in sorted(graph.get(unit, ())):
            if state.get(nxt) == 1:
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[unit] = 2
        return None

    for unit in sorted(graph):
        if unit not in state:
            found = visit(unit)
            if found:
                return found
    return None


def check(root):
    problems = []
    graph = {}
    for path in sources(root):
        here = layer_of(path)
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for target in INCLUDE.findall(text):
            if not target.startswith(tuple(s + "/" for s in SUBSYSTEMS)):
                continue  # the generated texts header lives in resources/ too; tests/ are outside
            there = layer_of(target)
            if there is not None and here is not None and there > here:
                problems.append("%s (%s) includes %s (%s), a layer above it"
                                % (path, LAYERS[here][0], target, LAYERS[there][0]))
            if unit_of(target) != unit_of(path):
                graph.setdefault(unit_of(path), set()).add(unit_of(target))
    cycle = find_cycle(graph)
    if cycle:
        problems.append("units include each other in a circle: " + " -> ".join(cycle))
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    problems = check(root)
    for p in problems:
        print("layers: " + p)
    print("layers: %d passed, %d failed" % (0 if problems else 1, 1 if problems else 0))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
