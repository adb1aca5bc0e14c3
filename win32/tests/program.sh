#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real rgbmodel.exe under Wine, asked about and driven by winprobe.exe (a Win32 helper of
# ours), on the display and in the Wine prefix of the run (scripts/windows.sh test).
#   program.sh <case> <build dir> <source dir>
# Cases: window (frame, place, taskbar window, icon, start pixels, screen reader, keys, a climbing
# switch, close), scheme (another colour scheme is followed; the session end), density (a screen
# of 120 ppi), startup-error (the box, exit 1), installer (silent install, Start-menu entry, the
# installed program, uninstall).
set -uo pipefail
case_name=$1
build=$2
src=$3
probe="$build/tests/winprobe.exe"
pixcheck="$build/tests/rgb_pixcheck"
golden="$src/tests/render/golden"
tmp=$(mktemp -d "$build/program-test.XXXXXX")
. "$src/win32/tests/wine-lib.sh"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# expect <what> <actual> <expected>
expect() {
  if [ "$2" = "$3" ]; then echo "ok: $1"; else fail "$1: got '$2', expected '$3'"; fi
}
probe() { wine "$probe" "$@" </dev/null 2>/dev/null | tr -d '\r'; }
field() { grep -m1 "^$1=" <<<"$2" | cut -d= -f2-; }

app_pid=
start_program() {
  wine "$1" </dev/null >"$tmp/program.log" 2>&1 &
  app_pid=$!
}
# Waits for the program to end; its exit code in $exit_code.
exit_code=
finish_program() {
  wait "$app_pid"
  exit_code=$?
  app_pid=
}
cleanup() {
  if [ -n "$app_pid" ]; then
    probe close >/dev/null
    wait "$app_pid" 2>/dev/null
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT

# A client pixel of a fresh capture, RRGGBB.
pixel() {
  probe capture "$(winepath -w "$tmp/now.ppm")" >/dev/null
  "$pixcheck" pixel "$tmp/now.ppm" "$1" "$2"
}

case "$case_name" in
window)
  start_program "$build/rgbmodel.exe"
  info=$(probe window 20000)
  expect "frame styles" "$(field styles "$info")" "WS_POPUP WS_CAPTION WS_SYSMENU WS_EX_DLGMODALFRAME WS_EX_WINDOWEDGE"
  expect "outer top-left corner" "$(field outer "$info")" "223,115"
  expect "client area" "$(field client "$info")" "514x394"
  expect "caption" "$(field caption "$info")" "Цветовая модель RGB"
  expect "shown normal" "$(field state "$info")" "normal"
  expect "active" "$(field active "$info")" "1"
  expect "no icon of its own" "$(field own_icon "$info")" "0"
  # The taskbar button's window: unowned, shown, with the application title.
  expect "taskbar title" "$(field owner_caption "$info")" "rgbmodel"
  expect "taskbar window shown" "$(field owner_visible "$info")" "1"
  expect "taskbar window unowned" "$(field owner_unowned "$info")" "1"
  icon=$(probe icon "$(winepath -w "$build/rgbmodel.exe")")
  expect "icon resource" "$(field icon_images "$icon"):$(field icon0 "$icon"):$(field icon_loads "$icon")" "1:50x42 8bpp:1"
  expect "version information" "$(field version_ProductName "$icon") $(field version_FileVersion "$icon") $(field version_OriginalFilename "$icon")" \
    "Цветовая модель RGB 1.0 rgbmodel.exe"

  probe capture "$(winepath -w "$tmp/start.ppm")" >/dev/null
  result=$("$pixcheck" compare "$tmp/start.ppm" "$golden/opened.png" "$build/window-start.png")
  expect "start pixels as the renderer's golden image" "$result" "differing=0 box=0,0,0,0"

  acc=$(probe accessible)
  expect "screen reader: children" "$(field children "$acc")" "9"
  expect "screen reader: red slider" "$(field child2 "$acc")" "slider|Красный|0 = 0|focused "
  expect "screen reader: grey switch" "$(field child8 "$acc")" "check button|Оттенки серого цвета||"
  expect "screen reader: button" "$(field child9 "$acc")" "push button|Автовозвращение||"
  # What a screen reader may do: set a slider's value, toggle a switch (and back), press.
  expect "screen reader sets blue" "$(field result "$(probe accessible-do 4 300)")" "ok"
  expect "blue clamped to its end" "$(field child4 "$(probe accessible)")" "slider|Синий|255 = FF|"
  expect "screen reader toggles the blue switch" "$(field result "$(probe accessible-do 7)")" "ok"
  expect "blue switch checked" "$(field child7 "$(probe accessible)")" "check button|Автоувеличение синего||checked "
  probe accessible-do 7 >/dev/null
  expect "screen reader presses the button" "$(field result "$(probe accessible-do 9)")" "ok"
  expect "the button reset blue" "$(field child4 "$(probe accessible)")" "slider|Синий|0 = 0|"
  expect "the focus stayed on red" "$(field child2 "$(probe accessible)")" "slider|Красный|0 = 0|focused "

  # End on the focused red slider: 255, the colour screen red.
  probe keys 0x23 >/dev/null
  expect "End: red slider" "$(field child2 "$(probe accessible)")" "slider|Красный|255 = FF|focused "
  expect "End: colour screen" "$(pixel 146 90)" "FF0000"
  # Tab to the green slider; seven more Tabs wrap round to the button, Shift+Tab back once.
  probe keys 0x09 >/dev/null
  expect "Tab: green slider focused" "$(field child3 "$(probe accessible)")" "slider|Зелёный|0 = 0|focused "
  probe keys 0x09 0x09 0x09 0x09 0x09 0x09 0x09 0x09+shift >/dev/null
  expect "Tabs: button focused" "$(field child9 "$(probe accessible)")" "push button|Автовозвращение||focused "
  # Enter on the button resets the sliders.
  probe keys 0x0D >/dev/null
  expect "Enter on the button: red back to 0" "$(field child2 "$(probe accessible)")" "slider|Красный|0 = 0|"
  expect "Enter on the button: colour screen black" "$(pixel 146 90)" "000000"

  # The green thumb dragged far right of the window: the window keeps the pointer (capture) and
  # the slider stops at its end; the focus goes to the slider pressed.
  probe drag 27 260 700 300 >/dev/null
  expect "dragged green thumb" "$(field child3 "$(probe accessible)")" "slider|Зелёный|255 = FF|focused "
  probe drag 220 260 -200 260 >/dev/null
  expect "dragged back" "$(field child3 "$(probe accessible)")" "slider|Зелёный|0 = 0|focused "

  # A climbing switch: red goes up by 10 a second, through 10 and 20.
  probe click 400 232 >/dev/null
  expect "switch checked" "$(field child5 "$(probe accessible)")" "check button|Автоувеличение красного||focused checked "
  seen=
  for _ in $(seq 60); do
    red=$(field child2 "$(probe accessible)" | cut -d'|' -f3)
    case "$red" in "0 = 0"|"10 = A") ;; *) break ;; esac
    [ "$red" = "10 = A" ] && seen=1
    sleep 0.1
  done
  expect "red climbed by 10" "$seen" "1"
  expect "red climbed by 10 again" "$red" "20 = 14"

  probe close >/dev/null
  finish_program
  expect "closed: exit code" "$exit_code" "0"
  probe gone 5000 && echo "ok: no window left" || fail "a window is left"
  ;;

scheme)
  # Another scheme, stored as a user's is: the window colour and the grey switch's strip follow.
  write_scheme_reg "$tmp/other.reg" "28=255 255 0" "11=0 128 128"
  write_scheme_reg "$tmp/default.reg"
  wine regedit /S "$(winepath -w "$tmp/other.reg")" </dev/null >/dev/null 2>&1
  start_program "$build/rgbmodel.exe"
  probe window 20000 >/dev/null
  expect "window colour from the scheme" "$(pixel 510 390)" "FFFF00"
  expect "grey switch's strip from the scheme" "$(pixel 200 330)" "008080"
  probe close >/dev/null
  finish_program
  expect "closed: exit code" "$exit_code" "0"
  wine regedit /S "$(winepath -w "$tmp/default.reg")" </dev/null >/dev/null 2>&1
  start_program "$build/rgbmodel.exe"
  probe window 20000 >/dev/null
  expect "default scheme again" "$(pixel 510 390)" "D7E4F2"
  # The session ends: the program agrees at once and ends, exit code 0.
  expect "session end agreed" "$(field agreed "$(probe endsession)")" "1"
  finish_program
  expect "after the session end: exit code" "$exit_code" "0"
  ;;

density)
  # A screen of 120 pixels per inch, set where a user sets it: the layout follows the form's rule
  # once at start-up, crisp in the face's larger strike, the window still at 223, 115.
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 120 /f </dev/null >/dev/null 2>&1
  start_program "$build/rgbmodel.exe"
  info=$(probe window 20000)
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f </dev/null >/dev/null 2>&1
  expect "scaled client area" "$(field client "$info")" "633x485"
  expect "outer top-left corner" "$(field outer "$info")" "223,115"
  probe capture "$(winepath -w "$tmp/n16.ppm")" >/dev/null
  result=$("$pixcheck" compare "$tmp/n16.ppm" "$golden/n16_opened.png" "$build/window-120ppi.png")
  expect "pixels as the renderer's golden image at 120 ppi" "$result" "differing=0 box=0,0,0,0"
  # Closed from the keyboard: Alt+F4.
  probe keys 0x73+alt >/dev/null
  finish_program
  expect "closed: exit code" "$exit_code" "0"
  ;;

startup-error)
  start_program "$build/app/rgbmodel-broken.exe"
  box=$(probe box 20000)
  expect "box caption" "$(field box_caption "$box")" "Application Error"
  text=$(field box_text "$box")
  case "$text" in
    "Exception EJPEG in module rgbmodel-broken.exe./"*) echo "ok: box text ($text)" ;;
    *) fail "box text: '$text'" ;;
  esac
  expect "box has no owner window" "$(field box_owner "$box")" "0"
  finish_program
  expect "after the box: exit code" "$exit_code" "1"
  ;;

installer)
  setup="$build/rgbmodel-setup.exe"
  dir="$(winepath -u 'C:\Program Files\RgbModel')"
  menu="$(winepath -u 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs')/Цветовая модель RGB.lnk"
  key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\RgbModel'
  # The installer is a 64-bit program and writes the 64-bit view; `wine reg` is the 32-bit
  # reg.exe wherever wine32 is installed, and would look in the other view without /reg:64.
  wine "$setup" /S </dev/null >/dev/null 2>&1
  [ -f "$dir/rgbmodel.exe" ] && echo "ok: program installed" || fail "no $dir/rgbmodel.exe"
  [ -f "$dir/uninstall.exe" ] && echo "ok: uninstaller installed" || fail "no uninstaller"
  [ -f "$menu" ] && echo "ok: Start-menu entry" || fail "no Start-menu entry $menu"
  cmp -s "$dir/rgbmodel.exe" "$build/rgbmodel.exe" && echo "ok: the same program" || fail "installed program differs"
  wine reg query "$key" /v UninstallString /reg:64 </dev/null 2>/dev/null | grep -q "uninstall.exe" \
    && echo "ok: listed among installed programs" || fail "no uninstall entry"
  start_program "$dir/rgbmodel.exe"
  expect "installed program: caption" "$(field caption "$(probe window 20000)")" "Цветовая модель RGB"
  probe close >/dev/null
  finish_program
  expect "installed program: exit code" "$exit_code" "0"
  wine "$dir/uninstall.exe" /S </dev/null >/dev/null 2>&1
  # The uninstaller runs from a copy of itself and returns at once: wait for the files to go.
  for _ in $(seq 100); do [ -e "$dir" ] || [ -e "$menu" ] || break; sleep 0.1; done
  [ -e "$dir" ] && fail "$dir is left" || echo "ok: program folder removed"
  [ -e "$menu" ] && fail "Start-menu entry is left" || echo "ok: Start-menu entry removed"
  wine reg query "$key" /reg:64 </dev/null >/dev/null 2>&1 && fail "uninstall entry is left" || echo "ok: uninstall entry removed"
  ;;
*)
  echo "unknown case $case_name" >&2
  exit 2
  ;;
esac

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
