#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the real program under valgrind's memcheck on a private Xvfb with openbox: start, End and
# Left on the red slider, Tab to the green switch and Space, a timer tick or two, Alt+F4.
# Fails when memcheck reports an error or a definite leak that tests/valgrind/memcheck.supp does
# not suppress (that file holds library frames only), or when the run itself goes wrong.
#
#   RGB_BUILD_DIR=<build folder with rgbmodel, default build/> scripts/valgrind-run.sh
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${RGB_BUILD_DIR:-$top/build}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${RGB_CMAKE_FLAGS:-} || exit 1
fi
cmake --build "$build" -j"$(nproc)" --target rgbmodel || exit 1
exe=$build/rgbmodel

work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/xdg && mkdir -m 700 "$XDG_RUNTIME_DIR"
out=${RGB_VALGRIND_OUT:-$build/valgrind}
mkdir -p "$out"
rm -f "$out/memcheck.xml" "$out/app.log"
. "$(dirname "$0")/lib/display.sh"
cleanup() {
  stop_display
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -s "$out/app.log" ] && tail -n 20 "$out/app.log"; exit 1; }

start_xvfb || fail "Xvfb did not start"
start_openbox || fail "openbox did not start"

unset QT_QPA_PLATFORM
# glib's slice allocator keeps per-thread caches that are lost when a thread ends; with plain
# malloc memcheck sees each block for what it is.
export G_SLICE=always-malloc G_DEBUG=gc-friendly
start=$(date +%s)
# --child-silent-after-fork: libdbus forks a helper to look for a session bus; its copy of the
# process would otherwise write into the same XML.
valgrind --tool=memcheck --error-exitcode=99 --track-origins=yes \
  --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
  --suppressions="$top/tests/valgrind/memcheck.supp" --gen-suppressions=all \
  --child-silent-after-fork=yes --xml=yes --xml-file="$out/memcheck.xml" \
  "$exe" >"$out/app.log" 2>&1 &
app_pid=$!

# Start-up under memcheck takes a while; the window shows once the form has been read.
win=$(timeout 180 xdotool search --sync --onlyvisible --name 'RGB' | head -n1)
[ -n "$win" ] || fail "no window within 180 s"
client_area "$win"
wait_pixel() { # x y regex what: up to 30 s, as memcheck slows the program down many times
  local got
  for _ in $(seq 150); do got=$(pixel "$1" "$2"); [[ $got =~ $3 ]] && return 0; sleep 0.2; done
  fail "$4: pixel $1,$2 is $got"
}
wait_pixel 100 100 '^0,0,0$' "the colour screen is black at start"
xdotool key End
wait_pixel 100 100 '^255,0,0$' "End on the red slider"
xdotool key Left
wait_pixel 100 100 '^254,0,0$' "Left on the red slider"
# Four Tabs reach the green switch; Space starts its timer, which adds 10 a second.
xdotool key Tab Tab Tab Tab space
wait_pixel 100 100 '^254,([1-9][0-9]+),0$' "a tick of the green timer"
sleep 1.5
echo "run: $(pixel 100 100) on the colour screen after the ticks"

xdotool key alt+F4
for _ in $(seq 300); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app_pid" 2>/dev/null; then
  echo "still running 30 s after Alt+F4: SIGTERM"
  kill -TERM "$app_pid"
  for _ in $(seq 300); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
fi
wait "$app_pid"
rc=$?
app_pid=
echo "FIGURE: valgrind run $(($(date +%s) - start)) s"

# Each unsuppressed error with its first frames, then the counts: errors with a frame in our
# sources, errors in libraries alone, definite leaks, and what the suppressions took.
python3 - "$out/memcheck.xml" "$top" <<'PY' || fail "no readable memcheck report in $out/memcheck.xml"
import sys
import xml.etree.ElementTree as ET

report, source = sys.argv[1], sys.argv[2]
root = ET.parse(report).getroot()
ours = libs = leaks = 0
for e in root.iter("error"):
    kind = e.findtext("kind", "")
    frames = list(e.find("stack").iter("frame"))
    if kind.startswith("Leak_"):
        leaks += 1
    elif any(f.findtext("dir", "").startswith(source) for f in frames):
        ours += 1
    else:
        libs += 1
    print("memcheck:", e.findtext("what") or e.findtext("xwhat/text") or kind)
    for f in frames[:12]:
        where = f.findtext("fn") or f.findtext("obj") or f.findtext("ip")
        at = f" ({f.findtext('dir')}/{f.findtext('file')}:{f.findtext('line')})" if f.findtext("file") else ""
        print(f"    {where}{at}")
suppressed = sum(int(p.findtext("count", "0")) for p in root.iter("pair"))
print(f"FIGURE: valgrind errors in our code {ours}")
print(f"FIGURE: valgrind errors in libraries only {libs}")
print(f"FIGURE: valgrind definite leaks {leaks}")
print(f"FIGURE: valgrind suppressed {suppressed}")
PY
case $rc in
  0) echo "valgrind: no errors, exit code 0" ;;
  99) fail "memcheck reported the errors above (all of them in $out/memcheck.xml)" ;;
  *) fail "the program exited with $rc (output in $out/app.log)" ;;
esac
