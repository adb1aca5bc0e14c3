#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Benchmarks of the program against its targets, each figure measured side by side in one run:
#   - start-up to the first complete frame, with the map time beside it, against an empty Qt 6
#     window built from bench/empty_window.cpp in the same build (same compiler, flags and build
#     type);
#   - peak RSS, wake-ups while idle and while a switch's timer ticks, and the whole process's CPU
#     time per key press sent through the X server, against the empty window given the same keys;
#   - one slider step: repainted area, CPU time (Google Benchmark) and instructions (callgrind);
#   - picture decodes: once each per run, and their cost.
#
#   scripts/bench.sh [--smoke] [--startup-only] [--runs N] [--rounds N] [--idle S] [--ticks S] [--keys N]
#
# Start-up: N rounds (default 40, at least 30 for a figure worth quoting), each round one start of
# each program in an order drawn at random, under one Xvfb of our own with no window manager and
# no session bus, after one start of each that is not counted. rgb_firstframe
# (bench/firstframe.cpp) spawns each program and watches it as an X client: the map time is the
# window's MapNotify, the first frame the damage report after which a set of the window's pixels
# all show what the first frame paints there (the report the server makes when the watcher's
# damage object is created is skipped). Each figure is printed as its median with the quartiles
# and the extremes; the ratio is the median of the per-round ratios program / empty window (two
# starts taken moments apart share whatever load the machine had). The load average is printed
# before and after; a run above a load of 1 is flagged, as a load common to both programs dilutes
# the ratio.
#
# Resources: --rounds rounds (default 5), in the same paired, shuffled way. Peak RSS is VmHWM from
# /proc/<pid>/status at the end of the run. Wake-ups are the voluntary context switches of all the
# process's threads (/proc/<pid>/task/*/status), counted over the idle time after a second of
# settling, then over the ticks after a click on the red switch. CPU per key is the process CPU
# clock (every thread) over --keys presses of Right and Left by turns (XTEST), 8 ms apart, on the
# window given the focus, divided by the presses.
#
# --smoke: three rounds of each, a short idle and tick time, each Google Benchmark once briefly
# and a short callgrind run; targets are reported but only a failure to run fails the script.
# Without --smoke the exit status is 1 when a target is missed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${RGB_BENCH_BUILD_DIR:-$top/build-bench}

smoke=0 runs=40 rounds=5 idle=10 ticks=10 keys=200 startup_only=0
while [ $# -gt 0 ]; do
  case $1 in
    --smoke) smoke=1 runs=3 rounds=1 idle=2 ticks=2 keys=20 ;;
    --startup-only) startup_only=1 ;;
    --runs) runs=$2; shift ;;
    --rounds) rounds=$2; shift ;;
    --idle) idle=$2; shift ;;
    --ticks) ticks=$2; shift ;;
    --keys) keys=$2; shift ;;
    *) echo "usage: $0 [--smoke] [--startup-only] [--runs N] [--rounds N] [--idle S] [--ticks S] [--keys N]" >&2; exit 2 ;;
  esac
  shift
done

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRGB_WERROR=ON >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target bench_tools >/dev/null
bin=$build/bench

work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/xdg && mkdir -m 700 "$XDG_RUNTIME_DIR"
x_pid=
cleanup() {
  [ -n "$x_pid" ] && kill "$x_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

failed_to_run=0
missed=0
results=()
result() { # name figure target verdict
  results+=("$(printf '%-34s %-44s %-22s %s' "$1" "$2" "$3" "$4")")
  [ "$4" = FAIL ] && missed=1
  return 0
}
verdict() { awk -v ok="$1" 'BEGIN { print (ok ? "PASS" : "FAIL") }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
maximum() { sort -g | tail -n1; }
field() { sed -n "s/^$1=//p" "$2"; }
# Numbers one a line -> "median [p25-p75] min..max" (quartiles by linear interpolation).
spread() {
  sort -g | awk -v f="${1:-%.2f}" '
    { v[NR] = $1 }
    function q(p,   h, l) { h = (NR - 1) * p + 1; l = int(h); return l >= NR ? v[NR] : v[l] + (h - l) * (v[l + 1] - v[l]) }
    END {
      if (NR == 0) { print "nan"; exit }
      printf f " [" f "-" f "] " f ".." f "\n", q(0.5), q(0.25), q(0.75), v[1], v[NR]
    }'
}
first() { awk '{ print $1 }'; }
load1() { cut -d' ' -f1 /proc/loadavg; }
loads=()
note_load() { # when
  local l; l=$(load1)
  loads+=("$l")
  echo "load average ($1): $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) CPUs$(awk -v l="$l" 'BEGIN { if (l > 1) print "  -- ABOVE 1: figures diluted by a common delay" }')"
}
max_load() { printf '%s\n' "${loads[@]}" | sort -g | tail -n1; }

# ------------------------------------------------------------------ start-up
. "$top/scripts/lib/display.sh"
start_xvfb || { echo "bench: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
unset QT_QPA_PLATFORM
# As in CI: no session bus, so Qt's screen-reader bridge finds none.
unset DBUS_SESSION_BUS_ADDRESS

# What each first frame paints where: the window colour, and for the program the black colour
# screen and dot, a slider's frame and two switch strips.
empty_pixels=(--pixel 10,10,D7E4F2 --pixel 257,197,D7E4F2 --pixel 503,383,D7E4F2)
program_pixels=(--pixel 450,100,D7E4F2 --pixel 100,100,000000 --pixel 361,29,000000
                --pixel 6,227,A0A0A0 --pixel 504,230,FF0000 --pixel 232,322,F4F7FC)
run_empty() { # out [watcher options]
  local out=$1; shift
  "$bin/rgb_firstframe" --name "rgbbench empty window" "${empty_pixels[@]}" "$@" -- "$bin/rgb_empty_window" >"$out" 2>&1 ||
    { cat "$out"; failed_to_run=1; }
}
run_program() { # out [watcher options]
  local out=$1; shift
  "$bin/rgb_firstframe" --name "RGB" "${program_pixels[@]}" "$@" -- "$build/rgbmodel" >"$out" 2>&1 ||
    { cat "$out"; failed_to_run=1; }
  [ "$(field exit "$out")" = 0 ] || { echo "bench: rgbmodel did not exit with 0 on SIGTERM"; failed_to_run=1; }
}

[ "$runs" -ge 30 ] || [ "$smoke" = 1 ] || echo "bench: $runs rounds are too few to resolve a 1 ms difference; use at least 30"
echo "== start-up: $runs rounds, each one start of both in random order, display $DISPLAY"
note_load "before"
run_empty "$work/warm.empty"
run_program "$work/warm.program"
program_first=0
for i in $(seq "$runs"); do
  if [ $((RANDOM % 2)) = 0 ]; then
    order="empty,program"
    run_empty "$work/empty.$i"; run_program "$work/program.$i"
  else
    order="program,empty"; program_first=$((program_first + 1))
    run_program "$work/program.$i"; run_empty "$work/empty.$i"
  fi
  ef=$(field first_frame_ms "$work/empty.$i") pf=$(field first_frame_ms "$work/program.$i")
  printf 'round %2d (%-13s): empty map %6s frame %6s ms   program map %6s frame %6s ms   ratio %s\n' "$i" "$order" \
    "$(field map_ms "$work/empty.$i")" "$ef" "$(field map_ms "$work/program.$i")" "$pf" \
    "$(awk -v p="$pf" -v e="$ef" 'BEGIN { if (e > 0) printf "%.3f", p / e; else print "nan" }')"
  [ "$(field frame_from_creation_report "$work/program.$i")$(field frame_from_creation_report "$work/empty.$i")" = 00 ] ||
    echo "   (a frame was complete before the watcher's damage object existed: that time is an upper bound)"
done
note_load "after the start-up rounds"
echo "(the program started first in $program_first of $runs rounds)"

collect() { for i in $(seq "$runs"); do field "$1" "$work/$2.$i"; done; }
ratios() { # field -> per-round program / empty
  for i in $(seq "$runs"); do
    awk -v p="$(field "$1" "$work/program.$i")" -v e="$(field "$1" "$work/empty.$i")" 'BEGIN { if (e > 0) printf "%.4f\n", p / e }'
  done
}
echo
printf '%-22s %-36s %-36s %s\n' "from the spawn" "program: median [quartiles] range" "empty window" "paired ratio"
for f in map_ms first_frame_ms after_map_ms cpu_to_first_frame_us; do
  fmt=%.2f; [ "$f" = cpu_to_first_frame_us ] && fmt=%.0f
  printf '%-22s %-36s %-36s %s\n' "$f" "$(collect "$f" program | spread $fmt)" "$(collect "$f" empty | spread $fmt)" \
    "$( [ "$f" = after_map_ms ] && echo "-" || ratios "$f" | spread %.3f)"
done
ratio=$(ratios first_frame_ms | median)
ratio=$(awk -v r="$ratio" 'BEGIN { printf "%.3f", r }')
p_ms=$(collect first_frame_ms program | median) e_ms=$(collect first_frame_ms empty | median)
p_map=$(collect map_ms program | median) e_map=$(collect map_ms empty | median)
e_after=$(collect after_map_ms empty | median) p_after=$(collect after_map_ms program | median)
echo "FIGURE: first_frame_ms program $p_ms empty $e_ms paired_ratio $ratio (IQR $(ratios first_frame_ms | spread %.3f | cut -d' ' -f2))"
echo "FIGURE: map_ms program $p_map empty $e_map; after the map, the program paints in $p_after ms, the empty window in $e_after ms"
load_note=$(awk -v l="$(max_load)" 'BEGIN { if (l > 1) printf " LOAD %s", l }')
# Above a load of 1 the run cannot show the target met: a ratio within it is UNPROVEN, not PASS.
startup_verdict=$(verdict "$(awk -v r="$ratio" 'BEGIN { print r <= 1.10 }')")
[ -n "$load_note" ] && [ "$startup_verdict" = PASS ] && startup_verdict=UNPROVEN
result "first frame / empty window (paired)" "$p_ms / $e_ms ms, ratio ${ratio}x$load_note" "<= 1.10x at load < 1" \
  "$startup_verdict"
result "map / empty window" "$p_map / $e_map ms" "reported" "-"

# ------------------------------------------------------------------ resources
echo
echo "== resources: $rounds rounds, idle ${idle}s, $keys keys, ticks ${ticks}s"
for i in $(seq "$rounds"); do
  if [ $((RANDOM % 2)) = 0 ]; then
    run_empty "$work/r.empty.$i" --idle "$idle" --keys "$keys"
    run_program "$work/r.program.$i" --idle "$idle" --keys "$keys" --click 380,232 --ticks "$ticks"
  else
    run_program "$work/r.program.$i" --idle "$idle" --keys "$keys" --click 380,232 --ticks "$ticks"
    run_empty "$work/r.empty.$i" --idle "$idle" --keys "$keys"
  fi
  printf 'round %d: empty %6s KiB idle %s cpu/key %6s us   program %6s KiB idle %s ticks %s cpu/key %6s us\n' "$i" \
    "$(field vmhwm_kib "$work/r.empty.$i")" "$(field idle_wakeups "$work/r.empty.$i")" "$(field cpu_per_key_us "$work/r.empty.$i")" \
    "$(field vmhwm_kib "$work/r.program.$i")" "$(field idle_wakeups "$work/r.program.$i")" \
    "$(field tick_wakeups "$work/r.program.$i")" "$(field cpu_per_key_us "$work/r.program.$i")"
done
note_load "after the resource rounds"
kill "$x_pid" 2>/dev/null; wait "$x_pid" 2>/dev/null || true; x_pid=

rcollect() { for i in $(seq "$rounds"); do field "$1" "$work/r.$2.$i"; done; }
e_kib=$(rcollect vmhwm_kib empty | median)
p_kib=$(rcollect vmhwm_kib program | median)
e_idle=$(rcollect idle_wakeups empty | maximum)
p_idle=$(rcollect idle_wakeups program | maximum)
p_tick=$(rcollect tick_wakeups program | maximum)
p_key=$(rcollect cpu_per_key_us program | spread %.0f)
e_key=$(rcollect cpu_per_key_us empty | spread %.0f)
extra=$(awk -v p="$p_kib" -v e="$e_kib" 'BEGIN { printf "%.1f", (p - e) / 1024 }')
per_tick=$(awk -v w="$p_tick" -v t="$ticks" 'BEGIN { printf "%.1f", w / t }')
echo "empty window: peak RSS $e_kib KiB, idle wake-ups (max) $e_idle, CPU per key $e_key us"
echo "program:      peak RSS $p_kib KiB, idle wake-ups (max) $p_idle, tick wake-ups (max) $p_tick in ${ticks}s, CPU per key $p_key us"
echo "FIGURE: cpu_per_key_us program $(echo "$p_key" | first) empty $(echo "$e_key" | first)"
result "peak RSS - empty window" "$p_kib - $e_kib KiB = ${extra} MiB" "<= 5 MiB" "$(verdict "$(awk -v x="$extra" 'BEGIN { print x <= 5 }')")"
result "idle wake-ups in ${idle}s (max)" "$p_idle" "0" "$(verdict "$([ "$p_idle" = 0 ] && echo 1 || echo 0)")"
result "wake-ups per tick (max)" "$per_tick" "<= 3" "$(verdict "$(awk -v x="$per_tick" 'BEGIN { print x <= 3 }')")"
result "CPU per key through X" "$(echo "$p_key" | first) us vs empty $(echo "$e_key" | first) us" "tracked" "-"

summary() {
  echo
  echo "== summary (highest load average seen: $(max_load))"
  printf '%-34s %-44s %-22s %s\n' "measure" "figure" "target" "verdict"
  printf '%s\n' "${results[@]}"
  if [ "$failed_to_run" = 1 ]; then
    echo "bench: something failed to run"
    exit 1
  fi
  if [ "$smoke" = 0 ] && [ "$missed" = 1 ]; then
    exit 1
  fi
  exit 0
}
[ "$startup_only" = 1 ] && summary

# ------------------------------------------------------------------ Google Benchmarks
echo "== Google Benchmarks (offscreen)"
gb_args=(--benchmark_out="$work/gb.json" --benchmark_out_format=json)
if [ "$smoke" = 1 ]; then
  gb_args+=(--benchmark_min_time=0.01)
else
  gb_args+=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true)
fi
QT_QPA_PLATFORM=offscreen "$bin/rgb_bench" "${gb_args[@]}" || failed_to_run=1
if grep -q '"error_occurred": true' "$work/gb.json" 2>/dev/null; then
  echo "bench: a benchmark reported an error:"; grep -A1 '"error_occurred": true' "$work/gb.json"; failed_to_run=1
fi
gb() { # benchmark name -> CPU time in microseconds (the median of the repetitions)
  local name=$1
  [ "$smoke" = 1 ] || name="${1}_median"
  # One field per line in the JSON report: remember the run's name, convert its CPU time.
  awk -v n="$name" '
    /"name":/ { v = $0; sub(/.*"name": "/, "", v); sub(/".*/, "", v); cur = v }
    cur == n && /"cpu_time":/ { v = $0; sub(/.*: /, "", v); sub(/,.*/, "", v); t = v }
    cur == n && /"time_unit":/ { u = $0; sub(/.*: "/, "", u); sub(/".*/, "", u)
      if (u == "ns") t /= 1000; else if (u == "ms") t *= 1000; else if (u == "s") t *= 1e6
      printf "%.2f", t; exit }' "$work/gb.json"
}
step_us=$(gb Window/StepUnchecked)
result "step CPU time (Google Benchmark)" "${step_us:-nan} us" "<= 50 us" "$(verdict "$(awk -v x="${step_us:-1e9}" 'BEGIN { print x <= 50 }')")"

# ------------------------------------------------------------------ one step under callgrind
steps=510
[ "$smoke" = 1 ] && steps=20
echo "== callgrind: $steps steps"
QT_QPA_PLATFORM=offscreen "$bin/rgb_step_driver" "$steps" >"$work/driver.txt" || failed_to_run=1
cat "$work/driver.txt"
painted=$(field painted_px_per_step "$work/driver.txt")
whole=$(field whole_window_repaints "$work/driver.txt")
decodes=$(field decodes "$work/driver.txt")
pictures=$(field pictures "$work/driver.txt")
result "step repaint (window px)" "${painted:-nan} px, ${whole:-?} whole" "changed controls only" "$(verdict "$([ "${whole:-1}" = 0 ] && echo 1 || echo 0)")"
result "picture decodes per run" "${decodes:-?} for ${pictures:-?} pictures" "one each" "$(verdict "$([ -n "$decodes" ] && [ "$decodes" = "$pictures" ] && echo 1 || echo 0)")"
if command -v valgrind >/dev/null; then
  (cd "$work" && QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --toggle-collect=rgb_bench_steps \
      --callgrind-out-file="$work/callgrind.out" "$bin/rgb_step_driver" "$steps" >/dev/null 2>"$work/callgrind.log") ||
    { cat "$work/callgrind.log"; failed_to_run=1; }
  total=$(sed -n 's/^totals: *//p' "$work/callgrind.out" | awk '{ print $1 }')
  per_step=$(awk -v t="${total:-0}" -v n="$steps" 'BEGIN { printf "%d", t / n }')
  echo "FIGURE: step_instructions $per_step"
  result "step instructions (callgrind)" "$per_step" "tracked" "-"
else
  echo "bench: valgrind is not installed; no instruction count"
fi

for name in monitor magnifier; do
  result "decode $name.jpg" "$(gb "BM_DecodeJpeg/$name") us" "reported" "-"
done
result "form build (CreateMainForm)" "$(gb BM_FormBuild) us" "reported" "-"
result "first frame in-process" "$(gb BM_FirstFrame) us" "reported" "-"

summary
