#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a Wayland compositor (weston, headless, with its CPU renderer so that its
# screenshots hold the pixels shown), without XWayland: the window shows its start pixels (the
# kept image start.png: a compositor with no keyboard never activates it; on X11 it is active,
# opened.png), SIGTERM ends it with
# exit 0 and nothing printed, and a broken picture gives the start-up error box and exit 1. Where
# Qt is told to use Wayland, or both displays are named, the same window; where both answer, the
# program's choice is X11 (its fixed place and frame), and the window is on the X server.
set -uo pipefail
exe=$1
broken=$2
golden=$3
here=$(cd "$(dirname "$0")" && pwd)
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS WAYLAND_DISPLAY WAYLAND_SOCKET XDG_SESSION_TYPE
. "$here/../../scripts/lib/testing.sh"

# Under AddressSanitizer the memory checks stay on, the leak check at exit goes off: what Qt's
# Wayland plugin and libwayland-client keep until exit is reported with stacks that end in those
# libraries or in a plugin already unloaded (an "<unknown module>" frame), which no suppression
# can name, and under load it showed up in CI. The same start-up and close are leak-checked on
# X11 and offscreen by the rest of the suite.
if ldd "$exe" 2>/dev/null | grep -q libasan; then
  export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
fi

socket=rgb-test-wayland
# --debug lets weston's screenshot client in.
(cd "$work" && exec weston --backend=headless-backend.so --use-pixman --no-config --debug --idle-time=0 \
  --socket="$socket" --width=1024 --height=768 >"$work/weston.log" 2>&1) &
helpers+=($!)
for _ in $(seq 200); do [ -S "$XDG_RUNTIME_DIR/$socket" ] && break; sleep 0.05; done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || { echo "FAIL: weston did not start"; cat "$work/weston.log"; exit 1; }
start_xvfb || { echo "FAIL: Xvfb did not start"; exit 1; }
x_display=$DISPLAY
unset DISPLAY

# The screen of one display into $work/screen.png: weston's screenshot client or the X root.
screenshot() { # wayland|x11
  rm -f "$work/shots/"*.png "$work/screen.png"
  mkdir -p "$work/shots"
  if [ "$1" = wayland ]; then
    (cd "$work/shots" && WAYLAND_DISPLAY=$socket timeout 10 weston-screenshooter) >/dev/null 2>&1 || return 1
    mv "$work/shots/"*.png "$work/screen.png" 2>/dev/null
  else
    DISPLAY=$x_display import -window root "$work/screen.png" 2>/dev/null
  fi
}
# Waits up to 10 s for IMAGE [rectangle] on the display's screen, while the program runs.
shows() { # wayland|x11 image [x,y,w,h]
  for _ in $(seq 40); do
    screenshot "$1" && python3 "$here/find_image.py" "$work/screen.png" "$golden/$2" ${3:-} >/dev/null && return 0
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.25
  done
  cp "$work/screen.png" "${TMPDIR:-/tmp}/rgbmodel-wayland-$name.png" 2>/dev/null
  return 1
}

# name, environment, the display the window must be on, the program (window: the real one,
# box: the broken picture's), the kept image it shows (with the rectangle of it looked for: the
# box's stop icon, its text differs) and the exit code SIGTERM gives
while read -r name vars on program shown want; do
  read -r -a assignments <<<"${vars//,/ }"
  assignments=("${assignments[@]/@x@/$x_display}")
  assignments=("${assignments[@]/@w@/$socket}")
  if [ "$program" = window ]; then run=$exe; else run=$broken; fi
  image=${shown%%:*} crop=
  [ "$image" != "$shown" ] && crop=${shown#*:}
  env "${assignments[@]}" "$run" >"$work/app.log" 2>&1 &
  app_pid=$!
  if ! shows "$on" "$image" "$crop"; then
    if kill -0 "$app_pid" 2>/dev/null; then
      fail "$name: $image not on the $on screen (kept as ${TMPDIR:-/tmp}/rgbmodel-wayland-$name.png)"
      kill -KILL "$app_pid"; wait "$app_pid" 2>/dev/null
    else
      wait "$app_pid"; fail "$name: the program ended with $? before $image was on the $on screen"
    fi
    app_pid=; continue
  fi
  if stop_program TERM 5 "$name: still running 5 s after SIGTERM"; then
    if [ "$rc" != "$want" ]; then fail "$name: exit code $rc, expected $want"
    elif [ -s "$work/app.log" ]; then fail "$name: the program printed something"
    else pass; fi
  fi
  app_pid=
done <<'ROWS'
wayland_only WAYLAND_DISPLAY=@w@ wayland window start.png 0
wayland_asked_for QT_QPA_PLATFORM=wayland,WAYLAND_DISPLAY=@w@,DISPLAY=@x@ wayland window start.png 0
both_x_server_gone WAYLAND_DISPLAY=@w@,DISPLAY=:999 wayland window start.png 0
both_answer WAYLAND_DISPLAY=@w@,DISPLAY=@x@ x11 window opened.png 0
broken_picture_wayland WAYLAND_DISPLAY=@w@ wayland box box_startup_error.png:0,0,48,48 1
broken_picture_asked_for QT_QPA_PLATFORM=wayland,WAYLAND_DISPLAY=@w@ wayland box box_startup_error.png:0,0,48,48 1
ROWS

summary wayland
