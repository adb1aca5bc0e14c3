// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <windows.h>

#include "host/TimerTable.h"

namespace win {

// Window timers on a message-only window. A tick is an ordinary WM_TIMER: it is taken only when
// no other input waits, and the system keeps at most one pending per timer.
class Win32Timers final : public host::TimerTable {
public:
    Win32Timers();
    ~Win32Timers() override;

protected:
    TimerId StartSystemTimer(unsigned intervalMs) override;
    void StopSystemTimer(TimerId id) override;

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    HWND hwnd_ = nullptr;
    TimerId next_ = 1;
};

} // namespace win
