#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The web edition, in one command:
#   ./scripts/web.sh build    build-web/site/ (a folder for any web server: index.html, page.js,
#                             rgbmodel.js, rgbmodel.wasm) and build-web/rgbmodel.html (the same
#                             page in one file that works from disk)
#   ./scripts/web.sh serve    build, then show the folder on http://127.0.0.1:8080/
#   ./scripts/web.sh test     build, then the plain suites as wasm under Node and the page in
#                             headless Chromium
#   ./scripts/web.sh bench [rounds] [name=site-folder ...]   first frame against an empty page,
#                             and the bytes sent; other builds' site folders join each round
# Installs what is missing with apt-get (through sudo when not root) and the npm packages of
# web/package-lock.json with npm ci. RGB_WEB_BUILD_DIR chooses the build folder.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${RGB_WEB_BUILD_DIR:-$top/build-web}
command=${1:-build}
[ $# -gt 0 ] && shift

usage() { echo "usage: $0 build | serve | test | bench [rounds]" >&2; exit 2; }
case "$command" in build|serve|test|bench) ;; *) usage ;; esac

. "$top/scripts/lib/packages.sh"
install_packages() {
  local packages=(cmake make emscripten binaryen fonts-wine dpkg-dev)
  [ "$1" = browser ] && packages+=(chromium)
  command -v node >/dev/null || packages+=(nodejs)
  if [ "$1" = browser ] && ! command -v npm >/dev/null; then packages+=(npm); fi
  install_missing "${packages[@]}"
}

# Debian's emscripten finds its JavaScript tools (acorn) only through NODE_PATH, and its Node
# runtime stumbles over the built-in fetch of newer Node versions.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

build_web() {
  "$top/scripts/cross-libjpeg.sh" wasm "$build/libjpeg"
  emcmake cmake -S "$top/web" -B "$build" -DRGB_JPEG_PREFIX="$build/libjpeg" -DRGB_WERROR=ON \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" >/dev/null
  cmake --build "$build" -j"$(nproc)"
}

npm_packages() {
  (cd "$top/web" && npm ci --no-audit --no-fund --loglevel=error)
}

case "$command" in
  build)
    install_packages plain
    build_web
    echo
    echo "For a web server: $build/site/ (put the whole folder up; open index.html through the server)"
    echo "One file:         $build/rgbmodel.html (open it from disk in any browser)"
    ;;
  serve)
    install_packages plain
    build_web
    exec node "$top/web/tools/serve.mjs" "$build/site" "${RGB_WEB_PORT:-8080}"
    ;;
  test)
    install_packages browser
    build_web
    ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
    npm_packages
    RGB_WEB_BUILD_DIR="$build" node --test "$top"/web/browser/*.test.mjs
    ;;
  bench)
    install_packages browser
    build_web
    npm_packages
    RGB_WEB_BUILD_DIR="$build" node "$top/web/bench/first-frame.mjs" "${1:-30}" "${@:2}"
    ;;
esac
