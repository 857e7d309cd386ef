#!/usr/bin/env python3
"""The ownership check on small trees: what it counts as state, and that a planted global or a
stale row fails it."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import check_state  # noqa: E402

TABLE = """# Architecture

## Who owns which state

| state | owner |
|---|---|
%s

## Init and Quit
"""


def check_tree(source, rows):
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "docs"))
        os.makedirs(os.path.join(root, "player"))
        with open(os.path.join(root, "docs", "architecture.md"), "w", encoding="utf-8") as f:
            f.write(TABLE % "\n".join(rows))
        with open(os.path.join(root, "player", "part.cpp"), "w", encoding="utf-8") as f:
            f.write(source)
        problems, _ = check_state.check(root)
        return problems


class WhatCountsAsState(unittest.TestCase):
    def test_mutable_variables_only(self):
        source = r'''
#include "player/part.h"
// int commented;
static const char kName[] = "a { b; int quoted;";
constexpr int kSize = 4;
static const char *const kNames[] = {"x", "y"};
static const char *pointer = "p";
enum { kA = 1 };
struct Pair { int a, b; };
typedef int Count;
int declared(int x);
extern int elsewhere;
namespace {
int inNamespace = 2;
}
int32_t first = 1, second[3] = {1, 2, 3};
static Pair pair = {1, 2};
int (*hook)(const char *from, const char *to) = nullptr;
static int work(int a) {
    int local = a;
    static int calls;
    static bool marked = false;
    static const int kLimit = 3;
    if (a) { local++; }
    return local + calls + kLimit;
}
'''
        self.assertEqual(check_state.file_state(source),
                         ["pointer", "inNamespace", "first", "second", "pair", "hook", "calls", "marked"])


class Ownership(unittest.TestCase):
    def test_a_planted_global_fails_and_a_named_one_passes(self):
        source = "int counted;\nstatic int planted;\n"
        self.assertEqual(check_tree(source, ["| `counted`, `planted` | `player/part.cpp` |"]), [])
        problems = check_tree(source, ["| `counted` | `player/part.cpp` |"])
        self.assertEqual(len(problems), 1)
        self.assertIn("`planted`", problems[0])

    def test_a_name_given_to_the_wrong_file_or_gone_fails(self):
        problems = check_tree("int counted;\n", ["| `counted` | `player/other.cpp` |"])
        self.assertEqual(len(problems), 2)  # not given to its own file, and stale in the other
        self.assertIn("does not define it", "".join(problems))


if __name__ == "__main__":
    unittest.main()
