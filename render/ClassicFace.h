// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text in the classic bitmap face "MS Sans Serif", compiled into the program: one of the face's
// pixel strikes, bold simulated by drawing every glyph twice one column apart, no antialiasing.
// The face is read straight from its tables (character map, bitmap locations, bitmaps); every
// read is bounds-checked, so a damaged table yields empty glyphs, never a crash. Texts are UTF-8.
// Fonts live for the whole process; use them from one thread at a time.
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "components/Controls.h"
#include "render/Canvas.h"

namespace render {

namespace detail {
struct Strike;
}

// One pixel strike of the face, with the metrics the strike choice is made on.
struct StrikeMetrics {
    int pixelSize = 0;        // the strike's size: its cell (line) height
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;  // room above the capitals inside the cell
    int characterHeight = 0;  // pixelSize - internalLeading: what a negative Height asks for

    friend bool operator==(const StrikeMetrics&, const StrikeMetrics&) = default;
};

struct TextSize {
    int width = 0, height = 0;
    friend bool operator==(const TextSize&, const TextSize&) = default;
};

// A font as a form asks for it: Height as in a classic font request (negative = character
// height in pixels without internal leading, positive = cell height, 0 = the default size) and
// the weight.
class ClassicFont {
public:
    // The font for a request, made once and kept.
    static const ClassicFont& Get(int height, bool bold);
    static const ClassicFont& Get(const comp::TFont& font) { return Get(font.Height(), font.Bold()); }

    // The face's strikes, smallest first.
    static std::vector<StrikeMetrics> Strikes();
    // The strike a Height maps to: the largest strike not taller than asked (a negative Height
    // against each strike's character height, a positive one against its cell), else the
    // smallest; 0 gives the smallest.
    static StrikeMetrics StrikeFor(int height);
    // The face as compiled into the program (the installed fonts-wine file, byte for byte).
    static const unsigned char* FaceData();
    static std::size_t FaceSize();

    ClassicFont(const ClassicFont&) = delete;
    ClassicFont& operator=(const ClassicFont&) = delete;
    ~ClassicFont();

    int Height() const { return height_; }
    bool Bold() const { return bold_; }
    const StrikeMetrics& Strike() const;
    int LineHeight() const;
    int Ascent() const;

    // Width: the widest line, each glyph's advance + 1 when bold and + 1 overhang per line;
    // height: lines * LineHeight(). Lines are split on '\n' ('\r' is ignored), a tab is as wide
    // as 8 spaces, '&' is an ordinary character, a byte that is not UTF-8 is U+FFFD. A text
    // with no visible width (the empty text included) measures as one space.
    TextSize Measure(std::string_view text) const;

    // Draws `text` (same layout as Measure) with the top-left of its first line box at x, y
    // (canvas coordinates): the glyphs' pixels get exactly `colour`, nothing else is touched.
    void Draw(Canvas& canvas, int x, int y, std::string_view text, Pixel colour) const;

    ClassicFont(int height, bool bold, std::shared_ptr<const detail::Strike> strike);

private:
    int height_;
    bool bold_;
    std::shared_ptr<const detail::Strike> strike_;
};

// What the hosts' comp::Platform::MeasureText answers: the text's size in the face.
inline comp::TSize MeasureText(const comp::TFont& font, std::string_view text)
{
    const TextSize s = ClassicFont::Get(font).Measure(text);
    return {s.width, s.height};
}

} // namespace render
