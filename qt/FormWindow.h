// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Qt host, the Linux desktop edition: start-up with its display, density and limit checks
// (Program.h, Screen.h, Limits.h), the platform (QtPlatform.h: timers, boxes, clipboard) and,
// here, one top-level window that shows a form's framebuffer. host::FormHost owns the routing
// and the pixels, and paints them straight into Qt's image of the window (or into a framebuffer
// of its own that is blitted, where Qt's image has another layout); the window hands keys and
// the left button to the host in client coordinates, follows the activation, sets the pointer's
// shape and the X11 frame hints, and carries the controls' accessibility as interfaces of its
// own (Accessibility.h). It draws nothing itself.
#include <QImage>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "components/Forms.h"
#include "host/FormHost.h"

namespace qt {

class FormAccessibility;

class FormWindow final : public QWidget {
public:
    explicit FormWindow(comp::TForm* form);
    ~FormWindow() override;

    comp::TForm* Form() const { return form_; }
    host::FormHost& Host() { return host_; }
    FormAccessibility* Accessibility() const { return accessibility_.get(); }

    // Before the first show(): makes the native window and Qt's image of it, and paints the first
    // frame into that image on a thread while show() maps the window; call FinishFirstFrame()
    // once show() has returned, before anything else reaches the form.
    void PaintFirstFrameAhead();
    void FinishFirstFrame() { host_.FinishPaintAhead(); }

    // Why a window could not be shown, when its image could not be made (no memory for it): the
    // loop was told to end, and start-up reports this instead of a window that paints nothing.
    static std::optional<std::string> TakeImageFailure();

    // Where a control lies in the window (tests and tools post input there).
    static QRect RectOf(const comp::TControl* control);
    // The whole client area as the screen shows it, everything marked painted first (tests).
    QImage Render();
    // How many pixels the paints since the last call covered (benchmarks, tests).
    long long TakePaintedPixels() { return host_.Painter().TakePaintedPixels(); }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ApplyWindowManagerHints();
    // Whether the platform's backing store has its image as soon as it is sized, before the show.
    static bool ImageMadeAtResize();
    render::Pixel* BackingPixels();
    void UpdateCursor(QPoint at);
    void ImageFailed();
    void PaintOnto(QPaintEvent* event);

    comp::TForm* form_;
    host::FormHost host_;
    std::unique_ptr<FormAccessibility> accessibility_;
    comp::TCursor shownCursor_ = comp::TCursor::Default;
    bool exposing_ = false;
    // Whether Qt's backing store may be asked for its image: once it was sized where the
    // platform makes the image then, else from the first paint on.
    bool backingReady_ = false;
};

} // namespace qt
