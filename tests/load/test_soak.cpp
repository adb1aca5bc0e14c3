// SPDX-License-Identifier: GPL-3.0-or-later
// One virtual day of the headless window under random input, checked against the reference
// model after every step, with its memory measured after the first virtual hour and at the end.
//
// RGB_SOAK_SEED=<n> picks the input (default 1).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "Checker.h"
#include "Rss.h"

using namespace model_check;
using namespace load_tests;

namespace {

constexpr std::uint64_t Hour = 3'600'000, Day = 24 * Hour;

TEST(Soak, VirtualDayOfTicksAndInputStaysInStepWithFlatMemory)
{
    const char* env = std::getenv("RGB_SOAK_SEED");
    const std::uint64_t seed = env && *env ? std::strtoull(env, nullptr, 10) : 1;
    long afterFirstHour = 0;
    const auto start = std::chrono::steady_clock::now();
    const RunResult run = RunUntil(seed, [&](Checker& c, std::uint64_t) {
        if (!afterFirstHour && c.clock().Now() >= Hour)
            afterFirstHour = ResidentBytes();
        return c.clock().Now() >= Day;
    });
    const long atEnd = ResidentBytes();
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (run.failure)
        FAIL() << Report(seed, run);

    std::uint64_t ticks = 0;
    for (auto n : run.handled.tick)
        ticks += n;
    std::printf("FIGURE: soak seed %llu: %llu steps checked over %llu virtual ms, %llu ticks, in %.2f s\n",
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(run.stepsChecked),
                static_cast<unsigned long long>(Day), static_cast<unsigned long long>(ticks), secs);
    std::printf("FIGURE: soak memory: %ld KiB resident after the first virtual hour, %ld KiB at the end (%+ld KiB)\n",
                afterFirstHour / 1024, atEnd / 1024, (atEnd - afterFirstHour) / 1024);
    ASSERT_GT(afterFirstHour, 0) << "no /proc/self/statm";
    if (ResidentMemoryMeaningful) {
        EXPECT_LE(atEnd - afterFirstHour, 2 * MiB);
    }
    EXPECT_GT(ticks, 50'000u) << "the timers hardly ran: the day soaked nothing";
}

} // namespace
