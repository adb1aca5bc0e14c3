// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/TimerTable.h"

#include <utility>

namespace host {

comp::TimerService::TimerId TimerTable::Start(unsigned intervalMs, std::function<void()> tick)
{
    if (refuseNext_ > 0) {
        --refuseNext_;
        return 0;
    }
    const TimerId id = StartSystemTimer(intervalMs == 0 ? 1 : intervalMs);
    if (id != 0)
        ticks_[id] = std::move(tick);
    return id;
}

void TimerTable::Stop(TimerId id)
{
    if (ticks_.erase(id))
        StopSystemTimer(id);
}

void TimerTable::Fire(TimerId id)
{
    auto it = ticks_.find(id);
    if (it == ticks_.end())
        return;
    // The tick may stop or restart any timer, this one included: call a copy.
    std::function<void()> tick = it->second;
    tick();
}

void TimerTable::StopAll()
{
    while (!ticks_.empty())
        Stop(ticks_.begin()->first);
}

} // namespace host
