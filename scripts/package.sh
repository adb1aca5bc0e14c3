#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package and checks it the way a user would get it: lintian; its contents
# unpacked with dpkg-deb -x into a folder of its own (the menu entry and AppStream data through
# their validators, the dependencies resolved by apt-get in a dry run, the unpacked program
# started under Xvfb and ended with SIGTERM). None of that touches the machine's own system.
#   scripts/package.sh [--install]
# --install: also installs the package with apt-get, checks and starts the installed program and
# removes it again. Only for a machine where that disturbs nothing (CI's own): one such run at a
# time (a lock), and none where rgbmodel is installed already, which it would replace.
# Leaves the package in $RGB_PACKAGE_DIR (default build-package/package/).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${RGB_PACKAGE_BUILD_DIR:-$top/build-package}
out=${RGB_PACKAGE_DIR:-$build/package}
app_id=io.github.rgbmodel.RgbModel

install=0
case "${1:-}" in
  "") ;;
  --install) install=1 ;;
  *) echo "usage: $0 [--install]" >&2; exit 2 ;;
esac
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
passed=0
step() { echo "== $*"; }
ok() { passed=$((passed + 1)); echo "ok: $*"; }
fail() { echo "FAIL: $*"; echo "package: $passed passed, 1 failed"; exit 1; }

# What packaging needs beyond the build: dpkg-shlibdeps, lintian, the validators, a display.
RGB_EXTRA_PACKAGES="dpkg-dev lintian desktop-file-utils appstream xvfb xauth x11-utils xdotool ${RGB_EXTRA_PACKAGES:-}" \
  "$top/scripts/setup.sh"

step "build (Release, with Debian's hardening flags)"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# Given on every run: the environment seeds a build folder's flags only when it is first made.
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DRGB_BUILD_TESTS=OFF \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" -j"$(nproc)" --target rgbmodel desktop_files

step "cpack"
rm -rf "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out"
deb=$(ls "$out"/rgbmodel_*.deb)
[ -f "$deb" ] || fail "no package in $out"
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"
depends=$(dpkg-deb --field "$deb" Depends)
echo "$depends" | grep -q 'libqt6widgets6' || fail "Depends lacks the Qt libraries: $depends"
echo "$depends" | grep -q 'fonts-wine' && fail "Depends names fonts-wine, yet the face is compiled in"
ok "package $(basename "$deb")"

step "lintian"
lintian_log=$out/lintian.txt
# Errors fail the package; warnings and the rest are shown.
lintian --display-info --fail-on error "$deb" | tee "$lintian_log" || fail "lintian errors"
ok "lintian: $(grep -c '^E:' "$lintian_log" || true) errors, $(grep -c '^W:' "$lintian_log" || true) warnings"

work=$(mktemp -d)
cleanup() {
  [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null
  [ -n "${x_pid:-}" ] && kill "$x_pid" 2>/dev/null
  if [ -n "${installed:-}" ]; then
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get remove -y -qq rgbmodel >/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$work/xdg && mkdir -m 700 "$XDG_RUNTIME_DIR"
. "$top/scripts/lib/display.sh"
start_xvfb || fail "Xvfb did not start"
unset QT_QPA_PLATFORM

# Checks a program and its menu entry and AppStream data, found under a root folder ("" for the
# system): the validators, then the program started, its window's class against the entry's,
# and SIGTERM ending it with exit code 0.
check_tree() { # root, what
  local root=$1 what=$2
  local entry=$root/usr/share/applications/$app_id.desktop
  [ -x "$root/usr/bin/rgbmodel" ] || fail "$what: /usr/bin/rgbmodel missing"
  desktop-file-validate "$entry" || fail "$what: desktop entry"
  appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" || fail "$what: AppStream data"
  [ -z "$root" ] || appstreamcli validate-tree --no-net "$root" || fail "$what: AppStream tree"
  "$root/usr/bin/rgbmodel" >"$work/app.log" 2>&1 &
  app_pid=$!
  local win
  win=$(timeout 15 xdotool search --sync --onlyvisible --name RGB | head -n1) || true
  [ -n "$win" ] || { cat "$work/app.log"; fail "$what: no window appeared"; }
  local wm_class entry_class
  wm_class=$(xprop -id "$win" WM_CLASS | sed -n 's/.*= "\(.*\)", "\(.*\)"/\2/p')
  entry_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
  [ "$wm_class" = "$entry_class" ] || fail "$what: window class \"$wm_class\", the menu entry expects \"$entry_class\""
  kill -TERM "$app_pid"
  local rc=0
  wait "$app_pid" || rc=$?
  app_pid=
  [ "$rc" = 0 ] || { cat "$work/app.log"; fail "$what: exit code $rc after SIGTERM"; }
  # Xvfb keeps no trace of the window: the next start is found afresh.
  for _ in $(seq 100); do [ -z "$(xdotool search --onlyvisible --name RGB 2>/dev/null)" ] && break; sleep 0.05; done
  ok "$what: validated, window shown (class $wm_class), SIGTERM ends it with exit code 0"
}

step "unpacked with dpkg-deb -x"
dpkg-deb -x "$deb" "$work/root"
check_tree "$work/root" "unpacked copy"
# What apt-get would do, without doing it: the dependencies resolve on this release.
apt-get install -s -qq "$deb" >"$work/simulate.log" 2>&1 || { cat "$work/simulate.log"; fail "apt-get cannot resolve the package's dependencies"; }
ok "dependencies resolve (apt-get install -s)"

if [ "$install" = 1 ]; then
  step "install with apt-get (--install)"
  # One installing run at a time on a machine; the lock goes with the process.
  exec 9>"${TMPDIR:-/tmp}/rgbmodel-package.lock"
  flock 9
  if dpkg-query -W -f='${Status}' rgbmodel 2>/dev/null | grep -q "install ok installed"; then
    echo "rgbmodel is installed on this machine already: not replaced, install check skipped"
  else
    installed=1
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --reinstall "$deb"
    check_tree "" "installed"
    step "remove"
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get remove -y -qq rgbmodel
    installed=
    [ ! -e /usr/bin/rgbmodel ] || fail "/usr/bin/rgbmodel still there after removal"
    ok "removed"
  fi
fi
echo "package: $passed passed, 0 failed"
