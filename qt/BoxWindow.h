// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A classic message box (the exception box, the start-up error box) as a modal top-level window
// of its own: its client area is render::MessageBoxView, blitted from a framebuffer as the form's
// window is; keys and the left button go to the view, which says when the box is dismissed.
#include <QImage>
#include <QWidget>
#include <string>

class QEventLoop;

#include "render/Framebuffer.h"
#include "render/MessageBoxView.h"

namespace qt {

class BoxWindow final : public QWidget {
public:
    // Laid out at the screen density the main window follows (96: the box as designed).
    BoxWindow(const std::string& title, const std::string& text, int screenPpi = 96);

    // Shows the box application-modal and returns once it is dismissed (OK, Enter, Escape, Space,
    // the close box) or the application quits.
    void Exec();
    const render::MessageBoxView& View() const { return view_; }
    // What the box shows (tests).
    QImage Render();
    void Dismiss();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Repaint();

    render::MessageBoxView view_;
    render::Framebuffer frame_;
    QImage image_;
    QEventLoop* loop_ = nullptr;
    bool dismissed_ = false;
    bool active_ = false;
};

} // namespace qt
