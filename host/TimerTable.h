// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bookkeeping every host's timer service shares: which tick belongs to which of the
// system's timers, the test seam that refuses starts as a system out of timers does, and the
// call of a tick when its timer falls due. A host brings only the system's own timers.
#include <cstddef>
#include <functional>
#include <map>

#include "components/Timers.h"

namespace host {

class TimerTable : public comp::TimerService {
public:
    TimerId Start(unsigned intervalMs, std::function<void()> tick) final;
    void Stop(TimerId id) final;
    std::size_t ActiveCount() const { return ticks_.size(); }
    // Test seam: the next n starts are refused as the system does when it has no timer left.
    void RefuseNextStarts(unsigned n) { refuseNext_ = n; }
    // The system's timer `id` fell due: its tick runs (an id no longer started is ignored). A
    // tick dispatches its own errors (TTimer's and the scroll bar's do).
    void Fire(TimerId id);
    // Every timer stops (the end of the program).
    void StopAll();

protected:
    // Starts one of the system's timers (an interval of at least 1 ms) and returns its id, or 0
    // when the system refuses.
    virtual TimerId StartSystemTimer(unsigned intervalMs) = 0;
    virtual void StopSystemTimer(TimerId id) = 0;

private:
    std::map<TimerId, std::function<void()>> ticks_;
    unsigned refuseNext_ = 0;
};

} // namespace host
