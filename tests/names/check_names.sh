#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Lists a build's tests twice and refuses any name that is not plain (letters, digits and _ . / - :
# a parameter's bytes, or a value printed into the name, are neither readable nor the same on
# the next discovery) or that the second listing does not repeat.
# Usage: check_names.sh <ctest> <build folder>
set -euo pipefail
ctest=$1
build=$2
list() { "$ctest" --test-dir "$build" -N | sed -n 's/^ *Test  *#[0-9]*: //p'; }
first=$(list)
second=$(list)
if [ -z "$first" ]; then
  echo "no tests are listed in $build"
  exit 1
fi
if [ "$first" != "$second" ]; then
  echo "the two listings differ:"
  diff <(printf '%s\n' "$first") <(printf '%s\n' "$second") || true
  exit 1
fi
bad=$(printf '%s\n' "$first" | LC_ALL=C grep -v -E '^[A-Za-z0-9_./:-]+$' || true)
if [ -n "$bad" ]; then
  echo "$(printf '%s\n' "$bad" | wc -l) names are not plain:"
  printf '%s\n' "$bad" | head -20
  exit 1
fi
dupes=$(printf '%s\n' "$first" | sort | uniq -d)
if [ -n "$dupes" ]; then
  echo "names listed more than once:"
  printf '%s\n' "$dupes"
  exit 1
fi
echo "$(printf '%s\n' "$first" | wc -l) test names, all plain, the same on both listings"
