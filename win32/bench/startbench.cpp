// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of two window programs side by side, in one run: each round starts both, in an
// order shuffled per round, and times each from CreateProcess until its window is shown and has
// no paint pending; then closes it and waits for its end. Prints the medians, the paired ratio
// (first over second, per round) with its spread, and the rounds.
//
//   startbench <rounds> <program.exe> <window class> <yardstick.exe> <window class>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "win32/app/Text.h"

namespace {

// Milliseconds from the start of the process to its painted window; negative on failure.
double StartOnce(const std::wstring& exe, const std::wstring& cls)
{
    LARGE_INTEGER freq, t0, t1;
    QueryPerformanceFrequency(&freq);
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    std::wstring cmd = L"\"" + exe + L"\"";
    QueryPerformanceCounter(&t0);
    if (!CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return -1;
    HWND h = nullptr;
    const DWORD give_up = GetTickCount() + 20000;
    for (;;) {
        h = FindWindowW(cls.c_str(), nullptr);
        if (h && IsWindowVisible(h) && !GetUpdateRect(h, nullptr, FALSE))
            break;
        if (GetTickCount() > give_up)
            break;
        Sleep(1);
    }
    QueryPerformanceCounter(&t1);
    if (h)
        PostMessageW(h, WM_CLOSE, 0, 0);
    WaitForSingleObject(pi.hProcess, 20000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    if (!h)
        return -1;
    return 1000.0 * static_cast<double>(t1.QuadPart - t0.QuadPart) / static_cast<double>(freq.QuadPart);
}

double Quantile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    const double pos = q * static_cast<double>(v.size() - 1);
    const std::size_t i = static_cast<std::size_t>(pos);
    const double f = pos - static_cast<double>(i);
    return i + 1 < v.size() ? v[i] * (1 - f) + v[i + 1] * f : v[i];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: startbench <rounds> <program.exe> <class> <yardstick.exe> <class>\n");
        return 2;
    }
    const int rounds = std::max(1, std::atoi(argv[1]));
    using win::Widen;
    const std::wstring exeA = Widen(argv[2]), clsA = Widen(argv[3]), exeB = Widen(argv[4]), clsB = Widen(argv[5]);
    // One start of each first: the system's caches are warm for every measured round alike.
    StartOnce(exeA, clsA);
    StartOnce(exeB, clsB);
    std::mt19937 rng(12345);
    std::vector<double> a, b, ratio;
    for (int r = 0; r < rounds; ++r) {
        double ta, tb;
        if (rng() & 1) {
            ta = StartOnce(exeA, clsA);
            tb = StartOnce(exeB, clsB);
        } else {
            tb = StartOnce(exeB, clsB);
            ta = StartOnce(exeA, clsA);
        }
        if (ta < 0 || tb < 0) {
            std::printf("round %d failed\n", r);
            return 1;
        }
        a.push_back(ta);
        b.push_back(tb);
        ratio.push_back(ta / tb);
    }
    std::printf("rounds=%d\n", rounds);
    std::printf("program_ms median=%.1f p10=%.1f p90=%.1f\n", Quantile(a, 0.5), Quantile(a, 0.1), Quantile(a, 0.9));
    std::printf("yardstick_ms median=%.1f p10=%.1f p90=%.1f\n", Quantile(b, 0.5), Quantile(b, 0.1), Quantile(b, 0.9));
    std::printf("ratio median=%.3f p10=%.3f p90=%.3f\n", Quantile(ratio, 0.5), Quantile(ratio, 0.1), Quantile(ratio, 0.9));
    return 0;
}
