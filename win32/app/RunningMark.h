// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mark that the program is running, for its installer and uninstaller: they cannot replace or
// remove a program file that is running, so they look for the mark first and ask for the program
// to be closed. It is a named mutex in the session's namespace, one for every copy of the program
// the user has open (each holds a handle; the system closes it however the process ends).
#include <windows.h>

namespace win {

// The installer's script (win32/installer/rgbmodel.nsi) names it too.
inline constexpr wchar_t kRunningMarkName[] = L"Local\\RgbModelRunning";

class RunningMark {
public:
    // Without the mark the program still runs: only an update or uninstall meanwhile would fail,
    // and they find the file in use as well.
    RunningMark() : handle_(CreateMutexW(nullptr, FALSE, kRunningMarkName)) {}
    ~RunningMark()
    {
        if (handle_)
            CloseHandle(handle_);
    }
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;

    bool Held() const { return handle_ != nullptr; }

private:
    HANDLE handle_;
};

// Whether any program of this session holds the mark (as the installer asks).
inline bool RunningMarkPresent()
{
    HANDLE h = OpenMutexW(SYNCHRONIZE, FALSE, kRunningMarkName);
    if (!h)
        return false;
    CloseHandle(h);
    return true;
}

} // namespace win
