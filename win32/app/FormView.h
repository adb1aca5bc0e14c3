// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A form on screen: host::FormHost (input routing, dirty rectangles, the renderer) behind a
// MainWindow, and the form's description for screen readers.
#include <memory>

#include "host/FormHost.h"
#include "win32/app/ClientView.h"
#include "win32/app/MainWindow.h"

namespace win {

class FormView final : public ClientView {
public:
    explicit FormView(comp::TForm& form);
    ~FormView() override;
    const render::Framebuffer& Frame() const override { return host_.Frame(); }
    std::vector<comp::TRect> Paint() override { return host_.Paint(); }
    void InvalidateAll() override { host_.InvalidateAll(); }
    void KeyDown(comp::TKey key, comp::TShiftState shift) override { host_.KeyDown(key, shift); }
    void KeyUp(comp::TKey key, comp::TShiftState shift) override { host_.KeyUp(key, shift); }
    void MouseDown(int x, int y, bool doubleClick) override { host_.MouseDown(x, y, doubleClick); }
    void MouseMove(int x, int y) override { host_.MouseMove(x, y); }
    void MouseUp(int x, int y) override { host_.MouseUp(x, y); }
    void Activate() override { host_.Activate(); }
    void Deactivate() override { host_.Deactivate(); }
    void CancelMode() override { host_.CancelMode(); }
    comp::TCursor CursorAt(int x, int y) const override { return host_.CursorAt(x, y); }

    host::FormHost& Host() { return host_; }

private:
    host::FormHost host_;
};

class AccessibleForm;

// The form's window: the view, the window and its accessibility root.
class FormWindow {
public:
    FormWindow(HINSTANCE instance, const WindowSpec& look, comp::TForm& form);
    ~FormWindow();
    MainWindow& Window() { return *window_; }
    FormView& View() { return view_; }

private:
    FormView view_;
    std::unique_ptr<MainWindow> window_;
    AccessibleForm* accessible_ = nullptr; // reference counted (COM)
};

} // namespace win
