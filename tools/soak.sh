#!/usr/bin/env bash
# Soak run by hand (never part of the tests): each module for many frames in the stand-in host,
# with the resident memory of the host's process (which holds the plug-in) at the start, half-way
# and at the end of the frames, from `ps`.
#   - the player with AnimMode: three songs with animations of three pictures switching each
#     second, each song reserved on the keypad while the one before plays and started by the
#     reservation when the host stops it, 1000 frames a song;
#   - the recorder in animation-edit mode: one long song, three pictures bound to keys, a picture
#     key pressed every 1000 frames, the edits left unsaved at the end.
#
#   tools/soak.sh [FRAMES]     (default 20000, a multiple of 1000; builds nothing: build first)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
frames=${1:-20000}
blocks=$(( frames / 1000 ))
[ "$blocks" -ge 2 ] || { echo "FRAMES: at least 2000"; exit 2; }
build=${KARAOKE_BUILD:-build/mingw}
for f in vis_karaoke.dll karaoke_host.exe; do
  [ -f "$build/$f" ] || { echo "$build/$f missing: run tools/build.sh first"; exit 2; }
done
source tools/wine_env.sh
start_wine_env
trap stop_wine_env EXIT

# Text files as the plug-in's users have them: Shift-JIS with CR LF line ends.
write_text() {
  printf '%s' "$2" | sed 's/$/\r/' | iconv -f utf-8 -t cp932 >"$1"
}

picture() {
  convert -size 320x240 "xc:rgb($2)" -quality 90 "$1"
}

# The resident memory (kB) of the host process logging into the Windows path $1.
host_rss() {
  local pid
  for pid in $(pgrep -f karaoke_host.exe); do
    # The host itself, not the launchers whose command lines name it.
    if tr '\0' '\n' <"/proc/$pid/cmdline" 2>/dev/null | head -1 | grep -q 'karaoke_host\.exe$' &&
        tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qF -- "$1"; then
      ps -o rss= -p "$pid" | tr -d ' '
      return
    fi
  done
  echo "?"
}

# Runs the host script $3 for module $2 in folder $1 (unix, Windows), which logs "log soak <mark>"
# and then waits for the file "<mark>.go" at each mark: the memory is taken there.
soak() {
  local unix=$1 win=$2 module=$3 label=$4 log="$1/host.log"
  local host
  host=$(cd "$build" && pwd)/karaoke_host.exe
  timeout 3000 wine explorer /desktop=karaoke,640x480 "$host" --dll "$win\\vis_karaoke.dll" --module "$module" \
    --log "$win\\host.log" --timeout 2900 "$win\\steps.script" >/dev/null 2>&1 &
  local runner=$!
  local mark line figures=""
  for mark in start half end; do
    until grep -q "^log soak $mark" "$log" 2>/dev/null; do
      if ! kill -0 "$runner" 2>/dev/null; then echo "$label: the host ended before \"$mark\""; tail -5 "$log"; return 1; fi
      sleep 1
    done
    figures+=" $mark $(host_rss "$win\\host.log") kB"
    touch "$unix/$mark.go"
  done
  wait "$runner" || true
  line="$label:$figures"
  echo "$line"
  grep -q "^end" "$log" || { echo "$label: the run did not end cleanly"; tail -5 "$log"; return 1; }
  echo "  $(grep -c "^log frames " "$log") blocks of 1000 frames; $(grep -c "^command 40045" "$log") plays by the plug-in"
  grep "^messagebox\\|^dialog" "$log" | sort | uniq -c | sed 's/^/  /' || true
}

# The steps of a mark: the log line, then the wait for its file.
marks() {
  printf 'log soak %s\nuntil %s\\%s.go\n' "$1" "$2" "$1"
}

status=0

# ---- The player ----
unix="$WINEPREFIX/drive_c/soak/player"
win='C:\soak\player'
rm -rf "$unix"
mkdir -p "$unix"
cp "$build/vis_karaoke.dll" "$unix/"
write_text "$unix/moa_amp.ini" $'[KARAOKE player]\nDisplayTitle=1\nAnimMode=1\n'
colours=("200,40,40" "40,200,40" "40,40,200" "200,200,40" "40,200,200" "200,40,200" "120,120,120" "250,250,250" "20,20,20")
script=""
for s in 1 2 3; do
  lyrics="@title=Song $s"$'\n'"@artist=Soak"$'\n'
  anm=""
  switches=""
  for f in 1 2 3; do
    picture "$unix/s${s}f$f.jpg" "${colours[$(( (s - 1) * 3 + f - 1 ))]}"
    anm+="@back = $f,s${s}f$f.jpg"$'\n'
  done
  for t in $(seq 0 29); do
    switches+=$(printf '[back=%d,00:%02d:00]' $(( t % 3 + 1 )) "$t")
    lyrics+=$(printf '[00:%02d:00]line %d of song %d[00:%02d:50]sung[00:%02d:90]' "$t" "$t" "$s" "$t" "$t")$'\n'
  done
  write_text "$unix/song$s.moa" "$lyrics"
  write_text "$unix/song$s.anm" "$anm"$'\n'"$switches"$'\n'
  script+="playlist $win\\song$s.mp3|Song $s|200"$'\n'
done
script+=$'select 0\nplay\ninit\nrender 5\n'"$(marks start "$win")"$'\n'
for b in $(seq 1 "$blocks"); do
  # Reserve the next song on the keypad (digit, Enter) while this one plays, play 25 s of it, then
  # the host stops and the reservation walks the playlist and starts the next.
  next=$(( b % 3 + 1 ))
  script+="key $(( 96 + next ))"$'\nkey 13\ntick\npos 0\nplayto 25000 25\n'"log frames $b"$'\nstop\n'
  # Twenty ticks: enough for a walk round the playlist's end and the start after it.
  for k in $(seq 20); do script+=$'tick\n'; done
  script+=$'play\n'
  if [ "$b" = $(( blocks / 2 )) ]; then script+="$(marks half "$win")"$'\n'; fi
done
script+="$(marks end "$win")"$'\nquit\n'
printf '%s' "$script" >"$unix/steps.script"
soak "$unix" "$win" 0 "player (AnimMode, reservations), $frames frames" || status=1

# ---- The recorder ----
unix="$WINEPREFIX/drive_c/soak/recorder"
win='C:\soak\recorder'
rm -rf "$unix"
mkdir -p "$unix"
cp "$build/vis_karaoke.dll" "$unix/"
write_text "$unix/moa_amp.ini" $'[KARAOKE recorder]\nAnimEdit=1\n'
lyrics=$'@title=Long\n@artist=Soak\n'
for t in $(seq 0 $(( frames / 200 ))); do
  lyrics+=$(printf '[%02d:%02d:00]line %d here[%02d:%02d:50]' $(( t * 5 / 60 )) $(( t * 5 % 60 )) "$t" \
            $(( t * 5 / 60 )) $(( t * 5 % 60 )))$'\n'
done
write_text "$unix/long.moa" "$lyrics"
anm=""
for f in 1 2 3; do
  picture "$unix/f$f.jpg" "${colours[$(( f - 1 ))]}"
  anm+="@back = $f,f$f.jpg"$'\n'
done
write_text "$unix/long.anm" "$anm"$'\n[back=1,00:00:00]\n'
script="playlist $win\\long.mp3|Long|$(( frames / 40 + 60 ))"$'\nselect 0\nplay\npos 0\ninit\nrender 5\n'
# Keys 1 to 3 bound to the three pictures in the frame definition dialog (each Browse button opens
# the file dialog, which takes the entries after the dialog's own).
script+=$'dlg 1210 click\ndlg 1211 click\ndlg 1212 click\nanswer ok\n'
for f in 1 2 3; do script+="dlg 1148 text $win\\f$f.jpg"$'\nanswer ok\n'; done
script+=$'command 40015\n'"$(marks start "$win")"$'\n'
for b in $(seq 1 "$blocks"); do
  script+="playto $(( b * 25000 )) 25"$'\n'"char $(( b % 3 + 1 ))"$'\n'"log frames $b"$'\n'
  if [ "$b" = $(( blocks / 2 )) ]; then script+="$(marks half "$win")"$'\n'; fi
done
# The edits are left unsaved: the question when the recorder ends is answered No.
script+="$(marks end "$win")"$'\nanswer no\nquit\n'
printf '%s' "$script" >"$unix/steps.script"
soak "$unix" "$win" 1 "recorder (animation edit), $frames frames" || status=1
exit $status
