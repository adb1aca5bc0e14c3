// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The process limits start-up looks at before the toolkit starts: below them Qt and GLib end the
// process with a signal of their own, or leave a window that takes nothing.
#include <optional>
#include <string>

namespace qt {

// Descriptors the program opens itself, with room to spare: about 8 on X11 (the display's
// connection, the event loop's wake-ups, the signal pipe), 12 on Wayland, more with the
// session and screen-reader buses, and a few more for a moment while Qt loads its plugins.
constexpr long kDescriptorsOfItsOwn = 24;

// What is wrong when `limit` descriptors (the soft limit, RLIMIT_NOFILE) cannot hold the `open`
// ones the program was started with and its own; nothing when they can (or `limit` is negative:
// no limit).
std::optional<std::string> TooFewDescriptors(long limit, long open);

// The same for this process, before the application object is made.
std::optional<std::string> TooFewDescriptors();

// The address space (RLIMIT_AS) below which Qt does not start reliably: from about 110 MiB down
// its libraries, plugins and threads fail in ways it does not survive (a crash, a hang, a window
// that paints nothing); a window comes from about 120 MiB up (Debian 12, Qt 6.4).
constexpr long long kAddressSpaceNeeded = 128LL * 1024 * 1024;

// What is wrong when an address space of `limit` bytes is too small; nothing when it is not (or
// `limit` is negative: no limit).
std::optional<std::string> TooLittleAddressSpace(long long limit);

// The same for this process, before the application object is made.
std::optional<std::string> TooLittleAddressSpace();

// What start-up adds to a refusal for want of memory or threads: the limit on the address space
// when one is set ("; the address space is limited to 100 MiB (ulimit -v)") and a thread stack
// size of a gigabyte or more, else nothing.
std::string AddressSpaceNote();

} // namespace qt
