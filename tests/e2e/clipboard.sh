#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Colour codes through the desktop's CLIPBOARD selection under Xvfb and openbox, with xclip as
# the other program: a copy after End on red is read by xclip as #FF0000 (and again after the
# program took other keys, since it keeps offering it), Ctrl+Insert copies too, and the window's
# pixels do not change; codes xclip puts there come in with Ctrl+V and Shift+Insert and the
# window shows the mix; a text that is no code, and a clipboard holding a picture, change
# nothing and open no box; Alt+F4, exit code 0, nothing printed.
set -uo pipefail
exe=$1
. "$(dirname "$0")/../../scripts/lib/testing.sh"
stop_at_failure=yes
command -v xclip >/dev/null || fail "xclip is missing (scripts/setup.sh --tests installs it)"

start_xvfb || fail "Xvfb did not start"
start_openbox || fail "openbox did not start"

unset QT_QPA_PLATFORM
open_program "$exe"
shot() { import -window root -crop "${width}x${height}+${cx}+${cy}" -depth 8 "$1" 2>/dev/null; }
clipboard() { timeout 5 xclip -selection clipboard -o 2>/dev/null; }
# xclip stays in the foreground (-quiet) to offer what it was given, one of the helpers ended at
# exit.
offer() { # text [type]: returns once xclip holds the selection (the last one may still answer)
  local type=${2:-UTF8_STRING}
  printf '%s' "$1" | xclip -quiet -selection clipboard -t "$type" -i >/dev/null 2>&1 &
  helpers+=($!)
  for _ in $(seq 100); do
    if [ "$type" = UTF8_STRING ]; then
      [ "$(clipboard)" = "$1" ] && return 0
    else
      targets=$(xclip -selection clipboard -o -t TARGETS 2>/dev/null)
      grep -qx "$type" <<<"$targets" && ! grep -q UTF8_STRING <<<"$targets" && return 0
    fi
    sleep 0.05
  done
  fail "xclip did not take the CLIPBOARD selection for '$1'"
}
only_window() {
  local n
  n=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l)
  [ "$n" = 1 ] || fail "$1: $n windows of the program are shown (a box opened?)"
}

xdotool key End
expect_pixel 100 100 "255,0,0" "End on the red slider"
shot "$work/before.png"
xdotool key ctrl+c
sleep 0.3
[ "$(clipboard)" = "#FF0000" ] || fail "after Ctrl+C the CLIPBOARD holds '$(clipboard)'"
shot "$work/after.png"
diff=$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1)
[ "$diff" = 0 ] || fail "the copy changed $diff pixels of the window"
# The program goes on offering the code while it takes other keys.
xdotool key Tab shift+Tab
sleep 0.3
[ "$(clipboard)" = "#FF0000" ] || fail "the code is no longer offered: '$(clipboard)'"
xdotool key Left
expect_pixel 100 100 "254,0,0" "Left on the red slider"
xdotool key ctrl+Insert
sleep 0.3
[ "$(clipboard)" = "#FE0000" ] || fail "after Ctrl+Insert the CLIPBOARD holds '$(clipboard)'"

# Another program's code, pasted from the focused button.
xdotool key Tab Tab Tab Tab Tab Tab Tab
offer "  #00ff80 "
xdotool key ctrl+v
expect_pixel 100 100 "0,255,128" "Ctrl+V of #00ff80"
expect_pixel 8 352 "0,0,0" "the button keeps the focus after a paste"
offer "rgb(10, 20, 30)"
xdotool key shift+Insert
expect_pixel 100 100 "10,20,30" "Shift+Insert of rgb(10, 20, 30)"

# No code: nothing moves, no box.
shot "$work/before.png"
for text in "hello" "#12345" "rgb(300, 0, 0)"; do
  offer "$text"
  xdotool key ctrl+v
done
offer "$(printf '\x89PNG')" image/png
xdotool key ctrl+v
sleep 0.5
shot "$work/after.png"
diff=$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1)
[ "$diff" = 0 ] || fail "a paste that is no code changed $diff pixels"
only_window "after the refused pastes"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended"

close_with_alt_f4
echo "clipboard: passed"
