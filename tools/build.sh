#!/usr/bin/env bash
# Builds both trees: build/native (core, unit tests, fuzzers) and build/mingw (DLL, host, tools,
# core tests for Wine). Runs the set-up first unless SKIP_SETUP=1. Both trees are configured on
# every run, so changed flags and options always reach an existing tree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
[ "${SKIP_SETUP:-0}" = 1 ] || bash tools/setup.sh
jobs=$(nproc)
CC=clang CXX=clang++ cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=Debug -Wno-dev >/dev/null
cmake -S . -B build/mingw -G Ninja -DCMAKE_BUILD_TYPE=Release -Wno-dev \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw32.cmake" >/dev/null
cmake --build build/native -j "$jobs"
cmake --build build/mingw -j "$jobs"
