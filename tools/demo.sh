#!/usr/bin/env bash
# The demo: set up, build, and run the player on the bundled song in the stand-in host, in real
# time, first over a still picture, then over an animation (both made here by
# tools/make_pictures.py). Without a display it runs under Xvfb and writes what the screen showed
# (PNG frames and an animated GIF of the wipe over both) to the folder it names at the end; with a
# display it shows it.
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

# Part 1: the song over a still picture beside it; part 2: over an animation (AnimMode), with a
# settings file of its own beside its copy of the plug-in. The pictures are made here.
stage="$WINEPREFIX/drive_c/demo"
anim="$WINEPREFIX/drive_c/demo_anim"
rm -rf "$stage" "$anim" && mkdir -p "$stage" "$anim"
cp build/mingw/vis_karaoke.dll demo/demo.moa demo/demo.script "$stage/"
python3 tools/make_pictures.py scene "$stage/demo.jpg"
cp build/mingw/vis_karaoke.dll demo/demo.moa demo/demo_anim.script "$anim/"
python3 tools/make_pictures.py animation "$anim" demo
printf '[KARAOKE player]\r\nAnimMode=1\r\n' > "$anim/moa_amp.ini"
run_part() {
  timeout 300 wine explorer /desktop=karaoke,640x480 build/mingw/karaoke_host.exe --realtime \
    --dll "C:\\$1\\vis_karaoke.dll" --log "C:\\$1\\host.log" --timeout 280 "C:\\$1\\$2" || true
}
run_part demo demo.script
run_part demo_anim demo_anim.script
cp "$stage/host.log" "$out/" 2>/dev/null || true
cp "$anim/host.log" "$out/host_anim.log" 2>/dev/null || true
shopt -s nullglob
for bmp in "$stage"/*.bmp "$anim"/*.bmp; do
  /usr/bin/convert "$bmp" "$out/$(basename "${bmp%.bmp}").png"
done
frames=("$out"/wipe_*.png "$out"/anim_*.png)
if [ ${#frames[@]} -gt 1 ]; then
  /usr/bin/convert -delay 10 -loop 0 "${frames[@]}" "$out/wipe.gif"
fi
echo "demo: the frames are in $out"
ls "$out"
