#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that are missing, and only those: the build's; with --tests also the
# test suite's; with --ci also those of CI's fuzzing, sanitizer, valgrind and package stages.
set -euo pipefail

# What configuring, building and running the program needs (the build describes the tests and
# benchmarks too, so their libraries belong here).
packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-wayland libgl-dev libx11-dev libxcb1-dev libxcb-damage0-dev libxcb-xtest0-dev
  libjpeg62-turbo-dev libpng-dev libfreetype-dev fonts-wine
  libgtest-dev libbenchmark-dev python3
)
# What running the test suite needs on top: a virtual display with a window manager, a headless
# Wayland compositor, input tools and X resources, the screen-reader bus, the desktop-file and
# AppStream validators.
test_packages=(
  xvfb xauth openbox weston x11-utils x11-xserver-utils xdotool imagemagick xclip
  at-spi2-core python3-pyatspi dbus-daemon
  desktop-file-utils appstream man-db
)
# What CI's further stages need: fuzzing and sanitizers with clang, valgrind, the package checks,
# the licence check.
ci_packages=(
  clang libclang-rt-14-dev valgrind libc6-dbg dpkg-dev lintian reuse
)
for arg in "$@"; do
  case "$arg" in
    --tests) packages+=("${test_packages[@]}") ;;
    --ci) packages+=("${test_packages[@]}" "${ci_packages[@]}") ;;
    *) echo "usage: $0 [--tests] [--ci]" >&2; exit 2 ;;
  esac
done
if [ "${RGB_EXTRA_PACKAGES:-}" != "" ]; then
  read -r -a extra <<<"$RGB_EXTRA_PACKAGES"
  packages+=("${extra[@]}")
fi

. "$(dirname "$0")/lib/packages.sh"
install_missing "${packages[@]}"
