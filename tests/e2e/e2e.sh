#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the program under Xvfb and openbox, then: the first focus and a key on the red slider,
# a timer tick, Enter on the reset button, the window manager hints, the focus marks while
# another window is active, Alt+F4, exit code 0 and nothing printed; then a close while every
# switch runs, as quiet.
set -uo pipefail
exe=$1
. "$(dirname "$0")/../../scripts/lib/testing.sh"
stop_at_failure=yes

start_xvfb || fail "Xvfb did not start"
start_openbox || fail "openbox did not start"

unset QT_QPA_PLATFORM
open_program "$exe"

# Window manager hints: move and close only, fixed size; frame at 223,115.
xprop -id "$win" _MOTIF_WM_HINTS | grep -q '0x3, 0x24' || fail "motif hints: $(xprop -id "$win" _MOTIF_WM_HINTS)"
hints=$(xprop -id "$win" WM_NORMAL_HINTS)
echo "$hints" | grep -q 'program specified minimum size: 514 by 394' || fail "min size: $hints"
echo "$hints" | grep -q 'program specified maximum size: 514 by 394' || fail "max size: $hints"
[ "$width" = 514 ] && [ "$height" = 394 ] || fail "client size ${width}x${height}"
frame=$(xprop -id "$win" _NET_FRAME_EXTENTS | sed -n 's/.*= \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\)/\1 \3/p')
read -r fl ft <<<"$frame"
[ $((cx - fl)) = 223 ] && [ $((cy - ft)) = 115 ] || fail "frame at $((cx - fl)),$((cy - ft))"

expect_pixel 100 100 "0,0,0" "start: colour screen black"
# The red slider has the focus at start: End takes red to 255.
xdotool key End
expect_pixel 100 100 "255,0,0" "End on the first focused control"
xdotool key Left
expect_pixel 100 100 "254,0,0" "Left steps the red slider down"

# The green switch: a click, then one tick a second later.
xdotool mousemove $((cx + 380)) $((cy + 264)) click 1
expect_pixel 100 100 "254,10,0" "a tick of the green timer"
# Minimised through the window manager and restored, the program comes back with the focus on
# the green switch, and the timer has gone on meanwhile.
xdotool windowminimize --sync "$win"
sleep 1.1
xdotool windowactivate --sync "$win"
sleep 0.2
green=$(pixel 100 100 | cut -d, -f2)
[ "$green" -ge 20 ] || fail "the green timer did not go on while minimised (green $green)"
# Space on the switch that still has the focus stops its timer; three Tabs reach the button;
# Enter resets, and the colour screen stays black since no timer runs any more.
xdotool key space Tab Tab Tab Return
expect_pixel 100 100 "0,0,0" "Enter on the reset button"
sleep 1.1
expect_pixel 100 100 "0,0,0" "Space reached the restored switch and stopped its timer"

# Another window takes the focus: the button's default frame and its focus dots go, and come back
# with the activation, the focus still on the button.
expect_pixel 8 352 "0,0,0" "the focused button's default frame"
xmessage -geometry +700+600 other >"$work/other.log" 2>&1 &
other_pid=$!
helpers+=("$other_pid")
other=$(timeout 10 xdotool search --sync --onlyvisible --class xmessage | head -n1) || fail "no second window"
xdotool windowactivate --sync "$other"
expect_pixel 8 352 "255,255,255" "no default frame while another window is active"
end_helper "$other_pid"
xdotool windowactivate --sync "$win"
expect_pixel 8 352 "0,0,0" "the default frame back with the activation"

# Alt+F4 ends it with exit code 0. A run without faults prints nothing: no warning from Qt (as the one it gives when its
# application object is made on a thread other than the one it took for the main thread).
close_with_alt_f4

# Closed while every switch runs: the timers end with the window, quietly (Qt warned of each
# timer stopped twice).
"$exe" >"$work/app.log" 2>&1 &
app_pid=$!
win=$(timeout 10 xdotool search --sync --onlyvisible --name 'RGB' | head -n1)
[ -n "$win" ] || fail "no window the second time"
sleep 0.3
client_area "$win"
for at in "380 232" "380 264" "380 297" "14 332"; do
  read -r x y <<<"$at"
  xdotool mousemove $((cx + x)) $((cy + y)) click 1
done
sleep 1.2
[ "$(pixel 100 100)" != "0,0,0" ] || fail "no switch climbs"
close_with_alt_f4 "with the switches on"
echo "e2e: 2 passed, 0 failed"
