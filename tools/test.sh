#!/usr/bin/env bash
# The whole test run: set-up, build (with the zip and the setup program of tools/dist.sh), native
# unit tests and fuzzers (ASan/UBSan), the core tests built with MinGW under Wine, and the
# end-to-end runs of the plug-in in the stand-in host and of the setup program.
# The programs under Wine run in two lanes side by side (KARAOKE_E2E_LANES), each with one Xvfb and
# one Wine prefix of its own for the whole run, stopped at the end. The native suites run two at a
# time, beside the Wine runs; each suite's and each end-to-end file's time is printed in the
# summary.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
started=$SECONDS
bash tools/setup.sh || exit 1
SKIP_SETUP=1 bash tools/build.sh || exit 1
dist_log=$(SKIP_SETUP=1 bash tools/dist.sh 2>&1) || { echo "$dist_log"; exit 1; }
echo "${dist_log##*$'\n'}"
build_seconds=$((SECONDS - started))

# timed NAME COMMAND...: runs the command and prints its time under NAME (for the summary).
timed() {
  local name=$1 from=$SECONDS status
  shift
  "$@"
  status=$?
  echo "time: $name $((SECONDS - from)) s"
  return $status
}

# The items of the end-to-end phase in the order the lanes take them: the Wine unit test programs,
# then the end-to-end files, the longest of the last run first (build/e2e-times), and last the runs
# of other programs (the setup program, device paths): what they leave behind in a Wine session
# (an uninstaller's copy of itself finishing) must not meet the window activation of the
# plug-in's tests in the same lane.
e2e_items() {
  local late="tests/e2e/test_device_paths.py tests/e2e/test_dist.py" items t
  items=$( { echo core_tests.exe; echo win32_tests.exe
             ls tests/e2e/test_*.py | grep -v -e test_device_paths.py -e test_dist.py
             ls tests/e2e/*_test.sh; } )
  if [ -f build/e2e-times ]; then
    # Known times first, longest first; items without a time keep their place after them.
    for t in $items; do
      echo "$(awk -v t="$t" '$1 == t { print $2 }' build/e2e-times) $t"
    done | sort -s -k1,1nr | awk '{ print $NF }'
  else
    echo "$items"
  fi
  for t in $late; do echo "$t"; done
}

# run_item ITEM: one Wine unit test program or one end-to-end file, with its heading and time.
run_item() {
  local t=$1 from=$SECONDS status
  case "$t" in
    core_tests.exe) echo "== core tests under Wine"
      (cd build/mingw && timed "core tests under Wine" timeout 600 wine core_tests.exe --gtest_brief=1) ;;
    win32_tests.exe) echo "== Win32 layer tests under Wine"
      (cd build/mingw && timed "Win32 layer tests under Wine" timeout 600 wine win32_tests.exe --gtest_brief=1) ;;
    *.py) echo "-- $t"; KARAOKE_BUILD=build/mingw timed "$t" python3 "$t" ;;
    *.sh) echo "-- $t"; KARAOKE_BUILD=build/mingw timed "$t" bash "$t" ;;
  esac
  status=$?
  echo "$t $((SECONDS - from))" >>build/e2e-times.new
  return $status
}

# run_lane N QUEUE: a Wine prefix and an Xvfb of the lane's own (lane 1 the run's prefix, the
# others copies of it), taking items off the queue until it is empty. Each item's output is printed
# whole once it ended.
run_lane() {
  local lane=$1 queue=$2 failed=0 item out
  if [ "$lane" != 1 ]; then export WINEPREFIX="$root/build/wineprefix-lane$lane"; fi
  start_wine_env || return 1
  trap stop_wine_env EXIT
  out=$(mktemp)
  while item=$(flock "$queue.lock" sh -c 'head -n 1 "$1"; sed -i 1d "$1"' sh "$queue") && [ -n "$item" ]; do
    if ! run_item "$item" >"$out" 2>&1; then
      failed=1
      # An item that ended before it could count (it did not start, or broke off) counts as one
      # failure in the total.
      grep -Eq '[0-9]+ passed, [0-9]+ failed|\[  (PASSED|FAILED)  \]' "$out" ||
        echo "ended without a count: 0 passed, 1 failed" >>"$out"
    fi
    flock "$queue.lock" cat "$out"
  done
  rm -f "$out"
  return $failed
}

run_suites() {
  local failed=0 lanes=${KARAOKE_E2E_LANES:-2} lane pids=()
  source tools/wine_env.sh
  prepare_wine_prefix || return 1
  for lane in $(seq 2 "$lanes"); do
    rm -rf "build/wineprefix-lane$lane"
    mkdir -p "build/wineprefix-lane$lane"
    tar -C "$WINEPREFIX" --exclude=./drive_c/e2e -cf - . | tar -C "build/wineprefix-lane$lane" -xf - || return 1
  done

  # The native suites (mostly the fuzzers, on both cores) run beside everything under Wine, which
  # mostly waits on the programs it started; their output follows the rest.
  local native_log
  native_log=$(mktemp)
  (cd build/native && timed "native unit tests and fuzzers" ctest -j2 --output-on-failure) >"$native_log" 2>&1 &
  local native_pid=$!

  echo "== Wine unit tests and end-to-end, $lanes lanes"
  local queue
  queue=$(mktemp)
  e2e_items >"$queue"
  rm -f build/e2e-times.new
  for lane in $(seq 1 "$lanes"); do
    run_lane "$lane" "$queue" &
    pids+=($!)
  done
  for lane in "${pids[@]}"; do wait "$lane" || failed=1; done
  rm -f "$queue" "$queue.lock"
  mv -f build/e2e-times.new build/e2e-times 2>/dev/null

  echo "== native unit tests and fuzzers"
  wait $native_pid || failed=1
  cat "$native_log"
  rm -f "$native_log"
  if [ $failed = 0 ]; then echo "all suites passed"; else echo "some suites FAILED"; fi
  return $failed
}

# The times, then one line for the whole run: the suites' own counts added up (ctest, GoogleTest
# and ours), read from the log once the pipeline writing it has ended.
summary() {
  echo "== times"
  echo "  set-up and build $build_seconds s"
  sed -n 's/^time: /  /p' "$1"
  local counts
  counts=$(awk '
    /^([A-Za-z0-9 ]+: )?[0-9]+ passed, [0-9]+ failed/ { sub(/^[A-Za-z0-9 ]+: /, ""); p += $1; f += $3 }
    /tests passed, [0-9]+ tests failed out of [0-9]+/ { p += $NF - $4; f += $4 }
    /^\[  PASSED  \] [0-9]+ test/ { p += $4 }
    /^\[  FAILED  \] [0-9]+ test/ { f += $4 }
    END { print p + 0, f + 0 }' "$1")
  echo "total: ${counts% *} passed, ${counts#* } failed, $((SECONDS - started)) s"
}

log=$(mktemp)
trap 'rm -f "$log"' EXIT
(run_suites) 2>&1 | tee "$log"
failed=${PIPESTATUS[0]}
summary "$log"
exit "$failed"
