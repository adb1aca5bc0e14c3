#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SIGTERM, SIGINT and SIGHUP end the real program with exit code 0, also while its GUI thread is
# blocked: with a session bus that takes the connection and never answers, Qt's screen-reader
# bridge holds the thread for as long as the bus stays silent, and the program still ends within
# its grace period.
set -uo pipefail
exe=$1
unset QT_QPA_PLATFORM WAYLAND_DISPLAY XDG_SESSION_TYPE
. "$(dirname "$0")/../../scripts/lib/testing.sh"

start_xvfb || { echo "FAIL: Xvfb did not start"; exit 1; }
python3 "$(dirname "$0")/silent_bus.py" "$work/silent-bus" 170 &
helpers+=($!)
for _ in $(seq 100); do [ -S "$work/silent-bus" ] && break; sleep 0.05; done

# name, signal, the session bus, and whether the program's output must be empty (a bus that does
# not answer makes Qt warn of its timeouts, which is Qt's to say)
while read -r name signal bus quiet; do
  DBUS_SESSION_BUS_ADDRESS=unix:path=$work/$bus "$exe" >"$work/app.log" 2>&1 &
  app_pid=$!
  win=$(timeout 10 xdotool search --sync --onlyvisible --name 'RGB' | head -n1)
  if [ -z "$win" ]; then fail "$name: no window"; kill -KILL "$app_pid"; wait "$app_pid" 2>/dev/null; continue; fi
  sleep 0.5
  # 2 s of grace, and room for a loaded machine.
  if stop_program "$signal" 8 "$name: still running 8 s after SIG$signal"; then
    if [ "$rc" != 0 ]; then fail "$name: exit code $rc, expected 0"
    elif [ "$quiet" = quiet ] && [ -s "$work/app.log" ]; then fail "$name: the program printed something"
    else pass; fi
  fi
  app_pid=
done <<'ROWS'
sigterm_no_bus TERM no-bus quiet
sigint_no_bus INT no-bus quiet
sighup_no_bus HUP no-bus quiet
sigterm_silent_bus TERM silent-bus -
sigint_silent_bus INT silent-bus -
sighup_silent_bus HUP silent-bus -
ROWS

summary signals
