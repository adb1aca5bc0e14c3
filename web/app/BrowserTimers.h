// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "host/TimerTable.h"

namespace web {

// The window's timers on the browser's clock. The page keeps each timer's rhythm and never
// stores ticks up: a tick that falls due while the page is busy comes once, late, and the
// missed ones are dropped. The page's tick comes back through Fire.
class BrowserTimers final : public host::TimerTable {
protected:
    TimerId StartSystemTimer(unsigned intervalMs) override;
    void StopSystemTimer(TimerId id) override;

private:
    TimerId next_ = 1;
};

} // namespace web
