// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system's virtual-key codes as the component layer's keys.
#include "components/Controls.h"

namespace win {

comp::TKey KeyFromVirtualKey(unsigned vk);
// The shift state while a key message is handled: `altDown` is the message's context bit (set
// for WM_SYSKEYDOWN with Alt held), Shift and Ctrl come from the key state at that message.
comp::TShiftState ShiftFromKeyState(bool shiftDown, bool ctrlDown, bool altDown);

} // namespace win
