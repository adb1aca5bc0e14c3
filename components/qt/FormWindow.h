// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The top-level window that shows a TForm. Graphic controls (labels, shapes, pictures) have no
// widget: the window paints them itself, in creation order, each clipped to its rectangle, so
// overlapping ones always come out the same whichever of them changed. Windowed controls get a
// child widget each (widgets/), which mirrors the component and forwards input to it.
#include <QImage>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

#include "components/ExtCtrls.h"
#include "components/Forms.h"
#include "components/StdCtrls.h"

namespace comp::qt {

class FormWindow final : public QWidget, public FormBackend {
public:
    explicit FormWindow(TForm* form);
    ~FormWindow() override;

    TForm* Form() const { return form_; }
    QWidget* WidgetFor(const TWinControl* control) const;

    // Paints the whole client area into an image, as the screen would show it (tests).
    QImage Render();
    // How many pixels the paints since the last call covered (benchmarks, tests).
    long long TakePaintedPixels() { return std::exchange(paintedPixels_, 0); }

    void FocusChanged(TWinControl* now) override;
    void CloseRequested() override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class GraphicBackend;
    void PaintLabel(QPainter& p, const TLabel& label);
    void PaintShape(QPainter& p, const TShape& shape);
    void PaintImage(QPainter& p, const TImage& image);
    void PaintSliderFrame(QPainter& p, const TScrollBar& bar);
    void ApplyWindowManagerHints();

    // What the window paints itself, in creation order, each with its kind found once.
    struct Painted {
        enum class Kind { Label, Shape, Image, SliderFrame };
        TControl* control;
        Kind kind;
    };
    // Made again whenever the form's components are not those it was made from.
    const std::vector<Painted>& PaintList();
    // The part of its rectangle a control covers with opaque pixels (empty if none).
    TRect OpaqueRect(const Painted& item) const;
    // A circle's pixels, by what paints them: 0 nothing, 1 the brush, 2 the pen.
    const QImage& CircleMap(QSize outline, int penWidth, bool pen, bool brush);

    TForm* form_;
    std::vector<TComponent*> paintListFrom_;
    std::vector<Painted> paintList_;
    std::vector<std::unique_ptr<GraphicBackend>> graphicBackends_;
    std::map<const TWinControl*, QWidget*> widgets_;
    // Each picture stretched once to its control's size; repaints only copy from it.
    std::map<const TImage*, QImage> stretched_;
    // Circles rasterised once per geometry; a repaint only colours the pixels in.
    struct CircleKey {
        int width, height, penWidth;
        bool pen, brush;
        friend auto operator<=>(const CircleKey&, const CircleKey&) = default;
    };
    std::map<CircleKey, QImage> circles_;
    long long paintedPixels_ = 0;
};

} // namespace comp::qt
