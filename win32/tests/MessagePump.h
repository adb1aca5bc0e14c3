// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window tests' stand-in for the program's message loop.
#include <windows.h>

namespace wintest {

// Handles every message already queued for this thread, then returns.
inline void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

} // namespace wintest
