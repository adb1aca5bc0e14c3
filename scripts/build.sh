#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures (once, warnings as errors) and builds into build/; a second run rebuilds only what
# changed. The program and the tests share the build, so switching between them costs nothing.
# Arguments go to the build step (e.g. --target rgbmodel).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${RGB_BUILD_DIR:-$top/build}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRGB_WERROR=ON ${RGB_CMAKE_FLAGS:-}
fi
cmake --build "$build" -j"$(nproc)" "$@"
