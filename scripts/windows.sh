#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows edition, cross-built on Debian with mingw-w64 and tested under Wine.
#   scripts/windows.sh [build]   installs what is missing, builds rgbmodel.exe (static, no DLL
#                                beside the system's) and the installer rgbmodel-setup.exe
#   scripts/windows.sh test [ctest options]
#                                builds, then runs the suites and the program's tests under Wine
#                                on a private virtual display
#   scripts/windows.sh bench     start-up under Wine beside a bare Win32 window program
# The build lives in build-win/ (RGB_WIN_BUILD_DIR); the Wine prefix of a run in <build>/wine,
# made once and reused.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${RGB_WIN_BUILD_DIR:-$top/build-win}
mode=${1:-build}
[ $# -gt 0 ] && shift
case "$mode" in build|test|bench) ;; *) echo "usage: $0 [build|test|bench]" >&2; exit 2 ;; esac

packages=(cmake make fonts-wine g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev nsis googletest dpkg-dev libpng-dev g++)
[ "$mode" = build ] || packages+=(wine wine64 xvfb)
. "$top/scripts/lib/packages.sh"
install_missing "${packages[@]}"

"$top/scripts/cross-libjpeg.sh" mingw "$build/libjpeg"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top/win32" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-mingw64.cmake" \
    -DRGB_CROSS_PREFIX="$build/libjpeg" -DCMAKE_BUILD_TYPE=Release -DRGB_WERROR=ON ${RGB_CMAKE_FLAGS:-}
fi
cmake --build "$build" -j"$(nproc)"
if [ "$mode" = build ]; then
  for f in rgbmodel.exe rgbmodel-setup.exe; do [ -f "$build/$f" ] && echo "Built: $build/$f"; done
  exit 0
fi

# One Wine prefix per build folder, made once and reused; a private virtual display.
export WINEPREFIX="$build/wine" WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
. "$top/win32/tests/wine-lib.sh"
prepare_wine_prefix "$build/wineboot.log"
work="$build/display"
mkdir -p "$work"
. "$top/scripts/lib/display.sh"
x_pid=
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -n "$x_pid" ] && kill "$x_pid" 2>/dev/null || true
}
trap cleanup EXIT
start_xvfb
start_wine_server

case "$mode" in
  test) ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "$@" ;;
  bench) "$top/win32/bench/startup-bench.sh" "$build" "$@" ;;
esac
