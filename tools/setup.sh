#!/usr/bin/env bash
# Installs what a fresh machine lacks to build and test the plug-in. Idempotent: a second run only
# checks and returns.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deps="$root/.deps"
mkdir -p "$deps"
export DEBIAN_FRONTEND=noninteractive

need_pkgs=()
want=(g++-mingw-w64-i686 binutils-mingw-w64-i686 wine wine32:i386 xvfb locales fonts-ipafont-gothic eyed3 id3v2
      nasm cmake ninja-build imagemagick googletest clang llvm libclang-rt-14-dev x11-utils dpkg-dev
      libjpeg62-turbo-dev libjpeg-turbo-progs nsis)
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

# libjpeg-turbo cross-built static for MinGW, from Debian's own source package, with the project's
# own MinGW toolchain file. It is built in a scratch folder and moved into place only when
# complete, so an interrupted set-up is simply redone; a prefix without a usable library is rebuilt.
jpeg_prefix="$deps/jpeg-mingw"
jpeg_headers=(jpeglib.h jmorecfg.h jerror.h jconfig.h)

jpeg_usable() {
  local h
  for h in "${jpeg_headers[@]}"; do [ -f "$jpeg_prefix/include/$h" ] || return 1; done
  [ -f "$jpeg_prefix/lib/libjpeg.a" ] &&
    LC_ALL=C i686-w64-mingw32-nm "$jpeg_prefix/lib/libjpeg.a" 2>/dev/null | grep ' T _jpeg_CreateDecompress$' >/dev/null
}

# Runs a step with its output kept aside; on failure prints it and stops the set-up.
step() {
  local what=$1; shift
  if ! "$@" >"$work/step.log" 2>&1; then
    echo "setup: $what failed:" >&2
    tail -n 40 "$work/step.log" >&2
    exit 1
  fi
}

# A deb-src entry made from the machine's own apt source, never naming a host ourselves.
add_source_entries() {
  grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/ && return 0
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
      > /etc/apt/sources.list.d/karaoke-src.sources
  elif grep -qs '^deb ' /etc/apt/sources.list; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list > /etc/apt/sources.list.d/karaoke-src.list
  else
    echo "setup: no apt source to make a deb-src entry from" >&2
    exit 1
  fi
  step "apt-get update (source entries)" apt-get update -qq
}

if ! jpeg_usable; then
  work=$(mktemp -d "$deps/jpeg-build.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  add_source_entries
  step "downloading the libjpeg-turbo source" bash -c 'cd "$1" && apt-get source -qq libjpeg-turbo' _ "$work"
  src=$(find "$work" -maxdepth 1 -mindepth 1 -type d -name 'libjpeg-turbo*' | head -1)
  [ -n "$src" ] || { echo "setup: apt-get source left no libjpeg-turbo folder" >&2; exit 1; }
  # CMP0058: the source's custom commands predate explicit byproducts; the new behaviour is right
  # for Ninja and keeps CMake from warning on every fresh set-up.
  step "configuring libjpeg-turbo" cmake -S "$src" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw32.cmake" -DCMAKE_POLICY_DEFAULT_CMP0058=NEW \
    -DCMAKE_BUILD_TYPE=Release -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
    -DCMAKE_INSTALL_PREFIX="$jpeg_prefix"
  step "building libjpeg-turbo" cmake --build "$work/build" --target jpeg-static
  stage="$work/prefix"
  mkdir -p "$stage/lib" "$stage/include"
  cp "$work/build/libjpeg.a" "$stage/lib/"
  cp "$src/jpeglib.h" "$src/jmorecfg.h" "$src/jerror.h" "$work/build/jconfig.h" "$stage/include/"
  rm -rf "$jpeg_prefix"
  mv "$stage" "$jpeg_prefix"
  jpeg_usable || { echo "setup: the libjpeg built has no jpeg_CreateDecompress" >&2; exit 1; }
fi
echo "setup: ready"
