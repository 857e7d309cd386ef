#!/usr/bin/env bash
# Builds only the plug-in DLL for users and puts it in out/dist/ with the default skin and the
# user's guide beside it
# (drop the folder's files into the player's plug-in folder; "moa_amp.ini" is created beside them
# on the first settings change).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/setup.sh >/dev/null
cmake -S . -B build/mingw -G Ninja -DCMAKE_BUILD_TYPE=Release -Wno-dev \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw32.cmake" >/dev/null
cmake --build build/mingw --target vis_karaoke
mkdir -p out/dist
cp build/mingw/vis_karaoke.dll out/dist/
python3 tools/make_skin.py out/dist >/dev/null
# The user's guide the about box opens.
cp docs/vis_karaoke_guide.txt out/dist/
i686-w64-mingw32-objdump -p out/dist/vis_karaoke.dll | grep 'DLL Name' | sed 's/^\s*/imports: /'
echo "dist: out/dist/vis_karaoke.dll out/dist/moa_skin.bmp out/dist/moa_skin.txt out/dist/vis_karaoke_guide.txt"
