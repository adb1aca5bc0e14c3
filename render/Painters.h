// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One painter per kind of control, beside the component it shows: it reads the component's
// state and draws it in the classic look; the components themselves know nothing of pixels.
#include <map>
#include <memory>

#include "components/ExtCtrls.h"
#include "components/StdCtrls.h"
#include "render/Canvas.h"

namespace render {

struct PaintOptions {
    // The window is the active one. While it is not, the keyboard focus has left it with the
    // activation: no focus dots, and the button keeps the default look only if it is the
    // window's default button.
    bool active = true;
};

// Circles rasterised once per geometry; a repaint only colours their pixels in.
class CircleCache {
public:
    const CircleMap& Get(int diameter, int penWidth, bool pen, bool brush);
    std::size_t Size() const { return maps_.size(); }

private:
    struct Key {
        int diameter, penWidth;
        bool pen, brush;
        friend auto operator<=>(const Key&, const Key&) = default;
    };
    std::map<Key, CircleMap> maps_;
};

class ControlPainter {
public:
    virtual ~ControlPainter() = default;
    virtual const comp::TControl& Control() const = 0;
    // The part of the control's rectangle (form coordinates) it covers with opaque pixels.
    virtual comp::TRect OpaqueRect() const { return {}; }
    // Paints the control; the canvas's origin is the control's top-left corner and its clip
    // lies inside the control's rectangle.
    virtual void Paint(Canvas& canvas, const PaintOptions& options) = 0;
};

// Its rectangle in its colour unless transparent, then its caption from the top-left corner.
class LabelPainter final : public ControlPainter {
public:
    explicit LabelPainter(const comp::TLabel& label) : label_(label) {}
    const comp::TControl& Control() const override { return label_; }
    comp::TRect OpaqueRect() const override;
    void Paint(Canvas& canvas, const PaintOptions& options) override;

private:
    const comp::TLabel& label_;
};

// A circle in its square (the shape rule) or the rectangle, pen outline and brush inside; what
// lies outside a circle is not touched.
class ShapePainter final : public ControlPainter {
public:
    ShapePainter(const comp::TShape& shape, CircleCache& circles) : shape_(shape), circles_(circles) {}
    const comp::TControl& Control() const override { return shape_; }
    void Paint(Canvas& canvas, const PaintOptions& options) override;

private:
    const comp::TShape& shape_;
    CircleCache& circles_;
};

// The decoded picture, stretched to the rectangle once per size and copied on each repaint.
class ImagePainter final : public ControlPainter {
public:
    explicit ImagePainter(const comp::TImage& image) : image_(image) {}
    const comp::TControl& Control() const override { return image_; }
    comp::TRect OpaqueRect() const override;
    void Paint(Canvas& canvas, const PaintOptions& options) override;
    // How often the picture has been stretched (each size should be stretched once).
    unsigned StretchCount() const { return stretches_; }

private:
    struct Stretched {
        // Held, so that its address stands for this picture alone while the stretch is kept.
        std::shared_ptr<const comp::DecodedImage> from;
        Image image;
    };

    const comp::TImage& image_;
    Stretched stretched_;
    unsigned stretches_ = 0;
};

// The classic horizontal scroll bar: arrows, dithered track, thumb, the pressed looks.
class ScrollBarPainter final : public ControlPainter {
public:
    explicit ScrollBarPainter(const comp::TScrollBar& bar) : bar_(bar) {}
    const comp::TControl& Control() const override { return bar_; }
    comp::TRect OpaqueRect() const override;
    void Paint(Canvas& canvas, const PaintOptions& options) override;
    // The one-pixel sunken frame just outside the bar, painted on the form's surface; the
    // canvas's origin is the form's.
    void PaintFrame(Canvas& canvas) const;
    comp::TRect FrameRect() const { return bar_.BoundsRect().Inflated(1); }

private:
    const comp::TScrollBar& bar_;
};

// The classic check box: its colour over the whole rectangle, the sunken box, the caption.
class CheckBoxPainter final : public ControlPainter {
public:
    // The classic layout: the box at the left edge, the caption after a gap.
    static constexpr int BoxSize = 13;
    static constexpr int CaptionLeft = BoxSize + 4;

    explicit CheckBoxPainter(const comp::TCheckBox& box) : box_(box) {}
    const comp::TControl& Control() const override { return box_; }
    comp::TRect OpaqueRect() const override;
    void Paint(Canvas& canvas, const PaintOptions& options) override;

private:
    const comp::TCheckBox& box_;
};

// The classic push button: raised bevel, the default button's black frame, flat while held.
class ButtonPainter final : public ControlPainter {
public:
    // The focus rectangle's distance from the edges: one pixel clear of the bevel inside the
    // default frame.
    static constexpr int FocusInset = 4;

    explicit ButtonPainter(const comp::TButton& button) : button_(button) {}
    const comp::TControl& Control() const override { return button_; }
    comp::TRect OpaqueRect() const override;
    void Paint(Canvas& canvas, const PaintOptions& options) override;

    // The button face without a component: what a message box's OK button shows.
    struct Look {
        bool pressed = false, asDefault = false, focused = false, enabled = true;
    };
    static void PaintButton(Canvas& canvas, int width, int height, std::string_view caption, const comp::TFont& font,
                            const Look& look);

private:
    const comp::TButton& button_;
};

// The painter for a control, or nullptr for a kind that has none.
std::unique_ptr<ControlPainter> MakePainter(const comp::TControl& control, CircleCache& circles);

} // namespace render
