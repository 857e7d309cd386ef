#!/usr/bin/env python3
"""Lists the plug-in's mutable state (non-const variables at file scope and static variables inside
functions) from its sources, and fails on any that the ownership table of docs/architecture.md does
not name in the row of the file that defines it, and on any name the table gives that the file no
longer defines.

A row of the table is `| what, with the names in backticks | `folder/file.cpp` |`. Usage:
    check_state.py [ROOT]    (ROOT: the repository, default the folder above this script)
"""
import os
import re
import sys

FOLDERS = ("lyrics", "host", "settings", "images", "skin", "display", "player", "recorder", "plugin")

IDENT = re.compile(r"[A-Za-z_]\w*")
CODE_TOKENS = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def blank(match):
    text = match.group(0)
    if text.startswith(("//", "/*")):
        return " " * len(text) if "\n" not in text else re.sub(r"[^\n]", " ", text)
    return text[0] + " " * (len(text) - 2) + text[-1]  # keeps a string's place, not its braces


def strip_code(text):
    """Comments, strings and preprocessor lines blanked out, so braces and semicolons count."""
    text = CODE_TOKENS.sub(blank, text)
    return re.sub(r"^[ \t]*#[^\n]*", "", text, flags=re.M)


def is_mutable(statement):
    """A declaration statement (no trailing ';') that defines a variable that can change."""
    head = statement.split("=", 1)[0]
    words = IDENT.findall(head)
    if not words or words[0] in ("typedef", "using", "extern", "template", "static_assert", "enum",
                                 "struct", "class", "union", "namespace", "return", "friend"):
        return False
    if "(" in head and not re.search(r"\(\s*\*", head):
        return False  # a function declaration
    if "constexpr" in words:
        return False
    if "const" in words:
        # const char *p is a pointer that can change; char *const p and const char s[] cannot
        return "*" in head and not re.search(r"\*\s*const\b", head)
    return True


def declared_names(statement):
    names = []
    depth = 0
    piece = ""
    pieces = []
    for c in statement:
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        if c == "," and depth == 0:
            pieces.append(piece)
            piece = ""
        else:
            piece += c
    pieces.append(piece)
    for p in pieces:
        p = p.split("=", 1)[0]
        pointer = re.search(r"\(\s*\*\s*(\w+)\s*\)", p)  # a pointer to a function
        if pointer:
            names.append(pointer.group(1))
            continue
        p = re.sub(r"\[[^\]]*\]", "", p)
        found = IDENT.findall(p)
        if found:
            names.append(found[-1])
    return names


def file_state(text):
    """The names of the mutable variables at file scope and of the static ones inside functions."""
    code = strip_code(text)
    names = []
    depth = 0          # braces of bodies (functions, types); namespaces do not count
    scopes = []        # for each open brace: 1 when it counts towards depth
    statement = ""
    i = 0
    while i < len(code):
        c = code[i]
        if c == "{":
            is_init = depth == 0 and "=" in statement and "(" not in statement.split("=", 1)[0]
            opens_namespace = depth == 0 and re.match(r'\s*(namespace\b|extern\s*$)', statement)
            if depth == 0 and is_init:
                # an initializer: read to its end as part of the statement
                level = 0
                while i < len(code):
                    statement += code[i]
                    level += code[i] == "{"
                    level -= code[i] == "}"
                    i += 1
                    if level == 0:
                        break
                continue
            counts = 0 if opens_namespace else 1
            scopes.append(counts)
            depth += counts
            if depth == 1 and counts:
                body_start = i
            statement = ""
        elif c == "}":
            counts = scopes.pop() if scopes else 0
            if counts and depth == 1:
                body = code[body_start + 1:i]
                for m in re.finditer(r"(?:^|(?<=[;{}]))\s*static\s+([^;{}()]*(?:\([^;{}]*\))?[^;{}]*);", body):
                    decl = "static " + m.group(1)
                    if is_mutable(decl):
                        names.extend(declared_names(decl.split(None, 1)[1]))
            depth -= counts
            statement = ""
        elif c == ";":
            if depth == 0 and statement.strip() and is_mutable(statement.strip()):
                names.extend(declared_names(statement.strip()))
            statement = ""
        elif depth == 0:
            statement += c
        i += 1
    return names


def product_state(root):
    state = {}
    for folder in FOLDERS:
        where = os.path.join(root, folder)
        if not os.path.isdir(where):
            continue
        for name in sorted(os.listdir(where)):
            if name.endswith(".cpp"):
                with open(os.path.join(where, name), encoding="utf-8", errors="replace") as f:
                    found = file_state(f.read())
                if found:
                    state[folder + "/" + name] = found
    return state


def ownership_table(root):
    """{file: set of names} from the rows of the ownership table."""
    with open(os.path.join(root, "docs", "architecture.md"), encoding="utf-8") as f:
        text = f.read()
    section = text.split("## Who owns which state", 1)[-1].split("\n## ", 1)[0]
    table = {}
    for line in section.splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) != 2:
            continue
        for owner in re.findall(r"`([\w/]+\.cpp)`", cells[1]):
            table.setdefault(owner, set()).update(re.findall(r"`(\w+)`", cells[0]))
    return table


def check(root):
    problems = []
    state = product_state(root)
    table = ownership_table(root)
    for path, names in sorted(state.items()):
        for name in names:
            if name not in table.get(path, ()):
                problems.append("%s defines `%s`, which the ownership table does not give to it" % (path, name))
    for path, names in sorted(table.items()):
        for name in sorted(names - set(state.get(path, ()))):
            problems.append("the ownership table gives `%s` to %s, which does not define it" % (name, path))
    return problems, sum(len(n) for n in state.values())


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    problems, count = check(root)
    for p in problems:
        print("state: " + p)
    print("state: %d passed, %d failed (%d variables)" % (0 if problems else 1, 1 if problems else 0, count))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
