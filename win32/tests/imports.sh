#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a program file imports, for the oldest Windows it runs on, 7 SP1: a DLL that Windows 7 does
# not have, or a function that came later, stops the program before it starts there ("entry point
# not found"). _WIN32_WINNT keeps newer functions out of our own code; this looks at the whole
# file, the statically linked C and C++ runtimes and threads included.
#   imports.sh <objdump> <file.exe>...
set -uo pipefail
objdump=$1
shift
# The system DLLs of Windows 7 SP1 a program like this may use (no api-ms-win-* sets, no shcore).
allowed_dlls=(advapi32.dll comctl32.dll comdlg32.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll ole32.dll
  oleacc.dll oleaut32.dll shell32.dll shlwapi.dll user32.dll uxtheme.dll version.dll winmm.dll)
# Functions of Windows 8 and later that a toolchain or a change is likely to bring in: the precise
# system time, waiting on an address, stack limits, thread names, the later DPI functions.
newer=(GetSystemTimePreciseAsFileTime GetCurrentThreadStackLimits SetThreadDescription GetThreadDescription
  WaitOnAddress WakeByAddressSingle WakeByAddressAll CreateFile2 InitializeSynchronizationBarrier
  EnterSynchronizationBarrier PrefetchVirtualMemory SetCoalescableTimer GetDpiForWindow GetDpiForSystem
  SetProcessDpiAwarenessContext SetThreadDpiAwarenessContext GetSystemMetricsForDpi AdjustWindowRectExForDpi
  SystemParametersInfoForDpi EnableNonClientDpiScaling SetProcessDpiAwareness GetDpiForMonitor)
failures=0
for exe in "$@"; do
  imports=$("$objdump" -p "$exe" | awk '/DLL Name:/ {dll = tolower($3)} /^\t[0-9a-f]+\t +[0-9]+ +[A-Za-z_]/ {print dll, $NF}')
  if [ -z "$imports" ]; then
    echo "FAIL: $exe: no imports read"
    failures=$((failures + 1))
    continue
  fi
  for dll in $(cut -d' ' -f1 <<<"$imports" | sort -u); do
    case " ${allowed_dlls[*]} " in
      *" $dll "*) ;;
      *) echo "FAIL: $exe imports $dll"; failures=$((failures + 1)) ;;
    esac
  done
  for f in "${newer[@]}"; do
    if grep -qx "[^ ]* $f" <<<"$imports"; then
      echo "FAIL: $exe imports $f (newer than Windows 7)"
      failures=$((failures + 1))
    fi
  done
  echo "$exe: $(wc -l <<<"$imports") functions from $(cut -d' ' -f1 <<<"$imports" | sort -u | paste -sd' ')"
done
[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
