// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/QtPlatform.h"

#include <QApplication>
#include <QTimerEvent>

#include "qt/BoxWindow.h"
#include "qt/Clipboard.h"
#include "qt/FormWindow.h"
#include "host/WindowFrame.h"

namespace qt {

comp::TimerService::TimerId QtTimerService::StartSystemTimer(unsigned intervalMs)
{
    const int id = startTimer(static_cast<int>(intervalMs), Qt::PreciseTimer);
    return id > 0 ? static_cast<TimerId>(id) : 0;
}

void QtTimerService::StopSystemTimer(TimerId id) { killTimer(static_cast<int>(id)); }

void QtTimerService::Halt()
{
    halted_ = true;
    StopAll();
}

void QtTimerService::timerEvent(QTimerEvent* event)
{
    if (!halted_)
        Fire(static_cast<TimerId>(event->timerId()));
}

void ShowBox(const std::string& title, const std::string& text, int screenPpi)
{
    BoxWindow box(title, text, screenPpi);
    box.Exec();
}

QtPlatform::QtPlatform() = default;

QtPlatform::~QtPlatform() = default;

void QtPlatform::FormCreated(comp::TForm& form) { windows_[&form] = std::make_unique<FormWindow>(&form); }

void QtPlatform::FormDestroying(comp::TForm& form) { windows_.erase(&form); }

FormWindow* QtPlatform::WindowOf(const comp::TForm& form) const
{
    auto it = windows_.find(&form);
    return it == windows_.end() ? nullptr : it->second.get();
}

void QtPlatform::Run(comp::TForm& mainForm)
{
    FormWindow* window = WindowOf(mainForm);
    if (!window)
        return;
    // Closing the main window ends the program: from the close on, while the loop winds down,
    // no timer ticks.
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, &timers_, [this] { timers_.Halt(); });
    // The first frame is painted while Qt maps the window, which takes longer, and is ready when
    // the window is; nothing reaches the form until that paint is done.
    window->PaintFirstFrameAhead();
    if (host::FrameOf(mainForm).startMinimized)
        window->showMinimized();
    else
        window->show();
    window->FinishFirstFrame();
    if (!host::FrameOf(mainForm).startMinimized)
        window->activateWindow();
    if (onShown)
        onShown();
    QApplication::exec();
}

void QtPlatform::ShowException(const std::string& title, const std::string& text)
{
    if (exceptionBoxHook) {
        exceptionBoxHook(title, text);
        return;
    }
    QWidget* active = QApplication::activeWindow();
    ShowBox(title, text, screenPpi);
    // The window that was active before the box is active again (the form keeps its focus).
    if (active)
        QApplication::setActiveWindow(active);
}

std::string QtPlatform::LowerCase(const std::string& utf8) const
{
    return QString::fromStdString(utf8).toLower().toStdString();
}

bool QtPlatform::WriteClipboardText(const std::string& text) { return WriteClipboard(text); }

void QtPlatform::ReadClipboardText(std::function<void(std::optional<std::string>)> receive)
{
    receive(ReadClipboard());
}

void QtPlatform::Alert() { QApplication::beep(); }

} // namespace qt
