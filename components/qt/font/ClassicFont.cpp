#include "components/qt/font/ClassicFont.h"

#include <QColor>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QRect>
#include <QtEndian>

#include <algorithm>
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

struct Strike {
    StrikeMetrics metrics;
    QRawFont raw;
    int spaceAdvance = 0;
    // Filled on first use; fonts are GUI-thread only, so no locking.
    mutable std::unordered_map<quint32, Glyph> glyphs;

    const Glyph& glyph(quint32 index) const;
};

const Glyph& Strike::glyph(quint32 index) const
{
    if (const auto it = glyphs.find(index); it != glyphs.end())
        return it->second;

    Glyph g;
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(QList<quint32>{index});
    g.advance = advances.isEmpty() ? 0 : qRound(advances.first().x());
    QImage alpha = raw.alphaMapForGlyph(index, QRawFont::PixelAntialiasing);
    if (!alpha.isNull() && !alpha.size().isEmpty()) {
        if (alpha.format() != QImage::Format_Alpha8)
            alpha = alpha.convertToFormat(QImage::Format_Alpha8);
        // The strikes are 1-bit already; the threshold guarantees that whatever Qt's rasteriser
        // hands back, a pixel is either the text colour or untouched.
        for (int y = 0; y < alpha.height(); ++y) {
            uchar* row = alpha.scanLine(y);
            for (int x = 0; x < alpha.width(); ++x)
                row[x] = row[x] >= 128 ? 255 : 0;
        }
        const QRectF box = raw.boundingRect(index);
        g.offset = QPoint(qRound(box.x()), qRound(box.y()));
        g.mask = std::move(alpha);
    }
    return glyphs.emplace(index, std::move(g)).first->second;
}

} // namespace detail

namespace {

QByteArray embeddedFace()
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(detail::kClassicFaceData),
                                   static_cast<qsizetype>(detail::kClassicFaceSize));
}

// The pixel sizes of the face's strikes, from its bitmap location table (EBLC): QRawFont
// loads any size but does not tell which ones the face really has.
QList<int> strikeSizes(const QByteArray& face)
{
    const auto* d = reinterpret_cast<const uchar*>(face.constData());
    const qsizetype n = face.size();
    const auto u16 = [&](qsizetype at) -> qsizetype {
        return at >= 0 && at + 2 <= n ? qFromBigEndian<quint16>(d + at) : 0;
    };
    const auto u32 = [&](qsizetype at) -> qsizetype {
        return at >= 0 && at + 4 <= n ? qFromBigEndian<quint32>(d + at) : 0;
    };

    QList<int> sizes;
    const qsizetype tables = u16(4);
    for (qsizetype t = 0; t < tables; ++t) {
        const qsizetype record = 12 + 16 * t;
        if (record + 16 > n)
            break;
        if (std::memcmp(d + record, "EBLC", 4) != 0)
            continue;
        const qsizetype eblc = u32(record + 8);
        const qsizetype count = u32(eblc + 4);
        for (qsizetype s = 0; s < count; ++s) {
            const qsizetype ppemY = eblc + 8 + 48 * s + 45;  // bitmapSizeTable.ppemY
            if (ppemY >= n)
                break;
            sizes.append(d[ppemY]);
        }
    }
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    sizes.removeAll(0);
    return sizes;
}

std::shared_ptr<detail::Strike> loadStrike(const QByteArray& face, int pixelSize)
{
    auto strike = std::make_shared<detail::Strike>();
    // QRawFont selects the strike whose ppem is nearest to the size asked: exactly this one.
    strike->raw = QRawFont(face, pixelSize);
    if (!strike->raw.isValid())
        qFatal("ClassicFont: the embedded face does not load at %d px", pixelSize);

    StrikeMetrics& m = strike->metrics;
    m.pixelSize = pixelSize;
    m.ascent = qRound(strike->raw.ascent());
    m.descent = qRound(strike->raw.descent());
    // The face keeps no internal leading of its own: derive it as the bitmap-font tools do,
    // from the room the capitals leave under the ascent ("M" reaches the top of the capitals).
    const QList<quint32> capital = strike->raw.glyphIndexesForString(QStringLiteral("M"));
    const int capHeight = capital.isEmpty() || capital.first() == 0
                              ? m.ascent
                              : qRound(strike->raw.boundingRect(capital.first()).height());
    m.internalLeading = std::max(0, m.ascent - capHeight);
    m.characterHeight = m.ascent + m.descent - m.internalLeading;

    const QList<quint32> space = strike->raw.glyphIndexesForString(QStringLiteral(" "));
    strike->spaceAdvance = space.isEmpty() ? 0 : strike->glyph(space.first()).advance;
    return strike;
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

// Made on first use and dropped with the application object: QRawFont must not outlive the
// font database, which static destruction at exit would otherwise make it do.
Cache& cache()
{
    Cache*& slot = cacheSlot();
    if (!slot) {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            qFatal("ClassicFont: used without a QGuiApplication");
        auto fresh = std::make_unique<Cache>();
        const QByteArray face = embeddedFace();
        for (int size : strikeSizes(face))
            fresh->strikes.push_back(loadStrike(face, size));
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
    QList<Placed> glyphs;
    int width = 0;
};

ClassicFont::ClassicFont(FontSpec spec, std::shared_ptr<detail::Strike> strike)
    : spec_(spec), strike_(std::move(strike))
{
}

ClassicFont::~ClassicFont() = default;

const ClassicFont& ClassicFont::get(int height, bool bold)
{
    Cache& c = cache();
    const FontSpec spec{height, bold};
    auto it = c.fonts.find(spec);
    if (it == c.fonts.end()) {
        auto strike = c.strikes[chooseStrike(c.strikes, height)];
        it = c.fonts.emplace(spec, std::unique_ptr<ClassicFont>(new ClassicFont(spec, strike))).first;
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
    const int extra = spec_.bold ? 1 : 0;
    const int tab = 8 * (strike_->spaceAdvance + extra);

    QString plain = text;
    plain.remove(u'\r');
    QList<Line> lines;
    for (QStringView lineText : QStringView(plain).split(u'\n')) {
        Line line;
        int pen = 0;
        const QList<QStringView> segments = lineText.split(u'\t');
        for (qsizetype i = 0; i < segments.size(); ++i) {
            if (i > 0)
                pen += tab;
            for (quint32 glyph : strike_->raw.glyphIndexesForString(segments[i].toString())) {
                line.glyphs.append({glyph, pen});
                pen += strike_->glyph(glyph).advance + extra;
            }
        }
        line.width = pen > 0 ? pen + extra : 0;
        lines.append(std::move(line));
    }
    return lines;
}

QSize ClassicFont::textSize(const QString& text) const
{
    const QList<Line> lines = layout(text);
    int width = 0;
    for (const Line& line : lines)
        width = std::max(width, line.width);
    if (width == 0) {
        const int extra = spec_.bold ? 1 : 0;
        width = strike_->spaceAdvance + extra + extra;
    }
    return {width, static_cast<int>(lines.size()) * lineHeight()};
}

void ClassicFont::drawText(QPainter& p, QPoint topLeft, const QString& text,
                           const QColor& colour) const
{
    const QList<Line> lines = layout(text);
    const int copies = spec_.bold ? 2 : 1;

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
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int baseline = static_cast<int>(i) * lineHeight() + ascent();
        for (const Line::Placed& placed : lines[i].glyphs) {
            const detail::Glyph& g = strike_->glyph(placed.glyph);
            if (g.mask.isNull())
                continue;
            const QPoint origin = QPoint(placed.x, baseline) + g.offset - ink.topLeft();
            for (int copy = 0; copy < copies; ++copy) {
                for (int y = 0; y < g.mask.height(); ++y) {
                    const uchar* src = g.mask.constScanLine(y);
                    auto* dst = reinterpret_cast<QRgb*>(image.scanLine(origin.y() + y));
                    for (int x = 0; x < g.mask.width(); ++x) {
                        if (src[x])
                            dst[origin.x() + copy + x] = pixel;
                    }
                }
            }
        }
    }

    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(topLeft + ink.topLeft(), image);
    p.restore();
}

} // namespace comp::qt
