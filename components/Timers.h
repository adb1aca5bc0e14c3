// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <functional>
#include <map>

namespace comp {

// Periodic system timers. A refused timer returns id 0.
class TimerService {
public:
    using TimerId = std::uint64_t;
    virtual ~TimerService() = default;
    // The first tick comes one interval after Start, then one every interval.
    virtual TimerId Start(unsigned intervalMs, std::function<void()> tick) = 0;
    virtual void Stop(TimerId id) = 0;
};

// Timers on a virtual clock, for tests and the headless platform: time passes only when told.
class VirtualTimerService final : public TimerService {
public:
    TimerId Start(unsigned intervalMs, std::function<void()> tick) override;
    void Stop(TimerId id) override;

    std::uint64_t Now() const { return now_; }
    // Time passes with the thread idle: every tick is delivered at its own time, in due order
    // (ties in the order the timers were started).
    void Advance(std::uint64_t ms);
    // Time passes with the thread busy: no tick is delivered meanwhile, and afterwards at most
    // one waits per timer; the missed ones are never made up and every timer keeps its rhythm.
    void Busy(std::uint64_t ms);
    // Refuse the next n starts; and/or allow at most `limit` timers at once (0 = no limit).
    void RefuseNextStarts(unsigned n) { refuseNext_ = n; }
    void SetLimit(unsigned limit) { limit_ = limit; }
    std::size_t ActiveCount() const { return timers_.size(); }
    bool IsActive(TimerId id) const { return timers_.count(id) != 0; }
    // The virtual time of the next tick of a timer, or 0 if none.
    std::uint64_t NextDue(TimerId id) const;

private:
    struct Entry {
        unsigned interval;
        std::uint64_t due;
        std::function<void()> tick;
    };
    bool DeliverNextDue(std::uint64_t until);

    std::uint64_t now_ = 0;
    TimerId nextId_ = 1;
    unsigned refuseNext_ = 0;
    unsigned limit_ = 0;
    std::map<TimerId, Entry> timers_;
};

} // namespace comp
