#!/usr/bin/env bash
# The program as a screen reader sees it: on a private session bus with the AT-SPI registry,
# under Xvfb and openbox, the accessibility tree is read and driven by check_tree.py.
set -uo pipefail
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
# Debian's interpreter: pyatspi is a Debian package, not in another Python on the PATH.
py=/usr/bin/python3

if [ -z "${RGB_A11Y_SESSION:-}" ]; then
  command -v dbus-run-session >/dev/null || { echo "SKIP: dbus-run-session missing (package dbus-daemon)"; exit 77; }
  exec dbus-run-session -- env RGB_A11Y_SESSION=1 bash "$0" "$@"
fi

work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/xdg && mkdir -m 700 "$XDG_RUNTIME_DIR"
cleanup() {
  [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null
  [ -n "${bus_pid:-}" ] && kill "$bus_pid" 2>/dev/null
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null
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

for n in $(seq 150 200); do
  [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { display=:$n; break; }
done
Xvfb "$display" -screen 0 1024x768x24 -noreset -nolisten tcp >"$work/xvfb.log" 2>&1 &
x_pid=$!
export DISPLAY=$display
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.05; done

launcher=
for d in /usr/libexec /usr/lib/at-spi2-core /usr/lib/x86_64-linux-gnu/at-spi2-core; do
  [ -x "$d/at-spi-bus-launcher" ] && { launcher=$d/at-spi-bus-launcher; break; }
done
[ -n "$launcher" ] || { echo "SKIP: at-spi-bus-launcher missing (package at-spi2-core)"; exit 77; }
"$py" -c 'import pyatspi' 2>/dev/null || { echo "SKIP: pyatspi missing (package python3-pyatspi)"; exit 77; }
"$launcher" --launch-immediately >"$work/atspi.log" 2>&1 &
bus_pid=$!
for _ in $(seq 100); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
  sleep 0.05
done
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 ||
  { echo "SKIP: the AT-SPI bus did not start"; cat "$work/atspi.log"; exit 77; }

# Qt's bridge talks to AT-SPI only when told to: without a desktop asking for it, these do.
unset QT_QPA_PLATFORM
QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$exe" >"$work/app.log" 2>&1 &
app_pid=$!
timeout 10 xdotool search --sync --onlyvisible --name 'RGB' >/dev/null || fail "no window"

"$py" "$here/check_tree.py" || fail "accessibility tree"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended during the checks"
