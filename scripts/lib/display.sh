# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the scripts that show the program on a virtual display. Source it, with $work set to
# a private folder; it sets x_pid / wm_pid, and stop_display ends them (and app_pid, the
# caller's program) in the caller's clean-up.

# A private Xvfb. Xvfb picks a free display itself and writes its number once it accepts clients,
# so displays started at the same moment never collide. Exports DISPLAY; fails if none came up.
# An argument sets the screen (width x height x depth; 1024x768x24 when none).
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "${1:-1024x768x24}" -noreset -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  x_pid=$!
  for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || return 1
  export DISPLAY=:$(head -n1 "$work/display")
}

# openbox on that display, ready to manage windows: it names its theme once it has read its
# configuration, and a window mapped before then may be left unmanaged and unmapped.
start_openbox() {
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 200); do xprop -root _OB_THEME 2>/dev/null | grep -q UTF8_STRING && return 0; sleep 0.05; done
  return 1
}

# The client area of window $1 on the screen: sets cx, cy (its top-left corner), width, height.
client_area() {
  local info
  info=$(xwininfo -id "$1") || return 1
  cx=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p')
  cy=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p')
  width=$(echo "$info" | sed -n 's/.*Width: *//p')
  height=$(echo "$info" | sed -n 's/.*Height: *//p')
}

# The colour at x y in the client area that client_area found, as "r,g,b".
pixel() {
  import -window root -crop 1x1+$((cx + $1))+$((cy + $2)) -depth 8 txt:- 2>/dev/null |
    sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' | head -n1
}

# For the caller's clean-up: ends the program in app_pid, the window manager and Xvfb, those of
# them that were started.
stop_display() {
  local pid
  for pid in "${app_pid:-}" "${wm_pid:-}" "${x_pid:-}"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
  done
  return 0
}
