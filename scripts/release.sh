#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A release: every edition built from the commit checked out, gathered in one folder.
#   scripts/release.sh [--dirty] [--out <folder>]
# Installs what is missing (apt-get, as the other scripts), exports the commit (git archive) into
# a fresh work folder, builds there and leaves in dist/ (or <folder>):
#   rgbmodel_<version>_amd64.deb               the Debian package (Linux desktop)
#   rgbmodel-<version>-windows-setup.exe       the Windows installer (32-bit and 64-bit Windows)
#   rgbmodel-<version>-windows-x86_64-portable.exe
#   rgbmodel-<version>-windows-x86-portable.exe
#                                              the Windows program alone, to run without installing:
#                                              for 64-bit Windows, and for 32-bit (runs on both)
#   rgbmodel-<version>-web.zip                 the web folder, for a web server
#   rgbmodel-<version>-web.html                the web page in one file, to open from disk
#   SHA256SUMS                                 their checksums (sha256sum -c SHA256SUMS)
# The same commit gives the same bytes, whoever builds it, wherever and whenever (README,
# "Releases"; scripts/release-check.sh builds twice and compares). A tree with uncommitted changes
# is refused: its files would not be the commit's. --dirty builds it as it is (tracked and
# untracked files that git does not ignore), with the last commit's time.
# RGB_RELEASE_WORK: the work folder (default build-release/, emptied first); RGB_RELEASE_JOBS:
# parallel compile jobs (default: one per CPU); RGB_RELEASE_LIBJPEG: a folder that keeps the cross
# builds' libjpeg for the next release built on this machine (release-check.sh gives its second
# build the first one's).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$top/dist
dirty=0
usage() { echo "usage: $0 [--dirty] [--out <folder>]" >&2; exit 2; }
while [ $# -gt 0 ]; do
  case "$1" in
    --dirty) dirty=1 ;;
    --out) [ $# -ge 2 ] || usage; out=$2; shift ;;
    *) usage ;;
  esac
  shift
done
die() { echo "release: $*" >&2; exit 1; }
# Only the flags below go into the builds.
unset CFLAGS CXXFLAGS CPPFLAGS LDFLAGS

# Everything the three editions' builds need, and git, Debian's python3 and dpkg-dev's tools.
RGB_EXTRA_PACKAGES="git dpkg-dev python3 g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev g++-mingw-w64-i686-posix mingw-w64-i686-dev nsis libpng-dev emscripten binaryen nodejs ${RGB_EXTRA_PACKAGES:-}" \
  "$top/scripts/setup.sh"
python=/usr/bin/python3

git -C "$top" rev-parse --git-dir >/dev/null 2>&1 || die "$top is not a git checkout: a release is built from a commit"
commit=$(git -C "$top" rev-parse HEAD)
changes=$(git -C "$top" status --porcelain --untracked-files=normal)
if [ -n "$changes" ] && [ "$dirty" = 0 ]; then
  echo "release: the tree has uncommitted changes; commit them, or build it as it is with --dirty:" >&2
  echo "$changes" | sed 's/^/  /' >&2
  exit 1
fi
version=$(sed -n 's/^project(rgbmodel VERSION \([0-9][0-9.]*\) .*/\1/p' "$top/CMakeLists.txt")
[ -n "$version" ] || die "no version in $top/CMakeLists.txt (project(rgbmodel VERSION ...))"

# The output folder is replaced whole: only when it is a release's already (or empty).
if [ -e "$out" ] && [ -n "$(ls -A "$out")" ] && [ ! -f "$out/SHA256SUMS" ]; then
  die "$out holds files that are not a release's: give another --out"
fi

work=${RGB_RELEASE_WORK:-$top/build-release}
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
src=$work/src
mkdir "$src"

# ----------------------------------------------------------------- what makes the bytes the same
# Every date written into an artefact is the commit's; every path the compilers record is one
# relative to the work folder; sorting, the time zone and the messages' language are fixed.
SOURCE_DATE_EPOCH=$(git -C "$top" log -1 --format=%ct HEAD)
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C.UTF-8 LANGUAGE=
unset LANG
# Files and folders made by the build get the usual modes whatever the caller's umask (a package
# records them, and the .deb's own members take theirs from it), as dpkg-buildpackage does.
umask 022
prefix_map="-ffile-prefix-map=$work=."
jobs=${RGB_RELEASE_JOBS:-$(nproc)}
export RGB_CROSS_JOBS=$jobs
# The three libjpeg builds share one fetched source.
export RGB_CROSS_WORK=$work/libjpeg.work

if [ "$dirty" = 0 ]; then
  git -C "$top" archive --format=tar "$commit" | tar -x -C "$src"
else
  (cd "$top" && git ls-files -z --cached --others --exclude-standard |
     while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
     tar --null -T - -cf -) | tar -x -C "$src"
fi
step() { echo "== release: $*"; }
# The cross builds' libjpeg, built in the work folder with the same path mapping as the program
# (so that a kept copy is the library this build would make itself), or the copy kept from before.
cross_libjpeg() { # mingw | mingw32 | wasm
  local prefix=$work/libjpeg-$1 kept=${RGB_RELEASE_LIBJPEG:+$RGB_RELEASE_LIBJPEG/$1}
  if [ -n "$kept" ] && [ -f "$kept/lib/libjpeg.a" ]; then
    cp -R "$kept" "$prefix"
  fi
  run "$1-libjpeg.log" "$src/scripts/cross-libjpeg.sh" "$1" "$prefix"
  if [ -n "$kept" ] && [ ! -f "$kept/lib/libjpeg.a" ]; then
    rm -rf "$kept" && mkdir -p "$(dirname "$kept")" && cp -R "$prefix" "$kept"
  fi
}
# Runs a build step with its output in a log of the work folder; on failure shows the log's end.
run() { # log, command...
  local log=$work/$1
  shift
  "$@" >"$log" 2>&1 || { tail -n 40 "$log" >&2; die "failed: $* (whole log: $log)"; }
}

# ------------------------------------------------------------------ the Linux desktop: the .deb
step "the Debian package"
linux=$work/build-linux
# dpkg-buildflags maps the folder it is asked from: the work folder, so every path is under ".".
buildflag() { (cd "$work" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"); }
# CPack installs what the two targets below built, not the whole default build (benchmarks, tools).
run linux-configure.log cmake -S "$src" -B "$linux" -DCMAKE_BUILD_TYPE=Release -DRGB_BUILD_TESTS=OFF \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
  -DCMAKE_C_FLAGS="$(buildflag CFLAGS) $(buildflag CPPFLAGS)" \
  -DCMAKE_CXX_FLAGS="$(buildflag CXXFLAGS) $(buildflag CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(buildflag LDFLAGS)"
run linux-build.log cmake --build "$linux" -j"$jobs" --target rgbmodel desktop_files
run linux-cpack.log cpack --config "$linux/CPackConfig.cmake" -B "$work/package"
deb=$(ls "$work"/package/rgbmodel_*.deb)
# CPack's Installed-Size adds up the sizes the file system gives the package's folders.
"$python" "$src/scripts/lib/release_tools.py" deb-size "$deb"

# --------------------------------------------------- Windows: the programs and the installer
# As scripts/windows.sh does: the x86 build first (in build-win/x86), then the x86-64 one, whose
# installer carries both programs.
step "the Windows programs (x86, x86-64) and installer"
win=$work/build-win
win32=$win/x86
export CFLAGS="$prefix_map" CXXFLAGS="$prefix_map"
cross_libjpeg mingw32
run win32-configure.log cmake -S "$src/win32" -B "$win32" \
  -DCMAKE_TOOLCHAIN_FILE="$src/cmake/toolchain-mingw32.cmake" -DRGB_CROSS_PREFIX="$work/libjpeg-mingw32" \
  -DCMAKE_BUILD_TYPE=Release -DRGB_BUILD_TESTS=OFF
run win32-build.log cmake --build "$win32" -j"$jobs" --target rgbmodel
cross_libjpeg mingw
run win-configure.log cmake -S "$src/win32" -B "$win" \
  -DCMAKE_TOOLCHAIN_FILE="$src/cmake/toolchain-mingw64.cmake" -DRGB_CROSS_PREFIX="$work/libjpeg-mingw" \
  -DCMAKE_BUILD_TYPE=Release -DRGB_BUILD_TESTS=OFF -DRGB_EXE32="$win32/rgbmodel.exe"
run win-build.log cmake --build "$win" -j"$jobs" --target rgbmodel rgbmodel_setup

# -------------------------------------------------------- the web: the folder and the one file
step "the web folder and page"
web=$work/build-web
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
cross_libjpeg wasm
run web-configure.log emcmake cmake -S "$src/web" -B "$web" -DRGB_JPEG_PREFIX="$work/libjpeg-wasm" -DRGB_BUILD_TESTS=OFF
run web-build.log cmake --build "$web" -j"$jobs" --target site
unset CFLAGS CXXFLAGS

# ---------------------------------------------------------------------------------- gathering
step "gathering"
rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)
install -m 644 "$deb" "$out/$(basename "$deb")"
install -m 644 "$win/rgbmodel-setup.exe" "$out/rgbmodel-$version-windows-setup.exe"
install -m 644 "$win/rgbmodel.exe" "$out/rgbmodel-$version-windows-x86_64-portable.exe"
install -m 644 "$win32/rgbmodel.exe" "$out/rgbmodel-$version-windows-x86-portable.exe"
install -m 644 "$web/rgbmodel.html" "$out/rgbmodel-$version-web.html"
"$python" "$src/scripts/lib/release_tools.py" zip "$web/site" "rgbmodel-$version-web" "$out/rgbmodel-$version-web.zip"
(cd "$out" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%f\n' | sort | xargs sha256sum >SHA256SUMS)
touch -d "@$SOURCE_DATE_EPOCH" "$out"/*

echo
echo "Release $version of commit $commit$([ "$dirty" = 1 ] && [ -n "$changes" ] && echo ' with uncommitted changes (--dirty)'),"
echo "dated $(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S UTC') (the commit's time), in $out:"
(cd "$out" && for f in $(ls); do printf '  %-50s %10s bytes\n' "$f" "$(stat -c %s "$f")"; done)
echo "Check a download: sha256sum -c SHA256SUMS (in the folder that holds it and SHA256SUMS)"
