// SPDX-License-Identifier: GPL-3.0-or-later
#include "paintkit.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace artgen {

namespace {

// One horizontal or vertical pass of a box filter over premultiplied ARGB words, with the
// edge pixel repeated so shadows do not fade in from the picture's border.
void boxPass(const QImage& src, QImage& dst, int radius, bool horizontal)
{
    const int w = src.width();
    const int h = src.height();
    const int lines = horizontal ? h : w;
    const int len = horizontal ? w : h;
    const int window = 2 * radius + 1;
    // One row or column is unpacked here as alpha, red, green, blue, which is why the output below
    // takes indexes 1, 2, 3 and then 0 for qRgba.
    std::vector<std::array<int, 4>> line(static_cast<size_t>(len));
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < len; ++i) {
            const int x = horizontal ? i : l;
            const int y = horizontal ? l : i;
            const QRgb px = reinterpret_cast<const QRgb*>(src.constScanLine(y))[x];
            line[static_cast<size_t>(i)] = {qAlpha(px), qRed(px), qGreen(px), qBlue(px)};
        }
        auto at = [&](int i) -> const std::array<int, 4>& {
            return line[static_cast<size_t>(std::clamp(i, 0, len - 1))];
        };
        std::array<int, 4> sum{};
        // The sum is primed with the full window around pixel 0, so the loop below need only add
        // one pixel and drop one per step, and the cost per pixel does not grow with the radius.
        // With radius 2, pixel 0 starts from indexes -2 to 2, and the first two clamp to 0.
        for (int i = -radius; i <= radius; ++i)
            for (int c = 0; c < 4; ++c)
                sum[static_cast<size_t>(c)] += at(i)[static_cast<size_t>(c)];
        for (int i = 0; i < len; ++i) {
            const int x = horizontal ? i : l;
            const int y = horizontal ? l : i;
            // Adding half the window rounds to nearest: with radius 1, a sum of 602 gives (602 +
            // 1) / 3 = 201. Truncation would darken the picture a little on every pass. As all
            // four channels round alike, a premultiplied colour never ends up above its alpha.
            auto avg = [&](int c) { return (sum[static_cast<size_t>(c)] + window / 2) / window; };
            reinterpret_cast<QRgb*>(dst.scanLine(y))[x] = qRgba(avg(1), avg(2), avg(3), avg(0));
            for (int c = 0; c < 4; ++c)
                sum[static_cast<size_t>(c)] +=
                    at(i + radius + 1)[static_cast<size_t>(c)] - at(i - radius)[static_cast<size_t>(c)];
        }
    }
}

struct Rgba {
    int r, g, b, a;
};

// The numbering 0 to 3 is shared with longestChannel, so measure() and the sort in toIndexed8 must
// both read channels through here.
int channel(const Rgba& c, int k)
{
    switch (k) {
    case 0: return c.r;
    case 1: return c.g;
    case 2: return c.b;
    default: return c.a;
    }
}

// A group of colours that will share one palette entry. The three numbers are derived from the
// list, so measure() has to run again after any change to it.
struct Box {
    std::vector<std::pair<Rgba, int>> colours; // distinct colour and how many pixels have it
    int longestChannel = 0;
    int range = 0;
    long long pixels = 0;

    void measure()
    {
        range = -1;
        pixels = 0;
        for (const auto& entry : colours)
            pixels += entry.second;
        for (int k = 0; k < 4; ++k) {
            int lo = 255;
            int hi = 0;
            for (const auto& entry : colours) {
                lo = std::min(lo, channel(entry.first, k));
                hi = std::max(hi, channel(entry.first, k));
            }
            // Only a strictly larger spread wins, so ties go to the earlier channel. A box with a
            // single colour ends with range 0.
            if (hi - lo > range) {
                range = hi - lo;
                longestChannel = k;
            }
        }
    }

    // Mean weighted by pixel count and rounded to nearest. It divides by the pixels total, so
    // measure() must have run on a list with entries. Red 10 on three pixels and 20 on one gives
    // (50 + 2) / 4 = 13.
    QRgb average() const
    {
        long long sum[4] = {0, 0, 0, 0};
        for (const auto& [c, n] : colours) {
            sum[0] += static_cast<long long>(c.r) * n;
            sum[1] += static_cast<long long>(c.g) * n;
            sum[2] += static_cast<long long>(c.b) * n;
            sum[3] += static_cast<long long>(c.a) * n;
        }
        auto mean = [&](int k) { return static_cast<int>((sum[k] + pixels / 2) / pixels); };
        return qRgba(mean(0), mean(1), mean(2), mean(3));
    }
};

} // namespace

QImage boxBlurred(const QImage& src, int radius, int passes)
{
    QImage a = src.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (radius <= 0)
        return a;
    QImage b(a.size(), QImage::Format_ARGB32_Premultiplied);
    for (int i = 0; i < passes; ++i) {
        // Across from a to b, then down from b to a: together they make a square blur, and the
        // result is back in a after each round. The first pass writes every pixel of b, so b needs
        // no fill.
        boxPass(a, b, radius, true);
        boxPass(b, a, radius, false);
    }
    return a;
}

// The shape is drawn on a clear layer of the target's size, blurred there and then composited. The
// function opens its own painter on the target, so the caller must have none active on it.
void paintSoftShadow(QImage& target, const QPainterPath& shape, QPointF offset, int blurRadius,
                     QColor color)
{
    QImage layer(target.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(offset);
        p.fillPath(shape, color);
    }
    QPainter p(&target);
    p.drawImage(0, 0, boxBlurred(layer, blurRadius));
}

QImage toIndexed8(const QImage& source, int clearBelow)
{
    // Colours are counted and compared unpremultiplied, so a faint edge pixel keeps its real hue
    // and its alpha is a separate fourth axis.
    const QImage argb = source.convertToFormat(QImage::Format_ARGB32);
    // std::map keeps the colours in a fixed order, so the palette never depends on hashing.
    std::map<QRgb, int> counts;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(row[x]) >= clearBelow)
                ++counts[row[x]];
    }

    std::vector<Box> boxes(1);
    for (const auto& [px, n] : counts)
        boxes[0].colours.push_back({{qRed(px), qGreen(px), qBlue(px), qAlpha(px)}, n});
    boxes[0].measure();
    if (boxes[0].colours.empty())
        boxes.clear();

    constexpr size_t kOpaqueEntries = 255; // entry 0 is kept for the clear ground
    while (boxes.size() < kOpaqueEntries) {
        // Split the box whose spread, weighted by how much of the picture it covers, is worst.
        auto worst = std::max_element(boxes.begin(), boxes.end(), [](const Box& l, const Box& r) {
            // The product is taken in 64 bits. A box with range 10 over 1000 pixels (10000) is
            // split before one with range 40 over 100 pixels (4000).
            return static_cast<long long>(l.range) * l.pixels < static_cast<long long>(r.range) * r.pixels;
        });
        // A single colour scores 0, and if that is the highest score every other box holds a
        // single colour too. A picture with fewer than 255 distinct colours therefore keeps each
        // of them exactly.
        if (worst->colours.size() < 2)
            break;
        const int k = worst->longestChannel;
        auto& cs = worst->colours;
        std::stable_sort(cs.begin(), cs.end(), [k](const auto& l, const auto& r) {
            return channel(l.first, k) < channel(r.first, k);
        });
        long long half = 0;
        size_t cut = 0;
        // Walks up to the median pixel, but leaves at least one colour for the upper half. Counts
        // 5, 3, 2 cut after the first; counts 8, 1, 1 stop at cut 0, which the next line raises to
        // 1 so the lower half is not empty either.
        while (cut + 1 < cs.size() && half + cs[cut].second <= worst->pixels / 2)
            half += cs[cut++].second;
        cut = std::max<size_t>(cut, 1);
        Box upper;
        upper.colours.assign(cs.begin() + static_cast<std::ptrdiff_t>(cut), cs.end());
        cs.erase(cs.begin() + static_cast<std::ptrdiff_t>(cut), cs.end());
        worst->measure();
        upper.measure();
        // This has to be the last step, since growing the vector can move its storage and leave
        // worst and cs dangling.
        boxes.push_back(std::move(upper));
    }

    // Box i lands at index i + 1, and with at most 255 boxes the highest index, 255, still fits a
    // uchar.
    QList<QRgb> palette{qRgba(0, 0, 0, 0)};
    for (const Box& box : boxes)
        palette.push_back(box.average());

    QImage out(argb.size(), QImage::Format_Indexed8);
    out.setColorTable(palette);
    // Remembers the answer per distinct colour, so the palette search runs once for each and not
    // once for each pixel.
    std::map<QRgb, uchar> nearest;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uchar* dst = out.scanLine(y);
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb px = row[x];
            if (qAlpha(px) < clearBelow) {
                dst[x] = 0;
                continue;
            }
            auto hit = nearest.find(px);
            if (hit == nearest.end()) {
                int bestIndex = 1;
                long long bestDist = -1;
                // The search starts at 1 so that a visible pixel cannot fall into the clear entry.
                // On equal distance the lower index stays.
                for (int i = 1; i < palette.size(); ++i) {
                    const QRgb c = palette[i];
                    const long long dr = qRed(c) - qRed(px);
                    const long long dg = qGreen(c) - qGreen(px);
                    const long long db = qBlue(c) - qBlue(px);
                    const long long da = qAlpha(c) - qAlpha(px);
                    // Alpha counts double: being off by 10 in alpha costs 200, as much as being
                    // off by 10 in both red and green.
                    const long long d = dr * dr + dg * dg + db * db + 2 * da * da;
                    if (bestDist < 0 || d < bestDist) {
                        bestDist = d;
                        bestIndex = i;
                    }
                }
                hit = nearest.emplace(px, static_cast<uchar>(bestIndex)).first;
            }
            dst[x] = hit->second;
        }
    }
    return out;
}

} // namespace artgen
