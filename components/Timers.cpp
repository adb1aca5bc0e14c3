// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/Timers.h"

#include <algorithm>
#include <vector>

namespace comp {

TimerService::TimerId VirtualTimerService::Start(unsigned intervalMs, std::function<void()> tick)
{
    if (refuseNext_ > 0) {
        --refuseNext_;
        return 0;
    }
    if (limit_ != 0 && timers_.size() >= limit_)
        return 0;
    const TimerId id = nextId_++;
    timers_[id] = Entry{intervalMs == 0 ? 1 : intervalMs, now_ + (intervalMs == 0 ? 1 : intervalMs), std::move(tick)};
    return id;
}

void VirtualTimerService::Stop(TimerId id) { timers_.erase(id); }

std::uint64_t VirtualTimerService::NextDue(TimerId id) const
{
    auto it = timers_.find(id);
    return it == timers_.end() ? 0 : it->second.due;
}

bool VirtualTimerService::DeliverNextDue(std::uint64_t until)
{
    auto best = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it)
        if (it->second.due <= until && (best == timers_.end() || it->second.due < best->second.due))
            best = it;
    if (best == timers_.end())
        return false;
    now_ = best->second.due;
    best->second.due += best->second.interval;
    // The handler may stop or restart any timer, this one included: call a copy.
    auto tick = best->second.tick;
    tick();
    return true;
}

void VirtualTimerService::Advance(std::uint64_t ms)
{
    const std::uint64_t target = now_ + ms;
    while (DeliverNextDue(target)) {
    }
    now_ = target;
}

void VirtualTimerService::Busy(std::uint64_t ms)
{
    now_ += ms;
    struct Pending {
        std::uint64_t due;
        TimerId id;
    };
    std::vector<Pending> pending;
    for (auto& [id, e] : timers_) {
        if (e.due > now_)
            continue;
        pending.push_back({e.due, id});
        const std::uint64_t missed = (now_ - e.due) / e.interval + 1;
        e.due += missed * e.interval;
    }
    std::sort(pending.begin(), pending.end(),
              [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.id < b.id; });
    for (const Pending& p : pending) {
        auto it = timers_.find(p.id);
        if (it == timers_.end())
            continue;
        auto tick = it->second.tick;
        tick();
    }
}

} // namespace comp
