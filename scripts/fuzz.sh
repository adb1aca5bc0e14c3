#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang (address and undefined-behaviour sanitizers on the whole
# project) in build-fuzz/, then runs each one for the given time starting from our seed corpus.
# Fails on any crash, leak, timeout, out-of-memory or sanitizer report; the input that caused it
# is left in build-fuzz/artifacts/.
#
#   scripts/fuzz.sh [seconds per target, default 60]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${RGB_FUZZ_BUILD_DIR:-$top/build-fuzz}
targets=(fuzz_form fuzz_jpeg fuzz_code)

# fuzzer-no-link instruments every object for coverage without pulling in libFuzzer's main(),
# which would clash with the program's and the tests'; the fuzz targets add -fsanitize=fuzzer.
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g"
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRGB_FUZZ=ON \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags"
fi
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:allocator_may_return_null=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
mkdir -p "$build/artifacts"
status=0
for t in "${targets[@]}"; do
  name=${t#fuzz_}
  # New inputs go to the first folder (in the build tree); the committed seeds are only read.
  corpus=$build/corpus/$name
  mkdir -p "$corpus"
  dict=()
  [ -f "$top/fuzz/$name.dict" ] && dict=(-dict="$top/fuzz/$name.dict")
  log=$build/$t.log
  rc=0
  "$build/fuzz/$t" "$corpus" "$top/fuzz/corpus/$name" "${dict[@]}" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$t-" >"$log" 2>&1 || rc=$?
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
  echo "FIGURE: fuzz $t ${execs:-0} execs"
  # libFuzzer exits non-zero on a crash, leak, timeout or OOM; a sanitizer report that somehow
  # let the run go on still counts.
  if [ "$rc" -ne 0 ] || grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|SUMMARY: ' "$log"; then
    echo "FAIL: $t (exit $rc), log $log:"
    grep -E -A40 'ERROR: |runtime error:|==ERROR|deadly signal|Test unit written' "$log" | head -n 80
    status=1
  else
    echo "$t: no findings in ${seconds}s ($(grep -c . <(ls "$corpus")) inputs in the working corpus)"
  fi
done
exit $status
