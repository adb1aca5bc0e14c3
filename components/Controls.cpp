// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/Controls.h"

#include <algorithm>

#include "components/PropValue.h"

namespace comp {

TControl::TControl(TComponent* owner) : TComponent(owner), parent_(owner ? owner->AsControlParent() : nullptr) {}

TControl::~TControl()
{
    // Only this TControl part is left: nothing may call a virtual of the control any more.
    if (backend_)
        backend_->ControlDestroyed();
    if (parent_ && Owner())
        parent_->ControlDestroyed(this);
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    if (width < 0)
        width = 0;
    if (height < 0)
        height = 0;
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    const TRect old = BoundsRect();
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    // The uncovered strip shows whatever lies beneath again, so both rectangles repaint.
    if (backend_) {
        backend_->InvalidateRect(old);
        backend_->InvalidateRect(BoundsRect());
        backend_->StateChanged();
    }
}

void TControl::SetVisible(bool v)
{
    if (visible_ == v)
        return;
    visible_ = v;
    Invalidate();
    NotifyState();
}

void TControl::SetEnabled(bool v)
{
    if (enabled_ == v)
        return;
    enabled_ = v;
    Invalidate();
    NotifyState();
}

void TControl::Invalidate() { InvalidateRect(BoundsRect()); }

void TControl::InvalidateRect(const TRect& r)
{
    ++invalidates_;
    if (backend_)
        backend_->InvalidateRect(r);
}

void TControl::ChangeScale(int m, int d)
{
    // Coordinates stay within the 16-bit range a window system accepts, whatever the factor.
    auto scaled = [m, d](long long v) { return std::clamp(MulDiv(static_cast<int>(v), m, d), -MaxCoordinate, MaxCoordinate); };
    const int l = scaled(left_), t = scaled(top_);
    const int r = scaled(static_cast<long long>(left_) + width_), b = scaled(static_cast<long long>(top_) + height_);
    SetBounds(l, t, std::max(0, r - l), std::max(0, b - t));
}

void TControl::SetProperty(const std::string& name, const PropValue& v)
{
    if (name == "Left")
        SetLeft(v.AsInt(-MaxCoordinate, MaxCoordinate));
    else if (name == "Top")
        SetTop(v.AsInt(-MaxCoordinate, MaxCoordinate));
    else if (name == "Width")
        SetWidth(v.AsInt(0, MaxCoordinate));
    else if (name == "Height")
        SetHeight(v.AsInt(0, MaxCoordinate));
    else if (name == "Visible")
        SetVisible(v.AsBool());
    else if (name == "Enabled")
        SetEnabled(v.AsBool());
    else if (name == "AccessibleName")
        SetAccessibleName(v.AsString());
    else if (name == "Cursor") {
        const std::string& c = v.AsIdent();
        if (c == "crDefault")
            SetCursor(TCursor::Default);
        else if (c == "crArrow")
            SetCursor(TCursor::Arrow);
        else if (c == "crHandPoint")
            SetCursor(TCursor::HandPoint);
        else
            v.Invalid("unknown cursor " + c);
    } else
        TComponent::SetProperty(name, v);
}

bool TWinControl::Focused() const { return Parent() && Parent()->ActiveControl() == this; }

void TWinControl::SetFocus()
{
    if (Parent())
        Parent()->FocusControl(this);
}

void TWinControl::CaptureMouse()
{
    if (Parent())
        Parent()->SetMouseCapture(this);
}

void TWinControl::ReleaseMouse()
{
    if (Parent() && Parent()->MouseCapture() == this)
        Parent()->SetMouseCapture(nullptr);
}

void TWinControl::MouseDown(int, int)
{
    if (CanFocus())
        SetFocus();
}

void TWinControl::SetProperty(const std::string& name, const PropValue& v)
{
    if (name == "TabOrder")
        SetTabOrder(v.AsInt(0));
    else if (name == "TabStop")
        SetTabStop(v.AsBool());
    else
        TControl::SetProperty(name, v);
}

} // namespace comp
