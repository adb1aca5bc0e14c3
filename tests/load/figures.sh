#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the model, soak and load tests of a build and prints their figures (the "FIGURE:" lines:
# steps checked, events per second, memory before and after). Fails when one of those tests does.
# Usage: tests/load/figures.sh [build folder, default build/]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build}
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$build/xdg-runtime}
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
if ! out=$(ctest --test-dir "$build" -R 'ModelVsWindowSeeds|^Soak\.|^LoadWindow\.' -V -j2 2>&1); then
    printf '%s\n' "$out"
    exit 1
fi
grep -o 'FIGURE:.*' <<<"$out" | sort
grep -o 'FIGURE: model steps checked: [0-9]*' <<<"$out" \
    | awk '{ n += $5 } END { printf "FIGURE: model steps checked in all ranges: %d\n", n }'
