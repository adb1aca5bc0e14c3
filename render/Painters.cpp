// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/Painters.h"

#include "render/ClassicFace.h"
#include "render/ClassicPaint.h"

namespace render {

using namespace paint;

namespace {

// A caption in its colour, or engraved (white copy one pixel down and right under a grey one)
// when the control is disabled.
void DrawCaption(Canvas& c, const ClassicFont& font, int x, int y, std::string_view text, Pixel colour, bool enabled)
{
    if (enabled) {
        font.Draw(c, x, y, text, colour);
        return;
    }
    font.Draw(c, x + 1, y + 1, text, ToPixel(comp::clBtnHighlight));
    font.Draw(c, x, y, text, ToPixel(comp::clBtnShadow));
}

comp::TRect Local(const comp::TControl& c) { return {0, 0, c.Width(), c.Height()}; }

comp::TRect VisibleBounds(const comp::TControl& c) { return c.Visible() ? c.BoundsRect() : comp::TRect{}; }

} // namespace

const CircleMap& CircleCache::Get(int diameter, int penWidth, bool pen, bool brush)
{
    const Key key{diameter, penWidth, pen, brush};
    auto it = maps_.find(key);
    if (it == maps_.end())
        it = maps_.emplace(key, MakeCircleMap(diameter, penWidth, pen, brush)).first;
    return it->second;
}

// ----------------------------------------------------------------------------------------- label

comp::TRect LabelPainter::OpaqueRect() const
{
    // A label's colour has no alpha: unless transparent, it fills its rectangle.
    return label_.Transparent() ? comp::TRect{} : VisibleBounds(label_);
}

void LabelPainter::Paint(Canvas& c, const PaintOptions&)
{
    if (!label_.Transparent())
        c.Fill(Local(label_), ToPixel(label_.Color()));
    if (label_.Caption().empty())
        return;
    const comp::TFont& f = label_.Font();
    ClassicFont::Get(f).Draw(c, 0, 0, label_.Caption(), ToPixel(f.Color()));
}

// ----------------------------------------------------------------------------------------- shape

void ShapePainter::Paint(Canvas& c, const PaintOptions&)
{
    const comp::TPen* pen = shape_.Pen();
    const comp::TBrush* brush = shape_.Brush();
    const bool stroked = !(pen->Style() == comp::TPenStyle::Clear || pen->Width() == 0);
    const bool filled = brush->Style() != comp::TBrushStyle::Clear;
    const Pixel penColour = ToPixel(pen->Color()), brushColour = ToPixel(brush->Color());
    if (shape_.Shape() != comp::TShapeType::Circle) {
        // The brush fills all but the last row and column, the pen draws the border over it.
        const comp::TRect r = Local(shape_);
        if (filled)
            c.Fill({r.left, r.top, r.right - 1, r.bottom - 1}, brushColour);
        if (stroked) {
            const int pw = pen->Width();
            for (int i = 0; i < pw; ++i)
                Frame(c, r.Inflated((pw - 1) / 2 - i), penColour);
        }
        return;
    }
    const comp::TRect s = shape_.CircleSquare();
    const CircleMap& map = circles_.Get(s.Width(), pen->Width(), stroked, filled);
    c.Draw(map, s.left + map.left, s.top + map.top, brushColour, penColour);
}

// ----------------------------------------------------------------------------------------- image

comp::TRect ImagePainter::OpaqueRect() const
{
    const comp::TJPEGImage* jpeg = image_.Picture()->Graphic();
    if (!image_.Visible() || !jpeg || jpeg->Empty())
        return {};
    const comp::TRect r = image_.BoundsRect();
    if (image_.Stretch())
        return r;
    return r.Intersection({r.left, r.top, r.left + jpeg->Width(), r.top + jpeg->Height()});
}

void ImagePainter::Paint(Canvas& c, const PaintOptions&)
{
    const comp::TJPEGImage* jpeg = image_.Picture()->Graphic();
    if (!jpeg || jpeg->Empty())
        return;
    const int w = image_.Stretch() ? image_.Width() : jpeg->Width();
    const int h = image_.Stretch() ? image_.Height() : jpeg->Height();
    if (stretched_.from.get() != &jpeg->Image() || stretched_.image.width != w || stretched_.image.height != h) {
        stretched_ = {jpeg->SharedImage(), Stretch(jpeg->Image(), w, h)};
        ++stretches_;
    }
    c.Draw(stretched_.image, 0, 0);
}

// ------------------------------------------------------------------------------------ scroll bar

comp::TRect ScrollBarPainter::OpaqueRect() const { return VisibleBounds(bar_); }

void ScrollBarPainter::Paint(Canvas& c, const PaintOptions& options)
{
    using Region = comp::TScrollBar::Region;
    const int w = bar_.Width(), h = bar_.Height();
    const int aw = bar_.ArrowWidth();
    const bool enabled = bar_.Enabled();
    // A disabled bar shows no thumb, as the classic one does.
    const int thumbLength = enabled ? bar_.ThumbLength() : 0;
    const int thumbLeft = bar_.ThumbLeft();
    const Region pressed = bar_.PressedRegionHot() ? bar_.PressedRegion() : Region::None;

    c.Dither({aw, 0, w - aw, h}, ToPixel(comp::clBtnHighlight), ToPixel(comp::clBtnFace));
    // The held region of the track turns dark: the light dither pixels go black, the face ones
    // dark grey, as if the dither had been inverted.
    const Pixel darkEven = ToPixel(comp::clBlack), darkOdd = ToPixel(comp::cl3DDkShadow);
    if (pressed == Region::TrackLeft)
        c.Dither({aw, 0, thumbLeft, h}, darkEven, darkOdd);
    else if (pressed == Region::TrackRight)
        c.Dither({thumbLeft + thumbLength, 0, w - aw, h}, darkEven, darkOdd);

    if (thumbLength > 0) {
        const comp::TRect thumb{thumbLeft, 0, thumbLeft + thumbLength, h};
        RaisedScrollRegion(c, thumb);
        if (bar_.Focused() && options.active)
            FocusDots(c, thumb.Inflated(-2), ToPixel(comp::clBlack));
    }

    const auto arrow = [&](const comp::TRect& r, bool right, bool down) {
        if (down) {
            c.Fill(r, ToPixel(comp::clBtnFace));
            Frame(c, r, ToPixel(comp::clBtnShadow));
        } else {
            RaisedScrollRegion(c, r);
        }
        const int shift = down ? 1 : 0;
        if (enabled) {
            ScrollArrow(c, r, right, shift, shift, ToPixel(comp::clBlack));
        } else {
            ScrollArrow(c, r, right, shift + 1, shift + 1, ToPixel(comp::clBtnHighlight));
            ScrollArrow(c, r, right, shift, shift, ToPixel(comp::clBtnShadow));
        }
    };
    arrow({0, 0, aw, h}, false, pressed == Region::LeftArrow);
    arrow({w - aw, 0, w, h}, true, pressed == Region::RightArrow);
}

void ScrollBarPainter::PaintFrame(Canvas& c) const
{
    const int l = bar_.Left(), t = bar_.Top(), w = bar_.Width(), h = bar_.Height();
    const Pixel shadow = ToPixel(comp::clBtnShadow), light = ToPixel(comp::clBtnHighlight);
    c.Fill({l - 1, t - 1, l + w, t}, shadow);     // top: columns l-1 .. l+w-1
    c.Fill({l - 1, t - 1, l, t + h}, shadow);     // left: rows t-1 .. t+h-1
    c.Fill({l + w, t, l + w + 1, t + h + 1}, light); // right: rows t .. t+h
    c.Fill({l, t + h, l + w + 1, t + h + 1}, light); // bottom: columns l .. l+w
}

// ------------------------------------------------------------------------------------- check box

comp::TRect CheckBoxPainter::OpaqueRect() const { return VisibleBounds(box_); }

void CheckBoxPainter::Paint(Canvas& c, const PaintOptions& options)
{
    const bool enabled = box_.Enabled();
    const Pixel background = ToPixel(box_.Color());
    const int height = box_.Height();
    c.Fill(Local(box_), background);

    const comp::TRect box{0, (height - BoxSize) / 2, BoxSize, (height - BoxSize) / 2 + BoxSize};
    Edge(c, box, ToPixel(comp::clBtnShadow), ToPixel(comp::clBtnHighlight));
    Edge(c, box.Inflated(-1), ToPixel(comp::cl3DDkShadow), ToPixel(comp::cl3DLight));
    c.Fill(box.Inflated(-2), ToPixel(box_.Pressed() || !enabled ? comp::clBtnFace : comp::clWindow));
    if (box_.Checked()) {
        const int inset = (BoxSize - CheckMarkSize) / 2;
        CheckMark(c, box.left + inset, box.top + inset, ToPixel(enabled ? comp::clWindowText : comp::clBtnShadow));
    }

    const ClassicFont& font = ClassicFont::Get(box_.Font());
    const TextSize size = font.Measure(box_.Caption());
    const int x = CaptionLeft, y = (height - size.height) / 2;
    DrawCaption(c, font, x, y, box_.Caption(), ToPixel(box_.Font().Color()), enabled);
    // The classic focus dots invert what they cover: on a coloured strip they show its
    // complement, on the button face they come out all but black.
    if (box_.Focused() && options.active)
        FocusDots(c, comp::TRect{x, y, x + size.width, y + size.height}.Inflated(1), Inverse(background));
}

// ---------------------------------------------------------------------------------------- button

comp::TRect ButtonPainter::OpaqueRect() const { return VisibleBounds(button_); }

void ButtonPainter::PaintButton(Canvas& c, int width, int height, std::string_view caption, const comp::TFont& f,
                                const Look& look)
{
    const comp::TRect r{0, 0, width, height};
    int shift = 0;
    if (look.pressed) {
        c.Fill(r, ToPixel(comp::clBtnFace));
        Frame(c, r, ToPixel(comp::clBlack));
        Frame(c, r.Inflated(-1), ToPixel(comp::clBtnShadow));
        shift = 1;
    } else if (look.asDefault) {
        Frame(c, r, ToPixel(comp::clBlack));
        RaisedPushBevel(c, r.Inflated(-1));
    } else {
        RaisedPushBevel(c, r);
    }
    const ClassicFont& font = ClassicFont::Get(f);
    const TextSize size = font.Measure(caption);
    DrawCaption(c, font, (width - size.width) / 2 + shift, (height - size.height) / 2 + shift, caption,
                ToPixel(comp::clBtnText), look.enabled);
    if (look.focused)
        FocusDots(c, r.Inflated(-FocusInset), Inverse(ToPixel(comp::clBtnFace)));
}

void ButtonPainter::Paint(Canvas& c, const PaintOptions& options)
{
    const bool focused = button_.Focused() && options.active;
    PaintButton(c, button_.Width(), button_.Height(), button_.Caption(), button_.Font(),
                {button_.Pressed(), focused || button_.Default(), focused, button_.Enabled()});
}

// ------------------------------------------------------------------------------------------------

std::unique_ptr<ControlPainter> MakePainter(const comp::TControl& control, CircleCache& circles)
{
    if (const auto* l = dynamic_cast<const comp::TLabel*>(&control))
        return std::make_unique<LabelPainter>(*l);
    if (const auto* s = dynamic_cast<const comp::TShape*>(&control))
        return std::make_unique<ShapePainter>(*s, circles);
    if (const auto* i = dynamic_cast<const comp::TImage*>(&control))
        return std::make_unique<ImagePainter>(*i);
    if (const auto* sb = dynamic_cast<const comp::TScrollBar*>(&control))
        return std::make_unique<ScrollBarPainter>(*sb);
    if (const auto* cb = dynamic_cast<const comp::TCheckBox*>(&control))
        return std::make_unique<CheckBoxPainter>(*cb);
    if (const auto* b = dynamic_cast<const comp::TButton*>(&control))
        return std::make_unique<ButtonPainter>(*b);
    return nullptr;
}

} // namespace render
