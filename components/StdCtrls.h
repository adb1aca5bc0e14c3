// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "components/Controls.h"
#include "components/Timers.h"

namespace comp {

class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* owner);
    const char* ClassName() const override { return "TLabel"; }

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& v);
    // The label's own colour, or the form's while ParentColor is true.
    TColor Color() const;
    void SetColor(TColor v);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool v);
    // The font in effect: the label's own, or the form's while ParentFont is true.
    const TFont& Font() const;
    TFont& OwnFont() { return font_; } // writing it clears ParentFont
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool v);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);

    // Re-measures the caption when AutoSize is on; the left and top edges stay put.
    void AdjustBounds() override;
    void ParentFontChanged() override;

    void SetProperty(const std::string& name, const PropValue& value) override;
    void ChangeScale(int numerator, int denominator) override;
    void Loaded() override;

private:
    std::string caption_;
    TColor color_ = clBtnFace;
    bool parentColor_ = true;
    TFont font_;
    bool parentFont_ = true;
    bool autoSize_ = true;
    bool transparent_ = false;
};

enum class TScrollCode { LineUp, LineDown, PageUp, PageDown, ThumbPosition, ThumbTrack, Top, Bottom, EndScroll };

// A horizontal slider. All of its behaviour, mouse repeat included, lives here so that it runs
// the same with or without a window.
class TScrollBar : public TWinControl {
public:
    explicit TScrollBar(TComponent* owner);
    ~TScrollBar() override;
    const char* ClassName() const override { return "TScrollBar"; }

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    int SmallChange() const { return smallChange_; }
    int LargeChange() const { return largeChange_; }
    int PageSize() const { return pageSize_; }
    // Clamps into Min..Max; only a real change is stored, and then OnChange runs before this
    // returns.
    void SetPosition(int v);
    void SetMin(int v);
    void SetMax(int v);
    void SetSmallChange(int v) { smallChange_ = v; }
    void SetLargeChange(int v) { largeChange_ = v; }
    void SetPageSize(int v) { pageSize_ = v; }

    TNotifyEvent OnChange;

    // A request from the user, as the classic scroll codes: the new position is computed from
    // the current one, clamped and written.
    void Scroll(TScrollCode code, int thumbPos = 0);

    // Geometry in control coordinates: square arrow buttons and thumb, the bar's height.
    int ArrowWidth() const;
    int ThumbLength() const;
    int ThumbLeft() const; // at the current position (a drag moves the position, not the thumb)
    int ValueAtThumbLeft(int thumbLeft) const;

    // The regions of the bar a press can land on: the track is split by the thumb.
    enum class Region { None, LeftArrow, RightArrow, TrackLeft, TrackRight, Thumb };
    Region HitRegion(int x, int y) const;
    // The region the mouse holds down at the moment, and whether the pointer is over it (for
    // the pressed look).
    Region PressedRegion() const { return pressed_; }
    bool PressedRegionHot() const { return pressedHot_; }

    bool KeyDown(TKey key, TShiftState shift) override;
    void MouseDown(int x, int y) override;
    void MouseMove(int x, int y) override;
    void MouseUp(int x, int y) override;
    void CancelMode() override;

    // Mouse repeat timings: the first repeat after FirstRepeatMs, then every RepeatMs.
    static constexpr unsigned FirstRepeatMs = 400;
    static constexpr unsigned RepeatMs = 50;

    void SetProperty(const std::string& name, const PropValue& value) override;
    bool SetEvent(const std::string& name, TNotifyEvent handler) override;
    // Checks the range and the position read from a description; a mistake is an
    // EPropertyError naming the property.
    void Loaded() override;

private:
    void Change();
    void RepeatTick();
    void StartRepeat(unsigned firstDelay);
    void StopRepeat();
    bool PointerOverPressedRegion() const;

    int min_ = 0, max_ = 100, position_ = 0;
    int smallChange_ = 1, largeChange_ = 1, pageSize_ = 0;
    bool maxGiven_ = false, positionGiven_ = false; // by the description being read
    Region pressed_ = Region::None;
    bool pressedHot_ = false;
    int pointerX_ = 0, pointerY_ = 0;
    int grabOffset_ = 0;
    bool dragMoved_ = false; // the pointer moved since the thumb was grabbed
    TimerService::TimerId repeatTimer_ = 0;
    bool repeatFast_ = false;
};

// What a check box and a push button share: a caption in the form's font, and a click made of
// a press and a release over the control, or of Space pressed and released while it has the
// focus. Pressed() is the pushed-in look while such a click is under way.
class TButtonControl : public TWinControl {
public:
    using TWinControl::TWinControl;
    const char* ClassName() const override { return "TButtonControl"; }

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& v);
    const TFont& Font() const;
    bool Pressed() const { return pressed_ && pressedHot_; }

    TNotifyEvent OnClick;

    bool KeyDown(TKey key, TShiftState shift) override;
    bool KeyUp(TKey key, TShiftState shift) override;
    void MouseDown(int x, int y) override;
    void MouseMove(int x, int y) override;
    void MouseUp(int x, int y) override;
    void CancelMode() override;

    void SetProperty(const std::string& name, const PropValue& value) override;
    bool SetEvent(const std::string& name, TNotifyEvent handler) override;

protected:
    // A completed click.
    virtual void Clicked() = 0;

private:
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < Width() && y < Height(); }
    void Release();

    std::string caption_;
    bool pressed_ = false;    // mouse or Space held down on it
    bool pressedHot_ = false; // ... and the pointer is over it
    bool byKey_ = false;
};

// A two-state check box: a click toggles Checked and then runs OnClick.
class TCheckBox : public TButtonControl {
public:
    explicit TCheckBox(TComponent* owner);
    const char* ClassName() const override { return "TCheckBox"; }

    bool Checked() const { return checked_; }
    // A different value from code runs OnClick as a click would.
    void SetChecked(bool v);
    void Toggle() { SetChecked(!checked_); }
    TColor Color() const { return color_; }
    void SetColor(TColor v);

    void SetProperty(const std::string& name, const PropValue& value) override;

protected:
    void Clicked() override { Toggle(); }

private:
    bool checked_ = false;
    TColor color_ = clBtnFace;
};

enum class TModalResult { None, Ok, Cancel };

class TButton : public TButtonControl {
public:
    explicit TButton(TComponent* owner);
    const char* ClassName() const override { return "TButton"; }

    TModalResult ModalResult() const { return modalResult_; }
    bool Default() const { return default_; }
    bool Cancel() const { return cancel_; }
    // A focused button is drawn as the window's default button.
    bool DrawnAsDefault() const { return Focused() || default_; }

    // Runs OnClick (ModalResult is always mrNone here: the window stays open).
    void Click();
    // Enter clicks the focused button, unless Shift, Ctrl or Alt is held.
    bool KeyDown(TKey key, TShiftState shift) override;

    void SetProperty(const std::string& name, const PropValue& value) override;

protected:
    void Clicked() override { Click(); }

private:
    TModalResult modalResult_ = TModalResult::None;
    bool default_ = false, cancel_ = false;
};

} // namespace comp
