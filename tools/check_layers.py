#!/usr/bin/env python3
"""Reads the #include lines of the plug-in's sources and fails on an include that goes up the
folder order of docs/architecture.md, on a portable file that includes a Windows layer file, or on
units that include each other in a circle.

A unit is a header with its .cpp (player/player_slot.h and .cpp are one unit). Usage:
    check_layers.py [ROOT]    (ROOT: the repository, default the folder above this script)
"""
import os
import re
import sys

# The folders from the bottom up (docs/architecture.md draws them). A file may include files of its
# own folder and of the folders below it, never above.
FOLDERS = ("resources", "lyrics", "host", "settings", "images", "skin", "display", "player", "recorder",
           "plugin")
SUBSYSTEMS = FOLDERS


def is_win32(path):
    return re.search(r"_win32\.(h|cpp)$", path) is not None


def is_portable(path):
    """The portable core: no Windows layer file and nothing of the host link but its message
    numbers (host/module_state is the Windows layers' lifecycle record)."""
    if is_win32(path):
        return False
    if path.startswith("host/"):
        return path == "host/host_messages.h"
    if path.startswith("plugin/"):
        return False
    return True


INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def layer_of(path):
    folder = path.split("/", 1)[0]
    return FOLDERS.index(folder) if folder in FOLDERS else None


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


DRAWN_FOLDER = re.compile(r"^  ([a-z]+)/ ", re.M)


def drawn_folders(root):
    """The folders of the layer drawing in docs/architecture.md, from the bottom up."""
    with open(os.path.join(root, "docs", "architecture.md"), encoding="utf-8") as f:
        text = f.read()
    drawing = text.split("## Layers", 1)[-1].split("```")[1] if "```" in text else ""
    return tuple(reversed(DRAWN_FOLDER.findall(drawing)))


def check(root):
    problems = []
    graph = {}
    drawn = drawn_folders(root)
    if drawn != FOLDERS:
        problems.append("docs/architecture.md draws the folders as %s, this check orders them %s"
                        % (" < ".join(drawn), " < ".join(FOLDERS)))
    for path in sources(root):
        here = layer_of(path)
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for target in INCLUDE.findall(text):
            if not target.startswith(tuple(s + "/" for s in SUBSYSTEMS)):
                continue  # the generated texts header lives in resources/ too; tests/ are outside
            there = layer_of(target)
            if there is not None and here is not None and there > here:
                problems.append("%s (folder %s) includes %s (folder %s), a folder above it"
                                % (path, FOLDERS[here], target, FOLDERS[there]))
            if is_portable(path) and not is_portable(target):
                problems.append("%s (portable) includes %s (Windows layer)" % (path, target))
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
