// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/FormWindow.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <QWindow>
#include <new>

#include "qt/Accessibility.h"
#include "qt/Input.h"
#include "qt/X11Hints.h"
#include "host/WindowFrame.h"

namespace qt {

namespace {

QImage ImageOver(const render::Framebuffer& fb)
{
    return QImage(reinterpret_cast<const uchar*>(fb.Data()), fb.Width(), fb.Height(),
                  static_cast<qsizetype>(fb.Width()) * 4, QImage::Format_RGB32);
}

Qt::WindowFlags FlagsFor(const host::WindowFrame& f)
{
    if (!f.border)
        return Qt::Window | Qt::FramelessWindowHint;
    Qt::WindowFlags flags = (f.toolWindow ? Qt::Tool : Qt::Window) | Qt::CustomizeWindowHint;
    if (f.title)
        flags |= Qt::WindowTitleHint;
    if (f.systemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (f.minimizeBox)
        flags |= Qt::WindowMinimizeButtonHint;
    return flags;
}

} // namespace

FormWindow::FormWindow(comp::TForm* form) : form_(form), host_(*form)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Keys reach the window itself; the form keeps its own focus.
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setWindowTitle(QString::fromStdString(form->Caption()));
    setWindowFlags(FlagsFor(host::FrameOf(*form)));
    setFixedSize(form->ClientWidth(), form->ClientHeight());
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 0, 0);
    // The frame's size is known only once it is shown; the window system's usual one is taken.
    const host::WindowPlace place = host::PlaceOf(*form, {work.left(), work.top(), work.right() + 1, work.bottom() + 1},
                                                  {form->ClientWidth(), form->ClientHeight()});
    if (place.given)
        move(place.left, place.top);

    host_.OnMark = [this](const comp::TRect& r) { update(r.left, r.top, r.Width(), r.Height()); };
    host_.OnCloseRequested = [this] { close(); };
    accessibility_ = std::make_unique<FormAccessibility>(this);
    host_.OnFocusChanged = [this](comp::TWinControl* now) { accessibility_->FocusChanged(now); };
    host_.OnStateChanged = [this](comp::TControl& c) { accessibility_->StateChanged(c); };
    host_.OnAnnounce = [this](const std::string& text) { accessibility_->Say(text); };
}

FormWindow::~FormWindow()
{
    host_.OnMark = nullptr;
    host_.OnFocusChanged = nullptr;
    host_.OnStateChanged = nullptr;
    host_.OnAnnounce = nullptr;
    host_.OnCloseRequested = nullptr;
}

QRect FormWindow::RectOf(const comp::TControl* c)
{
    const comp::TRect r = c->BoundsRect();
    return QRect(r.left, r.top, r.Width(), r.Height());
}

bool FormWindow::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::ShortcutOverride:
        // Claim every key, so that no Qt shortcut acts on it before the form has seen it.
        e->accept();
        return true;
    case QEvent::KeyPress: {
        // Tab and Backtab too: Qt would move its own focus chain; the form does its own.
        auto* k = static_cast<QKeyEvent*>(e);
        host_.KeyDown(MapKey(*k), MapShift(*k));
        return true;
    }
    case QEvent::KeyRelease: {
        // Auto-repeat comes as release + press pairs: only the repeated presses are input,
        // otherwise a held Space would click again and again.
        auto* k = static_cast<QKeyEvent*>(e);
        if (!k->isAutoRepeat())
            host_.KeyUp(MapKey(*k), MapShift(*k));
        return true;
    }
    case QEvent::UngrabMouse: host_.CancelMode(); break;
    default: break;
    }
    return QWidget::event(e);
}

bool FormWindow::eventFilter(QObject* watched, QEvent* e)
{
    // An exposed window's pixels would wait in the X connection's buffer until Qt's loop runs
    // dry; as the window opens, its activation comes right behind with a repaint of its own,
    // which would hold the first frame back. They go out as soon as Qt has painted them.
    if (e->type() == QEvent::Expose && watched == windowHandle() && !exposing_) {
        exposing_ = true;
        watched->event(e);
        exposing_ = false;
        SendQueuedRequests();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void FormWindow::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            host_.Activate();
        else
            host_.Deactivate();
    }
    QWidget::changeEvent(e);
}

void FormWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    ApplyWindowManagerHints();
}

void FormWindow::ApplyWindowManagerHints()
{
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        SetWindowHints(this, host::FrameOf(*form_), QString::fromStdString(comp::Application().Title()), windowTitle());
    }
}

bool FormWindow::ImageMadeAtResize()
{
    // X11's and the offscreen platform's stores make their image when they are resized. Others
    // (Wayland's) have one only from their first paint on, and asking them for it before
    // dereferences nothing.
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform == QLatin1String("offscreen");
}

render::Pixel* FormWindow::BackingPixels()
{
    if (!backingReady_)
        return nullptr;
    // Qt's image of the window, when it has the framebuffer's layout: 32-bit opaque pixels, the
    // window's size, rows without padding (not so on a scaled screen, for one).
    QBackingStore* store = backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    const bool layout = (image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32_Premultiplied)
        && image->size() == size() && image->bytesPerLine() == static_cast<qsizetype>(width()) * 4
        && image->devicePixelRatio() == 1.0;
    return layout ? reinterpret_cast<render::Pixel*>(image->bits()) : nullptr;
}

void FormWindow::PaintFirstFrameAhead()
{
    // Qt would make its image at the first paint, after the map. The first touch of that much
    // new memory costs about as much as painting it; both happen on the thread instead, while
    // show() does what takes longer still.
    // Elsewhere the first frame is painted at the first paint, as Qt asks for it.
    if (!ImageMadeAtResize())
        return;
    winId();
    if (QGuiApplication::platformName() == QLatin1String("xcb") && windowHandle())
        windowHandle()->installEventFilter(this);
    if (QBackingStore* store = backingStore())
        store->resize(size());
    backingReady_ = true;
    if (render::Pixel* pixels = BackingPixels())
        host_.PaintAhead(pixels);
}

namespace {
std::optional<std::string> imageFailure;
}

std::optional<std::string> FormWindow::TakeImageFailure()
{
    std::optional<std::string> failure;
    failure.swap(imageFailure);
    return failure;
}

void FormWindow::ImageFailed()
{
    if (!imageFailure)
        imageFailure = "the window's image (" + std::to_string(width()) + " x " + std::to_string(height())
                       + " pixels) could not be made: not enough memory";
    QCoreApplication::exit(1);
}

void FormWindow::paintEvent(QPaintEvent* e)
{
    // Qt's image is null when it had no memory for it, and nothing can be painted then.
    QBackingStore* store = backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (device && device->devType() == QInternal::Image && static_cast<QImage*>(device)->isNull()) {
        ImageFailed();
        return;
    }
    try {
        PaintOnto(e);
    } catch (const std::bad_alloc&) {
        // The framebuffer of the host's own, for a copy: no memory for it either.
        ImageFailed();
    }
}

void FormWindow::PaintOnto(QPaintEvent* e)
{
    // The renderer paints straight into what Qt shows: no second copy of the window's pixels
    // and no blit. A new image of Qt's is painted whole; a stale one is never read.
    // Qt paints into its store's image now, which every store has by this time.
    backingReady_ = true;
    QPoint offset;
    QPaintDevice* target = redirected(&offset);
    render::Pixel* pixels = BackingPixels();
    // A grab or render() paints elsewhere: that gets the blit.
    if (pixels && !sharedPainter() && offset.isNull() && target == backingStore()->paintDevice()) {
        if (!host_.PaintsInto(pixels))
            host_.PaintInto(pixels);
        host_.Paint();
        return;
    }
    // Qt's image is gone or changed: paint a copy of our own from scratch.
    if (!host_.PaintsInto(pixels))
        host_.Detach(false);
    host_.Paint();
    QPainter p(this);
    if (!p.isActive()) {
        ImageFailed();
        return;
    }
    const QImage image = ImageOver(host_.Frame());
    // One rectangle clip per copy: under a clip of several rectangles Qt's raster engine copies
    // through its span functions and hands large areas to its thread pool, which would wake two
    // more threads at every timer tick.
    for (const QRect& r : e->region()) {
        p.setClipRect(r);
        p.drawImage(r.topLeft(), image, r);
    }
}

void FormWindow::hideEvent(QHideEvent* e)
{
    // Qt's image may go while the window is hidden: keep what it shows.
    if (host_.PaintsInto(BackingPixels()))
        host_.Detach(true);
    QWidget::hideEvent(e);
}

QImage FormWindow::Render()
{
    if (!host_.PaintsInto(BackingPixels()))
        host_.Detach(false);
    host_.Paint();
    return ImageOver(host_.Frame()).copy();
}

void FormWindow::UpdateCursor(QPoint at)
{
    const comp::TCursor c = host_.CursorAt(at.x(), at.y());
    if (c == shownCursor_)
        return;
    shownCursor_ = c;
    if (c == comp::TCursor::HandPoint)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

// Only the left button is input; the others and the wheel are taken and dropped (no context
// menu, no scrolling).

void FormWindow::mousePressEvent(QMouseEvent* e)
{
    e->accept();
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint at = LocalPoint(*e);
    host_.MouseDown(at.x(), at.y());
    UpdateCursor(at);
}

// Qt turns the second press of a double click into this event: it is a press like the first.
void FormWindow::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

void FormWindow::mouseMoveEvent(QMouseEvent* e)
{
    e->accept();
    const QPoint at = LocalPoint(*e);
    if (e->buttons() & Qt::LeftButton)
        host_.MouseMove(at.x(), at.y());
    UpdateCursor(at);
}

void FormWindow::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint at = LocalPoint(*e);
    host_.MouseUp(at.x(), at.y());
    UpdateCursor(at);
}

void FormWindow::wheelEvent(QWheelEvent* e) { e->accept(); }

void FormWindow::contextMenuEvent(QContextMenuEvent* e) { e->accept(); }

} // namespace qt
