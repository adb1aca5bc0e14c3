// SPDX-License-Identifier: GPL-3.0-or-later
#include "BrowserTimers.h"

#include "Page.h"

namespace web {

comp::TimerService::TimerId BrowserTimers::StartSystemTimer(unsigned intervalMs)
{
    const TimerId id = next_++;
    page::StartTimer(static_cast<int>(id), static_cast<int>(intervalMs));
    return id;
}

void BrowserTimers::StopSystemTimer(TimerId id) { page::StopTimer(static_cast<int>(id)); }

} // namespace web
