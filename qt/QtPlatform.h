// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Qt platform of the component layer: timers on the Qt event loop, text measured in the
// embedded bitmap face (host::Platform), the exception box, Qt's clipboard and the alert sound,
// and a window (FormWindow) for each form. Installed once, at start-up.
#include <QObject>
#include <functional>
#include <map>
#include <memory>

#include "components/Forms.h"
#include "host/Platform.h"
#include "host/TimerTable.h"

namespace qt {

// Shows a classic message box (stop icon, the text, OK) as an application-modal window with its
// title exactly as given, and returns once it is dismissed.
void ShowBox(const std::string& title, const std::string& text, int screenPpi = 96);

// System timers on the Qt event loop. Timer events are delivered between other events, never
// inside a handler, and Qt coalesces a timer that fell due more than once while the thread was
// busy into one event.
class QtTimerService final : public QObject, public host::TimerTable {
public:
    // The program is ending: no timer ticks any more, started before or after.
    void Halt();

protected:
    TimerId StartSystemTimer(unsigned intervalMs) override;
    void StopSystemTimer(TimerId id) override;
    void timerEvent(QTimerEvent* event) override;

private:
    bool halted_ = false;
};

class FormWindow;

class QtPlatform final : public host::Platform {
public:
    QtPlatform();
    ~QtPlatform() override;
    comp::TimerService& Timers() override { return timers_; }
    // A modal, application-wide box with the stop icon and one OK button.
    void ShowException(const std::string& title, const std::string& text) override;
    // Each form gets its top-level window, hidden until Run shows the main one.
    void FormCreated(comp::TForm& form) override;
    void FormDestroying(comp::TForm& form) override;
    // Shows the main window, activates it and runs Qt's event loop until it is closed.
    void Run(comp::TForm& mainForm) override;
    // Qt's full Unicode case mapping (QString::toLower).
    std::string LowerCase(const std::string& utf8) const override;
    // The desktop's clipboard (qt/Clipboard.h) and the desktop's beep.
    bool WriteClipboardText(const std::string& text) override;
    void ReadClipboardText(std::function<void(std::optional<std::string>)> receive) override;
    void Alert() override;

    FormWindow* WindowOf(const comp::TForm& form) const;
    // The density the boxes are laid out at: the one the main window follows.
    int screenPpi = 96;
    // Test seam: called once the main window is shown, before the loop runs.
    std::function<void()> onShown;

    QtTimerService& QtTimers() { return timers_; }
    // Test seam: when set, called instead of showing the box.
    std::function<void(const std::string& title, const std::string& text)> exceptionBoxHook;

private:
    QtTimerService timers_;
    std::map<const comp::TForm*, std::unique_ptr<FormWindow>> windows_;
};

} // namespace qt
