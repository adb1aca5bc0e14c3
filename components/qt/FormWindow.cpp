#include "components/qt/FormWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QGuiApplication>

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
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        Dispatch([&] { form_->KeyDown(MapKey(*k), MapShift(k->modifiers())); });
        return true;
    }
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (!k->isAutoRepeat())
            Dispatch([&] { form_->KeyUp(MapKey(*k), MapShift(k->modifiers())); });
        return true;
    }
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

void FormWindow::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    const QRegion dirty = e->region();
    for (const QRect& r : dirty)
        paintedPixels_ += static_cast<long long>(r.width()) * r.height();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setClipRegion(dirty);
    p.fillRect(e->rect(), ToQColor(form_->Color()));
    for (TControl* c : form_->Controls()) {
        if (c->IsWindowed() || !c->Visible())
            continue;
        const QRect r = ToQRect(c->BoundsRect());
        if (!dirty.intersects(r))
            continue;
        p.save();
        p.setClipRegion(dirty.intersected(r));
        if (auto* label = dynamic_cast<TLabel*>(c))
            PaintLabel(p, *label);
        else if (auto* shape = dynamic_cast<TShape*>(c))
            PaintShape(p, *shape);
        else if (auto* image = dynamic_cast<TImage*>(c))
            PaintImage(p, *image);
        p.restore();
    }
    for (TControl* c : form_->Controls())
        if (auto* bar = dynamic_cast<TScrollBar*>(c); bar && bar->Visible())
            PaintSliderFrame(p, *bar);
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
    p.setPen(pen->Style() == TPenStyle::Clear || pen->Width() == 0
                 ? QPen(Qt::NoPen)
                 : QPen(ToQColor(pen->Color()), pen->Width()));
    p.setBrush(brush->Style() == TBrushStyle::Clear ? QBrush(Qt::NoBrush) : QBrush(ToQColor(brush->Color())));
    // Qt's outline covers one pixel more than the rectangle it is given.
    const QRect outline = square.adjusted(0, 0, -1, -1);
    if (shape.Shape() == TShapeType::Circle)
        p.drawEllipse(outline);
    else
        p.drawRect(outline);
}

void FormWindow::PaintImage(QPainter& p, const TImage& image)
{
    const TJPEGImage* jpeg = image.Picture()->Graphic();
    if (!jpeg || jpeg->Empty())
        return;
    const QRect r = ToQRect(image.BoundsRect());
    QImage& cached = stretched_[&image];
    const QSize want = image.Stretch() ? r.size() : QSize(jpeg->Width(), jpeg->Height());
    if (cached.size() != want) {
        const DecodedImage& d = jpeg->Image();
        const QImage full(d.rgb.data(), d.width, d.height, d.width * 3, QImage::Format_RGB888);
        // Nearest neighbour: each target pixel takes the colour of one source pixel.
        cached = full.scaled(want, Qt::IgnoreAspectRatio, Qt::FastTransformation).convertToFormat(QImage::Format_RGB32);
    }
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
