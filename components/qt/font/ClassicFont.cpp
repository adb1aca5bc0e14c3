// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/qt/font/ClassicFont.h"

#include <QColor>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QVarLengthArray>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

namespace comp::qt {

namespace detail {

// Written at build time by EmbedFace.cmake.
extern const unsigned char kClassicFaceData[];
extern const std::size_t kClassicFaceSize;

struct Glyph {
    QImage mask;    // Format_Alpha8 holding only 0 and 255
    QPoint offset;  // top-left of the mask relative to the pen position on the baseline
    int advance = 0;
};

// The face read straight from its tables: the character map (cmap), the bitmap locations
// (EBLC) and the bitmaps (EBDT). The strikes are all the face has, so this gives exactly the
// glyphs, advances and line metrics FreeType reports for them, without loading a font engine
// and, under xcb, without Qt initialising fontconfig and reading the system's font caches, which
// would cost about 10 ms and 2 MiB at start-up for fonts the window never uses. Every read is
// bounds-checked: a damaged table reads as zeros and yields empty glyphs, never a crash.
class Face {
public:
    Face(const uchar* data, qsizetype size) : d_(data), n_(size)
    {
        cmap_ = unicodeMap();
        eblc_ = table("EBLC");
        ebdt_ = table("EBDT");
        known_.fill(kUnknown);
    }

    qsizetype u8(qsizetype at) const { return at >= 0 && at < n_ ? d_[at] : 0; }
    qsizetype s8(qsizetype at) const { return at >= 0 && at < n_ ? static_cast<qsizetype>(static_cast<signed char>(d_[at])) : 0; }
    qsizetype u16(qsizetype at) const { return at >= 0 && at + 2 <= n_ ? qFromBigEndian<quint16>(d_ + at) : 0; }
    qsizetype u32(qsizetype at) const { return at >= 0 && at + 4 <= n_ ? qFromBigEndian<quint32>(d_ + at) : 0; }

    // Offset of a table, or -1.
    qsizetype table(const char* tag) const
    {
        const qsizetype tables = u16(4);
        for (qsizetype t = 0; t < tables; ++t) {
            const qsizetype record = 12 + 16 * t;
            if (record + 16 > n_)
                break;
            if (std::memcmp(d_ + record, tag, 4) == 0)
                return u32(record + 8);
        }
        return -1;
    }

    // The bitmapSizeTable records of EBLC, one per strike.
    qsizetype strikeCount() const { return eblc_ < 0 ? 0 : u32(eblc_ + 4); }
    qsizetype strikeRecord(qsizetype i) const { return eblc_ + 8 + 48 * i; }

    // The glyph of a character through the Unicode map (format 4, the BMP); 0 when the face
    // has none, as FreeType answers. The alphabets the window writes in are looked up once.
    quint32 glyphIndex(char32_t c) const
    {
        if (c >= kKnownCount)
            return lookUp(c);
        if (known_[c] == kUnknown)
            known_[c] = static_cast<quint16>(lookUp(c));
        return known_[c];
    }

    // One glyph of one strike; an empty glyph when the strike has no bitmap for it.
    Glyph bitmap(qsizetype strikeRecord, quint32 index) const
    {
        Glyph g;
        const qsizetype array = eblc_ + u32(strikeRecord);
        const qsizetype subtables = u32(strikeRecord + 8);
        for (qsizetype i = 0; i < subtables; ++i) {
            const qsizetype entry = array + 8 * i;
            const auto first = static_cast<quint32>(u16(entry)), last = static_cast<quint32>(u16(entry + 2));
            if (index < first || index > last)
                continue;
            const qsizetype header = array + u32(entry + 4);
            const qsizetype indexFormat = u16(header), imageFormat = u16(header + 2);
            const qsizetype imageData = ebdt_ + u32(header + 4);
            const qsizetype k = index - first;
            qsizetype at = -1, size = 0, sharedMetrics = -1;
            switch (indexFormat) {
            case 1: // 32-bit offsets
                at = u32(header + 8 + 4 * k);
                size = u32(header + 12 + 4 * k) - at;
                break;
            case 2: // same size and metrics for every glyph
                size = u32(header + 8);
                at = size * k;
                sharedMetrics = header + 12;
                break;
            case 3: // 16-bit offsets
                at = u16(header + 8 + 2 * k);
                size = u16(header + 10 + 2 * k) - at;
                break;
            case 4: { // sparse (glyph, offset) pairs
                const qsizetype count = u32(header + 8);
                for (qsizetype j = 0; j < count; ++j)
                    if (static_cast<quint32>(u16(header + 12 + 4 * j)) == index) {
                        at = u16(header + 14 + 4 * j);
                        size = u16(header + 18 + 4 * j) - at;
                    }
                break;
            }
            case 5: { // sparse, same size and metrics
                size = u32(header + 8);
                sharedMetrics = header + 12;
                const qsizetype count = u32(header + 20);
                for (qsizetype j = 0; j < count; ++j)
                    if (static_cast<quint32>(u16(header + 24 + 2 * j)) == index)
                        at = size * j;
                break;
            }
            default: return g;
            }
            if (at < 0 || size <= 0)
                return g;
            qsizetype bits = imageData + at, metrics = -1;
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
            const int height = static_cast<int>(u8(metrics)), width = static_cast<int>(u8(metrics + 1));
            g.offset = QPoint(static_cast<int>(s8(metrics + 2)), -static_cast<int>(s8(metrics + 3)));
            g.advance = static_cast<int>(u8(metrics + 4));
            if (width == 0 || height == 0)
                return g;
            QImage mask(width, height, QImage::Format_Alpha8);
            const qsizetype rowBits = bitAligned ? width : (width + 7) / 8 * 8;
            for (int y = 0; y < height; ++y) {
                uchar* row = mask.scanLine(y);
                for (int x = 0; x < width; ++x) {
                    const qsizetype bit = y * rowBits + x;
                    row[x] = u8(bits + bit / 8) & (0x80 >> (bit % 8)) ? 255 : 0;
                }
            }
            g.mask = std::move(mask);
            return g;
        }
        return g;
    }

private:
    static constexpr char32_t kKnownCount = 0x500; // Latin and Cyrillic
    static constexpr quint16 kUnknown = 0xFFFF;     // more than the glyphs a face can hold

    quint32 lookUp(char32_t c) const
    {
        if (cmap_ < 0 || c > 0xFFFF)
            return 0;
        const qsizetype segments = u16(cmap_ + 6) / 2;
        const qsizetype ends = cmap_ + 14, starts = ends + 2 * segments + 2;
        const qsizetype deltas = starts + 2 * segments, ranges = deltas + 2 * segments;
        for (qsizetype s = 0; s < segments; ++s) {
            if (static_cast<char32_t>(u16(ends + 2 * s)) < c)
                continue;
            const qsizetype start = u16(starts + 2 * s);
            if (static_cast<char32_t>(start) > c)
                return 0;
            const qsizetype delta = u16(deltas + 2 * s), rangeOffset = u16(ranges + 2 * s);
            if (rangeOffset == 0)
                return static_cast<quint32>((static_cast<qsizetype>(c) + delta) & 0xFFFF);
            const qsizetype g = u16(ranges + 2 * s + rangeOffset + 2 * (static_cast<qsizetype>(c) - start));
            return g == 0 ? 0 : static_cast<quint32>((g + delta) & 0xFFFF);
        }
        return 0;
    }

    // The Windows Unicode map (3,1), else a Unicode-platform one, of format 4.
    qsizetype unicodeMap() const
    {
        const qsizetype cmap = table("cmap");
        if (cmap < 0)
            return -1;
        qsizetype found = -1;
        const qsizetype count = u16(cmap + 2);
        for (qsizetype i = 0; i < count; ++i) {
            const qsizetype record = cmap + 4 + 8 * i;
            const qsizetype sub = cmap + u32(record + 4);
            if (u16(sub) != 4)
                continue;
            if (u16(record) == 3 && u16(record + 2) == 1)
                return sub;
            if (u16(record) == 0 && found < 0)
                found = sub;
        }
        return found;
    }

    const uchar* d_;
    qsizetype n_;
    qsizetype cmap_ = -1, eblc_ = -1, ebdt_ = -1;
    // Fonts are GUI-thread only, so the face may fill this in while it is read.
    mutable std::array<quint16, kKnownCount> known_;
};

const Face& face()
{
    static const Face f(kClassicFaceData, static_cast<qsizetype>(kClassicFaceSize));
    return f;
}

struct Strike {
    StrikeMetrics metrics;
    qsizetype record = 0;  // the strike's bitmapSizeTable in EBLC
    int spaceAdvance = 0;
    // Filled on first use; fonts are GUI-thread only, so no locking.
    mutable std::unordered_map<quint32, Glyph> glyphs;

    const Glyph& glyph(quint32 index) const;
};

const Glyph& Strike::glyph(quint32 index) const
{
    if (const auto it = glyphs.find(index); it != glyphs.end())
        return it->second;
    return glyphs.emplace(index, face().bitmap(record, index)).first->second;
}

} // namespace detail

namespace {

QByteArray embeddedFace()
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(detail::kClassicFaceData),
                                   static_cast<qsizetype>(detail::kClassicFaceSize));
}

// The strikes, smallest first, with their line metrics. A strike's cell is its ppem; the
// face keeps no internal leading of its own: it is derived as the bitmap-font tools do, from
// the room the capitals leave under the ascent ("M" reaches the top of the capitals).
std::vector<std::shared_ptr<detail::Strike>> loadStrikes()
{
    const detail::Face& f = detail::face();
    std::vector<std::shared_ptr<detail::Strike>> strikes;
    for (qsizetype i = 0; i < f.strikeCount(); ++i) {
        const qsizetype record = f.strikeRecord(i);
        const int ppem = static_cast<int>(f.u8(record + 45));  // bitmapSizeTable.ppemY
        if (ppem == 0 || std::any_of(strikes.begin(), strikes.end(),
                                     [&](const auto& s) { return s->metrics.pixelSize == ppem; }))
            continue;
        auto strike = std::make_shared<detail::Strike>();
        strike->record = record;
        StrikeMetrics& m = strike->metrics;
        m.pixelSize = ppem;
        m.ascent = static_cast<int>(f.s8(record + 16));    // hori.ascender
        m.descent = -static_cast<int>(f.s8(record + 17));  // hori.descender, negative below
        const quint32 capital = f.glyphIndex(U'M');
        const int capHeight = capital == 0 ? m.ascent : strike->glyph(capital).mask.height();
        m.internalLeading = std::max(0, m.ascent - capHeight);
        m.characterHeight = m.ascent + m.descent - m.internalLeading;
        const quint32 space = f.glyphIndex(U' ');
        strike->spaceAdvance = space == 0 ? 0 : strike->glyph(space).advance;
        strikes.push_back(std::move(strike));
    }
    std::sort(strikes.begin(), strikes.end(),
              [](const auto& a, const auto& b) { return a->metrics.pixelSize < b->metrics.pixelSize; });
    return strikes;
}

// Strike choice, the way a bitmap font picker maps a request onto fixed sizes: the largest
// strike that is not taller than asked, else the smallest strike. A negative Height -n asks
// for characters n px high, so it is compared with each strike's character height (cell minus
// internal leading); a positive Height is a cell height, compared with the line height; 0 asks
// for the default size, the smallest strike. For this face (cells 13, 16, 20 with character
// heights 11, 13, 16): -1..-12 give 13 px, -13..-15 give 16 px, -16 and taller give 20 px;
// 1..15 give 13 px, 16..19 give 16 px, 20 and more give 20 px.
std::size_t chooseStrike(const std::vector<std::shared_ptr<detail::Strike>>& strikes, int height)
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

struct Cache {
    std::vector<std::shared_ptr<detail::Strike>> strikes;  // smallest first
    std::map<FontSpec, std::unique_ptr<ClassicFont>> fonts;
};

Cache*& cacheSlot()
{
    static Cache* cache = nullptr;
    return cache;
}

// Made on first use and dropped with the application object, as the header promises.
Cache& cache()
{
    Cache*& slot = cacheSlot();
    if (!slot) {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            qFatal("ClassicFont: used without a QGuiApplication");
        auto fresh = std::make_unique<Cache>();
        fresh->strikes = loadStrikes();
        if (fresh->strikes.empty())
            qFatal("ClassicFont: the embedded face has no bitmap strikes");
        slot = fresh.release();
        qAddPostRoutine([] {
            delete cacheSlot();
            cacheSlot() = nullptr;
        });
    }
    return *slot;
}

} // namespace

struct ClassicFont::Line {
    struct Placed {
        quint32 glyph;
        int x;  // pen position
    };
    QVarLengthArray<Placed, 16> glyphs;
    int width = 0;
};

ClassicFont::ClassicFont(FontSpec key, std::shared_ptr<detail::Strike> strike)
    : key_(key), strike_(std::move(strike))
{
}

ClassicFont::~ClassicFont() = default;

const ClassicFont& ClassicFont::get(int height, bool bold)
{
    Cache& c = cache();
    const FontSpec key{height, bold};
    auto it = c.fonts.find(key);
    if (it == c.fonts.end()) {
        auto strike = c.strikes[chooseStrike(c.strikes, height)];
        it = c.fonts.emplace(key, std::unique_ptr<ClassicFont>(new ClassicFont(key, strike))).first;
    }
    return *it->second;
}

QList<StrikeMetrics> ClassicFont::strikes()
{
    QList<StrikeMetrics> out;
    for (const auto& s : cache().strikes)
        out.append(s->metrics);
    return out;
}

StrikeMetrics ClassicFont::strikeFor(int height)
{
    const auto& all = cache().strikes;
    return all[chooseStrike(all, height)]->metrics;
}

QByteArray ClassicFont::faceData()
{
    return embeddedFace();
}

const StrikeMetrics& ClassicFont::strike() const
{
    return strike_->metrics;
}

int ClassicFont::lineHeight() const
{
    return strike_->metrics.ascent + strike_->metrics.descent;
}

int ClassicFont::ascent() const
{
    return strike_->metrics.ascent;
}

QList<ClassicFont::Line> ClassicFont::layout(const QString& text) const
{
    // Simulated bold: every glyph one pixel wider, and the line one more for the overhang of
    // the last glyph's second copy.
    const int extra = key_.bold ? 1 : 0;
    const int tab = 8 * (strike_->spaceAdvance + extra);
    const detail::Face& face = detail::face();

    // One pass over the text: '\r' is skipped wherever it is (so it does not even part a
    // surrogate pair), '\n' starts a line, '\t' moves the pen, and every other character, a
    // surrogate pair counting as one, is a glyph.
    const QChar* chars = text.constData();
    const qsizetype n = text.size();
    const auto kept = [&](qsizetype i) {
        while (i < n && chars[i] == u'\r')
            ++i;
        return i;
    };
    QList<Line> lines;
    Line line;
    int pen = 0;
    for (qsizetype i = kept(0); i < n; i = kept(i + 1)) {
        const QChar c = chars[i];
        if (c == u'\n') {
            line.width = pen > 0 ? pen + extra : 0;
            lines.append(std::move(line));
            line = Line();
            pen = 0;
            continue;
        }
        if (c == u'\t') {
            pen += tab;
            continue;
        }
        char32_t code = c.unicode();
        if (c.isHighSurrogate()) {
            const qsizetype next = kept(i + 1);
            if (next < n && chars[next].isLowSurrogate()) {
                code = QChar::surrogateToUcs4(c, chars[next]);
                i = next;
            }
        }
        const quint32 glyph = face.glyphIndex(code);
        line.glyphs.append({glyph, pen});
        pen += strike_->glyph(glyph).advance + extra;
    }
    line.width = pen > 0 ? pen + extra : 0;
    lines.append(std::move(line));
    return lines;
}

QSize ClassicFont::textSize(const QString& text) const
{
    const QList<Line> lines = layout(text);
    int width = 0;
    for (const Line& line : lines)
        width = std::max(width, line.width);
    if (width == 0) {
        const int extra = key_.bold ? 1 : 0;
        width = strike_->spaceAdvance + extra + extra;
    }
    return {width, static_cast<int>(lines.size()) * lineHeight()};
}

void ClassicFont::drawText(QPainter& p, QPoint topLeft, const QString& text,
                           const QColor& colour) const
{
    const QList<Line> lines = layout(text);
    const int copies = key_.bold ? 2 : 1;

    QRect ink;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int baseline = static_cast<int>(i) * lineHeight() + ascent();
        for (const Line::Placed& placed : lines[i].glyphs) {
            const detail::Glyph& g = strike_->glyph(placed.glyph);
            if (g.mask.isNull())
                continue;
            ink |= QRect(QPoint(placed.x, baseline) + g.offset,
                         g.mask.size() + QSize(copies - 1, 0));
        }
    }
    if (ink.isEmpty())
        return;

    // The whole text goes into one image first: the two copies of a bold glyph overlap, and
    // drawing them one by one would blend a translucent colour twice where they do.
    QImage image(ink.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QRgb pixel = qPremultiply(colour.rgba());
    uchar* const bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int baseline = static_cast<int>(i) * lineHeight() + ascent();
        for (const Line::Placed& placed : lines[i].glyphs) {
            const detail::Glyph& g = strike_->glyph(placed.glyph);
            if (g.mask.isNull())
                continue;
            const QPoint origin = QPoint(placed.x, baseline) + g.offset - ink.topLeft();
            const int width = g.mask.width(), height = g.mask.height();
            const uchar* const mask = g.mask.constBits();
            const qsizetype maskBytesPerLine = g.mask.bytesPerLine();
            for (int y = 0; y < height; ++y) {
                const uchar* src = mask + y * maskBytesPerLine;
                auto* dst = reinterpret_cast<QRgb*>(bits + (origin.y() + y) * bytesPerLine) + origin.x();
                for (int copy = 0; copy < copies; ++copy)
                    for (int x = 0; x < width; ++x)
                        if (src[x])
                            dst[copy + x] = pixel;
            }
        }
    }

    // Pixels are copied, never interpolated, even under a transform.
    if (!p.testRenderHint(QPainter::SmoothPixmapTransform)) {
        p.drawImage(topLeft + ink.topLeft(), image);
        return;
    }
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(topLeft + ink.topLeft(), image);
    p.restore();
}

} // namespace comp::qt
