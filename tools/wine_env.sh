# Sourced by the test, demo and benchmark commands: one Xvfb and one Wine prefix for the run.
# (The test command runs its end-to-end files in lanes, each a subshell with a Wine prefix and an
# Xvfb of its own: it sets WINEPREFIX after sourcing this and calls start_wine_env in each.)
wine_env_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX="$wine_env_root/build/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=ja_JP.UTF-8
xvfb_pid=""

# Creates the prefix when it is missing and waits until no server of it runs, so that its files
# stand still (and can be copied).
prepare_wine_prefix() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    timeout 300 wineboot -i >/dev/null 2>&1 || { echo "wine prefix set-up failed"; return 1; }
  fi
  timeout 60 wineserver -w >/dev/null 2>&1 || true
}

start_wine_env() {
  if [ -z "${DISPLAY:-}" ] || [ "${KARAOKE_XVFB:-1}" = 1 ]; then
    # Xvfb picks a free display itself and writes its number once it accepts connections.
    local n
    coproc XVFB { exec Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null; }
    xvfb_pid=$XVFB_PID
    read -r n <&"${XVFB[0]}" || { echo "Xvfb did not start"; return 1; }
    export DISPLAY=:$n
  fi
  prepare_wine_prefix || return 1
  # One server for the whole run: a server that exits between two programs can drop the next one
  # that connects just then ("recvmsg: connection reset").
  wineserver -p
}

stop_wine_env() {
  timeout 30 wineserver -k >/dev/null 2>&1 || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
