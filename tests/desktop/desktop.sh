#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on the displays a desktop can give it:
# - no display at all, or one that does not answer (X11 or Wayland): exit 1 and a message naming
#   each one tried;
# - an 8-bit screen, where Qt paints nothing: exit 1 and a message, no window;
# - a dense screen, its density set the way desktops set it (Xft.dpi in the X resources, or
#   QT_SCALE_FACTOR): the window is scaled by the layout's own rule, not stretched by Qt, and
#   keeps its place on the screen;
# - a program file named outside Latin-1: the taskbar name in COMPOUND_TEXT, readable, as the
#   caption is.
set -uo pipefail
exe=$1
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS WAYLAND_DISPLAY XDG_SESSION_TYPE
. "$(dirname "$0")/../../scripts/lib/testing.sh"

# Copies of the program under other file names (the name is the taskbar name).
cp "$exe" "$work/Программа" && cp "$exe" "$work/Über"

# --- no display, or one that does not answer: name, environment, what the message names
# (a socket file in the runtime folder that nobody listens on stands for a compositor gone)
python3 -c 'import socket, sys; s = socket.socket(socket.AF_UNIX); s.bind(sys.argv[1])' "$XDG_RUNTIME_DIR/gone-0"
while read -r name vars want; do
  read -r -a assignments <<<"${vars//,/ }"
  env -u DISPLAY "${assignments[@]}" timeout 10 "$work/Программа" >"$work/app.log" 2>&1; rc=$?
  if [ "$rc" != 1 ]; then fail "$name: exit code $rc, expected 1"
  elif ! grep -q "^Программа: no display could be opened: " "$work/app.log"; then fail "$name: message"
  elif ! grep -qF "${want//+/ }" "$work/app.log"; then fail "$name: the display tried is not named"
  elif [ "$(wc -l <"$work/app.log")" != 1 ]; then fail "$name: more than the program's message"
  else pass; fi
done <<'ROWS'
display_unset XDG_SESSION_TYPE=x11 DISPLAY+is+not+set
display_empty DISPLAY= DISPLAY+is+not+set
no_x_server DISPLAY=:999 display+":999"+(from+DISPLAY)+did+not+answer
wayland_socket_absent WAYLAND_DISPLAY=nothing display+"nothing"+(from+WAYLAND_DISPLAY)+did+not+answer
wayland_compositor_gone WAYLAND_DISPLAY=gone-0 display+"gone-0"+(from+WAYLAND_DISPLAY)+did+not+answer
wayland_session_no_display XDG_SESSION_TYPE=wayland display+"wayland-0"+(Wayland's+default)
both_name_nothing DISPLAY=:999,WAYLAND_DISPLAY=nothing ":999"+(from+DISPLAY)+did+not+answer+and+the+Wayland+display+"nothing"
wayland_asked_for QT_QPA_PLATFORM=wayland,WAYLAND_DISPLAY=gone-0 "gone-0"
ROWS

# --- an 8-bit screen
start_xvfb 1280x1024x8 || { echo "FAIL: Xvfb (8 bits) did not start"; exit 1; }
timeout 10 "$exe" >"$work/app.log" 2>&1; rc=$?
if [ "$rc" != 1 ]; then fail "8-bit screen: exit code $rc, expected 1"
elif ! grep -q "8 bits per pixel" "$work/app.log"; then fail "8-bit screen: message"
elif grep -q "QPainter" "$work/app.log"; then fail "8-bit screen: Qt tried to paint"
else pass; fi
kill "$x_pid"; wait "$x_pid" 2>/dev/null; x_pid=

# --- dense screens, under a window manager
start_xvfb 1280x1024x24 || { echo "FAIL: Xvfb did not start"; exit 1; }
start_openbox || { echo "FAIL: openbox did not start"; exit 1; }

# Starts a copy of the program, waits for its window; sets win, cx, cy, width, height.
show() { # program [VAR=value...]
  local program=$1; shift
  env "$@" "$program" >"$work/app.log" 2>&1 &
  app_pid=$!
  win=$(timeout 10 xdotool search --sync --onlyvisible --name 'RGB' | head -n1)
  [ -n "$win" ] || return 1
  sleep 0.3
  client_area "$win"
}
close() {
  kill "$app_pid" 2>/dev/null; wait "$app_pid" 2>/dev/null; app_pid=
  for _ in $(seq 100); do [ -z "$(xdotool search --onlyvisible --name 'RGB' 2>/dev/null)" ] && return; sleep 0.05; done
}

# name, X resources' density, QT_SCALE_FACTOR, client size, and the top-left corner of the red
# slider's sunken frame (the button shadow colour, nothing of it above-left of the corner): at
# N = 16, ScrollBar1 lies at 9, 281, its frame at 8, 280.
shadow=160,160,160
while read -r name dpi factor size corner; do
  echo "Xft.dpi: $dpi" | xrdb -merge
  vars=()
  [ "$factor" != - ] && vars+=("QT_SCALE_FACTOR=$factor")
  if ! show "$work/Программа" "${vars[@]}"; then fail "$name: no window"; close; continue; fi
  frame=$(xprop -id "$win" _NET_FRAME_EXTENTS | sed -n 's/.*= \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\)/\1 \3/p')
  read -r fl ft <<<"$frame"
  hints=$(xprop -id "$win" WM_NORMAL_HINTS)
  read -r fx fy <<<"${corner/,/ }"
  if [ "${width}x${height}" != "$size" ]; then fail "$name: client area ${width}x${height}, expected $size"
  elif [ "$((cx - fl)),$((cy - ft))" != "223,115" ]; then fail "$name: frame at $((cx - fl)),$((cy - ft)), expected 223,115"
  elif ! echo "$hints" | grep -q "program specified minimum size: ${size/x/ by }"; then fail "$name: size hints $hints"
  elif [ "$(pixel "$fx" "$fy")" != "$shadow" ] || [ "$(pixel $((fx - 1)) $((fy - 1)))" = "$shadow" ]; then
    fail "$name: the slider frame's corner is not at $corner"
  else pass; fi
  close
done <<'ROWS'
plain_96 96 - 514x394 6,227
xft_120 120 - 633x485 8,280
xft_144 144 - 633x485 8,280
xft_192 192 - 791x606 10,350
qt_scale_factor_1_5 96 1.5 633x485 8,280
ROWS
echo "Xft.dpi: 96" | xrdb -merge

# --- the taskbar name: STRING for Latin-1, COMPOUND_TEXT beyond it, both read back as written;
# the Cyrillic caption in COMPOUND_TEXT
while read -r program type; do
  if ! show "$work/$program"; then fail "$program: no window"; close; continue; fi
  got=$(LC_ALL=C.UTF-8 xprop -id "$win" WM_ICON_NAME)
  if [ "$got" != "WM_ICON_NAME($type) = \"$program\"" ]; then fail "$program: $got"
  elif [ "$(LC_ALL=C.UTF-8 xprop -id "$win" _NET_WM_ICON_NAME)" != "_NET_WM_ICON_NAME(UTF8_STRING) = \"$program\"" ]; then
    fail "$program: $(xprop -id "$win" _NET_WM_ICON_NAME)"
  elif [ "$(LC_ALL=C.UTF-8 xprop -id "$win" WM_NAME)" != 'WM_NAME(COMPOUND_TEXT) = "Цветовая модель RGB"' ]; then
    fail "$program: the caption $(LC_ALL=C.UTF-8 xprop -id "$win" WM_NAME)"
  else pass; fi
  close
done <<'ROWS'
Программа COMPOUND_TEXT
Über STRING
ROWS

summary desktop
