// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class QWidget;

namespace comp::qt {

// Asks an X11 window manager for a dialog frame: move and close only (Qt's own hints for a
// fixed-size window still allow resizing), a title and a window menu, no minimise or maximise
// box; and names the taskbar entry after the application. Does nothing off X11.
void SetDialogFrameHints(QWidget* window, const QString& iconName);

// Sets a window's title exactly as given. Qt's X11 backend appends the application's name to
// every title, which would change both the caption and the exception box's title.
void SetExactTitle(QWidget* window, const QString& title);

} // namespace comp::qt
