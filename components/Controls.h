// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>

#include "components/Classes.h"
#include "components/Graphics.h"

namespace comp {

struct TRect {
    int left = 0, top = 0, right = 0, bottom = 0; // right and bottom exclusive
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool Intersects(const TRect& o) const
    {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    bool IsEmpty() const { return left >= right || top >= bottom; }
    long long Area() const { return IsEmpty() ? 0 : static_cast<long long>(Width()) * Height(); }
    // The part both cover (empty when they do not meet).
    TRect Intersection(const TRect& o) const
    {
        return {left > o.left ? left : o.left, top > o.top ? top : o.top, right < o.right ? right : o.right,
                bottom < o.bottom ? bottom : o.bottom};
    }
    // The smallest rectangle holding both.
    TRect Union(const TRect& o) const
    {
        return {left < o.left ? left : o.left, top < o.top ? top : o.top, right > o.right ? right : o.right,
                bottom > o.bottom ? bottom : o.bottom};
    }
    // Whether `inner` lies wholly inside; an empty rectangle covers nothing.
    bool Covers(const TRect& inner) const
    {
        return !IsEmpty() && left <= inner.left && top <= inner.top && inner.right <= right && inner.bottom <= bottom;
    }
    // Grown by d on every side (shrunk for a negative d).
    TRect Inflated(int d) const { return {left - d, top - d, right + d, bottom + d}; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

struct TSize {
    int cx = 0, cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

enum class TCursor { Default, Arrow, HandPoint };

// Positions and sizes a form description may give, and scaling may produce.
constexpr int MaxCoordinate = 32767;

// Letter is any letter or digit but the two the clipboard's keys need on their own (C and V,
// Ctrl+C and Ctrl+V, by the key's place where the layout writes no Latin letter on it).
enum class TKey {
    Other, Left, Right, Up, Down, PageUp, PageDown, Home, End, Tab, Space, Enter, Escape, Letter, Insert, C, V
};
// The highest key code a host may send.
constexpr TKey LastKey = TKey::V;

enum TShiftFlag : unsigned { ssShift = 1, ssCtrl = 2, ssAlt = 4 };
using TShiftState = unsigned;

class TControl;
class TWinControl;
class ControlBackend;

// What a control needs of the window it lies on: the keyboard focus, the mouse capture, the
// font and colour it inherits and the density its fonts are sized for. The form implements it;
// a control finds it through its owner (AsControlParent) and never casts its owner.
class ControlParent {
public:
    virtual TWinControl* ActiveControl() const = 0;
    virtual void FocusControl(TWinControl* control) = 0;
    virtual TWinControl* MouseCapture() const = 0;
    virtual void SetMouseCapture(TWinControl* control) = 0;
    virtual const TFont& Font() const = 0;
    virtual TColor Color() const = 0;
    virtual int PixelsPerInch() const = 0;
    // A control is going away: forget it as the focused or capturing control without calling it.
    virtual void ControlDestroyed(const TControl* control) = 0;

protected:
    ~ControlParent() = default;
};

// Whatever shows a control on screen. The component calls it after its state changed; the
// backend keeps no state of its own that could disagree with the component's.
class ControlBackend {
public:
    virtual ~ControlBackend() = default;
    // A rectangle of the form's client area (form coordinates) must be repainted later.
    virtual void InvalidateRect(const TRect& rect) = 0;
    // Position, check mark, focus, pressed look or bounds changed: show the new state.
    virtual void StateChanged() {}
    // The control is being destroyed; the backend must not touch it afterwards. The one way a
    // backend learns of it.
    virtual void ControlDestroyed() {}
};

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;
    const char* ClassName() const override { return "TControl"; }

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    TRect BoundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    virtual void SetBounds(int left, int top, int width, int height);

    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    // What a screen reader calls the control, where its caption does not tell it apart.
    const std::string& AccessibleName() const { return accessibleName_; }
    void SetAccessibleName(const std::string& v)
    {
        if (accessibleName_ == v)
            return;
        accessibleName_ = v;
        NotifyState();
    }
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor c)
    {
        if (cursor_ == c)
            return;
        cursor_ = c;
        NotifyState();
    }

    // The window this control lies on (its owner, in this program), or nullptr.
    ControlParent* Parent() const { return parent_; }

    // Marks the control's rectangle for repainting at the next paint; never paints at once.
    void Invalidate();
    // How often the control has been marked since it was created (tests and benchmarks).
    unsigned InvalidateCount() const { return invalidates_; }

    virtual bool IsWindowed() const { return false; }

    ControlBackend* Backend() const { return backend_; }
    void AttachBackend(ControlBackend* b) { backend_ = b; }

    void SetProperty(const std::string& name, const PropValue& value) override;

    // Scales position and size by numerator/denominator, edge by edge (so touching controls
    // still touch), and the point size of a font of its own.
    virtual void ChangeScale(int numerator, int denominator);
    // The parent's font changed (a control that inherits it re-measures or repaints).
    virtual void ParentFontChanged() { NotifyState(); }
    // Fits the bounds to the content where the control sizes itself (after scaling).
    virtual void AdjustBounds() {}

    // Tells the backend that what it shows of the control changed (not a repaint mark).
    void NotifyState()
    {
        if (backend_)
            backend_->StateChanged();
    }

protected:
    void InvalidateRect(const TRect& r);

private:
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    TCursor cursor_ = TCursor::Default;
    std::string accessibleName_;
    unsigned invalidates_ = 0;
    ControlBackend* backend_ = nullptr;
    ControlParent* parent_ = nullptr;
};

// A control painted by the form on its own surface (labels, shapes, pictures).
class TGraphicControl : public TControl {
public:
    using TControl::TControl;
    const char* ClassName() const override { return "TGraphicControl"; }
};

// A control with a window of its own: it can take the keyboard focus and sits above every
// graphic control.
class TWinControl : public TControl {
public:
    using TControl::TControl;
    const char* ClassName() const override { return "TWinControl"; }
    bool IsWindowed() const override { return true; }

    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int v) { tabOrder_ = v; }
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool v) { tabStop_ = v; }
    bool Focused() const;
    bool CanFocus() const { return Visible() && Enabled(); }
    void SetFocus();

    // Input from the backend. Key handlers return true when they used the key.
    virtual bool KeyDown(TKey, TShiftState) { return false; }
    virtual bool KeyUp(TKey, TShiftState) { return false; }
    // Mouse coordinates are relative to the control's top-left corner.
    virtual void MouseDown(int x, int y);
    virtual void MouseMove(int, int) {}
    virtual void MouseUp(int, int) {}
    // Focus left the control or the mouse capture was cancelled: drop any pressed state.
    virtual void CancelMode() {}
    virtual void FocusChanged() { NotifyState(); }

protected:
    // Takes the mouse for a press on the control, and gives it back if it is still held.
    void CaptureMouse();
    void ReleaseMouse();

public:

    void SetProperty(const std::string& name, const PropValue& value) override;

private:
    int tabOrder_ = -1;
    bool tabStop_ = true;
};

} // namespace comp
