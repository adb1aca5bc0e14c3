// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowChrome.h"

#include <algorithm>

#include "components/Graphics.h"
#include "render/Canvas.h"
#include "render/ClassicFace.h"
#include "render/ClassicPaint.h"

namespace web {

namespace {

// The caption bar's colours, by their classic system colour indices.
constexpr comp::TColor clActiveCaption = comp::SystemColor(2);
constexpr comp::TColor clInactiveCaption = comp::SystemColor(3);
constexpr comp::TColor clCaptionText = comp::SystemColor(9);
constexpr comp::TColor clInactiveCaptionText = comp::SystemColor(19);
constexpr comp::TColor clGradientActiveCaption = comp::SystemColor(27);

render::Pixel Mix(render::Pixel a, render::Pixel b, int i, int n)
{
    if (n <= 1)
        return a;
    const auto ch = [&](int shift) {
        const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
        return static_cast<render::Pixel>(ca + (cb - ca) * i / (n - 1)) << shift;
    };
    return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

// The close glyph: an 8 x 7 cross of two-pixel strokes.
constexpr const char* kCloseGlyph[] = {
    "XX....XX",
    ".XX..XX.",
    "..XXXX..",
    "...XX...",
    "..XXXX..",
    ".XX..XX.",
    "XX....XX",
};

} // namespace

ChromeMetrics ChromeMetrics::ForDensity(int ppi)
{
    if (ppi <= 0)
        ppi = 96;
    const auto s = [ppi](int v) { return comp::MulDiv(v, ppi, 96); };
    ChromeMetrics m;
    m.frame = s(3);
    m.caption = s(18);
    m.separator = std::max(1, s(1));
    m.buttonWidth = s(16);
    m.buttonHeight = s(14);
    m.buttonInset = s(2);
    m.captionFontHeight = s(-11);
    m.glyphScale = std::max(1, s(1));
    return m;
}

WindowChrome::WindowChrome(int clientWidth, int clientHeight, const std::string& caption, int pixelsPerInch, bool closeBox)
    : m_(ChromeMetrics::ForDensity(pixelsPerInch)), caption_(caption), closeBox_(closeBox)
{
    width_ = clientWidth + 2 * m_.frame;
    height_ = clientHeight + 2 * m_.frame + m_.caption + m_.separator;
}

comp::TRect WindowChrome::ClientRect() const
{
    return {ClientLeft(), ClientTop(), width_ - m_.frame, height_ - m_.frame};
}

comp::TRect WindowChrome::CaptionRect() const
{
    return {m_.frame, m_.frame, width_ - m_.frame, m_.frame + m_.caption};
}

comp::TRect WindowChrome::CloseBoxRect() const
{
    const comp::TRect cap = CaptionRect();
    if (!closeBox_)
        return {cap.right, cap.top, cap.right, cap.top};
    const int right = cap.right - m_.buttonInset;
    const int top = cap.top + (m_.caption - m_.buttonHeight) / 2;
    return {right - m_.buttonWidth, top, right, top + m_.buttonHeight};
}

void WindowChrome::SetActive(bool active)
{
    if (active_ == active)
        return;
    active_ = active;
    changed_ = true;
}

void WindowChrome::MouseDown(int x, int y)
{
    if (!CloseBoxRect().Contains(x, y))
        return;
    pressed_ = hot_ = true;
    changed_ = true;
}

void WindowChrome::MouseMove(int x, int y)
{
    if (!pressed_)
        return;
    const bool hot = CloseBoxRect().Contains(x, y);
    if (hot != hot_) {
        hot_ = hot;
        changed_ = true;
    }
}

bool WindowChrome::MouseUp(int x, int y)
{
    if (!pressed_)
        return false;
    const bool close = CloseBoxRect().Contains(x, y);
    pressed_ = hot_ = false;
    changed_ = true;
    return close;
}

void WindowChrome::CancelMode()
{
    if (!pressed_)
        return;
    pressed_ = hot_ = false;
    changed_ = true;
}

void WindowChrome::Paint(render::Framebuffer& fb)
{
    using render::ToPixel;
    changed_ = false;
    render::Canvas c(fb);
    const comp::TRect outer{0, 0, width_, height_};

    // The dialog frame: a raised double edge, then the frame's face up to the client area.
    c.Fill({0, 0, width_, ClientTop()}, ToPixel(comp::clBtnFace));
    c.Fill({0, 0, m_.frame, height_}, ToPixel(comp::clBtnFace));
    c.Fill({width_ - m_.frame, 0, width_, height_}, ToPixel(comp::clBtnFace));
    c.Fill({0, height_ - m_.frame, width_, height_}, ToPixel(comp::clBtnFace));
    const int ring = std::max(1, m_.frame / 3);
    for (int i = 0; i < ring; ++i) {
        render::paint::Edge(c, outer.Inflated(-i), ToPixel(comp::cl3DLight), ToPixel(comp::cl3DDkShadow));
        render::paint::Edge(c, outer.Inflated(-ring - i), ToPixel(comp::clBtnHighlight), ToPixel(comp::clBtnShadow));
    }

    // The caption bar: a gradient from the caption colour to its gradient colour, left to right.
    const comp::TRect cap = CaptionRect();
    const render::Pixel from = ToPixel(active_ ? clActiveCaption : clInactiveCaption);
    const render::Pixel to = ToPixel(active_ ? clGradientActiveCaption : comp::clGradientInactiveCaption);
    for (int x = cap.left; x < cap.right; ++x)
        c.Fill({x, cap.top, x + 1, cap.bottom}, Mix(from, to, x - cap.left, cap.Width()));

    // The caption, bold, cut off before the close box.
    const comp::TRect box = CloseBoxRect();
    {
        render::Canvas::Saved saved(c);
        c.ClipTo({cap.left, cap.top, box.left - m_.buttonInset, cap.bottom});
        const render::ClassicFont& font = render::ClassicFont::Get(m_.captionFontHeight, true);
        const int textTop = cap.top + (m_.caption - font.LineHeight()) / 2;
        font.Draw(c, cap.left + m_.buttonInset, textTop, caption_,
                  ToPixel(active_ ? clCaptionText : clInactiveCaptionText));
    }

    // The close box: a raised button, sunken and its glyph one pixel down and right while held.
    if (!closeBox_)
        return;
    const bool down = CloseBoxPressed();
    c.Fill(box, ToPixel(comp::clBtnFace));
    if (down) {
        render::paint::Edge(c, box, ToPixel(comp::cl3DDkShadow), ToPixel(comp::clBtnHighlight));
        render::paint::Edge(c, box.Inflated(-1), ToPixel(comp::clBtnShadow), ToPixel(comp::cl3DLight));
    } else {
        render::paint::RaisedPushBevel(c, box);
    }
    const int g = m_.glyphScale;
    const int gx = box.left + (box.Width() - 8 * g) / 2 + (down ? 1 : 0);
    const int gy = box.top + (box.Height() - 7 * g) / 2 + (down ? 1 : 0);
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 8; ++col)
            if (kCloseGlyph[row][col] == 'X')
                c.Fill({gx + col * g, gy + row * g, gx + (col + 1) * g, gy + (row + 1) * g}, ToPixel(comp::clBtnText));
}

} // namespace web
