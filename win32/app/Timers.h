// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <windows.h>

#include <functional>
#include <map>

#include "components/Timers.h"

namespace win {

// Window timers on a message-only window. A tick is an ordinary WM_TIMER: it is taken only when
// no other input waits, and the system keeps at most one pending per timer.
class Win32Timers final : public comp::TimerService {
public:
    Win32Timers();
    ~Win32Timers() override;
    TimerId Start(unsigned intervalMs, std::function<void()> tick) override;
    void Stop(TimerId id) override;
    std::size_t ActiveCount() const { return ticks_.size(); }
    // Test seam: the next n starts are refused as the system does when it has no timer left.
    void RefuseNextStarts(unsigned n) { refuseNext_ = n; }

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    HWND hwnd_ = nullptr;
    TimerId next_ = 1;
    unsigned refuseNext_ = 0;
    std::map<TimerId, std::function<void()>> ticks_;
};

} // namespace win
