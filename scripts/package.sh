#!/usr/bin/env bash
# Builds the Debian package and checks it the way a user would get it: lintian, installed with
# apt-get, the installed program started under Xvfb and ended with SIGTERM, then removed again.
# Leaves the package in $RGB_PACKAGE_DIR (default build-package/package/). Installs and removes
# the package on this machine: run it where that is fine (CI, a developer's machine).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${RGB_PACKAGE_BUILD_DIR:-$top/build-package}
out=${RGB_PACKAGE_DIR:-$build/package}
app_id=io.github.rgbmodel.RgbModel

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

step "install with apt-get"
installed=1
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --reinstall "$deb"
[ -x /usr/bin/rgbmodel ] || fail "/usr/bin/rgbmodel missing after install"
desktop-file-validate "/usr/share/applications/$app_id.desktop" || fail "desktop entry"
appstreamcli validate --no-net "/usr/share/metainfo/$app_id.metainfo.xml" || fail "AppStream data"
ok "installed"

step "start /usr/bin/rgbmodel under Xvfb"
export XDG_RUNTIME_DIR=$work/xdg && mkdir -m 700 "$XDG_RUNTIME_DIR"
. "$top/scripts/lib/display.sh"
start_xvfb || fail "Xvfb did not start"
unset QT_QPA_PLATFORM
/usr/bin/rgbmodel >"$work/app.log" 2>&1 &
app_pid=$!
win=$(timeout 15 xdotool search --sync --onlyvisible --name RGB | head -n1) || true
[ -n "$win" ] || { cat "$work/app.log"; fail "no window appeared"; }
wm_class=$(xprop -id "$win" WM_CLASS | sed -n 's/.*= "\(.*\)", "\(.*\)"/\2/p')
entry_class=$(sed -n 's/^StartupWMClass=//p' "/usr/share/applications/$app_id.desktop")
[ "$wm_class" = "$entry_class" ] || fail "window class \"$wm_class\", the menu entry expects \"$entry_class\""
ok "window shown, class $wm_class"
kill -TERM "$app_pid"
rc=0
wait "$app_pid" || rc=$?
app_pid=
[ "$rc" = 0 ] || { cat "$work/app.log"; fail "exit code $rc after SIGTERM"; }
ok "SIGTERM ends it with exit code 0"

step "remove"
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get remove -y -qq rgbmodel
installed=
[ ! -e /usr/bin/rgbmodel ] || fail "/usr/bin/rgbmodel still there after removal"
ok "removed"
echo "package: $passed passed, 0 failed"
