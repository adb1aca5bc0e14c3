// The widgets that show the form's windowed controls, in the classic unthemed look. Each one
// is only a view and an input forwarder: the component owns every bit of state and behaviour,
// the widget paints what the component says and hands mouse and keyboard input back to it.
#pragma once

#include <QWidget>

#include "components/Controls.h"

namespace comp {
class TButton;
class TCheckBox;
class TScrollBar;
} // namespace comp

namespace comp::qt {

// Creates the widget that shows a windowed control, as a child of `parent`, placed at the
// control's bounds and attached as its backend. Returns nullptr for kinds it does not know.
// Either side may be destroyed first: a widget detaches itself from a live control, and a
// destroyed control leaves its widget hidden and inert.
QWidget* CreateControlWidget(comp::TWinControl* control, QWidget* parent);

// The widget attached to a control by CreateControlWidget, if any (for moving Qt's focus after
// the form's).
QWidget* ControlWidgetOf(const comp::TControl* control);

class ControlWidget : public QWidget, public comp::ControlBackend {
    Q_OBJECT
public:
    ~ControlWidget() override;

    // nullptr once the control is gone.
    comp::TWinControl* Control() const { return control_; }

    void InvalidateRect(const comp::TRect& rect) override;
    void StateChanged() override;
    void ControlDestroyed() override;

protected:
    ControlWidget(comp::TWinControl* control, QWidget* parent);

    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

    // What a kind mirrors beyond bounds, visibility and cursor (its accessible name and what
    // assistive technology is told of changes).
    virtual void SyncDetails() {}

private:
    comp::TWinControl* control_;
};

class ScrollBarWidget final : public ControlWidget {
    Q_OBJECT
public:
    ScrollBarWidget(comp::TScrollBar* control, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* e) override;
    void SyncDetails() override;

private:
    int reportedPosition_;
};

class CheckBoxWidget final : public ControlWidget {
    Q_OBJECT
public:
    CheckBoxWidget(comp::TCheckBox* control, QWidget* parent);

    // The classic layout: the box at the left edge, the caption after a gap.
    static constexpr int BoxSize = 13;
    static constexpr int CaptionLeft = BoxSize + 4;

protected:
    void paintEvent(QPaintEvent* e) override;
    void SyncDetails() override;

private:
    bool reportedChecked_;
    bool reportedPressed_;
};

class ButtonWidget final : public ControlWidget {
    Q_OBJECT
public:
    ButtonWidget(comp::TButton* control, QWidget* parent);

    // The focus rectangle's distance from the edges: one pixel clear of the bevel inside the
    // default frame.
    static constexpr int FocusInset = 4;

protected:
    void paintEvent(QPaintEvent* e) override;
    void SyncDetails() override;

private:
    bool reportedPressed_;
};

} // namespace comp::qt
