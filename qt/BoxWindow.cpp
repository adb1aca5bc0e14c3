// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/BoxWindow.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "qt/Accessibility.h"
#include "qt/Input.h"
#include "qt/X11Hints.h"

namespace qt {

BoxWindow::BoxWindow(const std::string& title, const std::string& text, int screenPpi) : view_(text, screenPpi)
{
    InstallAccessibleInterfaces();
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QString::fromStdString(title));
    setAccessibleName(windowTitle());
    setAccessibleDescription(QString::fromStdString(text));
    const comp::TSize size = view_.ClientSize();
    setFixedSize(size.cx, size.cy);
    frame_.Resize(size.cx, size.cy);
    image_ = QImage(reinterpret_cast<const uchar*>(frame_.Data()), frame_.Width(), frame_.Height(),
                    static_cast<qsizetype>(frame_.Width()) * 4, QImage::Format_RGB32);
    view_.Paint(frame_, {0, 0, size.cx, size.cy}, active_);
    view_.TakeDirty();
    // In the middle of the screen, as the classic box opens.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect work = screen->availableGeometry();
        move(work.center() - QPoint(size.cx / 2, size.cy / 2));
    }
}

void BoxWindow::Exec()
{
    winId(); // the native window, so its title can be set exactly
    QEventLoop loop;
    loop_ = &loop;
    show();
    activateWindow();
    // QCoreApplication::exit() ends this loop too, as every loop of the thread.
    if (!dismissed_)
        loop.exec();
    loop_ = nullptr;
    hide();
}

void BoxWindow::Dismiss()
{
    dismissed_ = true;
    hide();
    if (loop_)
        loop_->quit();
}

void BoxWindow::Repaint()
{
    if (!view_.TakeDirty())
        return;
    view_.Paint(frame_, {0, 0, frame_.Width(), frame_.Height()}, active_);
    update();
}

QImage BoxWindow::Render()
{
    view_.Paint(frame_, {0, 0, frame_.Width(), frame_.Height()}, active_);
    return image_.copy();
}

bool BoxWindow::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::ShortcutOverride: e->accept(); return true;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (view_.KeyDown(MapKey(*k), MapShift(*k)))
            Dismiss();
        Repaint();
        return true;
    }
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (!k->isAutoRepeat() && view_.KeyUp(MapKey(*k), MapShift(*k)))
            Dismiss();
        Repaint();
        return true;
    }
    case QEvent::UngrabMouse:
        view_.CancelMode();
        Repaint();
        break;
    default: break;
    }
    return QWidget::event(e);
}

void BoxWindow::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::ActivationChange) {
        active_ = isActiveWindow();
        // A screen reader lands on OK, the box's focus, and reads the alert around it.
        if (active_)
            if (QAccessibleInterface* box = QAccessible::queryAccessibleInterface(this))
                if (QAccessibleInterface* ok = box->focusChild()) {
                    QAccessibleEvent event(ok, QAccessible::Focus);
                    Announce(event);
                }
        if (!active_)
            view_.CancelMode();
        // The OK button's focus dots show only while the box is active.
        view_.Paint(frame_, {0, 0, frame_.Width(), frame_.Height()}, active_);
        view_.TakeDirty();
        update();
    }
    QWidget::changeEvent(e);
}

void BoxWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        host::WindowFrame frame;
        SetWindowHints(this, frame, windowTitle(), windowTitle());
        // Re-asserted once mapped, after Qt has set its own.
        QTimer::singleShot(0, this, [this] { SetExactTitle(this, windowTitle()); });
    }
}

void BoxWindow::closeEvent(QCloseEvent* e)
{
    // The close box dismisses the box as OK does.
    e->accept();
    Dismiss();
}

void BoxWindow::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    for (const QRect& r : e->region())
        p.drawImage(r.topLeft(), image_, r);
}

void BoxWindow::mousePressEvent(QMouseEvent* e)
{
    e->accept();
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint at = LocalPoint(*e);
    view_.MouseDown(at.x(), at.y());
    Repaint();
}

void BoxWindow::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

void BoxWindow::mouseMoveEvent(QMouseEvent* e)
{
    e->accept();
    if (!(e->buttons() & Qt::LeftButton))
        return;
    const QPoint at = LocalPoint(*e);
    view_.MouseMove(at.x(), at.y());
    Repaint();
}

void BoxWindow::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint at = LocalPoint(*e);
    if (view_.MouseUp(at.x(), at.y()))
        Dismiss();
    Repaint();
}

} // namespace qt
