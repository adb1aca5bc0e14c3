// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "components/Controls.h"
#include "components/Timers.h"

namespace comp {

// A periodic timer. Enabled is the component's own state; whether a system timer runs behind it
// is the TimerService's business.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;
    const char* ClassName() const override { return "TTimer"; }

    bool Enabled() const { return enabled_; }
    unsigned Interval() const { return interval_; }
    // The same value changes nothing, so a running timer keeps its rhythm. True starts a fresh
    // period; a refused system timer throws EOutOfResources with Enabled left true.
    void SetEnabled(bool v);
    void SetInterval(unsigned v);
    void SetOnTimer(TNotifyEvent handler);
    const TNotifyEvent& OnTimer() const { return onTimer_; }
    // True while a system timer really runs behind this component.
    bool Running() const { return id_ != 0; }

    void SetProperty(const std::string& name, const PropValue& value) override;
    bool SetEvent(const std::string& name, TNotifyEvent handler) override;
    void Loaded() override;

private:
    void UpdateTimer();
    void Tick();

    bool enabled_ = true;
    unsigned interval_ = 1000;
    TNotifyEvent onTimer_;
    TimerService::TimerId id_ = 0;
};

enum class TShapeType { Rectangle, Circle };

class TShape : public TGraphicControl {
public:
    explicit TShape(TComponent* owner);
    const char* ClassName() const override { return "TShape"; }
    TShapeType Shape() const { return shape_; }
    void SetShape(TShapeType v);
    TBrush* Brush() { return &brush_; }
    const TBrush* Brush() const { return &brush_; }
    TPen* Pen() { return &pen_; }
    const TPen* Pen() const { return &pen_; }
    // The square the circle is inscribed in, in control coordinates.
    TRect CircleSquare() const;

    void SetProperty(const std::string& name, const PropValue& value) override;

private:
    TShapeType shape_ = TShapeType::Rectangle;
    TBrush brush_;
    TPen pen_;
};

class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* owner);
    const char* ClassName() const override { return "TImage"; }
    TPicture* Picture() { return &picture_; }
    const TPicture* Picture() const { return &picture_; }
    bool Stretch() const { return stretch_; }
    void SetStretch(bool v);

    void SetProperty(const std::string& name, const PropValue& value) override;

private:
    TPicture picture_;
    bool stretch_ = false;
};

} // namespace comp
