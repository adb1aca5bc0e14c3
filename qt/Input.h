// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's keys and pointer positions in the terms of the component layer: the one input mapping of
// the Qt host.
#pragma once

#include <QPoint>
#include <Qt>

#include "components/Controls.h"

class QKeyEvent;
class QMouseEvent;

namespace qt {

// Return and the keypad's Enter both give TKey::Enter, Backtab gives TKey::Tab, C and V give
// their own keys (with Ctrl, also where the layout writes another script's letter on them),
// other letters and digits of any script give TKey::Letter; keys the layer has no use for give
// TKey::Other.
comp::TKey MapKey(const QKeyEvent& event);
// The event's modifiers, with Shift added for Backtab: the layer knows Shift+Tab only.
comp::TShiftState MapShift(const QKeyEvent& event);
// The pixel the pointer lies in, in the widget's coordinates.
QPoint LocalPoint(const QMouseEvent& event);

} // namespace qt
