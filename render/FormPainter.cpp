// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/FormPainter.h"

#include <algorithm>
#include <utility>

namespace render {

namespace {


} // namespace

FormPainter::FormPainter(const comp::TForm& form) : form_(form) {}

FormPainter::~FormPainter() = default;

unsigned FormPainter::PictureStretches() const
{
    unsigned n = 0;
    for (const Item& item : items_)
        if (const auto* image = dynamic_cast<const ImagePainter*>(item.painter.get()))
            n += image->StretchCount();
    return n;
}

long long FormPainter::TakePaintedPixels() { return std::exchange(paintedPixels_, 0); }

const std::vector<FormPainter::Item>& FormPainter::Items()
{
    if (itemsFrom_ == form_.Components())
        return items_;
    itemsFrom_ = form_.Components();
    items_.clear();
    // The graphic controls first, in creation order, then the windowed ones, which always lie
    // above them: the order in which they are painted.
    std::vector<Item> windowed;
    for (const comp::TControl* c : form_.Controls()) {
        std::unique_ptr<ControlPainter> painter = MakePainter(*c, circles_);
        if (!painter)
            continue;
        auto* bar = dynamic_cast<ScrollBarPainter*>(painter.get());
        if (c->IsWindowed())
            windowed.push_back({std::move(painter), true, bar});
        else
            items_.push_back({std::move(painter), false, nullptr});
    }
    for (Item& item : windowed)
        items_.push_back(std::move(item));
    return items_;
}

void FormPainter::Paint(Framebuffer& fb, const comp::TRect& requested)
{
    const comp::TRect clip = requested.Intersection({0, 0, fb.Width(), fb.Height()});
    if (clip.IsEmpty())
        return;
    paintedPixels_ += static_cast<long long>(clip.Width()) * clip.Height();
    const std::vector<Item>& items = Items();

    // Nothing is painted where a control painted later covers it with opaque pixels anyway:
    // the colour screen over the monitor, for one, is most of what a step repaints.
    opaque_.clear();
    for (const Item& item : items)
        opaque_.push_back(item.painter->OpaqueRect());
    const auto coveredAbove = [&](const comp::TRect& piece, std::size_t index) {
        for (std::size_t j = index; j < opaque_.size(); ++j)
            if (opaque_[j].Covers(piece))
                return true;
        return false;
    };

    Canvas canvas(fb);
    if (!coveredAbove(clip, 0)) {
        canvas.SetClip(clip);
        canvas.Fill(clip, ToPixel(form_.Color()));
    }
    const auto paintItem = [&](const Item& item) {
        const comp::TControl& c = item.painter->Control();
        canvas.SetClip(clip.Intersection(c.BoundsRect()));
        canvas.SetOrigin(c.Left(), c.Top());
        item.painter->Paint(canvas, options_);
        canvas.SetOrigin(0, 0);
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        const comp::TControl& c = item.painter->Control();
        if (item.windowed || !c.Visible())
            continue;
        const comp::TRect piece = clip.Intersection(c.BoundsRect());
        if (piece.IsEmpty() || coveredAbove(piece, i + 1))
            continue;
        paintItem(item);
    }
    for (const Item& item : items) {
        if (!item.bar || !item.painter->Control().Visible())
            continue;
        const comp::TRect frame = clip.Intersection(item.bar->FrameRect());
        if (frame.IsEmpty())
            continue;
        canvas.SetClip(frame);
        item.bar->PaintFrame(canvas);
    }
    for (const Item& item : items) {
        const comp::TControl& c = item.painter->Control();
        if (!item.windowed || !c.Visible() || clip.Intersection(c.BoundsRect()).IsEmpty())
            continue;
        paintItem(item);
    }
}

} // namespace render
