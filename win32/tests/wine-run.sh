#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The cross build's test emulator: runs a Windows program under Wine.
# - When a suite is listed (--gtest_list_tests), the patterns of not-on-windows.txt are left
#   out of the list; a test run names its test itself and is not touched.
# - Now and then, with many programs starting at once, Wine gives up before the program runs at
#   all: a non-zero exit without a single byte of output. Only that case is retried, once, and
#   said so; a program that ran and failed prints something and keeps its result.
for arg in "$@"; do
  if [ "$arg" = "--gtest_list_tests" ]; then
    patterns=$(grep -v '^#' "$(dirname "$0")/not-on-windows.txt" | grep . | paste -sd:)
    [ -n "$patterns" ] && export GTEST_FILTER="-$patterns"
  fi
done
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for attempt in 1 2; do
  wine "$@" >"$out" 2>&1
  rc=$?
  if [ "$rc" -eq 0 ] || [ -s "$out" ] || [ "$attempt" -eq 2 ]; then
    cat "$out"
    exit "$rc"
  fi
  echo "wine-run: Wine did not start $1 (exit $rc, no output); starting it again" >&2
done
