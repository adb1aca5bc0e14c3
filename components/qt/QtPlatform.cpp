// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/qt/QtPlatform.h"

#include <QApplication>
#include <QAbstractButton>
#include <QFontDatabase>
#include <QIcon>
#include <QMessageBox>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QTimerEvent>

#include "components/qt/FormWindow.h"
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

void QtTimerService::Halt()
{
    halted_ = true;
    for (const auto& [id, tick] : ticks_)
        killTimer(id);
}

void QtTimerService::timerEvent(QTimerEvent* event)
{
    auto it = ticks_.find(event->timerId());
    if (it == ticks_.end() || halted_)
        return;
    // The handler may stop this very timer: call a copy.
    auto tick = it->second;
    tick();
}

namespace {

QColor Scheme(TColor c)
{
    const TRgb rgb = ColorToRGB(c);
    return QColor(rgb.r, rgb.g, rgb.b);
}

// Message boxes look like the window's own controls: the classic style, the colours of the
// layer's scheme and the window's bitmap face, whatever the desktop's theme. Set up on the first
// box only, so start-up pays nothing for it.
void GiveClassicLook(QMessageBox& box)
{
    static QStyle* style = QStyleFactory::create(QStringLiteral("Windows"));
    static const QFont font = [] {
        const int id = QFontDatabase::addApplicationFontFromData(ClassicFont::faceData());
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        QFont f(families.isEmpty() ? QStringLiteral("MS Sans Serif") : families.first());
        f.setPixelSize(13);
        f.setStyleStrategy(QFont::NoAntialias);
        return f;
    }();
    QPalette pal;
    pal.setColor(QPalette::Window, Scheme(clBtnFace));
    pal.setColor(QPalette::Button, Scheme(clBtnFace));
    pal.setColor(QPalette::WindowText, Scheme(clWindowText));
    pal.setColor(QPalette::ButtonText, Scheme(clBtnText));
    pal.setColor(QPalette::Text, Scheme(clWindowText));
    pal.setColor(QPalette::Base, Scheme(clWindow));
    pal.setColor(QPalette::Light, Scheme(clBtnHighlight));
    pal.setColor(QPalette::Midlight, Scheme(cl3DLight));
    pal.setColor(QPalette::Mid, Scheme(clBtnShadow));
    pal.setColor(QPalette::Dark, Scheme(clBtnShadow));
    pal.setColor(QPalette::Shadow, Scheme(cl3DDkShadow));
    pal.setColor(QPalette::Highlight, Scheme(clHighlight));
    if (style) {
        box.setStyle(style);
        for (QWidget* child : box.findChildren<QWidget*>())
            child->setStyle(style);
    }
    box.setPalette(pal);
    box.setFont(font);
    for (QAbstractButton* b : box.buttons())
        b->setIcon(QIcon());
}

} // namespace

int ShowBoxWithExactTitle(QMessageBox& box)
{
    GiveClassicLook(box);
    box.winId(); // create the native window so its title can be set
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // Re-assert the exact title once the box is mapped, after Qt has set its own.
        QObject::connect(&box, &QMessageBox::windowTitleChanged, &box,
                         [&box](const QString& t) { SetExactTitle(&box, t); });
        QTimer::singleShot(0, &box, [&box] { SetExactTitle(&box, box.windowTitle()); });
    }
    return box.exec();
}

QtPlatform::QtPlatform() = default;

QtPlatform::~QtPlatform() = default;

void QtPlatform::FormCreated(TForm& form) { windows_[&form] = std::make_unique<FormWindow>(&form); }

void QtPlatform::FormDestroying(TForm& form) { windows_.erase(&form); }

FormWindow* QtPlatform::WindowOf(const TForm& form) const
{
    auto it = windows_.find(&form);
    return it == windows_.end() ? nullptr : it->second.get();
}

void QtPlatform::Run(TForm& mainForm)
{
    FormWindow* window = WindowOf(mainForm);
    if (!window)
        return;
    // Closing the main window ends the program: from the close on, while the loop winds down,
    // no timer ticks.
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, &timers_, [this] { timers_.Halt(); });
    window->show();
    window->activateWindow();
    if (onShown)
        onShown();
    QApplication::exec();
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

std::string QtPlatform::LowerCase(const std::string& utf8) const
{
    return QString::fromStdString(utf8).toLower().toStdString();
}

} // namespace comp::qt
