// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The renderer: plain C++ drawing into a Framebuffer, with no platform below it. A Canvas wraps
// a framebuffer with a clip rectangle and an origin; the painters of the controls (Painters.h)
// draw through it in their own coordinates, FormPainter.h walks a form and hands each painter
// the part of the canvas it may touch. Every primitive writes whole opaque pixels: nothing is
// blended, antialiased or interpolated, so the same state always gives the same pixels.
#include <cstdint>
#include <vector>

#include "components/Controls.h"
#include "components/jpeg/JpegDecoder.h"
#include "render/Framebuffer.h"

namespace render {

// A layer colour (system colours resolved through comp::ColorToRGB) as a pixel.
Pixel ToPixel(comp::TColor colour);
// The colour an inverting pen leaves on `under` (what the classic XOR focus dots show).
constexpr Pixel Inverse(Pixel under) { return 0xFF000000u | (~under & 0x00FFFFFFu); }


// A picture ready to be copied: 32-bit pixels, rows top to bottom, no padding.
struct Image {
    int width = 0, height = 0;
    std::vector<Pixel> pixels;
    bool Empty() const { return width <= 0 || height <= 0; }
};

// A decoded picture at another size, each target pixel taking the colour of one source pixel,
// the one the classic platform's stretch takes and the one Qt's fast (nearest) scaling takes:
// pixel centres are mapped back through the scale, nudged by 1/65536, per row in 16.16 fixed
// point along runs of up to 2048 pixels, or in floating point where the scale is beyond the
// fixed-point range. One pass, straight into 32-bit pixels.
Image Stretch(const comp::DecodedImage& picture, int width, int height);

// Which pixels of a circle the pen and the brush paint: 0 none, 1 the brush, 2 the pen; `left`,
// `top` is where map pixel 0,0 lies relative to the circle's bounding square.
struct CircleMap {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint8_t> marks;
    // The same marks as runs along the rows, which is how a repaint draws them.
    struct Run {
        int y, x, length;
        std::uint8_t mark;
    };
    std::vector<Run> runs;
};
// The circle inscribed in a square of `diameter` pixels as a one-pixel pen draws it (the
// midpoint rule, pixel for pixel what the Qt raster engine draws): its outline touches the
// square's first and last rows and columns, the brush fills inside it. A square of one pixel or
// none holds no circle. A pen wider than one pixel is laid centred on that outline.
CircleMap MakeCircleMap(int diameter, int penWidth, bool pen, bool brush);

class Canvas {
public:
    explicit Canvas(Framebuffer& fb);

    Framebuffer& Target() { return fb_; }
    // The clip and the origin are in framebuffer pixels; every drawing call takes coordinates
    // relative to the origin and touches nothing outside the clip.
    const comp::TRect& Clip() const { return clip_; }
    void SetClip(const comp::TRect& deviceRect); // met with the framebuffer's bounds
    int OriginX() const { return ox_; }
    int OriginY() const { return oy_; }
    void SetOrigin(int x, int y)
    {
        ox_ = x;
        oy_ = y;
    }

    // Restores the clip and origin of the moment it was made.
    class Saved {
    public:
        explicit Saved(Canvas& c) : c_(c), clip_(c.clip_), ox_(c.ox_), oy_(c.oy_) {}
        ~Saved()
        {
            c_.clip_ = clip_;
            c_.ox_ = ox_;
            c_.oy_ = oy_;
        }
        Saved(const Saved&) = delete;
        Saved& operator=(const Saved&) = delete;

    private:
        Canvas& c_;
        comp::TRect clip_;
        int ox_, oy_;
    };
    // Narrows the clip to a rectangle given in origin coordinates.
    void ClipTo(const comp::TRect& r);

    void Fill(const comp::TRect& r, Pixel colour);
    void Point(int x, int y, Pixel colour);
    // A one-pixel line from (x0, y0) to (x1, y1), both ends included.
    void Line(int x0, int y0, int x1, int y1, Pixel colour);
    // The classic 50 % pattern: `even` where x + y (origin coordinates) is even, `odd` elsewhere.
    void Dither(const comp::TRect& r, Pixel even, Pixel odd);
    // Copies an image with its top-left at x, y.
    void Draw(const Image& image, int x, int y);
    // Paints a circle map with its map pixel 0,0 at x, y: marks 1 in `brush`, 2 in `pen`.
    void Draw(const CircleMap& map, int x, int y, Pixel brush, Pixel pen);
    // Horizontal runs of one colour relative to x, y, each drawn `extra` pixels longer (a bold
    // glyph's second copy one column right makes each of its runs one pixel longer).
    struct Run {
        std::int16_t y, x, length;
    };
    void Runs(const Run* runs, std::size_t count, int x, int y, Pixel colour, int extra = 0);

private:
    // The part of an origin-relative rectangle inside the clip, in device coordinates.
    comp::TRect Visible(const comp::TRect& r) const
    {
        return clip_.Intersection({r.left + ox_, r.top + oy_, r.right + ox_, r.bottom + oy_});
    }

    Framebuffer& fb_;
    comp::TRect clip_;
    int ox_ = 0, oy_ = 0;
};

} // namespace render
