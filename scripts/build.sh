#!/usr/bin/env bash
# Configures (once) and builds into build/; a second run rebuilds only what changed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${RGB_BUILD_DIR:-$top/build}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${RGB_CMAKE_FLAGS:-}
fi
cmake --build "$build" -j"$(nproc)"
