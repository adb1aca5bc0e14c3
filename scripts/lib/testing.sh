# SPDX-License-Identifier: GPL-3.0-or-later
# What the test scripts that run the real program share, so that each keeps only its own cases.
# Sourcing it brings in display.sh, makes the private folder $work with the runtime folder Qt
# wants, and ends at exit what the script started: the program in app_pid, the display, the pids
# in helpers, and the folder. The program's output goes to $work/app.log; a failure shows it.
. "$(dirname "${BASH_SOURCE[0]}")/display.sh"

work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/xdg && mkdir -m 700 "$XDG_RUNTIME_DIR"

# Processes of the script's own (a bus, a compositor, a clipboard owner) to end at exit.
helpers=()
end_test() {
  local pid
  for pid in "${helpers[@]}"; do kill "$pid" 2>/dev/null; done
  stop_display
  rm -rf "$work"
}
trap end_test EXIT

# Ends one helper before the exit, and drops it from helpers (its pid may be taken again).
end_helper() { # pid
  local pid kept=()
  kill "$1" 2>/dev/null; wait "$1" 2>/dev/null
  for pid in "${helpers[@]}"; do [ "$pid" != "$1" ] && kept+=("$pid"); done
  helpers=("${kept[@]}")
}

# fail tells what went wrong and what the program printed (at most log_bytes of it, when set),
# then the script goes on to its next case; with stop_at_failure=yes, where each step builds on
# the one before, it ends there with exit 1.
failures=0
passes=0
stop_at_failure=no
log_bytes=
fail() { # message
  echo "FAIL: $*"
  if [ -f "$work/app.log" ]; then
    if [ -n "$log_bytes" ]; then head -c "$log_bytes" "$work/app.log"; else cat "$work/app.log"; fi
  fi
  failures=$((failures + 1))
  [ "$stop_at_failure" = yes ] && exit 1
  return 0
}
pass() { passes=$((passes + 1)); }

# The last line of a script: its tally, and the exit code that says whether all passed.
summary() { # name [more of the tally]
  echo "$1: $passes passed, $failures failed${2:+, $2}"
  [ "$failures" = 0 ]
}

# Whether the program in app_pid ends within $1 seconds.
ends_within() { # seconds
  for _ in $(seq $(($1 * 20))); do kill -0 "$app_pid" 2>/dev/null || return 0; sleep 0.05; done
  ! kill -0 "$app_pid" 2>/dev/null
}

# Sends signal $1 to the program in app_pid and gives it $2 seconds to end. Ended: rc holds its
# exit code. Still running: fails with message $3, kills it, and returns 1.
stop_program() { # signal seconds message
  kill -"$1" "$app_pid"
  if ! ends_within "$2"; then
    fail "$3"; kill -KILL "$app_pid"; wait "$app_pid" 2>/dev/null
    return 1
  fi
  wait "$app_pid"; rc=$?
  return 0
}

# --- for the scripts that drive the program's window on X11 step by step (stop_at_failure=yes)

# Starts the program, which must still run a second later and show its window; sets app_pid, win
# and the client area (cx, cy, width, height).
open_program() { # program
  "$1" >"$work/app.log" 2>&1 &
  app_pid=$!
  sleep 1; kill -0 "$app_pid" || { wait "$app_pid"; fail "program ended at start with $?"; }
  win=$(timeout 10 xdotool search --sync --onlyvisible --name 'RGB' | head -n1) || fail "no window"
  [ -n "$win" ] || fail "no window"
  sleep 0.3
  client_area "$win"
}

# Waits up to 2 s for the pixel at x y of the client area to be WANT ("r,g,b").
expect_pixel() { # x y want what
  local got
  for _ in $(seq 40); do got=$(pixel "$1" "$2"); [ "$got" = "$3" ] && return 0; sleep 0.05; done
  fail "$4: pixel $1,$2 is $got, expected $3"
}

# Alt+F4: the program must end within 5 s, with exit code 0 and nothing printed. WHEN, if given,
# says in each failure which close it was.
close_with_alt_f4() { # [when]
  local rc
  xdotool key alt+F4
  ends_within 5 || fail "still running after Alt+F4${1:+ $1}"
  wait "$app_pid"; rc=$?
  app_pid=
  [ "$rc" = 0 ] || fail "exit code $rc${1:+ $1}"
  [ ! -s "$work/app.log" ] || fail "the program printed something${1:+ at the close $1}"
}
