#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds libjpeg for a cross build and installs it into a prefix: Debian has no mingw or wasm
# libjpeg, so the same Debian source package the desktop program links against (libjpeg-turbo
# 2.1.5, libjpeg 6.2 interface) is built here with the desktop library's settings.
#   scripts/cross-libjpeg.sh mingw <prefix>   static library for x86-64 Windows (mingw-w64)
#   scripts/cross-libjpeg.sh mingw32 <prefix> static library for x86 (32-bit) Windows
#   scripts/cross-libjpeg.sh wasm  <prefix>   static library for emscripten
# A prefix that already holds this build is left as it is. The source package is fetched with an
# apt configuration of this script's own (deb-src lines, lists and cache in <prefix>.work), so the
# machine's package lists stay untouched.
set -euo pipefail

usage() { echo "usage: $0 <mingw|mingw32|wasm> <prefix>" >&2; exit 2; }
[ $# -eq 2 ] || usage
target=$1
case "$target" in mingw|mingw32|wasm) ;; *) usage ;; esac
mkdir -p "$2"
prefix=$(cd "$2" && pwd)
work=${RGB_CROSS_WORK:-$prefix.work}
version=2.1.5
stamp="$prefix/.libjpeg-turbo-$version-$target-c"

if [ -f "$stamp" ] && [ -f "$prefix/lib/libjpeg.a" ] && [ -f "$prefix/include/jpeglib.h" ]; then
  exit 0
fi

need=(dpkg-dev cmake make)
case "$target" in
  mingw) need+=(g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev) ;;
  mingw32) need+=(g++-mingw-w64-i686-posix mingw-w64-i686-dev) ;;
  wasm) need+=(emscripten) ;;
esac
. "$(dirname "$0")/lib/packages.sh"
install_missing "${need[@]}"

# The source: Debian's package, from the same suite (and the same mirror) as the machine's binaries.
src="$work/libjpeg-turbo-$version"
if [ ! -f "$src/CMakeLists.txt" ]; then
  mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/parts" "$work/get"
  mirror=http://deb.debian.org/debian
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    mirror=$(awk '/^URIs:/ && $2 !~ /security/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)
  fi
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $codename main" \
    >"$work/apt/sources.list"
  apt_opts=(
    -o "Dir::Etc::SourceList=$work/apt/sources.list"
    -o "Dir::Etc::SourceParts=$work/apt/parts"
    -o "Dir::State::Lists=$work/apt/lists"
    -o "Dir::Cache=$work/apt/cache"
    -o "APT::Sandbox::User=root"
  )
  apt-get "${apt_opts[@]}" update -qq
  (cd "$work/get" && apt-get "${apt_opts[@]}" source -qq "libjpeg-turbo=1:$version-2")
  rm -rf "$src"
  mv "$work/get/libjpeg-turbo-$version" "$src"
fi

# The options that matter for the pixels are the desktop library's: the libjpeg 6.2 interface,
# arithmetic coding on, and the plain C code (SIMD off): the floating-point inverse DCT the window
# decodes with rounds differently in its SIMD code, so every edition decodes with the C code (the
# desktop program switches its library's SIMD off at run time). Only the static libjpeg is built.
opts=(
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_INSTALL_LIBDIR=lib
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON
  -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=OFF
  -DWITH_ARITH_DEC=ON -DWITH_ARITH_ENC=ON
  -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
)
build="$work/build-$target"
rm -rf "$build"
case "$target" in
  mingw|mingw32)
    # The program's own toolchain files: the x86 one's floating-point settings hold for the
    # decoder too.
    top=$(cd "$(dirname "$0")/.." && pwd)
    bits=64
    [ "$target" = mingw32 ] && bits=32
    cmake -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-mingw$bits.cmake" "${opts[@]}" \
      >"$work/configure-$target.log"
    ;;
  wasm)
    export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
    emcmake cmake -S "$src" -B "$build" -DSIZE_T=4 -DUNSIGNED_LONG=4 "${opts[@]}" >"$work/configure-$target.log"
    ;;
esac
cmake --build "$build" -j"${RGB_CROSS_JOBS:-$(nproc)}" --target jpeg-static >"$work/build-$target.log"
# Installing only the library and its headers (the full install also wants the tools).
mkdir -p "$prefix/lib" "$prefix/include"
cp "$build/libjpeg.a" "$prefix/lib/libjpeg.a"
cp "$src/jpeglib.h" "$src/jerror.h" "$src/jmorecfg.h" "$build/jconfig.h" "$prefix/include/"
echo "libjpeg-turbo $version for $target: $prefix"
touch "$stamp"
