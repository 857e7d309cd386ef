#!/usr/bin/env bash
# The demo: set up, build, and run the player on the bundled song in the stand-in host, in real
# time. Without a display it runs under Xvfb and writes what the screen showed (PNG frames and an
# animated GIF of the wipe) to the folder it names at the end; with a display it shows it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/setup.sh
SKIP_SETUP=1 bash tools/build.sh >/dev/null
out="$root/out/demo"
rm -rf "$out" && mkdir -p "$out"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then export KARAOKE_XVFB=0; fi
source tools/wine_env.sh
start_wine_env
trap stop_wine_env EXIT

stage="$WINEPREFIX/drive_c/demo"
rm -rf "$stage" && mkdir -p "$stage"
cp build/mingw/vis_karaoke.dll demo/* "$stage/"
timeout 300 wine explorer /desktop=karaoke,640x480 build/mingw/karaoke_host.exe --realtime \
  --dll 'C:\demo\vis_karaoke.dll' --log 'C:\demo\host.log' --timeout 280 'C:\demo\demo.script' || true
cp "$stage/host.log" "$out/" 2>/dev/null || true
shopt -s nullglob
for bmp in "$stage"/*.bmp; do
  /usr/bin/convert "$bmp" "$out/$(basename "${bmp%.bmp}").png"
done
wipe=("$out"/wipe_*.png)
if [ ${#wipe[@]} -gt 1 ]; then
  /usr/bin/convert -delay 10 -loop 0 "${wipe[@]}" "$out/wipe.gif"
fi
echo "demo: the frames are in $out"
ls "$out"
