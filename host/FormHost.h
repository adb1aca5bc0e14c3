// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Contract only (to be built): what every host (Qt, web, Win32) shares. Plain C++.
#include <functional>
#include <memory>
#include <vector>

#include "components/Forms.h"
#include "render/Framebuffer.h"

namespace host {

// Shows one form in a framebuffer and takes its input. It attaches itself as the backend of the
// form and of every control, gathers the rectangles the components mark, paints them on
// Paint(), and turns pointer and key input in client coordinates into calls on the components
// (hit testing, mouse capture, focus on a press). A host only shows Frame(), forwards its input
// here, runs the timers and the boxes, and carries accessibility.
class FormHost {
public:
    explicit FormHost(comp::TForm& form);
    ~FormHost();

    comp::TForm& Form();
    const render::Framebuffer& Frame() const;   // the client area's size

    bool Dirty() const;
    // Paints what was marked since the last call into Frame() and returns the rectangles painted,
    // for the host to show.
    std::vector<comp::TRect> Paint();
    void InvalidateAll();

    // Called on the first mark after a Paint(): the host schedules a repaint.
    std::function<void()> OnDirty;
    // The focused control changed (nullptr: none), and a control's state that a screen reader
    // reports (position, check mark, pressed look) changed.
    std::function<void(comp::TWinControl*)> OnFocusChanged;
    std::function<void(comp::TControl&)> OnStateChanged;
    // The form asked to close (the main form's close ends the application).
    std::function<void()> OnCloseRequested;

    void KeyDown(comp::TKey key, comp::TShiftState shift);
    void KeyUp(comp::TKey key, comp::TShiftState shift);
    // The left button, in client coordinates; other buttons are the host's business.
    void MouseDown(int x, int y, bool doubleClick = false);
    void MouseMove(int x, int y);
    void MouseUp(int x, int y);
    // The window was activated / another window became active / the host lost the mouse capture.
    void Activate();
    void Deactivate();
    void CancelMode();

    comp::TCursor CursorAt(int x, int y) const;
    bool MouseCaptured() const;
};

} // namespace host
