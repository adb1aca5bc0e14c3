// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/ClassicFace.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <utility>

#include "components/SysUtils.h"

namespace render {

namespace detail {

// Written at build time by EmbedFace.cmake.
extern const unsigned char kClassicFaceData[];
extern const std::size_t kClassicFaceSize;

struct Glyph {
    std::vector<std::uint8_t> mask; // width * height bytes, 1 = ink
    std::vector<Canvas::Run> runs;  // the ink as runs along the rows, which is how it is drawn
    int width = 0, height = 0;
    int left = 0, top = 0; // top-left of the mask relative to the pen position on the baseline
    int advance = 0;
};

// The face's tables: the character map (cmap), the bitmap locations (EBLC) and the bitmaps
// (EBDT). The strikes are all the face has, so this gives exactly the glyphs, advances and line
// metrics a font engine reports for them, without one.
class Face {
public:
    Face(const unsigned char* data, std::size_t size) : d_(data), n_(static_cast<long long>(size))
    {
        cmap_ = UnicodeMap();
        eblc_ = Table("EBLC");
        ebdt_ = Table("EBDT");
        const long long maxp = Table("maxp");
        glyphCount_ = maxp < 0 ? 0 : static_cast<int>(U16(maxp + 4));
        known_.fill(kUnknown);
    }

    long long U8(long long at) const { return at >= 0 && at < n_ ? d_[at] : 0; }
    long long S8(long long at) const { return at >= 0 && at < n_ ? static_cast<long long>(static_cast<signed char>(d_[at])) : 0; }
    long long U16(long long at) const { return at >= 0 && at + 2 <= n_ ? (U8(at) << 8) | U8(at + 1) : 0; }
    long long U32(long long at) const { return at >= 0 && at + 4 <= n_ ? (U16(at) << 16) | U16(at + 2) : 0; }

    int GlyphCount() const { return glyphCount_; }

    // Offset of a table, or -1.
    long long Table(const char* tag) const
    {
        const long long tables = U16(4);
        for (long long t = 0; t < tables; ++t) {
            const long long record = 12 + 16 * t;
            if (record + 16 > n_)
                break;
            if (std::memcmp(d_ + record, tag, 4) == 0)
                return U32(record + 8);
        }
        return -1;
    }

    // The bitmapSizeTable records of EBLC, one per strike.
    long long StrikeCount() const { return eblc_ < 0 ? 0 : U32(eblc_ + 4); }
    long long StrikeRecord(long long i) const { return eblc_ + 8 + 48 * i; }

    // The glyph of a character through the Unicode map (format 4, the BMP); 0 when the face
    // has none. The alphabets the window writes in are looked up once.
    std::uint32_t GlyphIndex(char32_t c) const
    {
        if (c >= kKnownCount)
            return LookUp(c);
        if (known_[c] == kUnknown)
            known_[c] = static_cast<std::uint16_t>(LookUp(c));
        return known_[c];
    }

    // One glyph of one strike; an empty glyph when the strike has no bitmap for it.
    Glyph Bitmap(long long strikeRecord, std::uint32_t index) const
    {
        Glyph g;
        const long long array = eblc_ + U32(strikeRecord);
        const long long subtables = U32(strikeRecord + 8);
        for (long long i = 0; i < subtables; ++i) {
            const long long entry = array + 8 * i;
            const auto first = static_cast<std::uint32_t>(U16(entry)), last = static_cast<std::uint32_t>(U16(entry + 2));
            if (index < first || index > last)
                continue;
            const long long header = array + U32(entry + 4);
            const long long indexFormat = U16(header), imageFormat = U16(header + 2);
            const long long imageData = ebdt_ + U32(header + 4);
            const long long k = index - first;
            long long at = -1, size = 0, sharedMetrics = -1;
            switch (indexFormat) {
            case 1: // 32-bit offsets
                at = U32(header + 8 + 4 * k);
                size = U32(header + 12 + 4 * k) - at;
                break;
            case 2: // same size and metrics for every glyph
                size = U32(header + 8);
                at = size * k;
                sharedMetrics = header + 12;
                break;
            case 3: // 16-bit offsets
                at = U16(header + 8 + 2 * k);
                size = U16(header + 10 + 2 * k) - at;
                break;
            case 4: { // sparse (glyph, offset) pairs
                const long long count = U32(header + 8);
                for (long long j = 0; j < count && header + 12 + 4 * j < n_; ++j)
                    if (static_cast<std::uint32_t>(U16(header + 12 + 4 * j)) == index) {
                        at = U16(header + 14 + 4 * j);
                        size = U16(header + 18 + 4 * j) - at;
                    }
                break;
            }
            case 5: { // sparse, same size and metrics
                size = U32(header + 8);
                sharedMetrics = header + 12;
                const long long count = U32(header + 20);
                for (long long j = 0; j < count && header + 24 + 2 * j < n_; ++j)
                    if (static_cast<std::uint32_t>(U16(header + 24 + 2 * j)) == index)
                        at = size * j;
                break;
            }
            default: return g;
            }
            if (at < 0 || size <= 0)
                return g;
            long long bits = imageData + at, metrics = -1;
            bool bitAligned = true;
            switch (imageFormat) {
            case 1: metrics = bits; bits += 5; bitAligned = false; break; // small metrics, byte rows
            case 2: metrics = bits; bits += 5; break;                     // small metrics, bit rows
            case 5: metrics = sharedMetrics; break;                       // metrics in EBLC
            case 6: metrics = bits; bits += 8; bitAligned = false; break; // big metrics, byte rows
            case 7: metrics = bits; bits += 8; break;                     // big metrics, bit rows
            default: return g;
            }
            if (metrics < 0)
                return g;
            // Small and big metrics start alike: height, width, bearing x, bearing y, advance.
            const int height = static_cast<int>(U8(metrics)), width = static_cast<int>(U8(metrics + 1));
            g.left = static_cast<int>(S8(metrics + 2));
            g.top = -static_cast<int>(S8(metrics + 3));
            g.advance = static_cast<int>(U8(metrics + 4));
            if (width == 0 || height == 0)
                return g;
            g.width = width;
            g.height = height;
            g.mask.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
            const long long rowBits = bitAligned ? width : (width + 7) / 8 * 8;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const long long bit = y * rowBits + x;
                    g.mask[static_cast<std::size_t>(y * width + x)] = (U8(bits + bit / 8) & (0x80 >> (bit % 8))) ? 1 : 0;
                }
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width;) {
                    const std::uint8_t* row = g.mask.data() + static_cast<std::size_t>(y * width);
                    if (!row[x]) {
                        ++x;
                        continue;
                    }
                    int end = x + 1;
                    while (end < width && row[end])
                        ++end;
                    g.runs.push_back({static_cast<std::int16_t>(y), static_cast<std::int16_t>(x), static_cast<std::int16_t>(end - x)});
                    x = end;
                }
            return g;
        }
        return g;
    }

private:
    static constexpr char32_t kKnownCount = 0x500; // Latin and Cyrillic
    static constexpr std::uint16_t kUnknown = 0xFFFF; // more than the glyphs a face can hold

    std::uint32_t LookUp(char32_t c) const
    {
        if (cmap_ < 0 || c > 0xFFFF)
            return 0;
        const long long segments = U16(cmap_ + 6) / 2;
        const long long ends = cmap_ + 14, starts = ends + 2 * segments + 2;
        const long long deltas = starts + 2 * segments, ranges = deltas + 2 * segments;
        for (long long s = 0; s < segments; ++s) {
            if (static_cast<char32_t>(U16(ends + 2 * s)) < c)
                continue;
            const long long start = U16(starts + 2 * s);
            if (static_cast<char32_t>(start) > c)
                return 0;
            const long long delta = U16(deltas + 2 * s), rangeOffset = U16(ranges + 2 * s);
            if (rangeOffset == 0)
                return static_cast<std::uint32_t>((static_cast<long long>(c) + delta) & 0xFFFF);
            const long long g = U16(ranges + 2 * s + rangeOffset + 2 * (static_cast<long long>(c) - start));
            return g == 0 ? 0 : static_cast<std::uint32_t>((g + delta) & 0xFFFF);
        }
        return 0;
    }

    // The Windows Unicode map (3,1), else a Unicode-platform one, of format 4.
    long long UnicodeMap() const
    {
        const long long cmap = Table("cmap");
        if (cmap < 0)
            return -1;
        long long found = -1;
        const long long count = U16(cmap + 2);
        for (long long i = 0; i < count; ++i) {
            const long long record = cmap + 4 + 8 * i;
            const long long sub = cmap + U32(record + 4);
            if (U16(sub) != 4)
                continue;
            if (U16(record) == 3 && U16(record + 2) == 1)
                return sub;
            if (U16(record) == 0 && found < 0)
                found = sub;
        }
        return found;
    }

    const unsigned char* d_;
    long long n_;
    long long cmap_ = -1, eblc_ = -1, ebdt_ = -1;
    int glyphCount_ = 0;
    mutable std::array<std::uint16_t, kKnownCount> known_;
};

const Face& TheFace()
{
    static const Face f(kClassicFaceData, kClassicFaceSize);
    return f;
}

struct Strike {
    StrikeMetrics metrics;
    long long record = 0; // the strike's bitmapSizeTable in EBLC
    int spaceAdvance = 0;
    // Read on first use, indexed by glyph: a repaint reads its glyphs straight from here.
    mutable std::vector<Glyph> glyphs;
    mutable std::vector<bool> read;
    mutable std::map<std::uint32_t, Glyph> beyond; // indexes past the face's glyph count

    const Glyph& At(std::uint32_t index) const
    {
        if (index < glyphs.size()) {
            if (!read[index]) {
                glyphs[index] = TheFace().Bitmap(record, index);
                read[index] = true;
            }
            return glyphs[index];
        }
        auto it = beyond.find(index);
        if (it == beyond.end())
            it = beyond.emplace(index, TheFace().Bitmap(record, index)).first;
        return it->second;
    }
};

} // namespace detail

namespace {

using detail::Glyph;
using detail::Strike;

// The strikes, smallest first, with their line metrics. A strike's cell is its ppem; the face
// keeps no internal leading of its own: it is derived as the bitmap-font tools do, from the
// room the capitals leave under the ascent ("M" reaches the top of the capitals).
std::vector<std::shared_ptr<const Strike>> LoadStrikes()
{
    const detail::Face& f = detail::TheFace();
    std::vector<std::shared_ptr<const Strike>> strikes;
    for (long long i = 0; i < f.StrikeCount(); ++i) {
        const long long record = f.StrikeRecord(i);
        const int ppem = static_cast<int>(f.U8(record + 45)); // bitmapSizeTable.ppemY
        if (ppem == 0
            || std::any_of(strikes.begin(), strikes.end(), [&](const auto& s) { return s->metrics.pixelSize == ppem; }))
            continue;
        auto strike = std::make_shared<Strike>();
        strike->record = record;
        strike->glyphs.resize(static_cast<std::size_t>(f.GlyphCount()));
        strike->read.assign(static_cast<std::size_t>(f.GlyphCount()), false);
        StrikeMetrics& m = strike->metrics;
        m.pixelSize = ppem;
        m.ascent = static_cast<int>(f.S8(record + 16));   // hori.ascender
        m.descent = -static_cast<int>(f.S8(record + 17)); // hori.descender, negative below
        const std::uint32_t capital = f.GlyphIndex(U'M');
        const int capHeight = capital == 0 ? m.ascent : strike->At(capital).height;
        m.internalLeading = std::max(0, m.ascent - capHeight);
        m.characterHeight = m.ascent + m.descent - m.internalLeading;
        const std::uint32_t space = f.GlyphIndex(U' ');
        strike->spaceAdvance = space == 0 ? 0 : strike->At(space).advance;
        strikes.push_back(std::move(strike));
    }
    std::sort(strikes.begin(), strikes.end(),
              [](const auto& a, const auto& b) { return a->metrics.pixelSize < b->metrics.pixelSize; });
    if (strikes.empty())
        throw std::runtime_error("the embedded face \"MS Sans Serif\" has no bitmap strikes");
    return strikes;
}

const std::vector<std::shared_ptr<const Strike>>& AllStrikes()
{
    static const std::vector<std::shared_ptr<const Strike>> strikes = LoadStrikes();
    return strikes;
}

// For this face (cells 13, 16, 20 with character heights 11, 13, 16): -1..-12 give 13 px,
// -13..-15 give 16 px, -16 and taller give 20 px; 1..15 give 13 px, 16..19 give 16 px, 20 and
// more give 20 px.
std::size_t ChooseStrike(const std::vector<std::shared_ptr<const Strike>>& strikes, int height)
{
    std::size_t best = 0;
    if (height == 0)
        return best;
    const long long wanted = height < 0 ? -static_cast<long long>(height) : height;
    for (std::size_t i = 0; i < strikes.size(); ++i) {
        const StrikeMetrics& m = strikes[i]->metrics;
        const int size = height < 0 ? m.characterHeight : m.ascent + m.descent;
        if (size <= wanted)
            best = i;
    }
    return best;
}

struct Placed {
    const Glyph* glyph;
    int x, line; // pen position and line number
};

// Lays the text out: calls `glyph` for each glyph, returns the size.
template <class OnGlyph>
TextSize Layout(const Strike& strike, bool bold, std::string_view text, OnGlyph&& onGlyph)
{
    // Simulated bold: every glyph one pixel wider, and the line one more for the overhang of
    // the last glyph's second copy.
    const int extra = bold ? 1 : 0;
    const int tab = 8 * (strike.spaceAdvance + extra);
    const detail::Face& face = detail::TheFace();
    int widest = 0, pen = 0, line = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = comp::NextCodePoint(text, i);
        if (c == U'\r')
            continue;
        if (c == U'\n') {
            widest = std::max(widest, pen > 0 ? pen + extra : 0);
            pen = 0;
            ++line;
            continue;
        }
        if (c == U'\t') {
            pen += tab;
            continue;
        }
        const Glyph& g = strike.At(face.GlyphIndex(c));
        onGlyph(Placed{&g, pen, line});
        pen += g.advance + extra;
    }
    widest = std::max(widest, pen > 0 ? pen + extra : 0);
    if (widest == 0)
        widest = strike.spaceAdvance + extra + extra;
    const int lineHeight = strike.metrics.ascent + strike.metrics.descent;
    return {widest, (line + 1) * lineHeight};
}

} // namespace

ClassicFont::ClassicFont(int height, bool bold, std::shared_ptr<const detail::Strike> strike)
    : height_(height), bold_(bold), strike_(std::move(strike))
{
}

ClassicFont::~ClassicFont() = default;

const ClassicFont& ClassicFont::Get(int height, bool bold)
{
    static std::map<std::pair<int, bool>, std::unique_ptr<ClassicFont>> fonts;
    auto it = fonts.find({height, bold});
    if (it == fonts.end()) {
        const auto& strikes = AllStrikes();
        it = fonts.emplace(std::pair{height, bold}, std::make_unique<ClassicFont>(height, bold, strikes[ChooseStrike(strikes, height)]))
                 .first;
    }
    return *it->second;
}

std::vector<StrikeMetrics> ClassicFont::Strikes()
{
    std::vector<StrikeMetrics> out;
    for (const auto& s : AllStrikes())
        out.push_back(s->metrics);
    return out;
}

StrikeMetrics ClassicFont::StrikeFor(int height)
{
    const auto& all = AllStrikes();
    return all[ChooseStrike(all, height)]->metrics;
}

const unsigned char* ClassicFont::FaceData() { return detail::kClassicFaceData; }
std::size_t ClassicFont::FaceSize() { return detail::kClassicFaceSize; }

const StrikeMetrics& ClassicFont::Strike() const { return strike_->metrics; }
int ClassicFont::LineHeight() const { return strike_->metrics.ascent + strike_->metrics.descent; }
int ClassicFont::Ascent() const { return strike_->metrics.ascent; }

TextSize ClassicFont::Measure(std::string_view text) const
{
    return Layout(*strike_, bold_, text, [](const Placed&) {});
}

void ClassicFont::Draw(Canvas& canvas, int x, int y, std::string_view text, Pixel colour) const
{
    const int copies = bold_ ? 2 : 1;
    const int lineHeight = LineHeight(), ascent = Ascent();
    Layout(*strike_, bold_, text, [&](const Placed& p) {
        const Glyph& g = *p.glyph;
        if (g.mask.empty())
            return;
        // The second copy of a bold glyph lies one column right: each run is one pixel longer.
        canvas.Runs(g.runs.data(), g.runs.size(), x + p.x + g.left, y + p.line * lineHeight + ascent + g.top, colour,
                    copies - 1);
    });
}

} // namespace render
