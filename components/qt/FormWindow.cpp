#include "components/qt/FormWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTransform>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>

#include "components/qt/X11Hints.h"
#include "components/qt/font/ClassicFont.h"
#include "components/qt/widgets/Input.h"
#include "components/qt/widgets/Widgets.h"

namespace comp::qt {

namespace {
QColor ToQColor(TColor c)
{
    const TRgb rgb = ColorToRGB(c);
    return QColor(rgb.r, rgb.g, rgb.b);
}
QRect ToQRect(const TRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
TRect ToTRect(const QRect& r) { return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }
TRect Meet(const TRect& a, const TRect& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}
bool IsEmpty(const TRect& r) { return r.left >= r.right || r.top >= r.bottom; }

// A decoded picture at another size, each target pixel taking the colour of one source pixel,
// the one QImage::scaled(Qt::FastTransformation) takes: the raster engine maps pixel centres
// back through the scale (nudged by 1/65536, as it does), per row in 16.16 fixed point along
// runs of up to 2048 pixels, or in floating point where the scale is beyond its fast path.
// The picture looks exactly as when Qt stretched it (compared over thousands of sizes, and
// the program's pictures at every density from 48 to 400 ppi), but is made in one pass,
// straight into the 32-bit image the window blits, without Qt's general transformation code:
// cold, that code alone cost the first frame 1.5 ms.
QImage Stretched(const DecodedImage& d, QSize size)
{
    if (size.isEmpty())
        return {};
    const int sw = d.width, sh = d.height, dw = size.width(), dh = size.height();
    QTransform nudge;
    nudge.translate(1.0 / 65536, 1.0 / 65536);
    const QTransform inverse = (nudge * QTransform::fromScale(qreal(dw) / sw, qreal(dh) / sh)).inverted();
    const qreal m11 = inverse.m11(), m22 = inverse.m22(), dx = inverse.dx(), dy = inverse.dy();
    const bool fixedPoint = m11 * m11 < 1e4 && m22 * m22 < 1e4 && m11 * m11 > 1.0 / 65536 && m22 * m22 > 1.0 / 65536
        && std::abs(dx) < 1e4 && std::abs(dy) < 1e4;
    constexpr int kRun = 2048;

    std::vector<int> columns(static_cast<std::size_t>(dw));
    for (int x0 = 0; x0 < dw; x0 += kRun) {
        const int run = std::min(kRun, dw - x0);
        const qreal cx = x0 + qreal(0.5);
        if (fixedPoint) {
            const int step = int(m11 * 65536);
            int fx = int((m11 * cx + dx) * 65536);
            for (int i = 0; i < run; ++i, fx += step)
                columns[static_cast<std::size_t>(x0 + i)] = std::clamp(fx >> 16, 0, sw - 1);
        } else {
            qreal fx = m11 * cx + dx;
            for (int i = 0; i < run; ++i, fx += m11)
                columns[static_cast<std::size_t>(x0 + i)] = std::clamp(int(std::floor(fx)), 0, sw - 1);
        }
    }
    QImage out(dw, dh, QImage::Format_RGB32);
    uchar* const bits = out.bits();
    const qsizetype bytesPerLine = out.bytesPerLine();
    for (int y = 0; y < dh; ++y) {
        const qreal cy = y + qreal(0.5);
        const int row = std::clamp(fixedPoint ? int((m22 * cy + dy) * 65536) >> 16 : int(std::floor(m22 * cy + dy)), 0, sh - 1);
        const std::uint8_t* src = d.rgb.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(sw) * 3;
        auto* dst = reinterpret_cast<QRgb*>(bits + y * bytesPerLine);
        for (int x = 0; x < dw; ++x) {
            const std::uint8_t* p = src + 3 * columns[static_cast<std::size_t>(x)];
            dst[x] = qRgb(p[0], p[1], p[2]);
        }
    }
    return out;
}
bool Covers(const TRect& outer, const TRect& inner)
{
    return !IsEmpty(outer) && outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right
        && inner.bottom <= outer.bottom;
}
} // namespace

class FormWindow::GraphicBackend final : public ControlBackend {
public:
    explicit GraphicBackend(FormWindow* w) : window_(w) {}
    void InvalidateRect(const TRect& r) override { window_->update(ToQRect(r)); }

private:
    FormWindow* window_;
};

FormWindow::FormWindow(TForm* form) : form_(form)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(QString::fromStdString(form->Caption()));
    // A fixed-size frame with a title and a close button, and nothing else.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(form->ClientWidth(), form->ClientHeight());
    move(form->Left(), form->Top());

    for (TControl* c : form->Controls()) {
        if (auto* w = dynamic_cast<TWinControl*>(c)) {
            if (QWidget* widget = CreateControlWidget(w, this))
                widgets_[w] = widget;
        } else {
            graphicBackends_.push_back(std::make_unique<GraphicBackend>(this));
            c->AttachBackend(graphicBackends_.back().get());
        }
    }
    form->AttachBackend(this);
}

FormWindow::~FormWindow()
{
    form_->AttachBackend(nullptr);
    for (TControl* c : form_->Controls())
        c->AttachBackend(nullptr);
}

QWidget* FormWindow::WidgetFor(const TWinControl* control) const
{
    auto it = widgets_.find(control);
    return it == widgets_.end() ? nullptr : it->second;
}

void FormWindow::FocusChanged(TWinControl* now)
{
    if (QWidget* w = WidgetFor(now))
        w->setFocus(Qt::OtherFocusReason);
}

void FormWindow::CloseRequested() { close(); }

bool FormWindow::event(QEvent* e)
{
    // Keys that reach the window itself (no control has the focus yet) go to the form.
    switch (e->type()) {
    case QEvent::ShortcutOverride: e->accept(); return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: ForwardKey(*form_, *static_cast<QKeyEvent*>(e)); return true;
    default: return QWidget::event(e);
    }
}

void FormWindow::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        Dispatch([this] { form_->Activate(); });
    QWidget::changeEvent(e);
}

void FormWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    ApplyWindowManagerHints();
}

void FormWindow::ApplyWindowManagerHints()
{
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        SetDialogFrameHints(this, QString::fromStdString(Application().Title()));
        SetExactTitle(this, windowTitle());
    }
}

const std::vector<FormWindow::Painted>& FormWindow::PaintList()
{
    if (paintListFrom_ == form_->Components())
        return paintList_;
    paintListFrom_ = form_->Components();
    paintList_.clear();
    for (TControl* c : form_->Controls()) {
        if (dynamic_cast<TLabel*>(c))
            paintList_.push_back({c, Painted::Kind::Label});
        else if (dynamic_cast<TShape*>(c))
            paintList_.push_back({c, Painted::Kind::Shape});
        else if (dynamic_cast<TImage*>(c))
            paintList_.push_back({c, Painted::Kind::Image});
        else if (dynamic_cast<TScrollBar*>(c))
            paintList_.push_back({c, Painted::Kind::SliderFrame});
    }
    return paintList_;
}

TRect FormWindow::OpaqueRect(const Painted& item) const
{
    if (!item.control->Visible())
        return {};
    const TRect r = item.control->BoundsRect();
    switch (item.kind) {
    case Painted::Kind::Label:
        // A label's colour has no alpha: unless transparent, it fills its rectangle.
        return static_cast<const TLabel*>(item.control)->Transparent() ? TRect() : r;
    case Painted::Kind::Image: {
        const auto* image = static_cast<const TImage*>(item.control);
        const TJPEGImage* jpeg = image->Picture()->Graphic();
        if (!jpeg || jpeg->Empty())
            return {};
        if (image->Stretch())
            return r;
        return Meet(r, {r.left, r.top, r.left + jpeg->Width(), r.top + jpeg->Height()});
    }
    case Painted::Kind::Shape:
    case Painted::Kind::SliderFrame: return {};
    }
    return {};
}

void FormWindow::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Qt clips the painter to the dirty region already; each paint below adds a clip to a
    // rectangle, which Qt meets with that region. Where the two meet in one rectangle, as they
    // mostly do, fills and blits stay on the raster engine's fast path.
    QVarLengthArray<TRect, 16> dirty;
    for (const QRect& r : e->region()) {
        paintedPixels_ += static_cast<long long>(r.width()) * r.height();
        dirty.append(ToTRect(r));
    }
    const std::vector<Painted>& list = PaintList();
    // Nothing is painted where a control painted later covers it with opaque pixels anyway:
    // the colour screen over the monitor, for one, is most of what a step repaints.
    QVarLengthArray<TRect, 64> opaque;
    for (const Painted& item : list)
        opaque.append(OpaqueRect(item));
    const auto coveredAbove = [&](const TRect& piece, std::size_t index) {
        for (auto j = static_cast<qsizetype>(index); j < opaque.size(); ++j)
            if (Covers(opaque[j], piece))
                return true;
        return false;
    };

    const QColor background = ToQColor(form_->Color());
    for (const TRect& r : dirty) {
        if (coveredAbove(r, 0))
            continue;
        p.setClipRect(ToQRect(r));
        p.fillRect(ToQRect(r), background);
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Painted& item = list[i];
        if (item.kind == Painted::Kind::SliderFrame || !item.control->Visible())
            continue;
        const TRect r = item.control->BoundsRect();
        bool shows = false;
        for (const TRect& d : dirty) {
            const TRect piece = Meet(d, r);
            if (!IsEmpty(piece) && !coveredAbove(piece, i + 1)) {
                shows = true;
                break;
            }
        }
        if (!shows)
            continue;
        p.setClipRect(ToQRect(r));
        switch (item.kind) {
        case Painted::Kind::Label: PaintLabel(p, *static_cast<TLabel*>(item.control)); break;
        case Painted::Kind::Shape: PaintShape(p, *static_cast<TShape*>(item.control)); break;
        case Painted::Kind::Image: PaintImage(p, *static_cast<TImage*>(item.control)); break;
        case Painted::Kind::SliderFrame: break;
        }
    }
    for (const Painted& item : list) {
        if (item.kind != Painted::Kind::SliderFrame || !item.control->Visible())
            continue;
        // The frame lies one pixel outside the bar.
        const TRect b = item.control->BoundsRect();
        const TRect frame{b.left - 1, b.top - 1, b.right + 1, b.bottom + 1};
        if (std::none_of(dirty.begin(), dirty.end(), [&](const TRect& d) { return !IsEmpty(Meet(d, frame)); }))
            continue;
        p.setClipRect(ToQRect(frame));
        PaintSliderFrame(p, *static_cast<TScrollBar*>(item.control));
    }
}

void FormWindow::PaintLabel(QPainter& p, const TLabel& label)
{
    const QRect r = ToQRect(label.BoundsRect());
    if (!label.Transparent())
        p.fillRect(r, ToQColor(label.Color()));
    if (label.Caption().empty())
        return;
    const TFont& f = label.Font();
    ClassicFont::get(f.Height(), f.Bold()).drawText(p, r.topLeft(), QString::fromStdString(label.Caption()),
                                                    ToQColor(f.Color()));
}

void FormWindow::PaintShape(QPainter& p, const TShape& shape)
{
    const TRect b = shape.BoundsRect();
    QRect square;
    if (shape.Shape() == TShapeType::Circle) {
        const TRect s = shape.CircleSquare();
        square = QRect(b.left + s.left, b.top + s.top, s.Width(), s.Height());
    } else {
        square = ToQRect(b);
    }
    const TPen* pen = shape.Pen();
    const TBrush* brush = shape.Brush();
    const bool stroked = !(pen->Style() == TPenStyle::Clear || pen->Width() == 0);
    const bool filled = brush->Style() != TBrushStyle::Clear;
    // Qt's outline covers one pixel more than the rectangle it is given.
    const QRect outline = square.adjusted(0, 0, -1, -1);
    if (shape.Shape() != TShapeType::Circle) {
        p.setPen(stroked ? QPen(ToQColor(pen->Color()), pen->Width()) : QPen(Qt::NoPen));
        p.setBrush(filled ? QBrush(ToQColor(brush->Color())) : QBrush(Qt::NoBrush));
        p.drawRect(outline);
        return;
    }
    // Rasterising a circle costs tens of thousands of instructions, more than anything else a
    // step repaints: it is done once per geometry, and here the pen's and the brush's pixels
    // only get their colours. The colours have no alpha, so this paints exactly what drawing
    // the circle would.
    const int margin = pen->Width() + 1;
    const QImage& map = CircleMap(outline.size(), pen->Width(), stroked, filled);
    const QRgb colours[3] = {0, ToQColor(brush->Color()).rgba(), ToQColor(pen->Color()).rgba()};
    QImage coloured(map.size(), QImage::Format_ARGB32_Premultiplied);
    const int width = map.width(), height = map.height();
    const uchar* const marks = map.constBits();
    const qsizetype marksPerLine = map.bytesPerLine();
    uchar* const bits = coloured.bits();
    const qsizetype bytesPerLine = coloured.bytesPerLine();
    for (int y = 0; y < height; ++y) {
        const uchar* src = marks + y * marksPerLine;
        auto* dst = reinterpret_cast<QRgb*>(bits + y * bytesPerLine);
        for (int x = 0; x < width; ++x)
            dst[x] = colours[src[x]];
    }
    p.drawImage(outline.topLeft() - QPoint(margin, margin), coloured);
}

const QImage& FormWindow::CircleMap(QSize outline, int penWidth, bool pen, bool brush)
{
    QImage& map = circles_[CircleKey{outline.width(), outline.height(), penWidth, pen, brush}];
    if (!map.isNull())
        return map;
    // Drawn as PaintShape would draw it, with two marker colours, a margin for the pen.
    const int margin = penWidth + 1;
    const QRgb brushMark = qRgb(0, 0, 255), penMark = qRgb(255, 0, 0);
    QImage marked(outline.width() + 1 + 2 * margin, outline.height() + 1 + 2 * margin,
                  QImage::Format_ARGB32_Premultiplied);
    marked.fill(Qt::transparent);
    {
        QPainter mp(&marked);
        mp.setRenderHint(QPainter::Antialiasing, false);
        mp.setPen(pen ? QPen(QColor(penMark), penWidth) : QPen(Qt::NoPen));
        mp.setBrush(brush ? QBrush(QColor(brushMark)) : QBrush(Qt::NoBrush));
        mp.drawEllipse(QRect(QPoint(margin, margin), outline));
    }
    map = QImage(marked.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < marked.height(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(marked.constScanLine(y));
        uchar* dst = map.scanLine(y);
        for (int x = 0; x < marked.width(); ++x)
            dst[x] = src[x] == penMark ? 2 : src[x] == brushMark ? 1 : 0;
    }
    return map;
}

void FormWindow::PaintImage(QPainter& p, const TImage& image)
{
    const TJPEGImage* jpeg = image.Picture()->Graphic();
    if (!jpeg || jpeg->Empty())
        return;
    const QRect r = ToQRect(image.BoundsRect());
    QImage& cached = stretched_[&image];
    const QSize want = image.Stretch() ? r.size() : QSize(jpeg->Width(), jpeg->Height());
    if (cached.size() != want)
        cached = Stretched(jpeg->Image(), want);
    p.drawImage(r.topLeft(), cached);
}

void FormWindow::PaintSliderFrame(QPainter& p, const TScrollBar& bar)
{
    const int l = bar.Left(), t = bar.Top(), w = bar.Width(), h = bar.Height();
    const QColor shadow = ToQColor(clBtnShadow), light = ToQColor(clBtnHighlight);
    p.fillRect(QRect(l - 1, t - 1, w + 1, 1), shadow); // top: columns l-1 .. l+w-1
    p.fillRect(QRect(l - 1, t - 1, 1, h + 1), shadow); // left: rows t-1 .. t+h-1
    p.fillRect(QRect(l + w, t, 1, h + 1), light);      // right: rows t .. t+h
    p.fillRect(QRect(l, t + h, w + 1, 1), light);      // bottom: columns l .. l+w
}

QImage FormWindow::Render()
{
    QImage img(size(), QImage::Format_RGB32);
    render(&img);
    return img;
}

} // namespace comp::qt
