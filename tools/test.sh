#!/usr/bin/env bash
# The whole test run: set-up, build (with the zip and the setup program of tools/dist.sh), native
# unit tests and fuzzers (ASan/UBSan), the core tests built with MinGW under Wine, and the
# end-to-end runs of the plug-in in the stand-in host and of the setup program.
# One Xvfb and one Wine prefix serve the whole run; both are stopped at the end. The native suites
# run two at a time, beside the Wine runs; each suite's and each end-to-end file's time is printed
# in the summary.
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

wine_unit_tests() {
  local failed=0
  echo "== core tests under Wine"
  (cd build/mingw && timed "core tests under Wine" timeout 600 wine core_tests.exe --gtest_brief=1) || failed=1
  echo "== Win32 layer tests under Wine"
  (cd build/mingw && timed "Win32 layer tests under Wine" timeout 600 wine win32_tests.exe --gtest_brief=1) ||
    failed=1
  return $failed
}

run_suites() {
  local failed=0
  source tools/wine_env.sh
  start_wine_env || return 1
  trap stop_wine_env EXIT

  # The native suites (mostly the fuzzers, on both cores) run beside everything under Wine, which
  # waits on one program at a time; their output follows the rest.
  local native_log
  native_log=$(mktemp)
  (cd build/native && timed "native unit tests and fuzzers" ctest -j2 --output-on-failure) >"$native_log" 2>&1 &
  local native_pid=$!
  wine_unit_tests || failed=1

  echo "== end-to-end"
  # The runs of other programs (the setup program, device paths) go last: what they leave behind
  # in the Wine session (an uninstaller's copy of itself finishing) must not meet the window
  # activation of the plug-in's tests.
  local t late="tests/e2e/test_device_paths.py tests/e2e/test_dist.py"
  for t in $(ls tests/e2e/test_*.py | grep -v -e test_device_paths.py -e test_dist.py) $late tests/e2e/*_test.sh; do
    [ -e "$t" ] || continue
    echo "-- $t"
    case "$t" in
      *.py) KARAOKE_BUILD=build/mingw timed "$t" python3 "$t" || failed=1 ;;
      *.sh) KARAOKE_BUILD=build/mingw timed "$t" bash "$t" || failed=1 ;;
    esac
  done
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
