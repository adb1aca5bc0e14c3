// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a Win32 window shows and feeds: the client area as a framebuffer, and input in client
// coordinates. FormView puts a host::FormHost behind it; the window's own tests put a stand-in.
#include <functional>
#include <vector>

#include "components/Controls.h"
#include "render/Framebuffer.h"

namespace win {

class ClientView {
public:
    virtual ~ClientView() = default;
    virtual const render::Framebuffer& Frame() const = 0;
    // Brings Frame() up to date and returns the rectangles that changed.
    virtual std::vector<comp::TRect> Paint() = 0;
    virtual void InvalidateAll() = 0;
    virtual void KeyDown(comp::TKey key, comp::TShiftState shift) = 0;
    virtual void KeyUp(comp::TKey key, comp::TShiftState shift) = 0;
    virtual void MouseDown(int x, int y, bool doubleClick) = 0;
    virtual void MouseMove(int x, int y) = 0;
    virtual void MouseUp(int x, int y) = 0;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    virtual void CancelMode() = 0;
    virtual comp::TCursor CursorAt(int x, int y) const = 0;

    // Set by the window: something was marked for repainting.
    std::function<void()> onDirty;
};

} // namespace win
