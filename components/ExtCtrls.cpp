// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/ExtCtrls.h"

#include <algorithm>

#include "components/Platform.h"
#include "components/PropValue.h"
#include "components/SysUtils.h"

namespace comp {

// ---------------------------------------------------------------------------------------- TTimer

TTimer::TTimer(TComponent* owner) : TComponent(owner) {}

TTimer::~TTimer()
{
    if (id_)
        CurrentPlatform().Timers().Stop(id_);
}

void TTimer::SetEnabled(bool v)
{
    if (enabled_ == v)
        return;
    enabled_ = v;
    UpdateTimer();
}

void TTimer::SetInterval(unsigned v)
{
    if (interval_ == v)
        return;
    interval_ = v;
    UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent handler)
{
    onTimer_ = std::move(handler);
    UpdateTimer();
}

void TTimer::UpdateTimer()
{
    TimerService& timers = CurrentPlatform().Timers();
    if (id_) {
        timers.Stop(id_);
        id_ = 0;
    }
    if (!enabled_ || interval_ == 0 || !onTimer_ || Loading())
        return;
    id_ = timers.Start(interval_, [this] { Tick(); });
    // Enabled stays true, so switching it off and on again retries.
    if (!id_)
        throw EOutOfResources("Not enough timers available");
}

void TTimer::Tick()
{
    Dispatch([this] {
        if (onTimer_)
            onTimer_(this);
    });
}

void TTimer::Loaded()
{
    TComponent::Loaded();
    UpdateTimer();
}

void TTimer::SetProperty(const std::string& name, const PropValue& v)
{
    if (name == "Enabled")
        SetEnabled(v.AsBool());
    else if (name == "Interval")
        SetInterval(static_cast<unsigned>(v.AsInt(0)));
    else if (name == "Left" || name == "Top") {
        v.AsInt(); // where the timer sits on the design surface: no effect at run time
    } else
        TComponent::SetProperty(name, v);
}

bool TTimer::SetEvent(const std::string& name, TNotifyEvent handler)
{
    if (name != "OnTimer")
        return TComponent::SetEvent(name, std::move(handler));
    SetOnTimer(std::move(handler));
    return true;
}

// ---------------------------------------------------------------------------------------- TShape

TShape::TShape(TComponent* owner) : TGraphicControl(owner)
{
    SetBounds(0, 0, 65, 65);
    brush_.OnChange = [this] { Invalidate(); };
    pen_.OnChange = [this] { Invalidate(); };
}

void TShape::SetShape(TShapeType v)
{
    if (shape_ == v)
        return;
    shape_ = v;
    Invalidate();
}

TRect TShape::CircleSquare() const
{
    const int p = pen_.Style() == TPenStyle::Clear ? 0 : pen_.Width();
    const int x = p / 2, y = p / 2;
    const int w = p == 0 ? Width() : Width() - p + 1;
    const int h = p == 0 ? Height() : Height() - p + 1;
    const int s = std::min(w, h);
    const int l = x + (w - s) / 2, t = y + (h - s) / 2;
    return {l, t, l + s, t + s};
}

void TShape::SetProperty(const std::string& name, const PropValue& v)
{
    if (name == "Shape") {
        if (v.AsIdent() == "stCircle")
            SetShape(TShapeType::Circle);
        else if (v.text == "stRectangle")
            SetShape(TShapeType::Rectangle);
        else
            v.Invalid("unknown shape " + v.text);
    } else if (name == "Brush.Color")
        brush_.SetColor(v.AsColor());
    else if (name == "Brush.Style") {
        if (v.AsIdent() == "bsSolid")
            brush_.SetStyle(TBrushStyle::Solid);
        else if (v.text == "bsClear")
            brush_.SetStyle(TBrushStyle::Clear);
        else
            v.Invalid("unknown brush style " + v.text);
    } else if (name == "Pen.Color")
        pen_.SetColor(v.AsColor());
    else if (name == "Pen.Width")
        pen_.SetWidth(v.AsInt(0, 100));
    else if (name == "Pen.Style") {
        if (v.AsIdent() == "psSolid")
            pen_.SetStyle(TPenStyle::Solid);
        else if (v.text == "psClear")
            pen_.SetStyle(TPenStyle::Clear);
        else
            v.Invalid("unknown pen style " + v.text);
    } else
        TGraphicControl::SetProperty(name, v);
}

// ---------------------------------------------------------------------------------------- TImage

TImage::TImage(TComponent* owner) : TGraphicControl(owner)
{
    SetBounds(0, 0, 105, 105);
    picture_.OnChange = [this] { Invalidate(); };
}

void TImage::SetStretch(bool v)
{
    if (stretch_ == v)
        return;
    stretch_ = v;
    Invalidate();
}

void TImage::SetProperty(const std::string& name, const PropValue& v)
{
    if (name == "Stretch")
        SetStretch(v.AsBool());
    else if (name == "Center" || name == "Proportional" || name == "Transparent" || name == "AutoSize") {
        if (v.AsBool())
            v.Invalid(name + " pictures are not supported");
    } else
        TGraphicControl::SetProperty(name, v);
}

} // namespace comp
