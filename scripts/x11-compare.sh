#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Shows two builds of the program under Xvfb and openbox, drives each through the same states
# with xdotool and compares the client area's pixels state by state (ImageMagick):
#
#   scripts/x11-compare.sh OLD_RGBMODEL NEW_RGBMODEL [DPI...]
#
# DPI values set Xft.dpi as a desktop does (Qt's own scaling off, so the program's density rule
# governs); none: 96. The states: the start, keys on each slider (two- and one-digit hexadecimal
# numbers), the focus on a slider, a switch and the button, the grey shades on, a held arrow, a
# held track, a held switch with the pointer on and off it, a held button. Held states are shot
# before the first repeat; the switches' timers run from the grey shades on, so the few states
# after them can differ by a tick. Prints each state's count of differing pixels; exits 1 if any
# state differs.
set -uo pipefail
old=$1 new=$2
shift 2
dpis=("${@:-96}")
top=$(cd "$(dirname "$0")/.." && pwd)
# Both decode the pictures with libjpeg's plain C code, as the program does since every edition
# shows the same pixels; an older build would take the SIMD code otherwise.
export JSIMD_FORCENONE=1
out=$(mktemp -d)
status=0

shots() { # exe folder dpi
  local exe=$1 dir=$2 dpi=$3 work
  work=$(mktemp -d)
  mkdir -p "$dir"
  (
    export XDG_RUNTIME_DIR=$work/xdg && mkdir -m 700 "$XDG_RUNTIME_DIR"
    . "$top/scripts/lib/display.sh"
    trap 'stop_display; wait 2>/dev/null' EXIT
    start_xvfb || exit 1
    echo "Xft.dpi: $dpi" | xrdb -merge
    start_openbox || exit 1
    unset QT_QPA_PLATFORM
    QT_ENABLE_HIGHDPI_SCALING=0 "$exe" >"$work/app.log" 2>&1 &
    app_pid=$!
    win=$(timeout 10 xdotool search --sync --onlyvisible --name 'RGB' | head -n1)
    sleep 0.5
    client_area "$win"
    # Control places scale with the window (designed for a 514-pixel-wide client area).
    at() { echo $((cx + $1 * width / 514)) $((cy + $2 * height / 394)); }
    shot() { sleep "${2:-0.35}"; import -window root -crop "${width}x${height}+$cx+$cy" +repage "$dir/$1.png"; }
    shot 01_start
    xdotool key End; shot 02_red_255
    xdotool key Tab; for _ in $(seq 10); do xdotool key Right; done; shot 03_green_10
    xdotool key Tab Next; shot 04_blue_25_focused
    xdotool key Tab; shot 05_switch_focused
    xdotool key Tab Tab Tab space; shot 06_grey_on_focused
    xdotool key Tab; shot 07_button_focused
    xdotool mousemove $(at 229 234) mousedown 1; shot 08_arrow_held 0.1; xdotool mouseup 1
    xdotool mousemove $(at 107 260) mousedown 1; shot 09_track_held 0.15; xdotool mouseup 1
    xdotool mousemove $(at 380 232) mousedown 1; shot 10_switch_held
    xdotool mousemove $(at 300 100); shot 11_switch_held_pointer_off; xdotool mouseup 1
    xdotool mousemove $(at 108 364) mousedown 1; shot 12_button_held; xdotool mouseup 1
    xdotool key alt+F4
    wait "$app_pid"
  )
  rm -rf "$work"
}

for dpi in "${dpis[@]}"; do
  shots "$old" "$out/old-$dpi" "$dpi"
  shots "$new" "$out/new-$dpi" "$dpi"
  for f in "$out/old-$dpi"/*.png; do
    n=$(basename "$f" .png)
    d=$(compare -metric AE "$f" "$out/new-$dpi/$n.png" null: 2>&1)
    echo "$dpi dpi $n: $d differing pixels"
    [ "$d" = 0 ] || status=1
  done
done
echo "pictures in $out"
exit $status
