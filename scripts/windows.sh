#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows edition, cross-built on Debian with mingw-w64 and tested under Wine, for x86-64
# and for x86 (32-bit Windows).
#   scripts/windows.sh [build]   installs what is missing, builds rgbmodel.exe for both (static,
#                                no DLL beside the system's) and the one installer
#                                rgbmodel-setup.exe
#   scripts/windows.sh test [ctest options]
#                                builds, then runs the suites and the program's tests under Wine
#                                on a private virtual display: the x86-64 build in a 64-bit
#                                prefix (the x86 program there too, as on 64-bit Windows), the
#                                x86 build in a 32-bit prefix
#   scripts/windows.sh bench     start-up under Wine beside a bare Win32 window program
#   scripts/windows.sh screenshot [file.png]
#                                the window with its frame, red 255 and green 125, as the tests'
#                                64-bit prefix shows it (docs/windows.png when no file is named)
# The x86-64 build lives in build-win/ (RGB_WIN_BUILD_DIR), the x86 one in its x86/ folder; the
# Wine prefixes of a run in <build>/wine and <build>/x86/wine, made once and reused. RGB_JOBS
# caps the build's parallel jobs (all cores when unset).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${RGB_WIN_BUILD_DIR:-$top/build-win}
build32=$build/x86
jobs=${RGB_JOBS:-$(nproc)}
mode=${1:-build}
[ $# -gt 0 ] && shift
case "$mode" in build|test|bench|screenshot) ;; *) echo "usage: $0 [build|test|bench|screenshot]" >&2; exit 2 ;; esac

packages=(cmake make fonts-wine g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev g++-mingw-w64-i686-posix
  mingw-w64-i686-dev nsis googletest dpkg-dev libpng-dev g++)
[ "$mode" = build ] || packages+=(wine wine64 xvfb)
[ "$mode" = screenshot ] && packages+=(imagemagick)
# The 32-bit prefix needs Wine's 32-bit half, from Debian's i386 architecture.
[ "$mode" = test ] && packages+=(wine32:i386)
. "$top/scripts/lib/packages.sh"
[ "$mode" = test ] && add_architecture i386
install_missing "${packages[@]}"

# The x86 build first: the installer of the x86-64 build carries its program. Both libjpeg builds
# share one fetched source.
export RGB_CROSS_WORK="$build/libjpeg.work"
"$top/scripts/cross-libjpeg.sh" mingw32 "$build/libjpeg-x86"
"$top/scripts/cross-libjpeg.sh" mingw "$build/libjpeg"
configure() { # <build dir> <toolchain> <libjpeg prefix> [cmake options]
  local dir=$1 toolchain=$2 prefix=$3
  shift 3
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S "$top/win32" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/$toolchain" -DRGB_CROSS_PREFIX="$prefix" \
      -DCMAKE_BUILD_TYPE=Release -DRGB_WERROR=ON "$@" ${RGB_CMAKE_FLAGS:-}
    return
  fi
  # A build folder made before one of these options was given here gets it now.
  local opt name
  for opt in "$@"; do
    name=${opt#-D}
    name=${name%%=*}
    if ! grep -qxF "$name:FILEPATH=${opt#*=}" "$dir/CMakeCache.txt"; then
      cmake -S "$top/win32" -B "$dir" "$@" >/dev/null
      return
    fi
  done
}
configure "$build32" toolchain-mingw32.cmake "$build/libjpeg-x86" -DRGB_SETUP_EXE="$build/rgbmodel-setup.exe"
cmake --build "$build32" -j"$jobs"
configure "$build" toolchain-mingw64.cmake "$build/libjpeg" -DRGB_EXE32="$build32/rgbmodel.exe"
cmake --build "$build" -j"$jobs"
if [ "$mode" = build ]; then
  for f in rgbmodel.exe x86/rgbmodel.exe rgbmodel-setup.exe; do [ -f "$build/$f" ] && echo "Built: $build/$f"; done
  exit 0
fi

# One Wine prefix per build folder, made once and reused; a private virtual display.
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
. "$top/win32/tests/wine-lib.sh"
use_prefix() { # <build dir> <win64|win32>
  export WINEPREFIX="$1/wine" WINEARCH=$2
  prepare_wine_prefix "$1/wineboot.log"
}
work="$build/display"
mkdir -p "$work"
. "$top/scripts/lib/display.sh"
x_pid=
cleanup() {
  WINEPREFIX="$build/wine" wineserver -k 2>/dev/null || true
  WINEPREFIX="$build32/wine" wineserver -k 2>/dev/null || true
  [ -n "$x_pid" ] && kill "$x_pid" 2>/dev/null || true
}
trap cleanup EXIT
start_xvfb
use_prefix "$build" win64
start_wine_server

case "$mode" in
  test)
    status=0
    ctest --test-dir "$build" --output-on-failure -j"$jobs" "$@" || status=1
    # The x86 build in a 32-bit prefix, on the same display, after the 64-bit prefix's server ended.
    wineserver -k 2>/dev/null || true
    use_prefix "$build32" win32
    start_wine_server
    ctest --test-dir "$build32" --output-on-failure -j"$jobs" "$@" || status=1
    exit $status
    ;;
  bench) "$top/win32/bench/startup-bench.sh" "$build" "$@" ;;
  screenshot)
    out=$(realpath -m "${1:-$top/docs/windows.png}")
    probe() { wine "$build/tests/winprobe.exe" "$@" </dev/null 2>/dev/null | tr -d '\r'; }
    wine "$build/rgbmodel.exe" </dev/null >/dev/null 2>&1 &
    app=$!
    info=$(probe window 20000)
    probe accessible-do 2 255 >/dev/null
    probe accessible-do 3 125 >/dev/null
    sleep 0.5
    place=$(grep -m1 '^outer=' <<<"$info" | cut -d= -f2)
    size=$(grep -m1 '^outer_size=' <<<"$info" | cut -d= -f2)
    import -window root -crop "$size+${place%,*}+${place#*,}" +repage -strip -define png:exclude-chunks=date,time "png:$out"
    probe close >/dev/null
    wait "$app"
    echo "Screenshot ($size): $out"
    ;;
esac
