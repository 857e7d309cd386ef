#!/usr/bin/env bash
# One fuzz run over a fresh copy of a target's seeds: the committed ones (tests/fuzz/NAME/), with
# "kept" also the corpus kept from the longer runs (tests/fuzz/corpus/NAME/, see tools/fuzz.sh),
# and with "all" both and the large generated ones (make_seeds.py). New inputs go into the copy, so a run never
# changes the tree; the longest input allowed is that of the largest seed (at least 4096 bytes). A
# crashing input is kept in WORK_DIR.
#
#   fuzz_run.sh FUZZER NAME WORK_DIR committed|kept|all [libFuzzer options...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
fuzzer=$1 name=$2 work=$3 seeds=$4
shift 4
rm -rf "$work"
mkdir -p "$work/corpus"
cp "$here/$name"/* "$work/corpus/"
if [ "$seeds" != committed ] && [ -d "$here/corpus/$name" ]; then
  find "$here/corpus/$name" -type f -exec cp -t "$work/corpus/" {} +
fi
if [ "$seeds" = all ]; then
  python3 "$here/make_seeds.py" "$work/generated" "$name"
  if [ -d "$work/generated/$name" ]; then cp "$work/generated/$name"/* "$work/corpus/"; fi
fi
largest=$(find "$work/corpus" -type f -printf '%s\n' | sort -n | tail -1)
max_len=$(( largest > 4096 ? largest : 4096 ))
exec "$fuzzer" -max_len="$max_len" -rss_limit_mb=1024 -artifact_prefix="$work/" "$@" "$work/corpus"
