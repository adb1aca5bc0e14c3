#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program as a screen reader sees it: on a private session bus with the AT-SPI registry,
# under Xvfb, the accessibility tree is read and driven by check_tree.py. No window manager: the
# program takes the keyboard focus by itself, and one started just before it was seen now and
# then to leave the window unmapped.
set -uo pipefail
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
# Debian's interpreter: pyatspi is a Debian package, not in another Python on the PATH.
py=/usr/bin/python3

# A missing tool is a fault of the machine's set-up, not a reason to skip.
need() { command -v "$1" >/dev/null || { echo "FAIL: $1 missing (Debian package $2)"; exit 1; }; }
need dbus-run-session dbus-daemon
need Xvfb xvfb
need xdotool xdotool
"$py" -c 'import pyatspi' 2>/dev/null || { echo "FAIL: pyatspi missing for $py (Debian package python3-pyatspi)"; exit 1; }

if [ -z "${RGB_A11Y_SESSION:-}" ]; then
  exec dbus-run-session -- env RGB_A11Y_SESSION=1 bash "$0" "$@"
fi

work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/xdg && mkdir -m 700 "$XDG_RUNTIME_DIR"
cleanup() {
  [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null
  [ -n "${bus_pid:-}" ] && kill "$bus_pid" 2>/dev/null
  [ -n "${x_pid:-}" ] && kill "$x_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  for f in "$work"/*.log; do [ -s "$f" ] && { echo "--- $(basename "$f")"; cat "$f"; }; done
  exit 1
}

. "$here/../../scripts/lib/display.sh"
start_xvfb || fail "Xvfb did not start"

launcher=
for d in /usr/libexec /usr/lib/at-spi2-core /usr/lib/x86_64-linux-gnu/at-spi2-core; do
  [ -x "$d/at-spi-bus-launcher" ] && { launcher=$d/at-spi-bus-launcher; break; }
done
[ -n "$launcher" ] || { echo "FAIL: at-spi-bus-launcher missing (Debian package at-spi2-core)"; exit 1; }
"$launcher" --launch-immediately >"$work/atspi.log" 2>&1 &
bus_pid=$!
for _ in $(seq 100); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
  sleep 0.05
done
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 ||
  { echo "SKIP: the AT-SPI bus did not start here"; cat "$work/atspi.log"; exit 77; }

# Qt's bridge talks to AT-SPI only when told to: without a desktop asking for it, these do.
unset QT_QPA_PLATFORM
QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$exe" >"$work/app.log" 2>&1 &
app_pid=$!
timeout 10 xdotool search --sync --onlyvisible --name 'RGB' >/dev/null || fail "no window"

"$py" "$here/check_tree.py" || fail "accessibility tree"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended during the checks"
