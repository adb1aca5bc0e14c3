// What assistive technology (a screen reader through AT-SPI) learns about the classic widgets:
// a role and a spoken name for each, the slider's value, the check mark, and actions that go
// through the component as the mouse and keyboard do.
#pragma once

#include <QString>

namespace comp {
class TWinControl;
} // namespace comp

namespace comp::qt {

// Makes Qt build our interfaces for the widgets of widgets/ (slider, check box, push button)
// instead of treating them as plain panels. Idempotent; CreateControlWidget calls it.
void InstallAccessibleInterfaces();

// The name a screen reader speaks for a control: its entry in the spoken-name table (by the
// control's Name) when it has one, else the caption of a check box or button, else empty.
QString AccessibleNameOf(const comp::TWinControl& control);

} // namespace comp::qt
