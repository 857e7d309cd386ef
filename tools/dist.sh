#!/usr/bin/env bash
# Builds the plug-in for users into out/dist/:
#   vis_karaoke.dll, moa_skin.bmp, moa_skin.txt, vis_karaoke_guide.txt   the files themselves
#   vis_karaoke-<version>.zip        those files and readme.txt (how to install them by hand)
#   vis_karaoke-<version>-setup.exe  the setup program (dist/installer.nsi, made with NSIS)
# The version is the CMake project version. Runs the set-up first unless SKIP_SETUP=1.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
[ "${SKIP_SETUP:-0}" = 1 ] || bash tools/setup.sh >/dev/null
cmake -S . -B build/mingw -G Ninja -DCMAKE_BUILD_TYPE=Release -Wno-dev \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw32.cmake" >/dev/null
cmake --build build/mingw --target vis_karaoke
version=$(cat build/mingw/version.txt)
out=out/dist
files=(vis_karaoke.dll moa_skin.bmp moa_skin.txt vis_karaoke_guide.txt)
mkdir -p "$out"
rm -f "$out"/vis_karaoke-*.zip "$out"/vis_karaoke-*-setup.exe
cp build/mingw/vis_karaoke.dll "$out/"
python3 tools/make_skin.py "$out" >/dev/null
# The user's guide the about box opens.
cp docs/vis_karaoke_guide.txt "$out/"

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
# The readme for Notepad: CR LF line ends.
sed -e "s/@VERSION@/$version/g" -e 's/$/\r/' dist/readme.txt > "$stage/readme.txt"
python3 - "$out/vis_karaoke-$version.zip" "$stage/readme.txt" "${files[@]/#/$out/}" <<'PY'
import os, sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    for path in sys.argv[2:]:
        z.write(path, os.path.basename(path))
PY
python3 tools/gen_texts.py --nsis kTextSetup resources/texts.def "$stage/texts.nsh"
makensis -V1 -INPUTCHARSET UTF8 -DVERSION_NSH="$root/build/mingw/version.nsh" -DTEXTS_NSH="$stage/texts.nsh" \
  -DFILES="$root/$out" \
  -DOUTFILE="$root/$out/vis_karaoke-$version-setup.exe" dist/installer.nsi

i686-w64-mingw32-objdump -p "$out/vis_karaoke.dll" | grep 'DLL Name' | sed 's/^\s*/imports: /'
echo "dist: ${files[*]/#/$out/}"
echo "dist: $out/vis_karaoke-$version.zip $out/vis_karaoke-$version-setup.exe"
