#!/usr/bin/env bash
# Benchmarks (never part of the tests), each printing ratios measured in one run: the frames of the
# player (still and over an animation) and the recorder against a bare 640 x 480 surface copy and
# against their parts timed alone on the plug-in's own surfaces (the benchmark build exports them),
# with the heap allocations of a steady frame; the skin's window shape from runs against the
# pixel-by-pixel way; background pictures against the JPEG library's own decode; the lyrics reader
# and writer; the key presses that time the demo song by taps against the clicks its timing takes;
# the size of the plug-in users get. The demo song is also played through whole at
# three font sizes (and over an animation), each frame timed by the wall clock in rounds: the
# median, 99th percentile and worst frame, where the worst spent its time, and the frames by what
# they did (line changes, the title curtain, seeks apart), against the copy of the same run.
# `tools/bench.sh frames` runs the frames' part alone.
set -euo pipefail
only=${1:-}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/setup.sh >/dev/null
SKIP_SETUP=1 bash tools/build.sh >/dev/null
cmake --build build/mingw --target vis_karaoke_bench bench_lyrics bench_pictures bench_skin_region bench_taps >/dev/null
if [ "$only" != frames ]; then
echo "== plug-in size (the DLL users get: stripped, C and C++ run-times and libjpeg linked in)"
size=$(stat -c %s build/mingw/vis_karaoke.dll)
awk -v size="$size" 'BEGIN { printf "%-34s %8d bytes = %6.1f KiB  goal <= 1024 KiB: %s\n", "vis_karaoke.dll",
  size, size / 1024, size <= 1048576 ? "met" : "NOT met" }'
fi
source tools/wine_env.sh
start_wine_env
trap stop_wine_env EXIT

stage="$WINEPREFIX/drive_c/bench"
# run_host NAME SCRIPT MODULE [INI]: one host run on the benchmark build of the plug-in (it counts
# its heap allocations), the demo song at three font sizes.
run_host() {
  local dir="$stage/$1"
  rm -rf "$dir" && mkdir -p "$dir"
  cp build/mingw/vis_karaoke_bench.dll "$dir/vis_karaoke.dll"
  cp "bench/$2" "$dir/steps.script"
  cp demo/demo.moa "$dir/"
  for size in 64 110; do
    { printf '@font_size=%s\r\n' "$size"; cat demo/demo.moa; } > "$dir/demo$size.moa"
  done
  [ -z "${4:-}" ] || printf '%s' "$4" > "$dir/moa_amp.ini"
  # With AnimMode: four full-screen frames switching every three seconds.
  [ -z "${4:-}" ] || python3 tools/make_pictures.py animation "$dir" demo
  sed -i "s/C:\\\\bench\\\\/C:\\\\bench\\\\$1\\\\/g" "$dir/steps.script"
  timeout 600 wine explorer /desktop=karaoke,640x480 build/mingw/karaoke_host.exe --module "$3" \
    --dll "C:\\bench\\$1\\vis_karaoke.dll" --log "C:\\bench\\$1\\host.log" "C:\\bench\\$1\\steps.script" || true
  echo "run $1"
  grep -h '^bench' "$dir/host.log" || echo "$1: no figures"
}
echo "== frames (stand-in host, Wine virtual desktop 640x480x16, CPU time of the plug-in's thread)"
{
  run_host player player.script 0
  run_host animation player_anim.script 0 $'[KARAOKE player]\r\nAnimMode=1\r\n'
  run_host recorder recorder.script 1
} > "$stage.log"
cat "$stage.log"
python3 - "$stage.log" <<'PY'
import re, sys
lines = open(sys.argv[1], encoding="utf-8", errors="replace").read().splitlines()
cost, alloc = {}, {}
copies = []
for l in lines:
    m = re.match(r"bench (\S+) \d+ (?:frames|copies): [\d.]+ us wall, ([\d.]+) us cpu", l)
    if m:
        if m.group(1) == "copy":
            copies.append(float(m.group(2)))
        else:
            # Rounds ("-r1", "-r2", ...) of one measure: the best counts (the least disturbed).
            name, value = re.sub(r"-r\d+$", "", m.group(1)), float(m.group(2))
            cost[name] = min(value, cost.get(name, value))
    m = re.match(r"bench (\S+) allocations (-?\d+)", l)
    if m:
        name = re.sub(r"-r\d+$", "", m.group(1))
        alloc[name] = max(int(m.group(2)), alloc.get(name, 0))
if not copies or "steady" not in cost:
    sys.exit("no figures")
copy = sum(copies) / len(copies)
def show(name, value, base, base_name, goal=None):
    verdict = "" if goal is None else ("  goal <= %.1f x: %s" % (goal, "met" if value <= goal * base else "NOT met"))
    print("%-34s %8.1f us = %5.2f x %s (%.1f us)%s" % (name, value, value / base, base_name, base, verdict))
for name in sorted(cost):
    show(name, cost[name], copy, "a bare 640x480 copy")
q, b = cost.get("queries"), cost.get("blits")
if q and b:
    show("steady frame", cost["steady"], q + b, "(queries + blits alone)", 1.3)
    if "queries+blits" in cost:
        show("steady frame", cost["steady"], cost["queries+blits"], "(queries then blits, together)")
    if "steady-without-overlay" in cost:
        print("%-34s %8.1f us" % ("overlay (with - without)", cost["steady"] - cost["steady-without-overlay"]))
parts = [cost.get(n) for n in ("framecopy", "present", "queries-animation")]
if None not in parts and "steady-animation" in cost:
    show("AnimMode steady frame", cost["steady-animation"], sum(parts), "(frame copy + present + queries)", 1.3)
if "steady-recorder" in cost:
    show("recorder steady frame", cost["steady-recorder"], cost["steady"], "the player's steady frame", 1.5)
if "linechange-110" in cost:
    v = cost["linechange-110"]
    print("%-34s %8.1f us  goal < 25000 us (one frame interval): %s" % ("seek, both lines drawn, font 110", v, "met" if v < 25000 else "NOT met"))
for name, n in sorted(alloc.items()):
    if name.startswith("steady"):
        print("%-34s %8d heap allocations in the whole run  goal 0: %s" % (name, n, "met" if n == 0 else "NOT met"))

# The songs played through: each figure against the wall time of a full-screen presentation copy
# (the clean background onto the whole screen) timed in the same run, before and after the songs.
print("-- songs played through (wall time per frame, the median of its rounds; x a full-screen presentation copy of the same run)")
run_copy, songs = {}, []
run = ""
for l in lines:
    if l.startswith("run "):
        run = l[4:]
    m = re.match(r"bench screencopy-s\d \d+ frames: ([\d.]+) us wall", l)
    if m:
        run_copy.setdefault(run, []).append(float(m.group(1)))
    if l.startswith("bench song "):
        songs.append((run, l))
def ratio(run, us):
    copies = run_copy.get(run)
    return float(us) / (sum(copies) / len(copies)) if copies else float("nan")
for run, l in songs:
    m = re.match(r"bench song (\S+) (\d+) frames \d+ rounds: median ([\d.]+) us, p99 ([\d.]+) us, max ([\d.]+) us at (\d+) ms \((.*)\)", l)
    if m:
        name = m.group(1)
        med, p99, top = (ratio(run, m.group(i)) for i in (3, 4, 5))
        goals = ""
        if name.endswith("-110"):
            goals = "  goals max <= 4 x: %s, p99 <= 1.5 x: %s" % ("met" if top <= 4 else "NOT met", "met" if p99 <= 1.5 else "NOT met")
        print("%-22s median %5.2f x  p99 %5.2f x  max %6.2f x at %s ms (%s)%s" % (name, med, p99, top, m.group(6), m.group(7), goals))
        continue
    m = re.match(r"bench song (\S+) worst frame: (.*)", l)
    if m:
        parts = re.findall(r"([a-z ]+?) (-?[\d.]+) us", m.group(2))
        print("  worst frame's steps: " + ", ".join("%s %.2f x" % (n.strip(), ratio(run, v)) for n, v in parts))
        continue
    m = re.match(r"bench song (\S+) kind (.+) (\d+) frames: median ([\d.]+) us, max ([\d.]+) us at (\d+) ms", l)
    if m:
        goal = ""
        if m.group(2) == "curtain":
            goal = "  goal max <= 2 x: %s" % ("met" if ratio(run, m.group(5)) <= 2 else "NOT met")
        print("  %-28s %5d frames  median %5.2f x  max %6.2f x at %s ms%s" % (m.group(2), int(m.group(3)),
              ratio(run, m.group(4)), ratio(run, m.group(5)), m.group(6), goal))
PY
[ "$only" != frames ] || exit 0
echo "== skin window shape (runs against pixel by pixel; the noise skin takes a minute or two)"
(cd build/mingw && timeout 900 wine bench_skin_region.exe)
echo "== background pictures (a JPEG fitted into 640x480x16 against the library's own decode of the same file)"
mkdir -p build/bench
(cd build/bench && timeout 300 wine ../mingw/bench_pictures.exe)
echo "== lyrics reader and writer"
SKIP_SETUP=1 bash tools/bench_lyrics.sh
echo "== timing the demo song by taps against clicks (the recorder's own editing code, no window)"
timeout 120 wine build/mingw/bench_taps.exe demo/demo.moa
