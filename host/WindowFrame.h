// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a host frames and places a form's window: read from BorderStyle, BorderIcons, Position and
// WindowState, never hard-coded, so that every host shows what the description says.
#include "components/Forms.h"

namespace host {

struct WindowFrame {
    bool border = true;      // a frame at all (bsNone has none)
    bool title = true;       // a title bar with the caption
    bool toolWindow = false; // the small title bar of a tool window
    bool systemMenu = true;  // the window menu and its close box
    bool minimizeBox = false;
    // The window keeps the size of its client area: there is no sizeable frame and no maximise
    // box (the reader refuses both).
    bool startMinimized = false;
};

WindowFrame FrameOf(const comp::TForm& form);

struct WindowPlace {
    bool given = false; // false: the window system places the window
    int left = 0, top = 0;
};

// Where the window's outer top-left corner goes, on a screen whose work area is `workArea`, for
// a window whose frame with borders measures `outer`.
WindowPlace PlaceOf(const comp::TForm& form, const comp::TRect& workArea, comp::TSize outer);

} // namespace host
