#include "components/qt/QtPlatform.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QTimerEvent>

#include "components/qt/X11Hints.h"

#include "components/qt/font/ClassicFont.h"

namespace comp::qt {

TimerService::TimerId QtTimerService::Start(unsigned intervalMs, std::function<void()> tick)
{
    if (refuseNext_ > 0) {
        --refuseNext_;
        return 0;
    }
    const int id = startTimer(static_cast<int>(intervalMs), Qt::PreciseTimer);
    if (id <= 0)
        return 0;
    ticks_[id] = std::move(tick);
    return static_cast<TimerId>(id);
}

void QtTimerService::Stop(TimerId id)
{
    auto it = ticks_.find(static_cast<int>(id));
    if (it == ticks_.end())
        return;
    killTimer(it->first);
    ticks_.erase(it);
}

void QtTimerService::timerEvent(QTimerEvent* event)
{
    auto it = ticks_.find(event->timerId());
    if (it == ticks_.end())
        return;
    // The handler may stop this very timer: call a copy.
    auto tick = it->second;
    tick();
}

int ShowBoxWithExactTitle(QMessageBox& box)
{
    box.winId(); // create the native window so its title can be set
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // Re-assert the exact title once the box is mapped, after Qt has set its own.
        QObject::connect(&box, &QMessageBox::windowTitleChanged, &box,
                         [&box](const QString& t) { SetExactTitle(&box, t); });
        QTimer::singleShot(0, &box, [&box] { SetExactTitle(&box, box.windowTitle()); });
    }
    return box.exec();
}

TSize QtPlatform::MeasureText(const TFont& font, const std::string& text)
{
    const QSize s = ClassicFont::get(font.Height(), font.Bold()).textSize(QString::fromStdString(text));
    return {s.width(), s.height()};
}

void QtPlatform::ShowException(const std::string& title, const std::string& text)
{
    if (exceptionBoxHook) {
        exceptionBoxHook(title, text);
        return;
    }
    QWidget* active = QApplication::activeWindow();
    QWidget* focus = QApplication::focusWidget();
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title), QString::fromStdString(text),
                    QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    ShowBoxWithExactTitle(box);
    // The window and the control that were active before the box are active again.
    if (active) {
        QApplication::setActiveWindow(active);
        if (focus)
            focus->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace comp::qt
