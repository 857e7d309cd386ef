#!/usr/bin/env bash
# Song titles and artists from ID3 version 2 tags as Debian's tagging tools write them (eyeD3:
# version 2.4 in UTF-8, UTF-16 and UTF-16BE; id3v2: version 2.3), read by lyricsdump.exe under
# Wine as the plug-in reads them. Needs WINEPREFIX etc. (tools/wine_env.sh).
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/${KARAOKE_BUILD:-build/mingw}"
exe="$build/lyricsdump.exe"
[ -f "$exe" ] || { echo "lyricsdump.exe not built"; exit 1; }
command -v eyeD3 >/dev/null && command -v id3v2 >/dev/null || { echo "eyeD3 and id3v2 are needed (tools/setup.sh)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0; passed=0

# A few silent MPEG frames: the tagging tools only tag what looks like audio.
song() { python3 -c "import sys; open(sys.argv[1], 'wb').write((b'\xff\xfb\x90\x64' + bytes(413)) * 20)" "$1"; }
cp932() { python3 -c "import sys; sys.stdout.buffer.write(sys.argv[1].encode('cp932'))" "$1"; }

# check NAME SONG TITLE ARTIST: lyricsdump's title and artist lines are the code page 932 bytes.
check() {
  local name=$1 file=$2 title=$3 artist=$4
  printf '[00:01]a\r\n' > "${file%.mp3}.txt"
  (cd "$work" && timeout 60 wine "$exe" "$(basename "$file")") > "$work/got" 2>"$work/err"
  { printf 'title\t'; cp932 "$title"; printf '\nartist\t'; cp932 "$artist"; printf '\n'; } > "$work/want"
  if ! grep -a -E '^(title|artist)	' "$work/got" | cmp -s - "$work/want"; then
    echo "FAIL $name"; grep -a -E '^(title|artist)	' "$work/got" | od -c | head -5; cat "$work/err"
    failed=$((failed + 1)); return
  fi
  passed=$((passed + 1))
}

for enc in utf8 utf16 utf16-be; do
  f="$work/eyed3_$enc.mp3"; song "$f"
  eyeD3 --quiet --to-v2.4 --encoding "$enc" -t "タイトル $enc" -a "歌手" "$f" >/dev/null 2>&1
  check "eyeD3 2.4 $enc" "$f" "タイトル $enc" "歌手"
done
f="$work/eyed3_latin1.mp3"; song "$f"
eyeD3 --quiet --to-v2.3 --encoding latin1 -t "Latin Title" -a "Latin Artist" "$f" >/dev/null 2>&1
check "eyeD3 2.3 latin1" "$f" "Latin Title" "Latin Artist"
f="$work/id3v2.mp3"; song "$f"
id3v2 -2 -t "Title23" -a "Artist23" "$f"
check "id3v2 2.3" "$f" "Title23" "Artist23"
# Both tags: version 2 first, field by field; the version 1 tag fills what version 2 lacks.
f="$work/both.mp3"; song "$f"
id3v2 -2 -t "Version2" "$f"
python3 -c "import sys; open(sys.argv[1], 'ab').write(b'TAG' + b'Version1'.ljust(30) + b'V1'.ljust(30) + bytes(65))" "$f"
check "version 2 first" "$f" "Version2" "V1"

echo "id3v2 tools: $passed passed, $failed failed"
[ $failed = 0 ] && [ $passed = 6 ]
