// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's keys in the terms of the component layer: the one key mapping of the Qt host.
#pragma once

#include <Qt>

#include "components/Controls.h"

class QKeyEvent;

namespace comp::qt {

// Return and the keypad's Enter both give TKey::Enter, Backtab gives TKey::Tab, letters and
// digits of any script give TKey::Letter; keys the layer has no use for give TKey::Other.
comp::TKey MapKey(const QKeyEvent& event);
// The event's modifiers, with Shift added for Backtab: the layer knows Shift+Tab only.
comp::TShiftState MapShift(const QKeyEvent& event);


} // namespace comp::qt
