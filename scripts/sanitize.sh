#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program and every test with AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer in build-asan/, and runs the whole test suite there. Any sanitizer
# report fails the test that caused it, and so this script.
#
# Leaks that belong to the system libraries (Qt's, fontconfig's caches kept until exit) are
# silenced by scripts/lsan-suppressions.txt, one library frame per entry; nothing of ours is.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${RGB_ASAN_BUILD_DIR:-$top/build-asan}
flags="-fsanitize=address,undefined -fno-omit-frame-pointer -g"

# The test executables run during the build as well (test discovery), so the options apply there.
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1
export LSAN_OPTIONS=suppressions=$top/scripts/lsan-suppressions.txt:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$build/xdg-runtime}
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
fi
cmake --build "$build" -j"$(nproc)"

log=$build/sanitize-ctest.log
rc=0
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" 2>&1 | tee "$log" || rc=$?
# The reports shown by the tests that failed, for the figure.
reports=$(grep -cE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' "$log" || true)
echo "FIGURE: sanitize reports $reports"
[ "$rc" -eq 0 ] && [ "$reports" -eq 0 ]
