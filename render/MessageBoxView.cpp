// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/MessageBoxView.h"

#include <algorithm>
#include <utility>

#include "components/Classes.h"
#include "render/Canvas.h"
#include "render/ClassicFace.h"
#include "render/Painters.h"

namespace render {

namespace {


// Length in bytes of the UTF-8 sequence starting with `lead`.
std::size_t SequenceLength(unsigned char lead)
{
    return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// Breaks one line into pieces no wider than `max`: at spaces where it can, inside a word that
// is wider on its own.
void Wrap(const ClassicFont& font, const std::string& line, int max, std::vector<std::string>& out)
{
    const auto Width = [&](const std::string& text) { return font.Measure(text).width; };
    std::string current;
    std::size_t i = 0;
    while (i < line.size()) {
        std::size_t end = line.find(' ', i);
        if (end == std::string::npos)
            end = line.size();
        const std::string word = line.substr(i, end - i);
        const std::string joined = current.empty() ? word : current + " " + word;
        if (Width(joined) <= max || (current.empty() && word.empty())) {
            current = joined;
        } else {
            if (!current.empty())
                out.push_back(current);
            current.clear();
            // A word wider than a whole line is cut where it reaches the edge.
            std::string piece;
            for (std::size_t k = 0; k < word.size();) {
                const std::size_t n = std::min(SequenceLength(static_cast<unsigned char>(word[k])), word.size() - k);
                const std::string longer = piece + word.substr(k, n);
                if (!piece.empty() && Width(longer) > max) {
                    out.push_back(piece);
                    piece = word.substr(k, n);
                } else {
                    piece = longer;
                }
                k += n;
            }
            current = piece;
        }
        i = end + 1;
    }
    out.push_back(current);
}

// The classic stop sign in a square of 32 lengths: a red disc with a dark rim and a grey
// shadow, a white cross.
template <class Scale>
void PaintStopIcon(Canvas& c, int x, int y, Scale s)
{
    const CircleMap disc = MakeCircleMap(s(29), 1, true, true);
    const Pixel grey = MakePixel(128, 128, 128);
    c.Draw(disc, x + s(3), y + s(3), grey, grey);
    c.Draw(disc, x + s(1), y + s(1), MakePixel(255, 0, 0), MakePixel(128, 0, 0));
    const Pixel white = MakePixel(255, 255, 255);
    const int half = s(3) / 2, from = s(10), to = s(20);
    for (int t = -half; t <= half; ++t) {
        c.Line(x + from + t, y + from, x + to + t, y + to, white);
        c.Line(x + to + t, y + from, x + from + t, y + to, white);
    }
}

} // namespace

MessageBoxView::MessageBoxView(std::string text, int screenPpi) : text_(std::move(text))
{
    font_.SetHeight(comp::MulDiv(-11, screenPpi > 0 ? screenPpi : 96, 96));
    zeroHeight_ = ClassicFont::Get(font_).Measure("0").height;
    Layout();
}

int MessageBoxView::Scaled(int length) const { return comp::MulDiv(length, zeroHeight_, 13); }

void MessageBoxView::Layout()
{
    const ClassicFont& font = ClassicFont::Get(font_);
    const int maxWidth = Scaled(MaxTextWidth), margin = Scaled(Margin), icon = Scaled(IconSize);
    lines_.clear();
    std::string line;
    for (char ch : text_) {
        if (ch == '\r')
            continue;
        if (ch == '\n') {
            Wrap(font, line, maxWidth, lines_);
            line.clear();
        } else {
            line += ch;
        }
    }
    Wrap(font, line, maxWidth, lines_);

    int textWidth = 0;
    for (const std::string& l : lines_)
        textWidth = std::max(textWidth, font.Measure(l).width);
    const int textHeight = static_cast<int>(lines_.size()) * font.LineHeight();
    const int textLeft = margin + icon + Scaled(TextGap);
    // A text shorter than the icon is centred on it.
    const int textTop = margin + std::max(0, (icon - textHeight) / 2);
    textRect_ = {textLeft, textTop, textLeft + textWidth, textTop + textHeight};

    const int buttonWidth = Scaled(ButtonWidth), buttonHeight = Scaled(ButtonHeight);
    const int width = std::max({textRect_.right + margin, buttonWidth + 2 * margin, Scaled(MinClientWidth)});
    const int buttonTop = std::max(textRect_.bottom, margin + icon) + Scaled(ButtonGap);
    const int buttonLeft = (width - buttonWidth) / 2;
    buttonRect_ = {buttonLeft, buttonTop, buttonLeft + buttonWidth, buttonTop + buttonHeight};
    size_ = {width, buttonRect_.bottom + margin};
}

comp::TRect MessageBoxView::IconRect() const
{
    const int m = Scaled(Margin);
    return {m, m, m + Scaled(IconSize), m + Scaled(IconSize)};
}
comp::TRect MessageBoxView::TextRect() const { return textRect_; }
comp::TRect MessageBoxView::ButtonRect() const { return buttonRect_; }

void MessageBoxView::Paint(Framebuffer& fb, const comp::TRect& clip, bool active) const
{
    Canvas c(fb);
    c.SetClip(clip);
    c.Fill({0, 0, size_.cx, size_.cy}, ToPixel(comp::clBtnFace));
    PaintStopIcon(c, IconRect().left, IconRect().top, [this](int v) { return Scaled(v); });
    const ClassicFont& font = ClassicFont::Get(font_);
    for (std::size_t i = 0; i < lines_.size(); ++i)
        font.Draw(c, textRect_.left, textRect_.top + static_cast<int>(i) * font.LineHeight(), lines_[i],
                  ToPixel(comp::clWindowText));
    c.ClipTo(buttonRect_);
    c.SetOrigin(buttonRect_.left, buttonRect_.top);
    ButtonPainter::PaintButton(c, buttonRect_.Width(), buttonRect_.Height(), "OK", font_, {Pressed(), true, active, true});
}

void MessageBoxView::SetState(bool mouseHeld, bool mouseOver, bool keyHeld)
{
    const bool before = Pressed();
    mouseHeld_ = mouseHeld;
    mouseOver_ = mouseOver;
    keyHeld_ = keyHeld;
    if (Pressed() != before)
        dirty_ = true;
}

bool MessageBoxView::KeyDown(comp::TKey key, comp::TShiftState)
{
    switch (key) {
    case comp::TKey::Enter:
    case comp::TKey::Escape: SetState(false, false, false); return true;
    case comp::TKey::Space:
        if (!mouseHeld_)
            SetState(false, false, true);
        return false;
    default: return false;
    }
}

bool MessageBoxView::KeyUp(comp::TKey key, comp::TShiftState)
{
    if (key != comp::TKey::Space || !keyHeld_)
        return false;
    SetState(false, false, false);
    return true;
}

void MessageBoxView::MouseDown(int x, int y)
{
    if (buttonRect_.Contains(x, y))
        SetState(true, true, false);
}

void MessageBoxView::MouseMove(int x, int y)
{
    if (mouseHeld_)
        SetState(true, buttonRect_.Contains(x, y), false);
}

bool MessageBoxView::MouseUp(int x, int y)
{
    if (!mouseHeld_)
        return false;
    SetState(false, false, false);
    return buttonRect_.Contains(x, y);
}

void MessageBoxView::CancelMode() { SetState(false, false, false); }

} // namespace render
