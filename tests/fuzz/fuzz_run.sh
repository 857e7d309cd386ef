#!/usr/bin/env bash
# One fuzz run over a fresh copy of a target's seeds: the committed ones (tests/fuzz/NAME/) and the
# large generated ones (make_seeds.py). New inputs go into the copy, so a run never depends on an
# earlier one; the longest input allowed is that of the largest seed. A crashing input is kept in
# WORK_DIR.
#
#   fuzz_run.sh FUZZER NAME WORK_DIR [libFuzzer options...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
fuzzer=$1 name=$2 work=$3
shift 3
rm -rf "$work"
mkdir -p "$work/corpus"
cp "$here/$name"/* "$work/corpus/"
python3 "$here/make_seeds.py" "$work/seeds" "$name"
cp "$work/seeds/$name"/* "$work/corpus/"
largest=$(find "$work/corpus" -type f -printf '%s\n' | sort -n | tail -1)
max_len=$(( largest > 4096 ? largest : 4096 ))
exec "$fuzzer" -max_len="$max_len" -rss_limit_mb=1024 -artifact_prefix="$work/" "$@" "$work/corpus"
