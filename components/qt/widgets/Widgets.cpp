#include "components/qt/widgets/Widgets.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>
#include <utility>

#include "components/Forms.h"
#include "components/StdCtrls.h"
#include "components/qt/font/ClassicFont.h"
#include "components/qt/widgets/Accessibility.h"
#include "components/qt/widgets/ClassicPaint.h"
#include "components/qt/widgets/Input.h"

namespace comp::qt {

using namespace paint;

namespace {

QPoint LocalPoint(const QMouseEvent& e)
{
    // Floor, not round: a fractional position belongs to the pixel it lies in.
    return QPoint(static_cast<int>(std::floor(e.position().x())), static_cast<int>(std::floor(e.position().y())));
}

const ClassicFont& FontOf(const comp::TFont& font) { return ClassicFont::get(font.Height(), font.Bold()); }

// A caption in its colour, or engraved (white copy one pixel down and right under a grey one)
// when the control is disabled.
void DrawCaption(QPainter& p, const ClassicFont& font, QPoint at, const QString& text, const QColor& colour, bool enabled)
{
    if (enabled) {
        font.drawText(p, at, text, colour);
        return;
    }
    font.drawText(p, at + QPoint(1, 1), text, Rgb(comp::clBtnHighlight));
    font.drawText(p, at, text, Rgb(comp::clBtnShadow));
}

void SyncAccessibleName(QWidget& w, const comp::TWinControl& control)
{
    const QString name = AccessibleNameOf(control);
    if (w.accessibleName() != name)
        w.setAccessibleName(name);
}

// A screen reader learns of a change only through an event; it reads the new state from the
// widget's interface, so the event only says what changed.
void ReportStates(QWidget* w, const QAccessible::State& changed)
{
    QAccessibleStateChangeEvent event(w, changed);
    Announce(event);
}

} // namespace

// ----------------------------------------------------------------------------------- ControlWidget

ControlWidget::ControlWidget(comp::TWinControl* control, QWidget* parent) : QWidget(parent), control_(control)
{
    // Every pixel is ours: no background erase, and Qt's focus chain only follows the form's.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    control_->AttachBackend(this);
}

ControlWidget::~ControlWidget()
{
    if (!control_)
        return;
    if (control_->Backend() == this)
        control_->AttachBackend(nullptr);
}

void ControlWidget::ControlDestroyed()
{
    control_ = nullptr;
    hide();
}

void ControlWidget::InvalidateRect(const comp::TRect&) { update(); }

void ControlWidget::StateChanged()
{
    if (!control_)
        return;
    const comp::TRect b = control_->BoundsRect();
    const QRect bounds(b.left, b.top, b.Width(), b.Height());
    if (geometry() != bounds)
        setGeometry(bounds);
    if (isHidden() == control_->Visible())
        setVisible(control_->Visible());
    if (testAttribute(Qt::WA_ForceDisabled) == control_->Enabled())
        setEnabled(control_->Enabled());

    const auto shape = [](comp::TCursor c) {
        return c == comp::TCursor::HandPoint ? Qt::PointingHandCursor : Qt::ArrowCursor;
    };
    if (control_->Cursor() == comp::TCursor::Default) {
        if (testAttribute(Qt::WA_SetCursor))
            unsetCursor();
    } else if (!testAttribute(Qt::WA_SetCursor) || cursor().shape() != shape(control_->Cursor())) {
        setCursor(shape(control_->Cursor()));
    }

    SyncDetails();
    update();
}

bool ControlWidget::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::ShortcutOverride:
        // Claim every key, so that no Qt shortcut acts on it before the form has seen it.
        e->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // Tab and Backtab too: Qt would move its own focus chain; the form does its own. Keys
        // take one path, the window's, whichever widget Qt gave them to.
        e->accept();
        if (auto* form = control_ ? dynamic_cast<comp::TForm*>(control_->Parent()) : nullptr)
            ForwardKey(*form, *static_cast<QKeyEvent*>(e));
        return true;
    default:
        return QWidget::event(e);
    }
}

// Only the left button is input; the others and the wheel are taken and dropped, so nothing
// reaches the window beneath (no context menu, no scrolling).

void ControlWidget::mousePressEvent(QMouseEvent* e)
{
    e->accept();
    if (e->button() != Qt::LeftButton || !control_)
        return;
    const QPoint at = LocalPoint(*e);
    comp::Dispatch([&] { control_->MouseDown(at.x(), at.y()); });
}

void ControlWidget::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Qt turns the second press of a double click into this event: it is a click like the first.
    mousePressEvent(e);
}

void ControlWidget::mouseMoveEvent(QMouseEvent* e)
{
    e->accept();
    if (!(e->buttons() & Qt::LeftButton) || !control_)
        return;
    const QPoint at = LocalPoint(*e);
    comp::Dispatch([&] { control_->MouseMove(at.x(), at.y()); });
}

void ControlWidget::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
    if (e->button() != Qt::LeftButton || !control_)
        return;
    const QPoint at = LocalPoint(*e);
    comp::Dispatch([&] { control_->MouseUp(at.x(), at.y()); });
}

void ControlWidget::wheelEvent(QWheelEvent* e) { e->accept(); }

void ControlWidget::contextMenuEvent(QContextMenuEvent* e) { e->accept(); }

QWidget* CreateControlWidget(comp::TWinControl* control, QWidget* parent)
{
    InstallAccessibleInterfaces();
    if (auto* sb = dynamic_cast<comp::TScrollBar*>(control))
        return new ScrollBarWidget(sb, parent);
    if (auto* cb = dynamic_cast<comp::TCheckBox*>(control))
        return new CheckBoxWidget(cb, parent);
    if (auto* b = dynamic_cast<comp::TButton*>(control))
        return new ButtonWidget(b, parent);
    return nullptr;
}

QWidget* ControlWidgetOf(const comp::TControl* control)
{
    return control ? dynamic_cast<ControlWidget*>(control->Backend()) : nullptr;
}

// --------------------------------------------------------------------------------- ScrollBarWidget

ScrollBarWidget::ScrollBarWidget(comp::TScrollBar* control, QWidget* parent)
    : ControlWidget(control, parent), reportedPosition_(control->Position())
{
    StateChanged();
}

void ScrollBarWidget::SyncDetails()
{
    const auto* sb = dynamic_cast<const comp::TScrollBar*>(Control());
    if (!sb)
        return;
    SyncAccessibleName(*this, *sb);
    if (sb->Position() != reportedPosition_) {
        reportedPosition_ = sb->Position();
        QAccessibleValueChangeEvent event(this, reportedPosition_);
        Announce(event);
    }
}

void ScrollBarWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // dynamic_cast: a control being destroyed is no longer a scroll bar.
    const auto* sb = dynamic_cast<const comp::TScrollBar*>(Control());
    if (!sb) {
        p.fillRect(rect(), Rgb(comp::clBtnFace));
        return;
    }
    using Part = comp::TScrollBar::Part;
    const int w = width(), h = height();
    const int aw = sb->ArrowWidth();
    const bool enabled = sb->Enabled();
    // A disabled bar shows no thumb, as the classic one does.
    const int thumbLength = enabled ? sb->ThumbLength() : 0;
    const int thumbLeft = sb->ThumbLeft();
    const Part pressed = sb->PressedPartHot() ? sb->PressedPart() : Part::None;

    const QRect track(aw, 0, w - 2 * aw, h);
    Checker(p, track, Rgb(comp::clBtnHighlight), Rgb(comp::clBtnFace));
    // The held part of the track turns dark: the light dither pixels go black, the face ones
    // dark grey, as if the dither had been inverted.
    const QColor darkEven = Rgb(comp::clBlack), darkOdd = Rgb(comp::cl3DDkShadow);
    if (pressed == Part::TrackLeft)
        Checker(p, QRect(aw, 0, thumbLeft - aw, h), darkEven, darkOdd);
    else if (pressed == Part::TrackRight)
        Checker(p, QRect(thumbLeft + thumbLength, 0, w - aw - thumbLeft - thumbLength, h), darkEven, darkOdd);

    if (thumbLength > 0) {
        const QRect thumb(thumbLeft, 0, thumbLength, h);
        RaisedScrollPart(p, thumb);
        if (sb->Focused())
            FocusDots(p, thumb.adjusted(2, 2, -2, -2), Rgb(comp::clBlack));
    }

    const auto arrow = [&](const QRect& r, bool right, bool down) {
        if (down) {
            p.fillRect(r, Rgb(comp::clBtnFace));
            Frame(p, r, Rgb(comp::clBtnShadow));
        } else {
            RaisedScrollPart(p, r);
        }
        const QPoint shift = down ? QPoint(1, 1) : QPoint(0, 0);
        if (enabled) {
            ScrollArrow(p, r, right, shift, Rgb(comp::clBlack));
        } else {
            ScrollArrow(p, r, right, shift + QPoint(1, 1), Rgb(comp::clBtnHighlight));
            ScrollArrow(p, r, right, shift, Rgb(comp::clBtnShadow));
        }
    };
    arrow(QRect(0, 0, aw, h), false, pressed == Part::LeftArrow);
    arrow(QRect(w - aw, 0, aw, h), true, pressed == Part::RightArrow);
}

// ---------------------------------------------------------------------------------- CheckBoxWidget

CheckBoxWidget::CheckBoxWidget(comp::TCheckBox* control, QWidget* parent)
    : ControlWidget(control, parent), reportedChecked_(control->Checked()), reportedPressed_(control->Pressed())
{
    StateChanged();
}

void CheckBoxWidget::SyncDetails()
{
    const auto* cb = dynamic_cast<const comp::TCheckBox*>(Control());
    if (!cb)
        return;
    SyncAccessibleName(*this, *cb);
    QAccessible::State changed;
    changed.checked = std::exchange(reportedChecked_, cb->Checked()) != cb->Checked();
    changed.pressed = std::exchange(reportedPressed_, cb->Pressed()) != cb->Pressed();
    if (changed.checked || changed.pressed)
        ReportStates(this, changed);
}

void CheckBoxWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const auto* cb = dynamic_cast<const comp::TCheckBox*>(Control());
    if (!cb) {
        p.fillRect(rect(), Rgb(comp::clBtnFace));
        return;
    }
    const bool enabled = cb->Enabled();
    const QColor background = Rgb(cb->Color());
    p.fillRect(rect(), background);

    const QRect box(0, (height() - BoxSize) / 2, BoxSize, BoxSize);
    Edge(p, box, Rgb(comp::clBtnShadow), Rgb(comp::clBtnHighlight));
    Edge(p, box.adjusted(1, 1, -1, -1), Rgb(comp::cl3DDkShadow), Rgb(comp::cl3DLight));
    p.fillRect(box.adjusted(2, 2, -2, -2), Rgb(cb->Pressed() || !enabled ? comp::clBtnFace : comp::clWindow));
    if (cb->Checked()) {
        const int inset = (BoxSize - CheckMarkSize) / 2;
        CheckMark(p, box.topLeft() + QPoint(inset, inset), Rgb(enabled ? comp::clWindowText : comp::clBtnShadow));
    }

    const ClassicFont& font = FontOf(cb->Font());
    const QString caption = QString::fromStdString(cb->Caption());
    const QSize size = font.textSize(caption);
    const QPoint at(CaptionLeft, (height() - size.height()) / 2);
    DrawCaption(p, font, at, caption, Rgb(cb->Font().Color()), enabled);
    // The classic focus dots invert what they cover: on a coloured strip they show its
    // complement, on the button face they come out all but black.
    if (cb->Focused())
        FocusDots(p, QRect(at, size).adjusted(-1, -1, 1, 1), Inverse(background));
}

// ------------------------------------------------------------------------------------ ButtonWidget

ButtonWidget::ButtonWidget(comp::TButton* control, QWidget* parent)
    : ControlWidget(control, parent), reportedPressed_(control->Pressed())
{
    StateChanged();
}

void ButtonWidget::SyncDetails()
{
    const auto* b = dynamic_cast<const comp::TButton*>(Control());
    if (!b)
        return;
    SyncAccessibleName(*this, *b);
    QAccessible::State changed;
    changed.pressed = std::exchange(reportedPressed_, b->Pressed()) != b->Pressed();
    if (changed.pressed)
        ReportStates(this, changed);
}

void ButtonWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor face = Rgb(comp::clBtnFace);
    const auto* b = dynamic_cast<const comp::TButton*>(Control());
    if (!b) {
        p.fillRect(rect(), face);
        return;
    }
    const QRect r = rect();
    int shift = 0;
    if (b->Pressed()) {
        p.fillRect(r, face);
        Frame(p, r, Rgb(comp::clBlack));
        Frame(p, r.adjusted(1, 1, -1, -1), Rgb(comp::clBtnShadow));
        shift = 1;
    } else if (b->DrawnAsDefault()) {
        Frame(p, r, Rgb(comp::clBlack));
        RaisedPushBevel(p, r.adjusted(1, 1, -1, -1));
    } else {
        RaisedPushBevel(p, r);
    }

    const ClassicFont& font = FontOf(b->Font());
    const QString caption = QString::fromStdString(b->Caption());
    const QSize size = font.textSize(caption);
    const QPoint at((width() - size.width()) / 2 + shift, (height() - size.height()) / 2 + shift);
    DrawCaption(p, font, at, caption, Rgb(comp::clBtnText), b->Enabled());
    if (b->Focused())
        FocusDots(p, r.adjusted(FocusInset, FocusInset, -FocusInset, -FocusInset), Inverse(face));
}

} // namespace comp::qt
