#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The speed targets of the load test (tests/load/test_load_window.cpp), which asserts only what
# holds at any speed and prints its figures. This runs it and holds the figures against:
#   - input handled: at least 2,000 events a second (a user gives a few hundred at most);
#   - the slowest gesture waits under 1 s in the loop.
# The smallest gap between two ticks after a busy stretch is reported.
#
#   bench/load_targets.sh [--smoke] [build folder, default build-bench/]
#
# --smoke: the figures and verdicts are printed, only a failure to run fails. Otherwise the exit
# status is 1 when a target is missed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
smoke=0
[ "${1:-}" = --smoke ] && { smoke=1; shift; }
build=${1:-${RGB_BENCH_BUILD_DIR:-$top/build-bench}}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRGB_WERROR=ON >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target test_load_window >/dev/null
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$build/xdg-runtime}
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

if ! out=$(QT_QPA_PLATFORM=offscreen "$build/tests/load/test_load_window" 2>&1); then
  printf '%s\n' "$out"
  echo "load targets: the load test failed"
  exit 1
fi
grep -o 'FIGURE:.*' <<<"$out"
rate=$(sed -n 's/.*FIGURE: window input: .* = \([0-9.]*\) events\/s.*/\1/p' <<<"$out")
slowest=$(sed -n 's/.*slowest gesture handled in \([0-9.]*\) ms.*/\1/p' <<<"$out")
gap=$(sed -n 's/.*FIGURE: smallest gap between two ticks.*: \([0-9.]*\) ms.*/\1/p' <<<"$out")
[ -n "$rate" ] && [ -n "$slowest" ] || { echo "load targets: figures missing from the test's output"; exit 1; }

missed=0
row() { # measure figure target ok
  local verdict=PASS
  if [ "$4" = - ]; then verdict=-
  elif [ "$4" != 1 ]; then verdict=FAIL; missed=1
  fi
  printf '%-34s %-18s %-12s %s\n' "$1" "$2" "$3" "$verdict"
}
printf '%-34s %-18s %-12s %s\n' measure figure target verdict
row "input events handled per second" "$rate" ">= 2000" "$(awk -v x="$rate" 'BEGIN { print (x >= 2000) }')"
row "slowest gesture in the loop" "$slowest ms" "< 1000 ms" "$(awk -v x="$slowest" 'BEGIN { print (x < 1000) }')"
row "smallest tick gap after a stall" "${gap:-?} ms" "reported" -
[ "$smoke" = 1 ] || [ "$missed" = 0 ]
