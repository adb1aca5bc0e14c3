// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/Input.h"

#include <QChar>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>

namespace qt {

comp::TKey MapKey(const QKeyEvent& event)
{
    using comp::TKey;
    const int key = event.key();
    switch (key) {
    case Qt::Key_Left: return TKey::Left;
    case Qt::Key_Right: return TKey::Right;
    case Qt::Key_Up: return TKey::Up;
    case Qt::Key_Down: return TKey::Down;
    case Qt::Key_PageUp: return TKey::PageUp;
    case Qt::Key_PageDown: return TKey::PageDown;
    case Qt::Key_Home: return TKey::Home;
    case Qt::Key_End: return TKey::End;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return TKey::Tab;
    case Qt::Key_Space: return TKey::Space;
    case Qt::Key_Return:
    case Qt::Key_Enter: return TKey::Enter;
    case Qt::Key_Escape: return TKey::Escape;
    case Qt::Key_Insert: return TKey::Insert;
    case Qt::Key_C: return TKey::C;
    case Qt::Key_V: return TKey::V;
    default: break;
    }
    // Printable keys carry their (upper-case) code point as the key code; Qt's own keys start
    // at 0x01000000.
    if (key > 0 && key < 0x10000 && QChar(static_cast<char16_t>(key)).isLetterOrNumber()) {
        // A layout that writes no Latin letter there (Cyrillic): Ctrl+C and Ctrl+V by the key's
        // place, as every program takes them; the scan codes are the X server's (evdev + 8).
        if (key >= 0x80 && (event.modifiers() & Qt::ControlModifier)) {
            if (event.nativeScanCode() == 54)
                return TKey::C;
            if (event.nativeScanCode() == 55)
                return TKey::V;
        }
        return TKey::Letter;
    }
    return TKey::Other;
}

namespace {
comp::TShiftState MapModifiers(Qt::KeyboardModifiers modifiers)
{
    comp::TShiftState s = 0;
    if (modifiers & Qt::ShiftModifier)
        s |= comp::ssShift;
    if (modifiers & Qt::ControlModifier)
        s |= comp::ssCtrl;
    if (modifiers & Qt::AltModifier)
        s |= comp::ssAlt;
    return s;
}
} // namespace

comp::TShiftState MapShift(const QKeyEvent& event)
{
    comp::TShiftState s = MapModifiers(event.modifiers());
    if (event.key() == Qt::Key_Backtab)
        s |= comp::ssShift;
    return s;
}

QPoint LocalPoint(const QMouseEvent& event)
{
    // Floor, not round: a fractional position belongs to the pixel it lies in.
    return QPoint(static_cast<int>(std::floor(event.position().x())), static_cast<int>(std::floor(event.position().y())));
}

} // namespace qt
