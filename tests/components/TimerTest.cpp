// SPDX-License-Identifier: GPL-3.0-or-later
// The periodic timer on the virtual clock: Enabled writes and the phase, coalescing while the
// thread is busy, and refused system timers.
#include <functional>

#include "ComponentFixture.h"

using namespace comp;
using namespace component_tests;

namespace {

using component_tests::PrintTo;

class Timer : public Headless {
protected:
    Timer() { timer = Make("A", 1000); }
    // A timer that starts running now and logs each tick with the time it came at.
    TTimer* Make(const std::string& name, unsigned interval)
    {
        auto* t = new TTimer(form.get());
        t->SetName(name);
        t->SetInterval(interval);
        t->SetOnTimer([this, t](TObject* sender) {
            EXPECT_EQ(sender, t);
            log.push_back(t->Name() + "@" + std::to_string(Clock().Now()));
        });
        return t;
    }
    TTimer* timer = nullptr;
};

TEST_F(Timer, TicksOneIntervalApart)
{
    EXPECT_TRUE(timer->Running());
    Clock().Advance(999);
    EXPECT_TRUE(TakeLog().empty());
    Clock().Advance(2001);
    EXPECT_EQ(TakeLog(), (Log{"A@1000", "A@2000", "A@3000"}));
}

TEST_F(Timer, EnablingARunningTimerKeepsItsPhase)
{
    Clock().Advance(600);
    timer->SetEnabled(true);
    Clock().Advance(400);
    EXPECT_EQ(TakeLog(), Log{"A@1000"});
}

TEST_F(Timer, DisablingStopsIt)
{
    Clock().Advance(1000);
    timer->SetEnabled(false);
    timer->SetEnabled(false);
    EXPECT_FALSE(timer->Running());
    Clock().Advance(5000);
    EXPECT_EQ(TakeLog(), Log{"A@1000"});
}

TEST_F(Timer, ReenablingStartsAFreshPeriod)
{
    Clock().Advance(600);
    timer->SetEnabled(false);
    Clock().Advance(1000);
    timer->SetEnabled(true); // at 1600
    Clock().Advance(999);
    EXPECT_TRUE(TakeLog().empty()) << "not on the old rhythm (2000) and not at once";
    Clock().Advance(1001);
    EXPECT_EQ(TakeLog(), (Log{"A@2600", "A@3600"}));
}

TEST_F(Timer, BusyThreadGetsAtMostOneWaitingTickPerTimer)
{
    TTimer* fast = Make("B", 300);
    Clock().Busy(1000);
    EXPECT_EQ(TakeLog(), (Log{"B@1000", "A@1000"})) << "the longer-waiting one first";
    Clock().Advance(1000);
    EXPECT_EQ(TakeLog(), (Log{"B@1200", "B@1500", "B@1800", "A@2000"})) << "both keep their rhythm";
    Clock().Busy(5500);
    Clock().Advance(500);
    EXPECT_EQ(TakeLog(), (Log{"B@7500", "A@7500", "B@7800", "A@8000"}));
    EXPECT_TRUE(fast->Running());
}

TEST_F(Timer, BusyShorterThanTheIntervalDeliversNothingEarly)
{
    Clock().Busy(999);
    EXPECT_TRUE(TakeLog().empty());
    Clock().Advance(1);
    EXPECT_EQ(TakeLog(), Log{"A@1000"});
}

struct RefusalCase {
    const char* name;
    std::function<void(VirtualTimerService&)> refuse, allow;
};

class RefusedTimer : public Timer, public testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedTimer, ThrowsLeavesEnabledTrueAndRetriesOnFalseThenTrue)
{
    timer->SetEnabled(false);
    GetParam().refuse(Clock());
    try {
        timer->SetEnabled(true);
        FAIL() << "a refused timer must raise";
    } catch (const EOutOfResources& e) {
        EXPECT_STREQ(e.what(), "Not enough timers available");
    }
    EXPECT_TRUE(timer->Enabled());
    EXPECT_FALSE(timer->Running());
    EXPECT_NO_THROW(timer->SetEnabled(true)) << "the same value does nothing, not even a retry";
    EXPECT_FALSE(timer->Running());
    Clock().Advance(3000);
    EXPECT_TRUE(TakeLog().empty());

    GetParam().allow(Clock());
    timer->SetEnabled(false);
    timer->SetEnabled(true); // at 3000
    EXPECT_TRUE(timer->Running());
    Clock().Advance(1000);
    EXPECT_EQ(TakeLog(), Log{"A@4000"});
}

INSTANTIATE_TEST_SUITE_P(
    Causes, RefusedTimer,
    testing::Values(RefusalCase{"next_start_refused", [](VirtualTimerService& c) { c.RefuseNextStarts(1); },
                                [](VirtualTimerService&) {}},
                    RefusalCase{"over_the_limit",
                                [](VirtualTimerService& c) {
                                    c.Start(1000, [] {});
                                    c.SetLimit(1);
                                },
                                [](VirtualTimerService& c) { c.SetLimit(2); }}),
    RowName{});

TEST_F(Timer, RefusalLeavesOtherTimersRunning)
{
    Clock().SetLimit(1);
    EXPECT_THROW(Make("B", 300), EOutOfResources);
    Clock().Advance(1000);
    EXPECT_EQ(TakeLog(), Log{"A@1000"});
}

} // namespace
