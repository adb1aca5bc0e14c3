#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the release of the commit checked out twice and checks that the two are the same bytes,
# and that every artefact carries the project's version (CI's release stage).
#   scripts/release-check.sh
# The two builds differ in all that must not matter: each from a clone of its own in folders of
# different names and depths, one after the other (minutes apart), the second under another user
# (nobody, when run as root), another umask, time zone, language and home folder, on another file
# system when /dev/shm is a tmpfs with room (and the check folder is not on one); only the cross
# builds' libjpeg is built once, by the first, for both (below). Their
# SHA256SUMS are compared; for a file that differs, diffoscope (Debian's diffoscope-minimal,
# installed then) shows how, in <check folder>/diffoscope-<file>.txt. Then the versions read
# back from the first build's artefacts (release_tools.py check: the package, both Windows
# programs and the installer, the page in both forms) and the README's install section, and the
# processor each Windows file is built for.
# Uncommitted changes are not part of either build. RGB_RELEASE_CHECK_DIR: the check folder
# (default: a new one under $TMPDIR or /tmp, which the other user can reach), removed when all
# passed, kept otherwise.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 0 ] || { echo "usage: $0" >&2; exit 2; }
passed=0 failed=0
ok() { passed=$((passed + 1)); echo "ok: $*"; }
bad() { failed=$((failed + 1)); echo "FAIL: $*"; }
finish() { echo "release-check: $passed passed, $failed failed"; [ "$failed" = 0 ]; }

commit=$(git -C "$top" rev-parse HEAD)
version=$(sed -n 's/^project(rgbmodel VERSION \([0-9][0-9.]*\) .*/\1/p' "$top/CMakeLists.txt")
[ -z "$(git -C "$top" status --porcelain --untracked-files=normal)" ] ||
  echo "release-check: the tree has uncommitted changes; both builds are of commit $commit without them"

if [ -n "${RGB_RELEASE_CHECK_DIR:-}" ]; then
  base=$RGB_RELEASE_CHECK_DIR
  rm -rf "$base"
  mkdir -p "$base"
else
  base=$(mktemp -d "${TMPDIR:-/tmp}/rgbmodel-release-check.XXXXXX")
fi
base=$(cd "$base" && pwd)
chmod 755 "$base"

fs_type() { stat -f -c %T "$1"; }
clone() { # folder
  git clone -q --no-local --no-checkout "$top" "$1"
  git -C "$1" checkout -q --detach "$commit"
}

start=$(date +%s)
echo "== release-check: first build ($(id -un), umask 022, TZ=UTC, on $(fs_type "$base"))"
one=$base/one
mkdir -p "$one"
clone "$one/rgbmodel"
(umask 022 && TZ=UTC RGB_RELEASE_WORK="$one/work" RGB_RELEASE_LIBJPEG="$base/libjpeg" \
   "$one/rgbmodel/scripts/release.sh" --out "$one/dist") ||
  { bad "the first build failed"; finish; exit 1; }
one_s=$(($(date +%s) - start))

# The second: deeper, other names; as nobody when root. Its home is a folder of its own.
# On another file system where one is at hand (a tmpfs lists and sizes folders unlike ext4).
second=$base/second-build
if [ -d /dev/shm ] && [ -w /dev/shm ] && [ "$(fs_type /dev/shm)" != "$(fs_type "$base")" ] &&
   [ "$(df -k --output=avail /dev/shm | tail -n 1)" -gt 1048576 ]; then
  second=$(mktemp -d /dev/shm/rgbmodel-release-check.XXXXXX)
  chmod 755 "$second"
fi
two=$second/under/another/name
mkdir -p "$two/home"
clone "$two/rgbmodel-copy"
as=()
who=$(id -un)
if [ "$(id -u)" = 0 ]; then
  chown -R 65534:65534 "$second"
  as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  who="uid 65534 (nobody)"
fi
echo "== release-check: second build ($who, umask 077, TZ=Asia/Kamchatka, LANG=ru_RU.UTF-8, on $(fs_type "$second"))"
start=$(date +%s)
# Emscripten's cache of system libraries (made by the first build) is read, not written. The
# cross builds' libjpeg is the first build's: built in its work folder under the same path mapping
# as the program, it is the library the second would make, and building it again (with its
# source fetched again) is about a fifth of a build's time.
"${as[@]}" env -i PATH="$PATH" HOME="$two/home" USER=nobody LOGNAME=nobody TZ=Asia/Kamchatka \
  LANG=ru_RU.UTF-8 EM_FROZEN_CACHE=1 RGB_RELEASE_WORK="$two/w" RGB_RELEASE_LIBJPEG="$base/libjpeg" ${RGB_RELEASE_JOBS:+RGB_RELEASE_JOBS=$RGB_RELEASE_JOBS} \
  bash -c 'umask 077 && exec "$0" --out "$1"' "$two/rgbmodel-copy/scripts/release.sh" "$two/dist" ||
  { bad "the second build failed"; finish; exit 1; }
two_s=$(($(date +%s) - start))
echo "release-check: the builds took ${one_s} s and ${two_s} s"

if cmp -s "$one/dist/SHA256SUMS" "$two/dist/SHA256SUMS"; then
  ok "both builds gave the same files: $(cut -d' ' -f3 "$one/dist/SHA256SUMS" | tr '\n' ' ')"
else
  differing=$(diff <(sort -k2 "$one/dist/SHA256SUMS") <(sort -k2 "$two/dist/SHA256SUMS") | sed -n 's/^< [0-9a-f]*  //p' || true)
  . "$top/scripts/lib/packages.sh"
  install_missing diffoscope-minimal >/dev/null || true
  for f in $differing; do
    bad "$f differs between the two builds"
    if command -v diffoscope >/dev/null && [ -f "$two/dist/$f" ]; then
      diffoscope --text "$base/diffoscope-$f.txt" "$one/dist/$f" "$two/dist/$f" >/dev/null 2>&1 || true
      echo "  diffoscope: $base/diffoscope-$f.txt"
      head -n 40 "$base/diffoscope-$f.txt" | sed 's/^/  /'
    fi
  done
fi
(cd "$one/dist" && sha256sum --quiet -c SHA256SUMS) && ok "SHA256SUMS matches the files" || bad "SHA256SUMS does not match the files"

if /usr/bin/python3 "$top/scripts/lib/release_tools.py" check "$one/dist" "$version" "$top/README.md"; then
  ok "every artefact and the README carry version $version; each Windows file is built for its processor"
else
  bad "an artefact or the README does not carry version $version, or a Windows file is built for another processor"
fi

if [ "$failed" = 0 ]; then
  rm -rf "$base" "$second"
else
  echo "release-check: the builds are kept in $base$([ "$second" != "$base/second-build" ] && echo " and $second")"
fi
finish
