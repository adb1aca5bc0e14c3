// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/app/Timers.h"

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
    StopAll();
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
}

comp::TimerService::TimerId Win32Timers::StartSystemTimer(unsigned intervalMs)
{
    if (!hwnd_)
        return 0;
    const TimerId id = next_++;
    return SetTimer(hwnd_, static_cast<UINT_PTR>(id), intervalMs, nullptr) ? id : 0;
}

void Win32Timers::StopSystemTimer(TimerId id)
{
    if (hwnd_)
        KillTimer(hwnd_, static_cast<UINT_PTR>(id));
}

LRESULT CALLBACK Win32Timers::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_TIMER) {
        // The tick dispatches its own errors, so none unwinds through the system's frames.
        if (auto* self = reinterpret_cast<Win32Timers*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)))
            self->Fire(static_cast<TimerId>(wp));
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

} // namespace win
