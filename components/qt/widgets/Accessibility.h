// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology (a screen reader through AT-SPI) learns about the classic widgets:
// a role and a spoken name for each, the slider's value, the check mark, and actions that go
// through the component as the mouse and keyboard do.
#pragma once

#include <QString>
#include <functional>

class QAccessibleEvent;

namespace comp {
class TWinControl;
} // namespace comp

namespace comp::qt {

// Makes Qt build our interfaces for the widgets of widgets/ (slider, check box, push button) and
// for the window that shows a form (a frame), instead of plain panels. CreateControlWidget calls
// it; it may be called again at any time. An interface Qt already made for a widget stays.
void InstallAccessibleInterfaces();

// The name a screen reader speaks for a control: its entry in the spoken-name table (by the
// control's Name) when it has one, else the caption of a check box or button, else empty.
QString AccessibleNameOf(const comp::TWinControl& control);

// Tells assistive technology, through Qt's bridge, that something of a widget changed. Qt
// forwards nothing while no screen reader listens (and never on the offscreen platform).
void Announce(QAccessibleEvent& event);
// Test seam: when set, every announced event is handed to it as well.
void SetAnnounceListener(std::function<void(QAccessibleEvent&)> listener);

} // namespace comp::qt
