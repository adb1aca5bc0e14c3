// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Paints a form's client area into a framebuffer.
#include <memory>
#include <vector>

#include "components/Forms.h"
#include "render/Framebuffer.h"
#include "render/Painters.h"

namespace render {

// Paints the parts of a form's client area that a host asks for, as the classic platform draws
// them: the window colour first, then the graphic controls in creation order, each clipped to
// its rectangle, skipping what a later opaque control covers; the slider frames; then the
// windowed controls (scroll bars, check boxes, the button) with their pressed, checked, default
// and focus looks. Holds the caches a repaint reuses (each picture stretched once, each circle
// rasterised once per geometry).
class FormPainter {
public:
    explicit FormPainter(const comp::TForm& form);
    ~FormPainter();
    FormPainter(const FormPainter&) = delete;
    FormPainter& operator=(const FormPainter&) = delete;

    // Paints `clip` (form client coordinates) into `fb`, which has the client area's size;
    // nothing outside `clip` is touched.
    void Paint(Framebuffer& fb, const comp::TRect& clip);
    // How many pixels the paints since the last call covered (benchmarks, tests).
    long long TakePaintedPixels();

    // Focus marks (dots, the focused button's default frame) show only while this is set.
    void SetOptions(const PaintOptions& options) { options_ = options; }
    const PaintOptions& Options() const { return options_; }

    // How many circle maps are cached (each geometry once), and how often pictures have been
    // stretched (each picture once per size).
    std::size_t CachedCircles() const { return circles_.Size(); }
    unsigned PictureStretches() const;

private:
    struct Item {
        std::unique_ptr<ControlPainter> painter;
        bool windowed;
        ScrollBarPainter* bar; // the slider frame to paint, for scroll bars
    };
    // Made again whenever the form's components are not those it was made from.
    const std::vector<Item>& Items();

    const comp::TForm& form_;
    std::vector<comp::TComponent*> itemsFrom_;
    std::vector<Item> items_;
    std::vector<comp::TRect> opaque_;
    CircleCache circles_;
    PaintOptions options_;
    long long paintedPixels_ = 0;
};

} // namespace render
