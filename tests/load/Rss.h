// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Resident memory of this process, for the "memory stays flat" checks.
#include <cstdio>
#include <unistd.h>

namespace load_tests {

// Bytes resident now, from /proc/self/statm (its second field counts pages); 0 if unreadable.
inline long ResidentBytes()
{
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return 0;
    long size = 0, resident = 0;
    const int read = std::fscanf(f, "%ld %ld", &size, &resident);
    std::fclose(f);
    return read == 2 ? resident * sysconf(_SC_PAGESIZE) : 0;
}

constexpr long MiB = 1024 * 1024;

// Under AddressSanitizer freed memory waits in quarantine and every allocation carries a red
// zone: resident memory grows whatever the program does, so its bound means nothing there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool ResidentMemoryMeaningful = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool ResidentMemoryMeaningful = false;
#else
constexpr bool ResidentMemoryMeaningful = true;
#endif
#else
constexpr bool ResidentMemoryMeaningful = true;
#endif

} // namespace load_tests
