// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/Limits.h"

#include <cerrno>
#include <dirent.h>
#include <sys/resource.h>

namespace qt {

std::optional<std::string> TooFewDescriptors(long limit, long open)
{
    if (limit < 0 || open < 0)
        return std::nullopt;
    const long needed = open + kDescriptorsOfItsOwn;
    if (limit >= needed)
        return std::nullopt;
    return "the limit on open files is " + std::to_string(limit) + " (ulimit -n), and the program needs "
           + std::to_string(needed) + " (" + std::to_string(kDescriptorsOfItsOwn) + " of its own beside the "
           + std::to_string(open) + " it was started with); raise the limit to " + std::to_string(needed)
           + " or more";
}

std::optional<std::string> TooFewDescriptors()
{
    rlimit limit = {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    const long soft = static_cast<long>(limit.rlim_cur);
    // Those the program was started with hold their numbers; the folder's own is not counted.
    long open = 0;
    if (DIR* fds = ::opendir("/proc/self/fd")) {
        while (const dirent* entry = ::readdir(fds))
            if (entry->d_name[0] != '.')
                ++open;
        --open;
        ::closedir(fds);
    } else {
        // Not a descriptor left to look with: all are taken. Without /proc: the standard three.
        open = errno == EMFILE || errno == ENFILE ? soft : 3;
    }
    return TooFewDescriptors(soft, open);
}

std::optional<std::string> TooLittleAddressSpace(long long limit)
{
    if (limit < 0 || limit >= kAddressSpaceNeeded)
        return std::nullopt;
    return "the address space is limited to " + std::to_string(limit / (1024 * 1024)) + " MiB (ulimit -v), and the program needs "
           + std::to_string(kAddressSpaceNeeded / (1024 * 1024)) + " MiB; raise the limit to "
           + std::to_string(kAddressSpaceNeeded / 1024) + " KiB or more";
}

std::optional<std::string> TooLittleAddressSpace()
{
    rlimit limit = {};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    return TooLittleAddressSpace(static_cast<long long>(limit.rlim_cur));
}

std::string AddressSpaceNote()
{
    std::string note;
    rlimit limit = {};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        note += "; the address space is limited to " + std::to_string(limit.rlim_cur / (1024 * 1024)) + " MiB (ulimit -v)";
    // Each new thread reserves a stack of this size: past a gigabyte, few of them fit.
    if (::getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur >= (1ULL << 30))
        note += "; every thread's stack takes " + std::to_string(limit.rlim_cur / (1024 * 1024)) + " MiB (ulimit -s)";
    return note;
}

} // namespace qt
