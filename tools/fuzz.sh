#!/usr/bin/env bash
# Longer fuzz runs by hand (never part of the tests): every fuzz target (or those named) for the
# given seconds each, one after the other, each over a fresh copy of its seeds. Prints per target
# the runs, the coverage reached (edges and features), the corpus and its largest input.
#
#   tools/fuzz.sh [SECONDS] [TARGET...]      (default 60 s; targets: lyrics_moa, lyrics_txt, ...)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${1:-60}
shift || true
[ "${SKIP_SETUP:-0}" = 1 ] || bash tools/setup.sh >/dev/null
CC=clang CXX=clang++ cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=Debug -Wno-dev >/dev/null
targets=("$@")
if [ ${#targets[@]} = 0 ]; then
  for src in tests/fuzz/*_fuzz.cpp; do
    name=$(basename "$src" .cpp)
    targets+=("${name%_fuzz}")
  done
fi
cmake --build build/native --target "${targets[@]/%/_fuzz}" >/dev/null

status=0
printf '%-18s %10s %7s %8s %8s %12s\n' target runs cov ft corpus "largest (B)"
for t in "${targets[@]}"; do
  work="build/native/fuzz-long/$t"
  log="build/native/fuzz-long/$t.log"
  mkdir -p "$(dirname "$log")"
  if ! bash tests/fuzz/fuzz_run.sh "build/native/${t}_fuzz" "$t" "$work" all -max_total_time="$seconds" \
      -print_final_stats=1 >"$log" 2>&1; then
    echo "$t: FAILED, see $log and the crash input in $work/"
    status=1
    continue
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  last=$(grep ' cov: ' "$log" | tail -1)
  cov=$(sed 's/.* cov: \([0-9]*\).*/\1/' <<<"$last")
  ft=$(sed 's/.* ft: \([0-9]*\).*/\1/' <<<"$last")
  corpus=$(find "$work/corpus" -type f | wc -l)
  largest=$(find "$work/corpus" -type f -printf '%s\n' | sort -n | tail -1)
  printf '%-18s %10s %7s %8s %8s %12s\n' "$t" "$runs" "$cov" "$ft" "$corpus" "$largest"
done
exit $status
