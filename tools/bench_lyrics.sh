#!/usr/bin/env bash
# Benchmark of the lyrics reader and writer (not part of the tests): builds bench_lyrics.exe with
# MinGW and runs it under Wine. Prints times and ratios.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
SKIP_SETUP=${SKIP_SETUP:-0} bash tools/build.sh >/dev/null
cmake --build build/mingw --target bench_lyrics >/dev/null
source tools/wine_env.sh
export KARAOKE_XVFB=0
mkdir -p build/bench
cd build/bench
timeout 300 wine ../mingw/bench_lyrics.exe
