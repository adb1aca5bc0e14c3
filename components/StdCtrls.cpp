// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/StdCtrls.h"

#include <algorithm>
#include <utility>

#include "components/Platform.h"
#include "components/PropValue.h"
#include "components/SysUtils.h"

namespace comp {

// ---------------------------------------------------------------------------------------- TLabel

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner)
{
    if (Parent())
        font_.Assign(Parent()->Font());
    font_.OnChange = [this] {
        parentFont_ = false;
        AdjustBounds();
        Invalidate();
    };
}

void TLabel::SetCaption(const std::string& v)
{
    if (caption_ == v)
        return;
    caption_ = v;
    AdjustBounds();
    Invalidate();
}

TColor TLabel::Color() const
{
    if (parentColor_ && Parent())
        return Parent()->Color();
    return color_;
}

void TLabel::SetColor(TColor v)
{
    if (!parentColor_ && color_ == v)
        return;
    const TColor before = Color();
    color_ = v;
    parentColor_ = false;
    if (before != v)
        Invalidate();
}

void TLabel::SetParentColor(bool v)
{
    if (parentColor_ == v)
        return;
    const TColor before = Color();
    parentColor_ = v;
    if (Color() != before)
        Invalidate();
}

const TFont& TLabel::Font() const
{
    if (parentFont_ && Parent())
        return Parent()->Font();
    return font_;
}

void TLabel::SetParentFont(bool v)
{
    if (parentFont_ == v)
        return;
    parentFont_ = v;
    ParentFontChanged();
}

void TLabel::ParentFontChanged()
{
    if (!parentFont_)
        return;
    if (Parent()) {
        // Taken out and emptied (a moved-from std::function may still hold its target, as
        // libc++'s does), so that the assignment does not report itself as a change of its own.
        auto keep = std::exchange(font_.OnChange, nullptr);
        font_.Assign(Parent()->Font());
        font_.OnChange = std::move(keep);
    }
    AdjustBounds();
    Invalidate();
}

void TLabel::SetAutoSize(bool v)
{
    if (autoSize_ == v)
        return;
    autoSize_ = v;
    AdjustBounds();
}

void TLabel::SetTransparent(bool v)
{
    if (transparent_ == v)
        return;
    transparent_ = v;
    Invalidate();
}

void TLabel::AdjustBounds()
{
    if (!autoSize_ || Loading())
        return;
    const TSize s = CurrentPlatform().MeasureText(Font(), caption_.empty() ? std::string(" ") : caption_);
    SetBounds(Left(), Top(), s.cx, s.cy);
}

void TLabel::Loaded()
{
    TGraphicControl::Loaded();
    AdjustBounds();
}

void TLabel::ChangeScale(int m, int d)
{
    TControl::ChangeScale(m, d);
    if (!parentFont_) {
        const int ppi = Parent() ? Parent()->PixelsPerInch() : 96;
        font_.SetSize(MulDiv(font_.Size(ppi), m, d), ppi);
    }
}

void TLabel::SetProperty(const std::string& name, const PropValue& v)
{
    if (name == "Caption")
        SetCaption(v.AsString());
    else if (name == "Color")
        SetColor(v.AsColor());
    else if (name == "ParentColor")
        SetParentColor(v.AsBool());
    else if (name == "ParentFont")
        SetParentFont(v.AsBool());
    else if (name == "AutoSize")
        SetAutoSize(v.AsBool());
    else if (name == "Transparent")
        SetTransparent(v.AsBool());
    else if (name.rfind("Font.", 0) == 0) {
        if (!SetFontProperty(font_, name.substr(5), v))
            TControl::SetProperty(name, v);
        parentFont_ = false;
    } else
        TControl::SetProperty(name, v);
}

// ------------------------------------------------------------------------------------ TScrollBar

TScrollBar::TScrollBar(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 121, 17); }

TScrollBar::~TScrollBar() { StopRepeat(); }

void TScrollBar::SetPosition(int v)
{
    v = std::clamp(v, min_, std::max(min_, max_));
    if (v == position_)
        return;
    position_ = v;
    NotifyState();
    Change();
}

void TScrollBar::SetMin(int v)
{
    if (v == min_)
        return;
    min_ = v;
    NotifyState();
    if (position_ < min_)
        SetPosition(min_);
}

void TScrollBar::SetMax(int v)
{
    if (v == max_)
        return;
    max_ = v;
    NotifyState();
    if (position_ > max_)
        SetPosition(max_);
}

void TScrollBar::Change()
{
    if (OnChange)
        OnChange(this);
}

void TScrollBar::Scroll(TScrollCode code, int thumbPos)
{
    int p = position_;
    switch (code) {
    case TScrollCode::LineUp: p -= smallChange_; break;
    case TScrollCode::LineDown: p += smallChange_; break;
    case TScrollCode::PageUp: p -= largeChange_; break;
    case TScrollCode::PageDown: p += largeChange_; break;
    case TScrollCode::ThumbPosition:
    case TScrollCode::ThumbTrack: p = thumbPos; break;
    case TScrollCode::Top: p = min_; break;
    case TScrollCode::Bottom: p = max_; break;
    case TScrollCode::EndScroll: break;
    }
    SetPosition(p);
}

int TScrollBar::ArrowWidth() const { return std::min(Height(), Width() / 2); }

int TScrollBar::ThumbLength() const
{
    const int room = Width() - 2 * ArrowWidth();
    return room >= Height() ? Height() : 0;
}

int TScrollBar::ThumbLeft() const
{
    const int avail = Width() - 2 * ArrowWidth() - ThumbLength();
    if (max_ <= min_ || avail <= 0)
        return ArrowWidth();
    return ArrowWidth() + static_cast<int>(static_cast<long long>(position_ - min_) * avail / (max_ - min_));
}

int TScrollBar::ValueAtThumbLeft(int thumbLeft) const
{
    const int avail = Width() - 2 * ArrowWidth() - ThumbLength();
    if (max_ <= min_ || avail <= 0)
        return min_;
    const int offset = std::clamp(thumbLeft - ArrowWidth(), 0, avail);
    return min_ + MulDiv(offset, max_ - min_, avail);
}

TScrollBar::Region TScrollBar::HitRegion(int x, int y) const
{
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return Region::None;
    const int aw = ArrowWidth();
    if (x < aw)
        return Region::LeftArrow;
    if (x >= Width() - aw)
        return Region::RightArrow;
    const int tl = ThumbLeft();
    if (ThumbLength() > 0 && x >= tl && x < tl + ThumbLength())
        return Region::Thumb;
    return x < tl ? Region::TrackLeft : Region::TrackRight;
}

bool TScrollBar::KeyDown(TKey key, TShiftState)
{
    switch (key) {
    case TKey::Left:
    case TKey::Up: Scroll(TScrollCode::LineUp); return true;
    case TKey::Right:
    case TKey::Down: Scroll(TScrollCode::LineDown); return true;
    case TKey::PageUp: Scroll(TScrollCode::PageUp); return true;
    case TKey::PageDown: Scroll(TScrollCode::PageDown); return true;
    case TKey::Home: Scroll(TScrollCode::Top); return true;
    case TKey::End: Scroll(TScrollCode::Bottom); return true;
    default: return false;
    }
}

void TScrollBar::MouseDown(int x, int y)
{
    TWinControl::MouseDown(x, y);
    StopRepeat();
    pointerX_ = x;
    pointerY_ = y;
    pressed_ = HitRegion(x, y);
    pressedHot_ = true;
    if (pressed_ == Region::None)
        return;
    CaptureMouse();
    NotifyState();
    switch (pressed_) {
    case Region::LeftArrow: StartRepeat(FirstRepeatMs); Scroll(TScrollCode::LineUp); break;
    case Region::RightArrow: StartRepeat(FirstRepeatMs); Scroll(TScrollCode::LineDown); break;
    case Region::TrackLeft: StartRepeat(FirstRepeatMs); Scroll(TScrollCode::PageUp); break;
    case Region::TrackRight: StartRepeat(FirstRepeatMs); Scroll(TScrollCode::PageDown); break;
    case Region::Thumb:
        grabOffset_ = x - ThumbLeft();
        dragMoved_ = false;
        break;
    case Region::None: break;
    }
}

void TScrollBar::MouseMove(int x, int y)
{
    pointerX_ = x;
    pointerY_ = y;
    if (pressed_ == Region::Thumb) {
        dragMoved_ = true;
        Scroll(TScrollCode::ThumbTrack, ValueAtThumbLeft(x - grabOffset_));
        return;
    }
    if (pressed_ != Region::None) {
        // A held track region stays dark only while paging toward the pointer goes on.
        const bool hot = HitRegion(x, y) == pressed_;
        if (hot != pressedHot_) {
            pressedHot_ = hot;
            NotifyState();
        }
    }
}

void TScrollBar::MouseUp(int x, int y)
{
    if (pressed_ == Region::None)
        return;
    const Region was = pressed_;
    const int value = ValueAtThumbLeft(x - grabOffset_);
    // A thumb that was dragged ends at the position under the pointer (which overrides a tick or
    // a key that moved the slider meanwhile, as the next movement would). A click on the thumb
    // without any movement writes nothing: the thumb's pixel stands for several values, and
    // taking the one under the pointer would move the slider though the user did not.
    const bool moved = dragMoved_ || x != pointerX_ || y != pointerY_;
    pressed_ = Region::None;
    StopRepeat();
    ReleaseMouse();
    NotifyState();
    if (was == Region::Thumb && moved)
        Scroll(TScrollCode::ThumbPosition, value);
    Scroll(TScrollCode::EndScroll);
}

void TScrollBar::CancelMode()
{
    StopRepeat();
    if (pressed_ == Region::None)
        return;
    pressed_ = Region::None;
    ReleaseMouse();
    NotifyState();
}

void TScrollBar::StartRepeat(unsigned firstDelay)
{
    StopRepeat();
    repeatFast_ = firstDelay == RepeatMs;
    repeatTimer_ = CurrentPlatform().Timers().Start(firstDelay, [this] { Dispatch([this] { RepeatTick(); }); });
}

void TScrollBar::StopRepeat()
{
    if (repeatTimer_) {
        CurrentPlatform().Timers().Stop(repeatTimer_);
        repeatTimer_ = 0;
    }
}

bool TScrollBar::PointerOverPressedRegion() const { return HitRegion(pointerX_, pointerY_) == pressed_; }

void TScrollBar::RepeatTick()
{
    if (!repeatFast_)
        StartRepeat(RepeatMs);
    // Steps go on only while the pointer stays over the region that was pressed: a held track
    // press therefore stops once the thumb has reached the pointer.
    if (!PointerOverPressedRegion())
        return;
    switch (pressed_) {
    case Region::LeftArrow: Scroll(TScrollCode::LineUp); break;
    case Region::RightArrow: Scroll(TScrollCode::LineDown); break;
    case Region::TrackLeft: Scroll(TScrollCode::PageUp); break;
    case Region::TrackRight: Scroll(TScrollCode::PageDown); break;
    default: StopRepeat(); break;
    }
    if (pressed_ != Region::None && pressedHot_ != PointerOverPressedRegion()) {
        pressedHot_ = !pressedHot_;
        NotifyState();
    }
}

void TScrollBar::SetProperty(const std::string& name, const PropValue& v)
{
    // While a description is read, the range and the position are stored as given and checked
    // together once all are read (Loaded): each setter would clamp against a range that a later
    // line may still change.
    if (Loading() && (name == "Min" || name == "Max" || name == "Position")) {
        const int given = v.AsInt();
        if (name == "Min") {
            min_ = given;
        } else if (name == "Max") {
            max_ = given;
            maxGiven_ = true;
        } else {
            position_ = given;
            positionGiven_ = true;
        }
        return;
    }
    if (name == "Min")
        SetMin(v.AsInt());
    else if (name == "Max")
        SetMax(v.AsInt());
    else if (name == "Position")
        SetPosition(v.AsInt());
    else if (name == "SmallChange")
        SetSmallChange(v.AsInt(1));
    else if (name == "LargeChange")
        SetLargeChange(v.AsInt(1));
    else if (name == "PageSize") {
        // The thumb is square, as on a bar without a page size: a proportional one is not built.
        if (v.AsInt(0) != 0)
            v.Invalid("only PageSize = 0 is supported");
        SetPageSize(0);
    }
    else if (name == "Kind") {
        if (v.AsIdent() != "sbHorizontal")
            v.Invalid("only horizontal scroll bars are supported");
    } else
        TWinControl::SetProperty(name, v);
}

void TScrollBar::Loaded()
{
    TWinControl::Loaded();
    if (max_ < min_)
        throw EPropertyError(maxGiven_ ? "Max" : "Min",
                             "Max " + std::to_string(max_) + " is below Min " + std::to_string(min_));
    if (position_ >= min_ && position_ <= max_)
        return;
    // A position the description gives is kept, never clamped: one outside the range is a mistake
    // in the description. Not given, it starts at the end of the range it lies beyond.
    if (positionGiven_)
        throw EPropertyError("Position", "position " + std::to_string(position_) + " is outside Min..Max ("
                                             + std::to_string(min_) + ".." + std::to_string(max_) + ")");
    position_ = std::clamp(position_, min_, max_);
}

bool TScrollBar::SetEvent(const std::string& name, TNotifyEvent handler)
{
    if (name != "OnChange")
        return TWinControl::SetEvent(name, std::move(handler));
    OnChange = std::move(handler);
    return true;
}

// -------------------------------------------------------------------------------- TButtonControl

void TButtonControl::SetCaption(const std::string& v)
{
    if (caption_ == v)
        return;
    caption_ = v;
    NotifyState();
}

const TFont& TButtonControl::Font() const
{
    static const TFont fallback;
    return Parent() ? Parent()->Font() : fallback;
}

bool TButtonControl::KeyDown(TKey key, TShiftState)
{
    if (key != TKey::Space)
        return false;
    // Auto-repeat sends more presses; the one release clicks once.
    if (!pressed_) {
        pressed_ = pressedHot_ = byKey_ = true;
        NotifyState();
    }
    return true;
}

bool TButtonControl::KeyUp(TKey key, TShiftState)
{
    if (key != TKey::Space || !pressed_ || !byKey_)
        return false;
    pressed_ = false;
    NotifyState();
    Clicked();
    return true;
}

void TButtonControl::MouseDown(int x, int y)
{
    TWinControl::MouseDown(x, y);
    pressed_ = pressedHot_ = true;
    byKey_ = false;
    CaptureMouse();
    NotifyState();
}

void TButtonControl::MouseMove(int x, int y)
{
    if (!pressed_ || byKey_)
        return;
    if (Inside(x, y) != pressedHot_) {
        pressedHot_ = !pressedHot_;
        NotifyState();
    }
}

void TButtonControl::MouseUp(int x, int y)
{
    if (!pressed_ || byKey_)
        return;
    Release();
    if (Inside(x, y))
        Clicked();
}

void TButtonControl::CancelMode()
{
    if (pressed_)
        Release();
}

void TButtonControl::Release()
{
    pressed_ = false;
    ReleaseMouse();
    NotifyState();
}

void TButtonControl::SetProperty(const std::string& name, const PropValue& v)
{
    if (name == "Caption")
        SetCaption(v.AsString());
    else
        TWinControl::SetProperty(name, v);
}

bool TButtonControl::SetEvent(const std::string& name, TNotifyEvent handler)
{
    if (name != "OnClick")
        return TWinControl::SetEvent(name, std::move(handler));
    OnClick = std::move(handler);
    return true;
}

// ------------------------------------------------------------------------------------- TCheckBox

TCheckBox::TCheckBox(TComponent* owner) : TButtonControl(owner) { SetBounds(0, 0, 97, 17); }

void TCheckBox::SetChecked(bool v)
{
    if (checked_ == v)
        return;
    checked_ = v;
    NotifyState();
    if (OnClick)
        OnClick(this);
}

void TCheckBox::SetColor(TColor v)
{
    if (color_ == v)
        return;
    color_ = v;
    NotifyState();
}

void TCheckBox::SetProperty(const std::string& name, const PropValue& v)
{
    if (name == "Color")
        SetColor(v.AsColor());
    else if (name == "Checked")
        checked_ = v.AsBool(); // the stored state: reading a form clicks nothing
    else if (name == "State") {
        if (v.AsIdent() != "cbUnchecked" && v.AsIdent() != "cbChecked")
            v.Invalid("a check box here has two states only");
        checked_ = v.text == "cbChecked";
    } else if (name == "AllowGrayed") {
        if (v.AsBool())
            v.Invalid("a check box here has two states only");
    } else if (name == "Alignment") {
        if (v.AsIdent() != "taRightJustify")
            v.Invalid("only taRightJustify is supported");
    } else
        TButtonControl::SetProperty(name, v);
}

// --------------------------------------------------------------------------------------- TButton

TButton::TButton(TComponent* owner) : TButtonControl(owner) { SetBounds(0, 0, 75, 25); }

void TButton::Click()
{
    // Only mrNone is read (see SetProperty), so a click never closes the window: it runs OnClick.
    if (OnClick)
        OnClick(this);
}

bool TButton::KeyDown(TKey key, TShiftState shift)
{
    if (key == TKey::Enter) {
        if (shift != 0)
            return false;
        Click();
        return true;
    }
    return TButtonControl::KeyDown(key, shift);
}

void TButton::SetProperty(const std::string& name, const PropValue& v)
{
    // Enter and Escape reach the focused control only: a window-wide default or cancel button is
    // not built, so neither is accepted.
    if (name == "Default" || name == "Cancel") {
        if (v.AsBool())
            v.Invalid(name + " buttons are not supported");
    }
    else if (name == "ModalResult") {
        if (v.AsIdent() != "mrNone")
            v.Invalid("only mrNone is supported");
    } else
        TButtonControl::SetProperty(name, v);
}

} // namespace comp
