#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` lays out, checked as the desktop would read it: exactly the expected
# files; a menu entry and AppStream data the validators accept and that point at each other, at
# the icons and at the program; icons of the right sizes made from the roses; manual pages man
# reads without a warning; and the window class of the running program matching the entry.
set -uo pipefail
build=$1
app_id=io.github.rgbmodel.RgbModel
work=$(mktemp -d)
prefix=$work/usr
cleanup() {
  [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null
  [ -n "${x_pid:-}" ] && kill "$x_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
passed=0
failed=0
check() { # what, then a command that must succeed
  local what=$1
  shift
  if "$@" >"$work/out" 2>&1; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL: $what"
    sed 's/^/    /' "$work/out"
  fi
}
need() { command -v "$1" >/dev/null || { echo "FAIL: $1 missing (Debian package $2)"; exit 1; }; }
need desktop-file-validate desktop-file-utils
need appstreamcli appstream
need identify imagemagick
need man man-db
need xdotool xdotool
need Xvfb xvfb

cmake --install "$build" --prefix "$prefix" --component rgbmodel >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1; }

sizes="16 22 24 32 48 64 128 256"
expected=$(
  {
    echo bin/rgbmodel
    echo share/applications/$app_id.desktop
    echo share/metainfo/$app_id.metainfo.xml
    for s in $sizes; do echo share/icons/hicolor/${s}x$s/apps/$app_id.png; done
    echo share/man/man1/rgbmodel.1.gz
    echo share/man/ru/man1/rgbmodel.1.gz
    echo share/doc/rgbmodel/copyright
    echo share/doc/rgbmodel/changelog.gz
  } | sort
)
check "installed files" diff <(echo "$expected") <(cd "$prefix" && find . -type f -printf '%P\n' | sort)
check "the program is executable" test -x "$prefix/bin/rgbmodel"

# ------------------------------------------------------------------------------ the menu entry
entry=$prefix/share/applications/$app_id.desktop
# Not even a hint: one main category, so the program shows once in a menu.
check "desktop-file-validate, silent" bash -c "out=\$(desktop-file-validate '$entry' 2>&1); rc=\$?; echo \"\$out\"; [ \$rc = 0 ] && [ -z \"\$out\" ]"
key() { sed -n "s/^$1=//p" "$entry"; }
expect_key() { # key, value
  check "entry $1=$2" test "$(key "$(sed 's/[][]/\\&/g' <<<"$1")")" = "$2"
}
expect_key Type Application
expect_key Name "Цветовая модель RGB"
expect_key "Name[en]" "RGB colour model"
expect_key Exec rgbmodel
expect_key Icon $app_id
expect_key Terminal false
expect_key Categories "Education;ComputerScience;"
check "entry has a Russian and an English comment" test -n "$(key Comment)" -a -n "$(key 'Comment\[en\]')"
check "the entry starts the installed program" test -x "$prefix/bin/$(key Exec)"
check "every icon size is there for the entry's Icon" bash -c \
  "for s in $sizes; do test -f '$prefix/share/icons/hicolor/'\$s'x'\$s'/apps/$(key Icon).png' || exit 1; done"

# ---------------------------------------------------------------------------------- AppStream
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
check "appstreamcli validate --no-net" appstreamcli validate --no-net --strict "$metainfo"
# The tree as a software centre sees it: the launchable must name an entry that is there.
check "appstreamcli validate-tree --no-net" appstreamcli validate-tree --no-net --strict "$work"
check "the component id is the desktop id" grep -q "<id>$app_id</id>" "$metainfo"
check "the project licence: the program's and the embedded face's" \
  grep -q "<project_license>GPL-3.0-or-later AND LGPL-2.1-or-later</project_license>" "$metainfo"
check "the copyright file names the program's licence" grep -q "^License: GPL-3+" "$prefix/share/doc/rgbmodel/copyright"

# ------------------------------------------------------------------------------------- icons
# Square at each size; the picture (wider than tall) is padded, not stretched, so the top and
# bottom rows stay clear while the middle carries the roses.
for s in $sizes; do
  png=$prefix/share/icons/hicolor/${s}x$s/apps/$app_id.png
  check "icon $s is ${s}x$s and not opaque" test "$(identify -format '%wx%h %[opaque]' "$png")" = "${s}x$s false"
  check "icon $s: top and bottom rows clear, middle row drawn" bash -c "
    row() { convert '$png' -crop ${s}x1+0+\$1 +repage -alpha extract -format '%[fx:maxima]' info:; }
    [ \"\$(row 0)\" = 0 ] && [ \"\$(row $((s - 1)))\" = 0 ] && [ \"\$(row $((s / 2)))\" = 1 ]"
done
# Blown up from 50 px, the largest icon keeps the source's colours: its average over the
# drawn pixels is the source's, within rounding.
check "icon 256 looks like resources/mainicon.png" bash -c "
  mean() { convert \"\$1\" -background black -alpha remove -resize 1x1! -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:; }
  read -r r1 g1 b1 < <(mean '$(dirname "$0")/../../resources/mainicon.png' | tr ' ' '\n' | paste -sd' ')
  read -r r2 g2 b2 < <(convert '$prefix/share/icons/hicolor/256x256/apps/$app_id.png' -crop 256x212+0+22 +repage png:- | mean png:- )
  for p in \"\$r1 \$r2\" \"\$g1 \$g2\" \"\$b1 \$b2\"; do set -- \$p; d=\$((\$1 - \$2)); [ \${d#-} -le 6 ] || { echo \"\$r1,\$g1,\$b1 vs \$r2,\$g2,\$b2\"; exit 1; }; done"

# ------------------------------------------------------------------------ manual pages, docs
for page in man1/rgbmodel.1.gz ru/man1/rgbmodel.1.gz; do
  # As lintian reads them: any groff warning on stderr is a fault.
  check "man $page reads without warnings" bash -c "
    out=\$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z '$prefix/share/man/$page' 2>&1 >/dev/null)
    [ -z \"\$out\" ] || { echo \"\$out\"; exit 1; }"
done
check "changelog is gzip without a name or time stamp" bash -c \
  "gzip -t '$prefix/share/doc/rgbmodel/changelog.gz' && [ \"\$(od -An -tx1 -j4 -N4 '$prefix/share/doc/rgbmodel/changelog.gz' | tr -d ' ')\" = 00000000 ]"

# ------------------------------------------------------------------ the running program's class
. "$(dirname "$0")/../../scripts/lib/display.sh"
start_xvfb || { echo "FAIL: Xvfb did not start"; exit 1; }
export XDG_RUNTIME_DIR=$work/xdg
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
"$prefix/bin/rgbmodel" >"$work/app.log" 2>&1 &
app_pid=$!
win=$(timeout 15 xdotool search --sync --onlyvisible --name RGB | head -n1)
if [ -n "$win" ]; then
  class=$(xprop -id "$win" WM_CLASS | sed -n 's/.*= ".*", "\(.*\)"/\1/p')
  check "StartupWMClass matches the window's class ($class)" test "$(key StartupWMClass)" = "$class"
else
  check "the installed program shows its window" false
fi

echo "packaging: $passed passed, $failed failed"
[ "$failed" = 0 ]
