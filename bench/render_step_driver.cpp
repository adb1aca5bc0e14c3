// SPDX-License-Identifier: GPL-3.0-or-later
// The renderer alone through slider steps: the main window built headless from the source
// tree's form description and pictures, the marked rectangles of each step gathered as a host
// gathers them (duplicates and rectangles inside others dropped) and painted by FormPainter into
// a framebuffer. For callgrind: only rgb_render_steps() is meant to be counted
// (--toggle-collect=rgb_render_steps), after one sweep that fills the caches.
//
//   rgb_render_step_driver [STEPS]     (default: one sweep, 510 steps)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "render/FormPainter.h"
#include "testsupport/RenderedWindow.h"

namespace {

class Collector : public comp::ControlBackend {
public:
    Collector(const comp::TControl& c, std::vector<comp::TRect>& dirty) : control_(c), dirty_(dirty) {}
    void InvalidateRect(const comp::TRect& r) override { Add(r); }
    void StateChanged() override { Add(control_.BoundsRect()); }

private:
    void Add(const comp::TRect& r)
    {
        for (const comp::TRect& d : dirty_)
            if (d.left <= r.left && d.top <= r.top && r.right <= d.right && r.bottom <= d.bottom)
                return;
        dirty_.push_back(r);
    }
    const comp::TControl& control_;
    std::vector<comp::TRect>& dirty_;
};

struct Outcome {
    long long steps = 0, painted = 0;
};

} // namespace

namespace {

void Steps(TForm1* form, render::FormPainter* painter, render::Framebuffer* fb, std::vector<comp::TRect>* dirty,
           long long n, Outcome* out)
{
    static bool up = true;
    comp::TScrollBar* bar = form->ScrollBar1;
    for (long long i = 0; i < n; ++i) {
        if (bar->Position() >= bar->Max())
            up = false;
        else if (bar->Position() <= bar->Min())
            up = true;
        dirty->clear();
        bar->Scroll(up ? comp::TScrollCode::LineDown : comp::TScrollCode::LineUp);
        for (const comp::TRect& r : *dirty)
            painter->Paint(*fb, r);
        out->painted += painter->TakePaintedPixels();
        ++out->steps;
    }
}

} // namespace

// Not inlined and not static: callgrind finds it by name.
extern "C" __attribute__((noinline)) void rgb_render_steps(TForm1* form, render::FormPainter* painter,
                                                           render::Framebuffer* fb, std::vector<comp::TRect>* dirty,
                                                           long long n, Outcome* out)
{
    Steps(form, painter, fb, dirty, n, out);
}

int main(int argc, char** argv)
{
    const long long steps = argc > 1 ? std::atoll(argv[1]) : 510;
    golden::RenderedWindow window;
    TForm1& form = *window.form;
    std::vector<comp::TRect> dirty;
    std::vector<std::unique_ptr<Collector>> collectors;
    for (comp::TControl* c : form.Controls()) {
        collectors.push_back(std::make_unique<Collector>(*c, dirty));
        c->AttachBackend(collectors.back().get());
    }
    render::FormPainter painter(form);
    render::Framebuffer fb(form.ClientWidth(), form.ClientHeight());
    painter.Paint(fb, window.Client());
    painter.TakePaintedPixels();
    Outcome warm, measured;
    Steps(&form, &painter, &fb, &dirty, 2 * 255, &warm); // one sweep fills the caches
    rgb_render_steps(&form, &painter, &fb, &dirty, steps, &measured);
    std::printf("steps %lld\npainted_px_per_step %lld\nwhole_px %d\n", measured.steps,
                measured.steps ? measured.painted / measured.steps : 0, fb.Width() * fb.Height());
    for (comp::TControl* c : form.Controls())
        c->AttachBackend(nullptr);
    return 0;
}
