// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/app/Keys.h"

#include <windows.h>

namespace win {

comp::TKey KeyFromVirtualKey(unsigned vk)
{
    using comp::TKey;
    switch (vk) {
    case VK_LEFT: return TKey::Left;
    case VK_RIGHT: return TKey::Right;
    case VK_UP: return TKey::Up;
    case VK_DOWN: return TKey::Down;
    case VK_PRIOR: return TKey::PageUp;
    case VK_NEXT: return TKey::PageDown;
    case VK_HOME: return TKey::Home;
    case VK_END: return TKey::End;
    case VK_TAB: return TKey::Tab;
    case VK_SPACE: return TKey::Space;
    case VK_RETURN: return TKey::Enter;
    case VK_ESCAPE: return TKey::Escape;
    case VK_INSERT: return TKey::Insert;
    // The system names the keys by the Latin letter whatever the layout writes on them.
    case 'C': return TKey::C;
    case 'V': return TKey::V;
    default: break;
    }
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return TKey::Letter;
    return TKey::Other;
}

comp::TShiftState ShiftFromKeyState(bool shiftDown, bool ctrlDown, bool altDown)
{
    return (shiftDown ? comp::ssShift : 0u) | (ctrlDown ? comp::ssCtrl : 0u) | (altDown ? comp::ssAlt : 0u);
}

} // namespace win
