#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Benchmarks of the program against its targets, each figure measured side by side in one run:
#   - start-up to the first complete frame, and peak RSS, against an empty Qt 6 window built
#     from bench/empty_window.cpp in the same build (same compiler, flags and build type);
#   - wake-ups while idle and while a switch's timer ticks;
#   - one slider step: repainted area, CPU time (Google Benchmark) and instructions (callgrind);
#   - picture decodes: once each per run, and their cost.
#
#   scripts/bench.sh [--smoke] [--startup-only] [--runs N] [--idle SECONDS] [--ticks SECONDS]
#
# Both programs start N times (default 7), alternately, under one Xvfb of our own with no window
# manager. rgb_firstframe (bench/firstframe.cpp) spawns each one and watches it from outside as
# an X client: the clock starts at the spawn and stops when the window is mapped and a set of
# its pixels all show what the first frame paints there. Peak RSS is VmHWM from
# /proc/<pid>/status at the end of the run. Wake-ups are the voluntary context switches of all
# the process's threads (/proc/<pid>/task/*/status), counted over the idle time after a second
# of settling, then over the ticks after a click on the red switch.
#
# --smoke: one run of each, a short idle and tick time, each Google Benchmark once briefly and a
# short callgrind run; targets are reported but only a failure to run fails the script.
# Without --smoke the exit status is 1 when a target is missed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${RGB_BENCH_BUILD_DIR:-$top/build-bench}

smoke=0 runs=7 idle=10 ticks=10 startup_only=0
while [ $# -gt 0 ]; do
  case $1 in
    --smoke) smoke=1 runs=1 idle=2 ticks=2 ;;
    --startup-only) startup_only=1 ;;
    --runs) runs=$2; shift ;;
    --idle) idle=$2; shift ;;
    --ticks) ticks=$2; shift ;;
    *) echo "usage: $0 [--smoke] [--startup-only] [--runs N] [--idle S] [--ticks S]" >&2; exit 2 ;;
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
  results+=("$(printf '%-34s %-28s %-22s %s' "$1" "$2" "$3" "$4")")
  [ "$4" = FAIL ] && missed=1
  return 0
}
verdict() { awk -v ok="$1" 'BEGIN { print (ok ? "PASS" : "FAIL") }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
maximum() { sort -g | tail -n1; }
field() { sed -n "s/^$1=//p" "$2"; }

# ------------------------------------------------------------------ start-up, memory, wake-ups
. "$top/scripts/lib/display.sh"
start_xvfb || { echo "bench: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
unset QT_QPA_PLATFORM

# What each first frame paints where: the window colour, and for the program the black colour
# screen and dot, a slider's frame and two switch strips.
empty_pixels=(--pixel 10,10,D7E4F2 --pixel 257,197,D7E4F2 --pixel 503,383,D7E4F2)
program_pixels=(--pixel 450,100,D7E4F2 --pixel 100,100,000000 --pixel 361,29,000000
                --pixel 6,227,A0A0A0 --pixel 504,230,FF0000 --pixel 232,322,F4F7FC)

echo "== start-up: $runs runs of each, idle ${idle}s, ticks ${ticks}s, display $DISPLAY"
for i in $(seq "$runs"); do
  "$bin/rgb_firstframe" --name "rgbbench empty window" "${empty_pixels[@]}" --idle "$idle" \
    -- "$bin/rgb_empty_window" >"$work/empty.$i" 2>&1 || { cat "$work/empty.$i"; failed_to_run=1; }
  "$bin/rgb_firstframe" --name "RGB" "${program_pixels[@]}" --idle "$idle" --click 380,232 --ticks "$ticks" \
    -- "$build/rgbmodel" >"$work/program.$i" 2>&1 || { cat "$work/program.$i"; failed_to_run=1; }
  [ "$(field exit "$work/program.$i")" = 0 ] || { echo "bench: rgbmodel did not exit with 0 on SIGTERM"; failed_to_run=1; }
  printf 'run %d: empty %6s ms %6s KiB   program %6s ms %6s KiB  idle %s  ticks %s\n' "$i" \
    "$(field first_frame_ms "$work/empty.$i")" "$(field vmhwm_kib "$work/empty.$i")" \
    "$(field first_frame_ms "$work/program.$i")" "$(field vmhwm_kib "$work/program.$i")" \
    "$(field idle_wakeups "$work/program.$i")" "$(field tick_wakeups "$work/program.$i")"
done
kill "$x_pid" 2>/dev/null; wait "$x_pid" 2>/dev/null || true; x_pid=

collect() { for i in $(seq "$runs"); do field "$1" "$work/$2.$i"; done; }
e_ms=$(collect first_frame_ms empty | median)
p_ms=$(collect first_frame_ms program | median)
e_kib=$(collect vmhwm_kib empty | median)
p_kib=$(collect vmhwm_kib program | median)
e_idle=$(collect idle_wakeups empty | maximum)
p_idle=$(collect idle_wakeups program | maximum)
p_tick=$(collect tick_wakeups program | maximum)
ratio=$(awk -v p="$p_ms" -v e="$e_ms" 'BEGIN { printf "%.2f", p / e }')
extra=$(awk -v p="$p_kib" -v e="$e_kib" 'BEGIN { printf "%.1f", (p - e) / 1024 }')
per_tick=$(awk -v w="$p_tick" -v t="$ticks" 'BEGIN { printf "%.1f", w / t }')
echo "empty window: first frame $e_ms ms, peak RSS $e_kib KiB, idle wake-ups (max) $e_idle"
echo "program:      first frame $p_ms ms, peak RSS $p_kib KiB, idle wake-ups (max) $p_idle, tick wake-ups (max) $p_tick in ${ticks}s"
result "start-up / empty window" "$p_ms / $e_ms ms = ${ratio}x" "<= 1.3x" "$(verdict "$(awk -v r="$ratio" 'BEGIN { print r <= 1.3 }')")"
result "peak RSS - empty window" "$p_kib - $e_kib KiB = ${extra} MiB" "<= 5 MiB" "$(verdict "$(awk -v x="$extra" 'BEGIN { print x <= 5 }')")"
result "idle wake-ups in ${idle}s (max)" "$p_idle" "0" "$(verdict "$([ "$p_idle" = 0 ] && echo 1 || echo 0)")"
result "wake-ups per tick (max)" "$per_tick" "<= 3" "$(verdict "$(awk -v x="$per_tick" 'BEGIN { print x <= 3 }')")"

summary() {
  echo
  echo "== summary"
  printf '%-34s %-28s %-22s %s\n' "measure" "figure" "target" "verdict"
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
