// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window built from the real form description and pictures, headless, with text
// measured in the embedded face as every host measures it, scaled for a screen density and
// painted by the renderer alone.
#include <memory>
#include <string>

#include "components/FormReader.h"
#include "render/ClassicFace.h"
#include "render/FormPainter.h"
#include "testsupport/HeadlessForm.h"

namespace golden {

// The headless platform (virtual timers, recorded boxes) measuring in the embedded face.
class FacePlatform : public comp::HeadlessPlatform {
public:
    comp::TSize MeasureText(const comp::TFont& font, const std::string& text) override
    {
        return render::MeasureText(font, text);
    }
};

struct RenderedWindow {
    FacePlatform platform;
    std::unique_ptr<TForm1> form;

    explicit RenderedWindow(int ppi = 96)
        : form(testing_support::InstallMainForm(platform, testing_support::FormText(), [ppi](TForm1& f) {
              f.ScaleForScreen(ppi, [](const comp::TFont& font) { return render::MeasureText(font, "0").cy; });
          }))
    {
    }
    ~RenderedWindow() { testing_support::RemoveMainForm(form); }
    RenderedWindow(const RenderedWindow&) = delete;
    RenderedWindow& operator=(const RenderedWindow&) = delete;

    comp::TRect Client() const { return {0, 0, form->ClientWidth(), form->ClientHeight()}; }

    // The whole client area, painted at once by a fresh painter.
    render::Framebuffer Render(bool active = true) const
    {
        render::FormPainter painter(*form);
        painter.SetOptions({active});
        render::Framebuffer fb(form->ClientWidth(), form->ClientHeight());
        painter.Paint(fb, Client());
        return fb;
    }
};

} // namespace golden
