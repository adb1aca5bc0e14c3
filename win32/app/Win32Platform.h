// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Win32 host: the component layer's platform on the system itself. Timers are window timers
// (SetTimer), the exception box is the system's message box, system colours come from
// GetSysColor each time something is painted, the clipboard is the system's (CF_UNICODETEXT),
// and each form is a HostedForm: host::FormHost behind a MainWindow (a top-level window whose
// client area is the host core's framebuffer, blitted as it is) that hands it the window's
// input. One GUI thread.
#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "components/Forms.h"
#include "host/Platform.h"
#include "win32/app/Text.h"
#include "win32/app/Timers.h"

namespace win {

class MainWindow;
class HostedForm;

class Win32Platform final : public host::Platform {
public:
    explicit Win32Platform(HINSTANCE instance);
    ~Win32Platform() override;

    comp::TimerService& Timers() override { return timers_; }
    comp::TRgb SystemColor(int index) override;
    // By the system's case mapping (LCMapStringEx, invariant locale), as the system lowers text;
    // malformed UTF-8 goes to the layer's own rule, which copies such bytes as they are.
    std::string LowerCase(const std::string& utf8) const override;
    // The system's message box: stop icon, one OK button, the application title as caption,
    // modal to the application's windows.
    void ShowException(const std::string& title, const std::string& text) override;
    // The system clipboard as Unicode text (Clipboard.h), owned by the main window; the plain
    // alert sound (MessageBeep).
    bool WriteClipboardText(const std::string& text) override;
    void ReadClipboardText(std::function<void(std::optional<std::string>)> receive) override;
    void Alert() override;
    void FormCreated(comp::TForm& form) override;
    void FormDestroying(comp::TForm& form) override;
    // Shows the main window as the process was asked to start and runs the message loop until
    // the main window is closed (or the session ends).
    void Run(comp::TForm& mainForm) override;

    // The screen's logical pixels per inch (its vertical value), for the density rule.
    static int ScreenPixelsPerInch();

    MainWindow* WindowOf(const comp::TForm& form) const;
    Win32Timers& Win32TimerService() { return timers_; }
    HINSTANCE Instance() const { return instance_; }
    // Test seam: called once the main window is shown, before the loop runs.
    std::function<void()> onShown;
    // The title carried by the taskbar button and the exception box.
    void SetApplicationTitle(const std::string& title) { title_ = title; }
    // How the process was asked to show its first window (STARTUPINFO's show request).
    void SetShowCommand(int show) { show_ = show; }

private:
    HINSTANCE instance_;
    Win32Timers timers_;
    std::string title_;
    int show_ = SW_SHOWNORMAL;
    std::map<const comp::TForm*, std::unique_ptr<HostedForm>> windows_;
};

} // namespace win
