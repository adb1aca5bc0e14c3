// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the benchmarks share: the main window built as the program builds it, and the slider step
// they time, taken the way a key press takes it.
#include <QRegion>

#include <memory>

#include "components/StdCtrls.h"
#include "logic/Unit1.h"
#include "qt/Program.h"

namespace bench {

// Form1 from the embedded description and pictures; `ppi` 0 leaves it unscaled.
inline std::unique_ptr<TForm1> BuildMainForm(int ppi = 0)
{
    RedValue = GreenValue = BlueValue = 0;
    auto form = qt::CreateMainForm(qt::EmbeddedFormText(), qt::EmbeddedResources(), ppi);
    ::Form1 = form.get();
    comp::Application().SetMainForm(form.get());
    return form;
}

inline void ForgetMainForm()
{
    comp::Application().SetMainForm(nullptr);
    ::Form1 = nullptr;
}

// One line step of a slider, up to the end and back down, as the arrow keys would: every value
// and every caption width comes by once per sweep of 2 * (Max - Min) steps.
class Sweep {
public:
    explicit Sweep(comp::TScrollBar* bar) : bar_(bar) {}
    void Step()
    {
        if (bar_->Position() >= bar_->Max())
            up_ = false;
        else if (bar_->Position() <= bar_->Min())
            up_ = true;
        bar_->Scroll(up_ ? comp::TScrollCode::LineDown : comp::TScrollCode::LineUp);
    }
    int StepsPerSweep() const { return 2 * (bar_->Max() - bar_->Min()); }

private:
    comp::TScrollBar* bar_;
    bool up_ = true;
};

inline QRect Bounds(const comp::TControl* c)
{
    const comp::TRect r = c->BoundsRect();
    return QRect(r.left, r.top, r.Width(), r.Height());
}

// The controls a red step changes, where they are now: the slider itself (its thumb moves) and
// what its handler writes to. Called before and after a step, the union is what the step may
// repaint of the window (a label that changes width counts at both sizes); the graphic controls
// under it are repainted inside it only.
inline QRegion RedStepControls(const TForm1& f)
{
    return QRegion(Bounds(f.ScrollBar1)) | Bounds(f.Label4) | Bounds(f.Label1) | Bounds(f.Label5) | Bounds(f.Shape1);
}

inline long long Area(const QRegion& r)
{
    long long a = 0;
    for (const QRect& rect : r)
        a += static_cast<long long>(rect.width()) * rect.height();
    return a;
}

} // namespace bench
