// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Contract only (to be built): paints a form's client area into a framebuffer.
#include "components/Forms.h"
#include "render/Framebuffer.h"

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
    // Paints `clip` (form client coordinates) into `fb`, which has the client area's size.
    void Paint(Framebuffer& fb, const comp::TRect& clip);
    // How many pixels the paints since the last call covered (benchmarks, tests).
    long long TakePaintedPixels();
};

} // namespace render
