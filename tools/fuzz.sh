#!/usr/bin/env bash
# Longer fuzz runs by hand (never part of the tests): every fuzz target (or those named) in turn,
# sharing the given total time equally. Each run starts from the target's seeds and the corpus kept
# in the tree (tests/fuzz/corpus/NAME/), and what it found that reaches code the seeds do not is
# merged back into that corpus (libFuzzer's -merge=1, inputs cut to kKeptInputBytes), so the next
# run starts where this one ended. Prints per target the runs, the coverage reached (edges and
# features), and the corpus kept (files and bytes). The runs start without the large generated
# seeds, whose inputs of a hundred kilobytes bring a run down to tens of executions a second (the
# test run covers them); FUZZ_LARGE=1 adds them. Run it at low priority on a shared machine:
#
#   nice tools/fuzz.sh [TOTAL_SECONDS] [TARGET...]   (default 600 s; targets: lyrics_moa, ...)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
total=${1:-600}
shift || true
kept_input_bytes=4096  # a kept input is cut to this: the corpus stays small files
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
seconds=$(( total / ${#targets[@]} ))
[ "$seconds" -ge 1 ] || seconds=1

# Merges the run's corpus into the kept one: the seeds go first into a fresh folder, so only inputs
# that reach more than the seeds are added, and the kept corpus becomes those additions.
keep_corpus() {
  local t=$1 work=$2 fuzzer=build/native/${1}_fuzz kept=tests/fuzz/corpus/$1
  local merged="$work/merged"
  rm -rf "$merged"
  mkdir -p "$merged" "$kept"
  cp tests/fuzz/"$t"/* "$merged/"
  if [ -d "$work/generated/$t" ]; then cp "$work/generated/$t"/* "$merged/"; fi
  (cd "$merged" && ls) >"$work/seed_names"
  "$fuzzer" -merge=1 -max_len="$kept_input_bytes" -rss_limit_mb=1024 "$merged" "$kept" "$work/corpus" \
    >"$work/merge.log" 2>&1 || return 1
  rm -rf "$kept"
  mkdir -p "$kept"
  (cd "$merged" && ls) | { grep -vxF -f "$work/seed_names" || true; } | while read -r f; do cp "$merged/$f" "$kept/"; done
}

seeds=kept
[ "${FUZZ_LARGE:-0}" = 1 ] && seeds=all
status=0
printf '%-18s %10s %7s %8s %8s %10s\n' target runs cov ft kept "kept (B)"
for t in "${targets[@]}"; do
  work="build/native/fuzz-long/$t"
  log="build/native/fuzz-long/$t.log"
  mkdir -p "$(dirname "$log")"
  if ! bash tests/fuzz/fuzz_run.sh "build/native/${t}_fuzz" "$t" "$work" "$seeds" -max_total_time="$seconds" \
      -print_final_stats=1 >"$log" 2>&1; then
    echo "$t: FAILED, see $log and the crash input in $work/"
    status=1
    continue
  fi
  if ! keep_corpus "$t" "$work"; then
    echo "$t: the merge failed, see $work/merge.log"
    status=1
    continue
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  last=$(grep ' cov: ' "$log" | tail -1)
  cov=$(sed 's/.* cov: \([0-9]*\).*/\1/' <<<"$last")
  ft=$(sed 's/.* ft: \([0-9]*\).*/\1/' <<<"$last")
  kept=$(find "tests/fuzz/corpus/$t" -type f | wc -l)
  bytes=$(find "tests/fuzz/corpus/$t" -type f -printf '%s\n' | awk '{s += $1} END {print s + 0}')
  printf '%-18s %10s %7s %8s %8s %10s\n' "$t" "$runs" "$cov" "$ft" "$kept" "$bytes"
done
exit $status
