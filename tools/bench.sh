#!/usr/bin/env bash
# Benchmarks (never part of the tests): the player's frame cost in the stand-in host against a bare
# 640 x 480 surface copy measured in the same run (still and with an animation), the lyrics reader and writer, and the skin's
# window shape from runs against the pixel-by-pixel way, and background pictures against the JPEG
# library's own decode. Prints ratios.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/setup.sh >/dev/null
SKIP_SETUP=1 bash tools/build.sh >/dev/null
source tools/wine_env.sh
start_wine_env
trap stop_wine_env EXIT

stage="$WINEPREFIX/drive_c/bench"
anim="$WINEPREFIX/drive_c/bench_anim"
rm -rf "$stage" "$anim" && mkdir -p "$stage" "$anim"
cp build/mingw/vis_karaoke.dll demo/demo.moa bench/player.script "$stage/"
# The same song with AnimMode over four full-screen frames switching every three seconds.
cp build/mingw/vis_karaoke.dll demo/demo.moa bench/player_anim.script "$anim/"
python3 tools/make_pictures.py animation "$anim" demo
printf '[KARAOKE player]\r\nAnimMode=1\r\n' > "$anim/moa_amp.ini"
for run in bench:player bench_anim:player_anim; do
  timeout 300 wine explorer /desktop=karaoke,640x480 build/mingw/karaoke_host.exe \
    --dll "C:\\${run%%:*}\\vis_karaoke.dll" --log "C:\\${run%%:*}\\host.log" "C:\\${run%%:*}\\${run#*:}.script" || true
done
echo "== player frame (stand-in host, Wine virtual desktop 640x480x16)"
for log in "$stage/host.log" "$anim/host.log"; do
grep '^bench' "$log" || { echo "no figures"; exit 1; }
python3 - "$log" <<'PY'
import re, sys
lines = open(sys.argv[1], encoding="utf-8").read().splitlines()
copy = [float(re.search(r"([\d.]+) us cpu", l).group(1)) for l in lines if l.startswith("bench copy") and "cpu" in l]
runs = {l.split()[1]: float(re.search(r"([\d.]+) us cpu", l).group(1)) for l in lines
        if l.startswith("bench ") and " frames:" in l}
if copy and runs:
    base = sum(copy) / len(copy)
    for name, cost in runs.items():
        print("%-24s %8.1f us cpu per frame = %5.2f x a bare 640x480 surface copy (%.1f us)" % (name, cost, cost / base, base))
PY
done
echo "== skin window shape (runs against pixel by pixel; the noise skin takes a minute or two)"
(cd build/mingw && timeout 900 wine bench_skin_region.exe)
echo "== background pictures (a JPEG fitted into 640x480x16 against the library's own decode of the same file)"
mkdir -p build/bench
(cd build/bench && timeout 300 wine ../mingw/bench_pictures.exe)
echo "== lyrics reader and writer"
SKIP_SETUP=1 bash tools/bench_lyrics.sh
