// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A form on screen: host::FormHost (input routing, dirty rectangles, the renderer) behind a
// MainWindow, and the form's description for screen readers.
#include <memory>

#include "host/FormHost.h"
#include "win32/app/MainWindow.h"

namespace win {

class AccessibleForm;

class HostedForm {
public:
    HostedForm(HINSTANCE instance, const WindowLook& look, comp::TForm& form);
    ~HostedForm();
    HostedForm(const HostedForm&) = delete;
    HostedForm& operator=(const HostedForm&) = delete;
    MainWindow& Window() { return *window_; }
    host::FormHost& Host() { return host_; }

private:
    host::FormHost host_;
    std::unique_ptr<MainWindow> window_;
    AccessibleForm* accessible_ = nullptr; // reference counted (COM)
};

} // namespace win
