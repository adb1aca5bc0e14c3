# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the scripts that run the Windows program under Wine. Source it with WINEPREFIX set.

# The Windows default colour scheme, by the names the registry stores a user's scheme under
# (HKCU\Control Panel\Colors), in index order 0..30.
scheme_names=(Scrollbar Background ActiveTitle InactiveTitle Menu Window WindowFrame MenuText WindowText
  TitleText ActiveBorder InactiveBorder AppWorkspace Hilight HilightText ButtonFace ButtonShadow GrayText
  ButtonText InactiveTitleText ButtonHilight ButtonDkShadow ButtonLight InfoText InfoWindow
  ButtonAlternateFace HotTrackingColor GradientActiveTitle GradientInactiveTitle MenuHilight MenuBar)
default_scheme=("200 200 200" "0 0 0" "153 180 209" "191 205 219" "240 240 240" "255 255 255" "100 100 100"
  "0 0 0" "0 0 0" "0 0 0" "180 180 180" "244 247 252" "171 171 171" "0 120 215" "255 255 255" "240 240 240"
  "160 160 160" "109 109 109" "0 0 0" "0 0 0" "255 255 255" "105 105 105" "227 227 227" "0 0 0"
  "255 255 225" "0 0 0" "0 102 204" "185 209 234" "215 228 242" "0 120 215" "240 240 240")

# Writes a .reg file setting the colour scheme: the default one, with "index=R G B" overrides.
write_scheme_reg() {
  local out=$1
  shift
  local colours=("${default_scheme[@]}")
  for o in "$@"; do colours[${o%%=*}]=${o#*=}; done
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Control Panel\\Colors]\r\n'
    for i in "${!scheme_names[@]}"; do printf '"%s"="%s"\r\n' "${scheme_names[$i]}" "${colours[$i]}"; done
  } >"$out"
}

# Makes the prefix once: Wine draws the window frames itself, as Windows does, instead of
# leaving them to an X window manager (and closing a window then waits for none), the classic
# look is on, and the colour scheme is the Windows default one.
prepare_wine_prefix() {
  local log=$1
  # A 64-bit prefix made before Wine's 32-bit half (wine32) was installed has no 32-bit system
  # files, and with wine32 present every start goes through the 32-bit loader first and fails
  # ("could not load kernel32.dll"); Wine cannot add them afterwards, so it is made again.
  if [ -x /usr/lib/wine/wine ] && [ -d "$WINEPREFIX/drive_c/windows/syswow64" ] &&
    [ ! -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ]; then
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
  fi
  if [ ! -f "$WINEPREFIX/.rgb-ready" ]; then
    wineboot --init </dev/null >"$log" 2>&1
    local reg="$WINEPREFIX/rgb-setup.reg"
    write_scheme_reg "$reg"
    printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="N"\r\n' >>"$reg"
    printf '\r\n[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager]\r\n"ThemeActive"="0"\r\n' >>"$reg"
    wine regedit /S "$(winepath -w "$reg")" </dev/null >>"$log" 2>&1
    wineserver -w
    touch "$WINEPREFIX/.rgb-ready"
  fi
  # Debian's Wine looks for its own fonts (fonts-wine) at a path it cannot open (its data
  # folder followed by "\..\fonts"), so the frame's buttons, drawn with Marlett, would show
  # letters ("r" for the close box), and captions and boxes, in Tahoma, would take whatever face
  # the fonts of the machine offer instead: the prefix's Fonts folder gets them, as Windows has
  # them there. Checked on every run, so that a prefix made before gets them too.
  local font fonts="$WINEPREFIX/drive_c/windows/Fonts"
  for font in marlett.ttf tahoma.ttf tahomabd.ttf; do
    if [ -f "/usr/share/wine/fonts/$font" ] && [ -d "$fonts" ] && [ ! -f "$fonts/$font" ]; then
      cp "/usr/share/wine/fonts/$font" "$fonts/$font"
    fi
  done
}

# The server runs for the whole run, started with no terminal attached: a server that a test
# started would hold CTest's pipes open.
start_wine_server() {
  wineserver -p </dev/null >/dev/null 2>&1
  wine cmd /c exit </dev/null >/dev/null 2>&1
}
