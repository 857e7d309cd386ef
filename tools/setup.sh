#!/usr/bin/env bash
# Installs what a fresh machine lacks to build and test the plug-in. Idempotent: a second run only
# checks and returns.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deps="$root/.deps"
mkdir -p "$deps"
export DEBIAN_FRONTEND=noninteractive

need_pkgs=()
want=(g++-mingw-w64-i686 binutils-mingw-w64-i686 wine wine32:i386 xvfb locales fonts-ipafont-gothic
      nasm cmake ninja-build imagemagick googletest clang llvm libclang-rt-14-dev x11-utils dpkg-dev
      libjpeg62-turbo-dev libjpeg-turbo-progs)
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
  rm -f "$deps/.apt-updated"
fi
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need_pkgs+=("$p")
done
if [ ${#need_pkgs[@]} -gt 0 ]; then
  if [ ! -f "$deps/.apt-updated" ]; then apt-get update -qq; touch "$deps/.apt-updated"; fi
  apt-get install -y -qq --no-install-recommends "${need_pkgs[@]}" >/dev/null
fi

# Japanese locale, so that Wine runs with code page 932.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP.utf8$'; then
  sed -i 's/^# *ja_JP.UTF-8 UTF-8/ja_JP.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' >> /etc/locale.gen
  locale-gen >/dev/null
fi

# libjpeg-turbo cross-built static for MinGW, from Debian's own source package.
jpeg_prefix="$deps/jpeg-mingw"
if [ ! -f "$jpeg_prefix/lib/libjpeg.a" ]; then
  if ! grep -rqs '^Types: deb-src' /etc/apt/sources.list.d/; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
      > /etc/apt/sources.list.d/karaoke-src.sources
    apt-get update -qq
  fi
  src="$deps/jpeg-src"
  rm -rf "$src" && mkdir -p "$src"
  (cd "$src" && apt-get source -qq libjpeg-turbo >/dev/null 2>&1)
  dir=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name 'libjpeg-turbo*' | head -1)
  cat > "$src/mingw32.cmake" <<'TC'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR X86)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
TC
  cmake -S "$dir" -B "$src/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$src/mingw32.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
    -DCMAKE_INSTALL_PREFIX="$jpeg_prefix" >/dev/null
  cmake --build "$src/build" --target jpeg-static >/dev/null
  cmake --install "$src/build" >/dev/null 2>&1 || true
  mkdir -p "$jpeg_prefix/lib" "$jpeg_prefix/include"
  cp "$src/build/libjpeg.a" "$jpeg_prefix/lib/" 2>/dev/null || true
  cp "$dir/jpeglib.h" "$dir/jmorecfg.h" "$dir/jerror.h" "$src/build/jconfig.h" "$jpeg_prefix/include/" 2>/dev/null || true
  rm -rf "$src"
fi
echo "setup: ready"
