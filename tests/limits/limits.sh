#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under tight process limits, each set in a child shell before it starts
# (ulimit -v: the address space, ulimit -n: open files, ulimit -s: the stack every new thread
# reserves, so large that no thread can be had): every step gives either a working window
# (its start pixels on the screen, SIGTERM ends it with 0) or exit code 1 with the program's own
# message; never a signal, a hang, or a window that paints nothing. Which of the two an address
# space step above the program's minimum gives depends on the machine, and may differ between
# runs; below it, and with too few descriptors for Qt and GLib, the program refuses before Qt
# starts.
set -uo pipefail
exe=$1
golden=$2
here=$(cd "$(dirname "$0")" && pwd)
unset QT_QPA_PLATFORM WAYLAND_DISPLAY XDG_SESSION_TYPE
. "$here/../../scripts/lib/testing.sh"
log_bytes=2000 # of the program's output, shown with a failure
skipped=0
# AddressSanitizer reserves terabytes of address space before main() and stacks of its own for
# every thread: the memory steps measure it, not the program, and are left out there.
asan=no
ldd "$exe" 2>/dev/null | grep -q libasan && asan=yes

start_xvfb || { echo "FAIL: Xvfb did not start"; exit 1; }

# name, limit, value (KiB for -v and -s), what it must give (either: a window or a refusal; window;
# refused), and for a refusal what its message names
while read -r name limit value want names; do
  if [ "$limit" != n ] && [ "$asan" = yes ]; then skipped=$((skipped + 1)); continue; fi
  # As ulimit sets it (soft and hard), in a child started with the standard three descriptors
  # only: what the test runner left open would count against the descriptor limit, and with
  # none free the dynamic loader fails before the program runs.
  python3 -c '
import os, resource, sys
which = {"v": (resource.RLIMIT_AS, 1024), "n": (resource.RLIMIT_NOFILE, 1), "s": (resource.RLIMIT_STACK, 1024)}[sys.argv[1]]
value = int(sys.argv[2]) * which[1]
resource.setrlimit(which[0], (value, value))
os.closerange(3, 4096)
os.execv(sys.argv[3], [sys.argv[3]])' "$limit" "$value" "$exe" >"$work/app.log" 2>&1 &
  app_pid=$!
  got=hang
  for _ in $(seq 200); do
    if ! kill -0 "$app_pid" 2>/dev/null; then got=ended; break; fi
    if [ -n "$(xdotool search --onlyvisible --name 'RGB' 2>/dev/null)" ]; then got=window; break; fi
    sleep 0.05
  done
  if [ "$got" = hang ]; then
    fail "$name: neither a window nor an end within 10 s"
    kill -KILL "$app_pid"; wait "$app_pid" 2>/dev/null; app_pid=; continue
  fi
  if [ "$got" = window ]; then
    # The start pixels, active or not, within 5 s.
    painted=no
    for _ in $(seq 20); do
      import -window root "$work/screen.png" 2>/dev/null
      for image in opened.png start.png; do
        python3 "$here/../wayland/find_image.py" "$work/screen.png" "$golden/$image" >/dev/null && painted=yes && break
      done
      [ "$painted" = yes ] && break
      sleep 0.25
    done
    if stop_program TERM 5 "$name: still running 5 s after SIGTERM"; then
      # A thread or an image that could not be had after the map is refused then, with exit 1.
      if [ "$rc" = 1 ] && [ "$want" = either ] && grep -q "^rgbmodel: " "$work/app.log"; then pass
      elif [ "$want" = refused ]; then fail "$name: a window, expected a refusal"
      elif [ "$painted" != yes ]; then fail "$name: the window does not show its start pixels"
      elif [ "$rc" != 0 ]; then fail "$name: exit code $rc after SIGTERM, expected 0"
      else pass; fi
    fi
  else
    wait "$app_pid"; rc=$?
    if [ "$want" = window ]; then fail "$name: ended with $rc, expected a window"
    elif [ "$rc" != 1 ]; then fail "$name: exit code $rc, expected 1"
    elif ! grep -q "^rgbmodel: " "$work/app.log"; then fail "$name: no message of the program's own"
    elif [ "$names" != - ] && ! grep -qF -- "${names//+/ }" "$work/app.log"; then fail "$name: the message does not name ${names//+/ }"
    else pass; fi
  fi
  app_pid=
done <<'ROWS'
address_80m v 81920 refused ulimit+-v
address_100m v 102400 refused ulimit+-v
address_110m v 112640 refused ulimit+-v
address_127m v 130048 refused ulimit+-v
address_128m v 131072 either ulimit+-v
address_140m v 143360 either ulimit+-v
address_160m v 163840 either ulimit+-v
address_200m v 204800 either ulimit+-v
address_250m v 256000 either ulimit+-v
address_300m v 307200 either ulimit+-v
files_4 n 4 refused ulimit+-n
files_5 n 5 refused ulimit+-n
files_6 n 6 refused ulimit+-n
files_8 n 8 refused ulimit+-n
files_16 n 16 refused ulimit+-n
files_64 n 64 window -
stack_32g s 33554432 refused ulimit+-s
ROWS

summary limits "$skipped skipped"
