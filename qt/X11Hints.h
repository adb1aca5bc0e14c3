// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <cstdint>

#include "host/WindowFrame.h"

class QWidget;

namespace qt {

// Asks an X11 window manager for the frame the form describes: border and title where it has
// them, move, the window menu and close with the system menu, minimise with its box, and never
// resize or maximise (Qt's own hints for a fixed-size window still allow resizing); names the
// taskbar entry after the application; and sets the title as SetExactTitle does. Does nothing
// off X11.
void SetWindowHints(QWidget* window, const host::WindowFrame& frame, const QString& iconName, const QString& title);

// The _MOTIF_WM_HINTS words for a frame: which fields are given, the functions, the decorations.
struct MotifHints {
    std::uint32_t flags, functions, decorations;
    friend bool operator==(const MotifHints&, const MotifHints&) = default;
};
MotifHints MotifHintsFor(const host::WindowFrame& frame);

// Sets a window's title exactly as given. Qt's X11 backend appends the application's name to
// every title, which would change both the caption and the exception box's title.
void SetExactTitle(QWidget* window, const QString& title);

// Sends what Qt has queued on its X11 connection now, rather than when its loop next runs dry.
// Does nothing off X11.
void SendQueuedRequests();

} // namespace qt
