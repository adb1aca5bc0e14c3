// Qt's input in the terms of the component layer.
#pragma once

#include <Qt>

#include "components/Forms.h"

class QKeyEvent;

namespace comp::qt {

// Return and the keypad's Enter both give TKey::Enter, Backtab gives TKey::Tab, letters and
// digits of any script give TKey::Letter; keys the layer has no use for give TKey::Other.
comp::TKey MapKey(const QKeyEvent& event);
// The event's modifiers, with Shift added for Backtab: the layer knows Shift+Tab only.
comp::TShiftState MapShift(const QKeyEvent& event);
// The one path of a key to the form: mapped, auto-repeated releases dropped (a held Space
// would click again and again otherwise), and run through Dispatch.
void ForwardKey(comp::TForm& form, const QKeyEvent& event);

} // namespace comp::qt
