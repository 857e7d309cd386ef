#!/usr/bin/env bash
# lyricsdump.exe under Wine: the lookup and the document it reports, for the Lyrics3 v2 fixture,
# a ".moa" beside a song, a ".txt" in the lyrics folder read by the recorder, a save with --write
# that reads back the same, and the exit statuses. Needs WINEPREFIX etc. (tools/wine_env.sh).
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/${KARAOKE_BUILD:-build/mingw}"
exe="$build/lyricsdump.exe"
[ -f "$exe" ] || { echo "lyricsdump.exe not built"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0; passed=0

dump() { timeout 60 wine "$exe" "$@"; }

# check NAME EXPECTED_STATUS EXPECTED_FILE ARGS...
check() {
  local name=$1 want_status=$2 want=$3; shift 3
  local got="$work/got" status
  (cd "$work" && dump "$@") >"$got" 2>"$work/err"; status=$?
  if [ "$status" != "$want_status" ]; then
    echo "FAIL $name: status $status, expected $want_status"; cat "$work/err"; failed=$((failed + 1)); return
  fi
  if [ -n "$want" ] && ! cmp -s "$got" "$want"; then
    echo "FAIL $name: output differs"; diff "$want" "$got" | head -20; failed=$((failed + 1)); return
  fi
  passed=$((passed + 1))
}

slots() { printf '\t%s' "$@"; for _ in $(seq $((10 - $#))); do printf '\t-:0'; done; }

# 1. The MP3 with an ID3 v1 tag and a Lyrics3 v2 block.
cp "$root/tests/data/lyrics/lyrics3v2.mp3" "$work/fixture.mp3"
{
  printf 'loaded\t1\nsource\tfixture.mp3\ntimed\t1\ntitle\tFixture Song\nartist\tFixture Artist\n'
  printf 'words\t\nmusic\t\nmoaby\t\nfont_name\tGothic\nfont_size\t30\nfont_height\t36\nlast_line\t2\n'
  printf 'row\t0\t0\tFirst line'; slots 100:0 500:10 0:0; printf '\n'
  printf 'row\t1\t0\tSecond line'; slots 500:0 900:11 0:0; printf '\n'
  printf 'row\t2\t0\tLast line'; slots 900:0; printf '\n'
} > "$work/want1"
check "lyrics3 fixture" 0 "$work/want1" --default-font Gothic --default-font-size 30 fixture.mp3

# 2. A ".moa" beside the song, Shift-JIS text, a title from the playlist is not needed.
mkdir -p "$work/music"
printf '\r\n\r\n@Title  = \x83\x65\x83\x58\x83\x67\r\n@Artist = Singer\r\n\r\n@Font_Name = Gothic\r\n@Font_Size = 28\r\n\r\n[00:10:00][01:10:00]la[00:11:00]la\r\n' > "$work/music/song.moa"
printf 'audio' > "$work/music/song.mp3"
{
  printf 'loaded\t1\nsource\tmusic\\song.mp3\ntimed\t1\ntitle\t\x83\x65\x83\x58\x83\x67\nartist\tSinger\n'
  printf 'words\t\nmusic\t\nmoaby\t\nfont_name\tGothic\nfont_size\t28\nfont_height\t28\nlast_line\t1\n'
  printf 'row\t0\t0\tlala'; slots 1000:0 1100:2 7000:4 0:0; printf '\n'
  printf 'row\t1\t0\tlala'; slots 7000:0 7100:2; printf '\n'
} > "$work/want2"
check "moa beside the song" 0 "$work/want2" 'music\song.mp3'

# 3. A ".txt" in the lyrics folder, read by the recorder: the blank line is remembered; the title
#    comes from the playlist entry.
mkdir -p "$work/lyr"
printf '[00:01]one\r\n\r\n[00:02]two\r\n' > "$work/lyr/song.txt"
{
  printf 'loaded\t1\nsource\tlyr\\song.mp3\ntimed\t1\ntitle\tArtist - Song\nartist\t\n'
  printf 'words\t\nmusic\t\nmoaby\t\nfont_name\tGothic\nfont_size\t32\nfont_height\t36\nlast_line\t1\n'
  printf 'row\t0\t0\tone'; slots 100:0 200:3 0:0; printf '\n'
  printf 'row\t1\t1\ttwo'; slots 200:0; printf '\n'
} > "$work/want3"
check "txt in the lyrics folder, recorder" 0 "$work/want3" --recorder --lyrics-path lyr --default-font Gothic \
  --title 'Artist - Song.mp3' 'music\song.mp3'

# 4. --write saves a ".moa" that reads back the same document.
check "save into a missing folder is reported" 1 "" --default-font Gothic --write 'out\fixture.mp3' fixture.mp3
mkdir -p "$work/out"
check "save" 0 "" --default-font Gothic --write 'out\fixture.mp3' fixture.mp3
sed -e 's/^source\tfixture.mp3$/source\tout\\fixture.moa/' -e 's/^font_size\t30$/font_size\t32/' "$work/want1" > "$work/want4"
check "saved file reads back the same" 0 "$work/want4" --default-font Gothic 'out\fixture.moa'
if [ -f "$work/out/fixture.moa" ] && [ ! -e "$work/out/fixture.moa.tmp" ]; then passed=$((passed + 1)); else
  echo "FAIL saved file missing or temporary left"; failed=$((failed + 1)); fi

# 6. A line with two tags more than a line holds: its row shows every slot, and stderr says
#    which limit was reached and how many tags went.
line='[00:01:00]'
for i in $(seq 1 65); do line="${line}x$(printf '[00:%02d:%02d]' $((i / 100 + 2)) $((i % 100)))"; done
printf '%s\r\n' "$line" > "$work/music/many.moa"
printf 'audio' > "$work/music/many.mp3"
check "tags past a line's slots" 0 "" 'music\many.mp3'
fields=$(awk -F'\t' '$1 == "row" { print NF }' "$work/got")
if [ "$fields" = $((4 + 64)) ] && grep -q '^lyricsdump: 2 tags merged into the tag before them past the 64 a line holds' "$work/err"; then
  passed=$((passed + 1))
else
  echo "FAIL tags past a line's slots: $fields fields"; cat "$work/err"; failed=$((failed + 1))
fi

# 5. Exit statuses.
check "nothing found" 1 "" nosuch.mp3
check "bad option" 2 "" --bogus fixture.mp3
check "no song" 2 ""
check "bad size" 2 "" --default-font-size x fixture.mp3

echo "lyricsdump: $passed passed, $failed failed"
[ "$failed" = 0 ]
