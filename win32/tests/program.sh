#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real rgbmodel.exe under Wine, asked about and driven by winprobe.exe (a Win32 helper of
# ours), on the display and in the Wine prefix of the run (scripts/windows.sh test).
#   program.sh <case> <build dir> <source dir> [file]
# Cases: window (frame, place, taskbar window, icon, start pixels, screen reader, keys, a climbing
# switch, close; [file] another program file, e.g. the x86 build's), window-menu (Alt+Space:
# shown, closed, Move, Close), scheme (another colour scheme is followed; the session end),
# density (a screen of 120 ppi), startup-error (the box, exit 1), installer (silent install,
# Start-menu entry, the installed program; update and uninstall refused while it is open, silently
# and by the box, both done once it is closed; [file] the setup file when it is not the build's),
# clipboard (colour codes out and in through the system clipboard, winprobe as the other program).
set -uo pipefail
case_name=$1
build=$2
src=$3
file=${4:-}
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
  program=${file:-$build/rgbmodel.exe}
  start_program "$program"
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
  icon=$(probe icon "$(winepath -w "$program")")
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

clipboard)
  start_program "$build/rgbmodel.exe"
  probe window 20000 >/dev/null
  # End on the focused red slider, then Ctrl+C: the other program reads the code; the window's
  # pixels are what they were.
  probe keys 0x23 >/dev/null
  probe capture "$(winepath -w "$tmp/before.ppm")" >/dev/null
  probe keys 0x43+ctrl >/dev/null
  expect "Ctrl+C: the clipboard's text" "$(field text "$(probe clipboard-get)")" "#FF0000"
  probe capture "$(winepath -w "$tmp/after.ppm")" >/dev/null
  cmp -s "$tmp/before.ppm" "$tmp/after.ppm" && echo "ok: the copy changed no pixel" || fail "the copy changed the window"
  expect "the focus stayed on red" "$(field child2 "$(probe accessible)")" "slider|Красный|255 = FF|focused "
  probe keys 0x25 0x2D+ctrl >/dev/null
  expect "Ctrl+Insert: the clipboard's text" "$(field text "$(probe clipboard-get)")" "#FE0000"

  # Codes another program put there, pasted from the button.
  probe keys 0x09 0x09 0x09 0x09 0x09 0x09 0x09 >/dev/null
  probe clipboard-set "  #00ff80 " >/dev/null
  probe keys 0x56+ctrl >/dev/null
  expect "Ctrl+V: the colour screen" "$(pixel 146 90)" "00FF80"
  expect "Ctrl+V: green" "$(field child3 "$(probe accessible)")" "slider|Зелёный|255 = FF|"
  expect "Ctrl+V: the button keeps the focus" "$(field child9 "$(probe accessible)")" "push button|Автовозвращение||focused "
  probe clipboard-set "rgb(10, 20, 30)" >/dev/null
  probe keys 0x2D+shift >/dev/null
  expect "Shift+Insert: the colour screen" "$(pixel 146 90)" "0A141E"
  # What a screen reader is told after the paste: the new values.
  expect "told after the paste" "$(field description "$(probe accessible)")" "красный 10 = A, зелёный 20 = 14, синий 30 = 1E"

  # No code, or no text at all: nothing moves and no box opens.
  probe capture "$(winepath -w "$tmp/before.ppm")" >/dev/null
  for text in "hello" "#12345" "rgb(300, 0, 0)"; do
    probe clipboard-set "$text" >/dev/null
    probe keys 0x56+ctrl >/dev/null
  done
  probe clipboard-other >/dev/null
  probe keys 0x56+ctrl 0x2D+shift >/dev/null
  probe capture "$(winepath -w "$tmp/after.ppm")" >/dev/null
  cmp -s "$tmp/before.ppm" "$tmp/after.ppm" && echo "ok: the refused pastes changed no pixel" || fail "a refused paste changed the window"
  expect "no box after the refused pastes" "$(field error "$(probe box 500)")" "no box"
  expect "the other program's own format is left" "$(field has_text "$(probe clipboard-get)")" "0"

  probe close >/dev/null
  finish_program
  expect "closed: exit code" "$exit_code" "0"
  ;;

window-menu)
  # The window menu from the keyboard, as on any window. Wine's menu in English: Move, Close.
  LC_ALL=C.UTF-8 start_program "$build/rgbmodel.exe"
  before=$(field outer "$(probe window 20000)")
  probe keys 0x20+alt >/dev/null
  expect "Alt+Space: the window menu shows" "$(field menu "$(probe menu 3000)")" "1"
  probe keys 0x1B >/dev/null
  expect "Escape: the menu closes" "$(field menu "$(probe menu 300)")" "0"
  expect "Alt+Space left the red slider alone" "$(field child2 "$(probe accessible)")" "slider|Красный|0 = 0|focused "
  # Wine then keeps the menu's keyboard mode on the frame (its menu loop, not the window): a
  # second Escape leaves it, and the window's own keys reach it again.
  probe keys 0x1B 0x23 >/dev/null
  expect "End after the menu: red slider" "$(field child2 "$(probe accessible)")" "slider|Красный|255 = FF|focused "
  # Move from the menu: the arrows move the window, not the slider; Enter ends the move.
  probe keys 0x20+alt 0x4D 0x25 0x25 0x0D >/dev/null
  after=$(field outer "$(probe window 2000)")
  [ -n "$after" ] && [ "$after" != "$before" ] && echo "ok: moved from the menu ($before -> $after)" \
    || fail "Alt+Space, M, Left, Left, Enter: the window stayed at '$after'"
  expect "the move left the red slider alone" "$(field child2 "$(probe accessible)")" "slider|Красный|255 = FF|focused "
  probe keys 0x20+alt 0x43 >/dev/null
  finish_program
  expect "Alt+Space, C: exit code" "$exit_code" "0"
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
  setup=${file:-$build/rgbmodel-setup.exe}
  dir="$(winepath -u 'C:\Program Files\RgbModel')"
  menu="$(winepath -u 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs')/Цветовая модель RGB.lnk"
  key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\RgbModel'
  # The entry is in the 64-bit registry on 64-bit Windows; Wine's reg is the 32-bit one there.
  reg_view=()
  [ -d "$(winepath -u 'C:\windows\syswow64')" ] && reg_view=(/reg:64)
  reg() { wine reg "$@" "${reg_view[@]}" </dev/null 2>&1 | tr -d '\r'; }
  wine "$setup" /S </dev/null >/dev/null 2>&1
  expect "silent install: exit code" "$?" "0"
  [ -f "$dir/rgbmodel.exe" ] && echo "ok: program installed" || fail "no $dir/rgbmodel.exe"
  [ -f "$dir/uninstall.exe" ] && echo "ok: uninstaller installed" || fail "no uninstaller"
  [ -f "$menu" ] && echo "ok: Start-menu entry" || fail "no Start-menu entry $menu"
  # The program built for this Windows (the prefix's and the build's architecture).
  cmp -s "$dir/rgbmodel.exe" "$build/rgbmodel.exe" && echo "ok: the same program" || fail "installed program differs"
  reg query "$key" /v UninstallString | grep -q "uninstall.exe" \
    && echo "ok: listed among installed programs" || fail "no uninstall entry"
  start_program "$dir/rgbmodel.exe"
  expect "installed program: caption" "$(field caption "$(probe window 20000)")" "Цветовая модель RGB"

  # With the program open, an update and an uninstall change nothing and say so. What would show
  # a change: the files' times (set back here) and the entry's version (set back too).
  touch -d 2001-01-01 "$dir/rgbmodel.exe" "$dir/uninstall.exe"
  reg add "$key" /v DisplayVersion /d 0.9 /f >/dev/null
  # The box or dialog that shows once the one named ($1, its box_window) has gone, left open.
  next_box() {
    local b
    for _ in $(seq 100); do
      b=$(probe box 20000 none)
      [ "$(field box_window "$b")" != "$1" ] && break
      sleep 0.1
    done
    echo "$b"
  }
  installed_state() {
    stat -c '%n %Y %s' "$dir/rgbmodel.exe" "$dir/uninstall.exe" "$menu" 2>&1
    reg query "$key" /v DisplayVersion | grep DisplayVersion
  }
  before=$(installed_state)
  wine "$setup" /S </dev/null >/dev/null 2>&1
  expect "silent update while open: exit code" "$?" "3"
  expect "silent update while open: nothing changed" "$(installed_state)" "$before"
  # The uninstaller hands its work to a copy of itself and returns at once; run in place from a
  # copy (_?=) it does the work itself and returns its own exit code. _?= takes the rest of the
  # command line unquoted, so here the folder's short name, without a space.
  cp "$dir/uninstall.exe" "$tmp/uninstall.exe"
  in_place="_?=$(winepath -s 'C:\Program Files\RgbModel')"
  wine "$tmp/uninstall.exe" /S "$in_place" </dev/null >/dev/null 2>&1
  expect "silent uninstall while open: exit code" "$?" "3"
  expect "silent uninstall while open: nothing changed" "$(installed_state)" "$before"
  # Interactively the box asks to close the program: Cancel leaves everything as it is; Retry
  # with the program still open asks again; Retry once it is closed goes on to the wizard.
  wine "$setup" </dev/null >/dev/null 2>&1 &
  setup_pid=$!
  box=$(probe box 20000 cancel)
  case "$(field box_text "$box")" in
    *"сейчас открыта"*) echo "ok: setup's box asks to close the program" ;;
    *) fail "setup's box: '$(field box_text "$box")'" ;;
  esac
  wait "$setup_pid"
  expect "setup cancelled in the box: exit code" "$?" "3"
  expect "setup cancelled in the box: nothing changed" "$(installed_state)" "$before"
  wine "$tmp/uninstall.exe" "$in_place" </dev/null >/dev/null 2>&1 &
  setup_pid=$!
  box=$(probe box 20000 retry)
  case "$(field box_text "$box")" in
    *"сейчас открыта"*) echo "ok: uninstall's box asks to close the program" ;;
    *) fail "uninstall's box: '$(field box_text "$box")'" ;;
  esac
  box=$(next_box "$(field box_window "$box")")
  probe box 2000 cancel >/dev/null
  case "$(field box_text "$box")" in
    *"сейчас открыта"*) echo "ok: Retry with the program open asks again" ;;
    *) fail "uninstall's box after Retry: '$(field box_text "$box")'" ;;
  esac
  wait "$setup_pid"
  expect "uninstall cancelled in the box: exit code" "$?" "3"
  expect "uninstall cancelled in the box: nothing changed" "$(installed_state)" "$before"

  # A program file in use that no mark shows (a copy in another user's session): the same.
  probe close >/dev/null
  finish_program
  expect "installed program: exit code" "$exit_code" "0"
  wine "$probe" hold "$(winepath -w "$dir/rgbmodel.exe")" 30000 </dev/null >"$tmp/hold.log" 2>/dev/null &
  hold_pid=$!
  for _ in $(seq 100); do grep -q held=1 "$tmp/hold.log" && break; sleep 0.1; done
  wine "$setup" /S </dev/null >/dev/null 2>&1
  expect "silent update, file in use: exit code" "$?" "3"
  expect "silent update, file in use: nothing changed" "$(installed_state)" "$before"
  wine "$tmp/uninstall.exe" /S "$in_place" </dev/null >/dev/null 2>&1
  expect "silent uninstall, file in use: exit code" "$?" "3"
  expect "silent uninstall, file in use: nothing changed" "$(installed_state)" "$before"
  kill "$hold_pid" 2>/dev/null
  wait "$hold_pid" 2>/dev/null
  start_program "$dir/rgbmodel.exe"
  probe window 20000 >/dev/null
  # The program closed while the box shows: Retry goes on to the wizard (left with Cancel).
  wine "$setup" </dev/null >/dev/null 2>&1 &
  setup_pid=$!
  box=$(probe box 20000 none)
  probe close >/dev/null
  finish_program
  expect "installed program: exit code" "$exit_code" "0"
  probe box 2000 retry >/dev/null
  wizard=$(next_box "$(field box_window "$box")")
  probe box 2000 cancel >/dev/null
  case "$(field box_caption "$wizard"):$(field box_text "$wizard")" in
    *"сейчас открыта"*) fail "Retry with the program closed: the box again" ;;
    *"Цветовая модель RGB"*) echo "ok: Retry with the program closed: the wizard ($(field box_caption "$wizard"))" ;;
    *) fail "Retry with the program closed: '$(field box_caption "$wizard")'" ;;
  esac
  wait "$setup_pid"
  expect "wizard left: nothing changed" "$(installed_state)" "$before"
  # Closed: the update goes through.
  wine "$setup" /S </dev/null >/dev/null 2>&1
  expect "silent update once closed: exit code" "$?" "0"
  expect "updated entry" "$(reg query "$key" /v DisplayVersion | grep -o '1\.0$')" "1.0"
  [ "$(stat -c %Y "$dir/rgbmodel.exe")" != "$(date -d 2001-01-01 +%s)" ] && echo "ok: program file replaced" \
    || fail "the program file was not replaced"
  cmp -s "$dir/rgbmodel.exe" "$build/rgbmodel.exe" && echo "ok: the updated program" || fail "updated program differs"
  wine "$dir/uninstall.exe" /S </dev/null >/dev/null 2>&1
  expect "silent uninstall: exit code" "$?" "0"
  # The uninstaller runs from a copy of itself and returns at once: wait for the files to go.
  for _ in $(seq 100); do [ -e "$dir" ] || [ -e "$menu" ] || break; sleep 0.1; done
  [ -e "$dir" ] && fail "$dir is left" || echo "ok: program folder removed"
  [ -e "$menu" ] && fail "Start-menu entry is left" || echo "ok: Start-menu entry removed"
  reg query "$key" | grep -q DisplayName && fail "uninstall entry is left" || echo "ok: uninstall entry removed"
  ;;
*)
  echo "unknown case $case_name" >&2
  exit 2
  ;;
esac

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
