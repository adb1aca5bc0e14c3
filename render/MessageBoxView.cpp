// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/MessageBoxView.h"

#include <algorithm>
#include <utility>

#include "render/Canvas.h"
#include "render/ClassicFace.h"
#include "render/Painters.h"

namespace render {

namespace {

// The face message boxes write in: 8 points at 96 ppi, the smallest strike.
const comp::TFont& BoxFont()
{
    static const comp::TFont font = [] {
        comp::TFont f;
        f.SetHeight(-11);
        return f;
    }();
    return font;
}

int Width(std::string_view s) { return ClassicFont::Get(BoxFont()).Measure(s).width; }

// Length in bytes of the UTF-8 sequence starting with `lead`.
std::size_t SequenceLength(unsigned char lead)
{
    return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// Breaks one line into pieces no wider than `max`: at spaces where it can, inside a word that
// is wider on its own.
void Wrap(const std::string& line, int max, std::vector<std::string>& out)
{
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

// The classic stop sign: a red disc with a dark rim and a grey shadow, a white cross.
void PaintStopIcon(Canvas& c, int x, int y)
{
    static const CircleMap disc = MakeCircleMap(29, 1, true, true);
    const Pixel grey = MakePixel(128, 128, 128);
    c.Draw(disc, x + 3, y + 3, grey, grey);
    c.Draw(disc, x + 1, y + 1, MakePixel(255, 0, 0), MakePixel(128, 0, 0));
    const Pixel white = MakePixel(255, 255, 255);
    for (int t = -1; t <= 1; ++t) {
        c.Line(x + 10 + t, y + 10, x + 20 + t, y + 20, white);
        c.Line(x + 20 + t, y + 10, x + 10 + t, y + 20, white);
    }
}

} // namespace

MessageBoxView::MessageBoxView(std::string text) : text_(std::move(text)) { Layout(); }

void MessageBoxView::Layout()
{
    lines_.clear();
    std::string line;
    for (char ch : text_) {
        if (ch == '\r')
            continue;
        if (ch == '\n') {
            Wrap(line, MaxTextWidth, lines_);
            line.clear();
        } else {
            line += ch;
        }
    }
    Wrap(line, MaxTextWidth, lines_);

    const ClassicFont& font = ClassicFont::Get(BoxFont());
    int textWidth = 0;
    for (const std::string& l : lines_)
        textWidth = std::max(textWidth, font.Measure(l).width);
    const int textHeight = static_cast<int>(lines_.size()) * font.LineHeight();
    const int textLeft = Margin + IconSize + TextGap;
    // A text shorter than the icon is centred on it.
    const int textTop = Margin + std::max(0, (IconSize - textHeight) / 2);
    textRect_ = {textLeft, textTop, textLeft + textWidth, textTop + textHeight};

    const int width = std::max({textRect_.right + Margin, ButtonWidth + 2 * Margin, MinClientWidth});
    const int buttonTop = std::max(textRect_.bottom, Margin + IconSize) + ButtonGap;
    const int buttonLeft = (width - ButtonWidth) / 2;
    buttonRect_ = {buttonLeft, buttonTop, buttonLeft + ButtonWidth, buttonTop + ButtonHeight};
    size_ = {width, buttonRect_.bottom + Margin};
}

comp::TRect MessageBoxView::IconRect() const { return {Margin, Margin, Margin + IconSize, Margin + IconSize}; }
comp::TRect MessageBoxView::TextRect() const { return textRect_; }
comp::TRect MessageBoxView::ButtonRect() const { return buttonRect_; }

void MessageBoxView::Paint(Framebuffer& fb, const comp::TRect& clip, bool active) const
{
    Canvas c(fb);
    c.SetClip(clip);
    c.Fill({0, 0, size_.cx, size_.cy}, ToPixel(comp::clBtnFace));
    PaintStopIcon(c, Margin, Margin);
    const ClassicFont& font = ClassicFont::Get(BoxFont());
    for (std::size_t i = 0; i < lines_.size(); ++i)
        font.Draw(c, textRect_.left, textRect_.top + static_cast<int>(i) * font.LineHeight(), lines_[i],
                  ToPixel(comp::clWindowText));
    c.ClipTo(buttonRect_);
    c.SetOrigin(buttonRect_.left, buttonRect_.top);
    ButtonPainter::PaintButton(c, ButtonWidth, ButtonHeight, "OK", BoxFont(), {Pressed(), true, active, true});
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
