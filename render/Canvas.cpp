// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "components/Platform.h"

namespace render {

Pixel ToPixel(comp::TColor colour)
{
    const comp::TRgb c = comp::ColorToRGB(colour);
    return MakePixel(c.r, c.g, c.b);
}


namespace {

// Sets n pixels: short rows one by one, longer ones by copying what is already written, in
// doubling pieces (a few block copies instead of a store per pixel).
void FillRow(Pixel* p, int n, Pixel c)
{
    if (n <= 32) {
        for (int i = 0; i < n; ++i)
            p[i] = c;
        return;
    }
    p[0] = c;
    for (int done = 1; done < n;) {
        const int k = std::min(done, n - done);
        std::memcpy(p + done, p, static_cast<std::size_t>(k) * sizeof(Pixel));
        done += k;
    }
}

// A row of the 50 % pattern starting with `first`, by doubling copies of its first two pixels.
void DitherRow(Pixel* p, int n, Pixel first, Pixel second)
{
    if (n <= 16) {
        for (int i = 0; i < n; ++i)
            p[i] = (i & 1) ? second : first;
        return;
    }
    p[0] = first;
    p[1] = second;
    for (int done = 2; done < n;) {
        const int k = std::min(done, n - done); // an even offset keeps the phase
        std::memcpy(p + done, p, static_cast<std::size_t>(k) * sizeof(Pixel));
        done += k;
    }
}

} // namespace

// ------------------------------------------------------------------------------------- stretch

Image Stretch(const comp::DecodedImage& d, int dw, int dh)
{
    Image out;
    const int sw = d.width, sh = d.height;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0
        || d.rgb.size() < static_cast<std::size_t>(sw) * static_cast<std::size_t>(sh) * 3)
        return out;
    // The inverse of "nudge by 1/65536, then scale", computed in the same order and precision
    // as the raster engines do it, so every rounding below falls the same way.
    const double sx = double(dw) / sw, sy = double(dh) / sh;
    const double m11 = 1.0 / sx, m22 = 1.0 / sy;
    const double dx = -((1.0 / 65536) * sx) * m11, dy = -((1.0 / 65536) * sy) * m22;
    const bool fixedPoint = m11 * m11 < 1e4 && m22 * m22 < 1e4 && m11 * m11 > 1.0 / 65536 && m22 * m22 > 1.0 / 65536
        && std::abs(dx) < 1e4 && std::abs(dy) < 1e4;
    constexpr int kRun = 2048;

    std::vector<int> columns(static_cast<std::size_t>(dw));
    for (int x0 = 0; x0 < dw; x0 += kRun) {
        const int run = std::min(kRun, dw - x0);
        const double cx = x0 + 0.5;
        if (fixedPoint) {
            const int step = int(m11 * 65536);
            int fx = int((m11 * cx + dx) * 65536);
            for (int i = 0; i < run; ++i, fx += step)
                columns[static_cast<std::size_t>(x0 + i)] = std::clamp(fx >> 16, 0, sw - 1);
        } else {
            double fx = m11 * cx + dx;
            for (int i = 0; i < run; ++i, fx += m11)
                columns[static_cast<std::size_t>(x0 + i)] = std::clamp(int(std::floor(fx)), 0, sw - 1);
        }
    }
    out.width = dw;
    out.height = dh;
    out.pixels.resize(static_cast<std::size_t>(dw) * static_cast<std::size_t>(dh));
    for (int y = 0; y < dh; ++y) {
        const double cy = y + 0.5;
        const int row = std::clamp(fixedPoint ? int((m22 * cy + dy) * 65536) >> 16 : int(std::floor(m22 * cy + dy)), 0, sh - 1);
        const std::uint8_t* src = d.rgb.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(sw) * 3;
        Pixel* dst = out.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(dw);
        for (int x = 0; x < dw; ++x) {
            const std::uint8_t* p = src + 3 * columns[static_cast<std::size_t>(x)];
            dst[x] = MakePixel(p[0], p[1], p[2]);
        }
    }
    return out;
}

// -------------------------------------------------------------------------------------- circle

namespace {

// The midpoint ellipse of an integer box as a raster engine draws a one-pixel outline: the box
// is w x h with w = width - 1, h = height - 1 (an outline covers one pixel more than the box it
// is given). Only square boxes are asked for. Walking the first quadrant from the top, each step yields a run of outline
// pixels on one row; the run and its three mirror images are pen, what lies between the mirror
// images on that row is brush (the brush starts on the last pixel of the left run, which the
// pen then covers again).
class MidpointEllipse {
public:
    MidpointEllipse(int w, int h, CircleMap& map, int ox, int oy, bool pen, bool brush)
        : w_(w), h_(h), map_(map), ox_(ox), oy_(oy), pen_(pen), brush_(brush)
    {
    }

    void Run()
    {
        const double a = double(w_) / 2, b = double(h_) / 2;
        double d = b * b - (a * a * b) + 0.25 * a * a;
        int x = 0, y = (h_ + 1) / 2, start = 0;
        // Upper part: the slope is flatter than 45 degrees, x moves every step.
        while (a * a * (2 * y - 1) > 2 * b * b * (x + 1)) {
            if (d < 0) {
                d += b * b * (2 * x + 3);
                ++x;
            } else {
                d += b * b * (2 * x + 3) + a * a * (-2 * y + 2);
                Row(start, y, x - start + 1);
                start = ++x;
                --y;
            }
        }
        Row(start, y, x - start + 1);
        // Lower part: y moves every step.
        d = b * b * (x + 0.5) * (x + 0.5) + a * a * ((y - 1) * (y - 1) - b * b);
        const int lowest = h_ & 1;
        while (y > lowest) {
            if (d < 0) {
                d += b * b * (2 * x + 2) + a * a * (-2 * y + 3);
                ++x;
            } else {
                d += a * a * (-2 * y + 3);
            }
            --y;
            Row(x, y, 1);
        }
    }

private:
    void Span(int x, int y, int len, std::uint8_t mark)
    {
        const int row = y + oy_;
        if (len <= 0 || row < 0 || row >= map_.height)
            return;
        const int from = std::max(0, x + ox_), to = std::min(map_.width, x + ox_ + len);
        for (int i = from; i < to; ++i)
            map_.marks[static_cast<std::size_t>(row) * static_cast<std::size_t>(map_.width) + static_cast<std::size_t>(i)] = mark;
    }

    // x and y relative to the box's middle, y upwards.
    void Row(int x, int y, int length)
    {
        if (length == 0)
            return;
        const int midx = (w_ + 1) / 2, midy = (h_ + 1) / 2;
        const int right = x + midx, top = midy - y;
        const int left = midx + (midx - right) - (length - 1) - (w_ & 1);
        const int leftLen = std::min(length, right - left);
        const int bottom = midy + (midy - top) - (h_ & 1);
        if (brush_ && left + leftLen < right) {
            const int fillX = left + leftLen - 1, fillLen = std::max(0, right - fillX);
            Span(fillX, top, fillLen, 1);
            if (bottom > top)
                Span(fillX, bottom, fillLen, 1);
        }
        if (pen_) {
            Span(left, top, leftLen, 2);
            Span(right, top, length, 2);
            if (bottom > top) {
                Span(left, bottom, leftLen, 2);
                Span(right, bottom, length, 2);
            }
        }
    }

    int w_, h_;
    CircleMap& map_;
    int ox_, oy_;
    bool pen_, brush_;
};

// Inside the ellipse inscribed in [l, r) x [t, b) (pixel centres).
bool InsideEllipse(double px, double py, double l, double t, double r, double b)
{
    const double a = (r - l) / 2, c = (b - t) / 2;
    if (a <= 0 || c <= 0)
        return false;
    const double u = (px - (l + a)) / a, v = (py - (t + c)) / c;
    return u * u + v * v <= 1.0;
}

} // namespace

namespace {

void MakeRuns(CircleMap& map)
{
    for (int y = 0; y < map.height; ++y) {
        const std::uint8_t* row = map.marks.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(map.width);
        for (int x = 0; x < map.width;) {
            const std::uint8_t m = row[x];
            int end = x + 1;
            while (end < map.width && row[end] == m)
                ++end;
            if (m)
                map.runs.push_back({y, x, end - x, m});
            x = end;
        }
    }
}

CircleMap Rasterise(int diameter, int penWidth, bool pen, bool brush);

} // namespace

CircleMap MakeCircleMap(int diameter, int penWidth, bool pen, bool brush)
{
    CircleMap map = Rasterise(diameter, penWidth, pen, brush);
    MakeRuns(map);
    return map;
}

namespace {

CircleMap Rasterise(int diameter, int penWidth, bool pen, bool brush)
{
    CircleMap map;
    const int width = diameter, height = diameter;
    if (diameter <= 1)
        return map;
    if (penWidth <= 1) {
        map.width = width;
        map.height = height;
        map.marks.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        MidpointEllipse(width - 1, height - 1, map, 0, 0, pen, brush).Run();
        return map;
    }
    // A wider pen: a band penWidth wide centred on the one-pixel outline's path, the brush
    // inside it. The program's dots use a one-pixel pen; this keeps other widths sound.
    const int half = penWidth / 2;
    map.left = -half;
    map.top = -half;
    map.width = width + 2 * half;
    map.height = height + 2 * half;
    map.marks.assign(static_cast<std::size_t>(map.width) * static_cast<std::size_t>(map.height), 0);
    const double l = 0.5, t = 0.5, r = width - 0.5, b = height - 0.5; // the path through pixel centres
    const double hw = penWidth / 2.0;
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x) {
            const double px = x + map.left + 0.5, py = y + map.top + 0.5;
            const bool outer = InsideEllipse(px, py, l - hw, t - hw, r + hw, b + hw);
            const bool inner = InsideEllipse(px, py, l + hw, t + hw, r - hw, b - hw);
            std::uint8_t m = 0;
            if (pen && outer && !inner)
                m = 2;
            else if (brush && InsideEllipse(px, py, l, t, r, b))
                m = 1;
            map.marks[static_cast<std::size_t>(y) * static_cast<std::size_t>(map.width) + static_cast<std::size_t>(x)] = m;
        }
    return map;
}

} // namespace

// -------------------------------------------------------------------------------------- canvas

Canvas::Canvas(Framebuffer& fb) : fb_(fb), clip_{0, 0, fb.Width(), fb.Height()} {}

void Canvas::SetClip(const comp::TRect& deviceRect) { clip_ = deviceRect.Intersection({0, 0, fb_.Width(), fb_.Height()}); }

void Canvas::ClipTo(const comp::TRect& r)
{
    clip_ = clip_.Intersection({r.left + ox_, r.top + oy_, r.right + ox_, r.bottom + oy_});
}

void Canvas::Fill(const comp::TRect& r, Pixel colour)
{
    const comp::TRect v = Visible(r);
    if (v.IsEmpty())
        return;
    const int n = v.right - v.left;
    Pixel* first = fb_.Row(v.top) + v.left;
    FillRow(first, n, colour);
    for (int y = v.top + 1; y < v.bottom; ++y)
        std::memcpy(fb_.Row(y) + v.left, first, static_cast<std::size_t>(n) * sizeof(Pixel));
}

void Canvas::Point(int x, int y, Pixel colour)
{
    const int dx = x + ox_, dy = y + oy_;
    if (clip_.Contains(dx, dy))
        fb_.Row(dy)[dx] = colour;
}

void Canvas::Line(int x0, int y0, int x1, int y1, Pixel colour)
{
    if (y0 == y1) {
        Fill({std::min(x0, x1), y0, std::max(x0, x1) + 1, y0 + 1}, colour);
        return;
    }
    if (x0 == x1) {
        Fill({x0, std::min(y0, y1), x0 + 1, std::max(y0, y1) + 1}, colour);
        return;
    }
    // Bresenham for the slanted case.
    const int ddx = std::abs(x1 - x0), ddy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = ddx + ddy;
    for (;;) {
        Point(x0, y0, colour);
        if (x0 == x1 && y0 == y1)
            break;
        const int e2 = 2 * err;
        if (e2 >= ddy) {
            err += ddy;
            x0 += sx;
        }
        if (e2 <= ddx) {
            err += ddx;
            y0 += sy;
        }
    }
}

void Canvas::Dither(const comp::TRect& r, Pixel even, Pixel odd)
{
    const comp::TRect v = Visible(r);
    if (v.IsEmpty())
        return;
    // Parity in origin coordinates, so the phase is the control's own wherever it sits. The
    // first two rows are made, every further row is a copy of the one two above it.
    const int n = v.right - v.left;
    const bool evenFirst = (((v.left - ox_) + (v.top - oy_)) & 1) == 0;
    DitherRow(fb_.Row(v.top) + v.left, n, evenFirst ? even : odd, evenFirst ? odd : even);
    if (v.bottom - v.top > 1)
        DitherRow(fb_.Row(v.top + 1) + v.left, n, evenFirst ? odd : even, evenFirst ? even : odd);
    for (int y = v.top + 2; y < v.bottom; ++y)
        std::memcpy(fb_.Row(y) + v.left, fb_.Row(y - 2) + v.left, static_cast<std::size_t>(n) * sizeof(Pixel));
}

void Canvas::Draw(const Image& image, int x, int y)
{
    const comp::TRect v = Visible({x, y, x + image.width, y + image.height});
    if (v.IsEmpty())
        return;
    const int sx = v.left - (x + ox_), sy = v.top - (y + oy_);
    for (int row = v.top; row < v.bottom; ++row) {
        const Pixel* src = image.pixels.data() + static_cast<std::size_t>(sy + row - v.top) * static_cast<std::size_t>(image.width) + sx;
        std::copy(src, src + (v.right - v.left), fb_.Row(row) + v.left);
    }
}

void Canvas::Draw(const CircleMap& map, int x, int y, Pixel brush, Pixel pen)
{
    const comp::TRect v = Visible({x, y, x + map.width, y + map.height});
    if (v.IsEmpty())
        return;
    const Pixel colours[3] = {0, brush, pen};
    const int left = x + ox_, top = y + oy_;
    for (const CircleMap::Run& run : map.runs) {
        const int row = top + run.y;
        if (row < v.top || row >= v.bottom)
            continue;
        const int from = std::max(v.left, left + run.x), to = std::min(v.right, left + run.x + run.length);
        if (from < to)
            FillRow(fb_.Row(row) + from, to - from, colours[run.mark]);
    }
}

void Canvas::Runs(const Run* runs, std::size_t count, int x, int y, Pixel colour, int extra)
{
    const int left = x + ox_, top = y + oy_;
    for (std::size_t i = 0; i < count; ++i) {
        const Run& run = runs[i];
        const int row = top + run.y;
        if (row < clip_.top || row >= clip_.bottom)
            continue;
        const int from = std::max(clip_.left, left + run.x), to = std::min(clip_.right, left + run.x + run.length + extra);
        Pixel* dst = fb_.Row(row);
        for (int k = from; k < to; ++k)
            dst[k] = colour;
    }
}

} // namespace render
