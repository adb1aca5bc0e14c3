#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of rgbmodel.exe under Wine beside a bare Win32 window program, in one run (the Wine
# server, the display and the prefix of scripts/windows.sh bench), with the machine's load and
# the program files' sizes.
#   startup-bench.sh <build dir> [rounds]
set -euo pipefail
build=$1
rounds=${2:-${RGB_BENCH_ROUNDS:-40}}
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
wine "$build/bench/startbench.exe" "$rounds" "$(winepath -w "$build/rgbmodel.exe")" RgbModelWindow \
  "$(winepath -w "$build/bench/barewindow.exe")" BareWindow </dev/null 2>/dev/null | tr -d '\r'
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
size() { if [ -f "$1" ]; then stat -c %s "$1"; else echo "(not built)"; fi; }
echo "rgbmodel.exe: $(size "$build/rgbmodel.exe") bytes; x86/rgbmodel.exe: $(size "$build/x86/rgbmodel.exe") bytes;" \
  "rgbmodel-setup.exe: $(size "$build/rgbmodel-setup.exe") bytes"
