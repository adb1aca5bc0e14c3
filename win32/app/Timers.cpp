// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/app/Timers.h"

#include "components/Classes.h"

namespace win {

Win32Timers::Win32Timers()
{
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"RgbModelTimers";
    RegisterClassExW(&wc); // a second service in the process finds the class registered
    hwnd_ = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    if (hwnd_)
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32Timers::~Win32Timers()
{
    if (!hwnd_)
        return;
    for (const auto& entry : ticks_)
        KillTimer(hwnd_, static_cast<UINT_PTR>(entry.first));
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
}

comp::TimerService::TimerId Win32Timers::Start(unsigned intervalMs, std::function<void()> tick)
{
    if (refuseNext_ > 0) {
        --refuseNext_;
        return 0;
    }
    if (!hwnd_)
        return 0;
    const TimerId id = next_++;
    if (!SetTimer(hwnd_, static_cast<UINT_PTR>(id), intervalMs == 0 ? 1 : intervalMs, nullptr))
        return 0;
    ticks_[id] = std::move(tick);
    return id;
}

void Win32Timers::Stop(TimerId id)
{
    if (ticks_.erase(id) && hwnd_)
        KillTimer(hwnd_, static_cast<UINT_PTR>(id));
}

LRESULT CALLBACK Win32Timers::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_TIMER) {
        auto* self = reinterpret_cast<Win32Timers*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (!self)
            return 0;
        auto it = self->ticks_.find(static_cast<TimerId>(wp));
        if (it == self->ticks_.end())
            return 0;
        // The tick may stop or restart any timer, this one included: call a copy.
        auto tick = it->second;
        // An error must not unwind through the system's frames: it is shown as any handler's is.
        comp::Dispatch(tick);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

} // namespace win
