// SPDX-License-Identifier: GPL-3.0-or-later
// The renderer's primitives and the form painter: clipping, the dither's phase, stretching and
// circles at their edges, and repaints of marked rectangles giving the same pixels as painting
// the whole window afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "render/Canvas.h"
#include "render/FormPainter.h"
#include "testsupport/RenderedWindow.h"
#include "tests/render/WindowStates.h"

namespace {

using render::Canvas;
using render::Framebuffer;
using render::Pixel;

constexpr Pixel kSentinel = render::MakePixel(0x12, 0x34, 0x56);
constexpr Pixel kInk = render::MakePixel(0xFE, 0xDC, 0x01);
constexpr Pixel kOther = render::MakePixel(0x01, 0x02, 0x03);

Framebuffer Filled(int w, int h, Pixel p = kSentinel)
{
    Framebuffer fb(w, h);
    std::fill(fb.Data(), fb.Data() + w * h, p);
    return fb;
}

// '#' where the pixel is `ink`, '.' elsewhere.
std::string Art(const Framebuffer& fb, Pixel ink)
{
    std::string s;
    for (int y = 0; y < fb.Height(); ++y) {
        for (int x = 0; x < fb.Width(); ++x)
            s += fb.At(x, y) == ink ? '#' : '.';
        s += '\n';
    }
    return s;
}

// ------------------------------------------------------------------------------------- canvas

struct ClipCase {
    const char* name;
    std::function<void(Canvas&)> draw; // draws kInk in origin coordinates, far across the clip
};
void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class CanvasClip : public testing::TestWithParam<ClipCase> {};

// Every primitive, drawn well beyond the clip and the framebuffer's edges with the origin moved,
// inks the part inside the clip and nothing else.
TEST_P(CanvasClip, TouchesOnlyPixelsInsideTheClip)
{
    Framebuffer fb = Filled(12, 10);
    Canvas c(fb);
    c.SetClip({3, 2, 9, 7});
    c.SetOrigin(-5, -4);
    GetParam().draw(c);
    int inside = 0;
    for (int y = 0; y < fb.Height(); ++y)
        for (int x = 0; x < fb.Width(); ++x) {
            const bool in = x >= 3 && x < 9 && y >= 2 && y < 7;
            if (!in) {
                ASSERT_EQ(fb.At(x, y), kSentinel) << x << "," << y;
            }
            inside += in && fb.At(x, y) != kSentinel;
        }
    EXPECT_GT(inside, 0) << "draws inside the clip";
}

INSTANTIATE_TEST_SUITE_P(
    Primitives, CanvasClip,
    testing::Values(ClipCase{"Fill", [](Canvas& c) { c.Fill({-100, -100, 100, 100}, kInk); }},
                    ClipCase{"Dither", [](Canvas& c) { c.Dither({-100, -100, 100, 100}, kInk, kOther); }},
                    ClipCase{"HorizontalLine", [](Canvas& c) { c.Line(-50, 9, 50, 9, kInk); }},
                    ClipCase{"SlantedLine", [](Canvas& c) { c.Line(-20, -20, 40, 40, kInk); }},
                    ClipCase{"Points", [](Canvas& c) {
                                 for (int y = -5; y < 20; ++y)
                                     for (int x = -5; x < 20; ++x)
                                         c.Point(x, y, kInk);
                             }},
                    ClipCase{"Image", [](Canvas& c) {
                                 render::Image img{40, 30, std::vector<Pixel>(40 * 30, kInk)};
                                 c.Draw(img, -10, -10);
                             }},
                    ClipCase{"CircleMap", [](Canvas& c) {
                                 c.Draw(render::MakeCircleMap(40, 1, true, true), -10, -10, kInk, kOther);
                             }},
                    ClipCase{"Runs", [](Canvas& c) {
                                 const Canvas::Run runs[] = {{0, -10, 60}, {8, 0, 30}, {40, 0, 5}};
                                 c.Runs(runs, 3, -10, 0, kInk, 1);
                             }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Canvas, ClipNeverReachesBeyondTheFramebuffer)
{
    Framebuffer fb = Filled(4, 3);
    Canvas c(fb);
    c.SetClip({-10, -10, 100, 100});
    EXPECT_EQ(c.Clip(), (comp::TRect{0, 0, 4, 3}));
    c.Fill({-10, -10, 100, 100}, kInk);
    EXPECT_EQ(Art(fb, kInk), "####\n####\n####\n");
    Framebuffer empty;
    Canvas none(empty);
    none.Fill({0, 0, 10, 10}, kInk); // nothing to touch, nothing breaks
    EXPECT_TRUE(none.Clip().IsEmpty());
}

TEST(Canvas, DitherPhaseIsTheOriginsNotTheFramebuffers)
{
    // A control at an odd position (7 + 228) still starts its pattern with `even` at its corner.
    Framebuffer fb = Filled(6, 4);
    Canvas c(fb);
    c.SetOrigin(1, 2);
    c.Dither({0, 0, 5, 2}, kInk, kOther);
    EXPECT_EQ(Art(fb, kInk), "......\n......\n.#.#.#\n..#.#.\n");
    EXPECT_EQ(fb.At(2, 2), kOther);
    // Clipped on the left, the phase stays.
    Framebuffer clipped = Filled(6, 4);
    Canvas d(clipped);
    d.SetOrigin(1, 2);
    d.SetClip({2, 0, 6, 4});
    d.Dither({0, 0, 5, 2}, kInk, kOther);
    EXPECT_EQ(Art(clipped, kInk), "......\n......\n...#.#\n..#.#.\n");
}

TEST(Canvas, LinesIncludeBothEnds)
{
    Framebuffer fb = Filled(5, 5);
    Canvas c(fb);
    c.Line(4, 4, 0, 0, kInk);
    c.Line(0, 4, 2, 4, kInk);
    EXPECT_EQ(Art(fb, kInk), "#....\n.#...\n..#..\n...#.\n###.#\n");
}

TEST(Canvas, SavedRestoresClipAndOrigin)
{
    Framebuffer fb = Filled(8, 8);
    Canvas c(fb);
    c.SetClip({1, 1, 7, 7});
    {
        Canvas::Saved saved(c);
        c.SetOrigin(3, 3);
        c.ClipTo({0, 0, 2, 2});
        EXPECT_EQ(c.Clip(), (comp::TRect{3, 3, 5, 5}));
    }
    EXPECT_EQ(c.Clip(), (comp::TRect{1, 1, 7, 7}));
    EXPECT_EQ(c.OriginX(), 0);
}

// ------------------------------------------------------------------------------------ stretch

comp::DecodedImage Picture(int w, int h)
{
    comp::DecodedImage d;
    d.width = w;
    d.height = h;
    for (int i = 0; i < w * h; ++i) {
        d.rgb.push_back(static_cast<std::uint8_t>(i));
        d.rgb.push_back(static_cast<std::uint8_t>(i * 7));
        d.rgb.push_back(static_cast<std::uint8_t>(255 - i));
    }
    return d;
}

Pixel SourcePixel(const comp::DecodedImage& d, int x, int y)
{
    const std::uint8_t* p = d.rgb.data() + 3 * (y * d.width + x);
    return render::MakePixel(p[0], p[1], p[2]);
}

TEST(Stretch, SameSizeCopiesEveryPixel)
{
    const comp::DecodedImage d = Picture(13, 7);
    const render::Image img = render::Stretch(d, 13, 7);
    ASSERT_EQ(img.width, 13);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x)
            ASSERT_EQ(img.pixels[y * 13 + x], SourcePixel(d, x, y)) << x << "," << y;
}

TEST(Stretch, EachTargetPixelIsOneSourcePixelDroppingTheOthers)
{
    const comp::DecodedImage d = Picture(4, 2);
    // Doubled: every source column twice; halved: every other column, starting with the first.
    const render::Image twice = render::Stretch(d, 8, 2);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(twice.pixels[x], SourcePixel(d, x / 2, 0)) << x;
    const render::Image half = render::Stretch(d, 2, 1);
    EXPECT_EQ(half.pixels[0], SourcePixel(d, 0, 0));
    EXPECT_EQ(half.pixels[1], SourcePixel(d, 2, 0));
}

TEST(Stretch, EmptyOrShortInputGivesAnEmptyImage)
{
    EXPECT_TRUE(render::Stretch(Picture(4, 2), 0, 5).Empty());
    EXPECT_TRUE(render::Stretch(Picture(4, 2), 5, -1).Empty());
    EXPECT_TRUE(render::Stretch(comp::DecodedImage{}, 5, 5).Empty());
    comp::DecodedImage truncated = Picture(4, 2);
    truncated.rgb.resize(10);
    EXPECT_TRUE(render::Stretch(truncated, 8, 4).Empty()) << "never reads past the pixels";
}

// ------------------------------------------------------------------------------------- circle

std::string MapArt(const render::CircleMap& m)
{
    std::string s;
    for (int y = 0; y < m.height; ++y) {
        for (int x = 0; x < m.width; ++x)
            s += ".bp"[m.marks[static_cast<std::size_t>(y * m.width + x)]];
        s += '\n';
    }
    return s;
}

TEST(CircleMap, SmallCircleWithPenAndBrush)
{
    EXPECT_EQ(MapArt(render::MakeCircleMap(7, 1, true, true)),
              "..ppp..\n"
              ".pbbbp.\n"
              "pbbbbbp\n"
              "pbbbbbp\n"
              "pbbbbbp\n"
              ".pbbbp.\n"
              "..ppp..\n");
}

TEST(CircleMap, IsMirroredBothWaysAndTouchesItsSquaresEdges)
{
    for (int d : {2, 3, 8, 13, 33, 41, 50}) {
        const render::CircleMap m = render::MakeCircleMap(d, 1, true, true);
        ASSERT_EQ(m.width, d);
        ASSERT_EQ(m.height, d);
        for (int y = 0; y < d; ++y)
            for (int x = 0; x < d; ++x) {
                const auto at = [&](int i, int j) { return m.marks[static_cast<std::size_t>(j * d + i)]; };
                ASSERT_EQ(at(x, y), at(d - 1 - x, y)) << d << ": " << x << "," << y;
                ASSERT_EQ(at(x, y), at(x, d - 1 - y)) << d << ": " << x << "," << y;
            }
        const auto row = [&](int y) { return std::string(MapArt(m), static_cast<std::size_t>(y * (d + 1)), static_cast<std::size_t>(d)); };
        EXPECT_NE(row(0).find('p'), std::string::npos) << d;
        EXPECT_NE(row(d - 1).find('p'), std::string::npos) << d;
    }
}

TEST(CircleMap, BrushAlonePaintsInsideTheOutlineOnly)
{
    const render::CircleMap both = render::MakeCircleMap(33, 1, true, true);
    const render::CircleMap brush = render::MakeCircleMap(33, 1, false, true);
    const render::CircleMap pen = render::MakeCircleMap(33, 1, true, false);
    for (std::size_t i = 0; i < both.marks.size(); ++i) {
        ASSERT_EQ(pen.marks[i] == 2, both.marks[i] == 2) << i;
        ASSERT_NE(pen.marks[i], 1) << i;
        if (brush.marks[i] == 1) {
            ASSERT_NE(both.marks[i], 0) << i;
        }
    }
}

TEST(CircleMap, NoCircleInASquareOfOnePixelOrNone)
{
    for (int d : {-3, 0, 1})
        EXPECT_TRUE(render::MakeCircleMap(d, 1, true, true).marks.empty()) << d;
}

TEST(CircleMap, WidePenIsABandCentredOnTheOutline)
{
    const render::CircleMap m = render::MakeCircleMap(21, 4, true, true);
    EXPECT_EQ(m.left, -2);
    EXPECT_EQ(m.width, 25);
    // Along the middle row: band, brush, band, each band 4 wide.
    std::string middle;
    for (int x = 0; x < m.width; ++x)
        middle += ".bp"[m.marks[static_cast<std::size_t>(12 * m.width + x)]];
    EXPECT_EQ(middle, "pppp" + std::string(17, 'b') + "pppp");
}

// ------------------------------------------------------------------------------- form painter

// Gathers what the components mark for repainting, as a host does.
class DirtyCollector : public comp::ControlBackend {
public:
    DirtyCollector(const comp::TControl& c, std::vector<comp::TRect>& dirty) : control_(c), dirty_(dirty) {}
    void InvalidateRect(const comp::TRect& r) override { dirty_.push_back(r); }
    void StateChanged() override { dirty_.push_back(control_.BoundsRect()); }

private:
    const comp::TControl& control_;
    std::vector<comp::TRect>& dirty_;
};

struct RepaintCase {
    const char* name;
    int ppi;
    std::vector<std::function<void(TForm1&)>> steps;
};
void PrintTo(const RepaintCase& c, std::ostream* os) { *os << c.name; }

class MarkedRepaint : public testing::TestWithParam<RepaintCase> {};

// After every step, repainting only what the components marked leaves exactly the pixels a
// fresh painter gives for the whole window.
TEST_P(MarkedRepaint, EqualsAFreshPaintOfTheWholeWindow)
{
    golden::RenderedWindow window(GetParam().ppi);
    TForm1& form = *window.form;
    std::vector<comp::TRect> dirty;
    std::vector<std::unique_ptr<DirtyCollector>> collectors;
    for (comp::TControl* c : form.Controls()) {
        collectors.push_back(std::make_unique<DirtyCollector>(*c, dirty));
        c->AttachBackend(collectors.back().get());
    }
    render::FormPainter painter(form);
    Framebuffer frame(form.ClientWidth(), form.ClientHeight());
    painter.Paint(frame, window.Client());
    int step = 0;
    for (const auto& apply : GetParam().steps) {
        ++step;
        dirty.clear();
        apply(form);
        ASSERT_FALSE(dirty.empty()) << "step " << step << " marked nothing";
        for (const comp::TRect& r : dirty)
            painter.Paint(frame, r);
        const Framebuffer whole = window.Render();
        long long differing = 0;
        for (int i = 0; i < frame.Width() * frame.Height(); ++i)
            differing += frame.Data()[i] != whole.Data()[i];
        ASSERT_EQ(differing, 0) << "step " << step;
    }
    for (comp::TControl* c : form.Controls())
        c->AttachBackend(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, MarkedRepaint,
    testing::Values(
        RepaintCase{"SliderSweepsGrowAndShrinkTheHexLabels", 96,
                    {[](TForm1& f) { f.ScrollBar1->SetPosition(255); }, [](TForm1& f) { f.ScrollBar1->SetPosition(15); },
                     [](TForm1& f) { f.ScrollBar3->SetPosition(171); }, [](TForm1& f) { f.ScrollBar3->SetPosition(0); }}},
        RepaintCase{"FocusWandersAndPresses", 96,
                    {[](TForm1& f) { f.Button1->SetFocus(); }, [](TForm1& f) { f.CheckBox4->SetFocus(); },
                     [](TForm1& f) { f.ScrollBar2->MouseDown(150, 6); }, [](TForm1& f) { f.ScrollBar2->MouseUp(150, 6); },
                     [](TForm1& f) { f.CheckBox1->MouseDown(5, 5); }, [](TForm1& f) { f.CheckBox1->MouseUp(5, 5); }}},
        RepaintCase{"DenserScreen", 120,
                    {[](TForm1& f) { f.ScrollBar2->SetPosition(200); }, [](TForm1& f) { f.Button1->MouseDown(10, 10); },
                     [](TForm1& f) { f.Button1->MouseUp(10, 10); }}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(FormPainter, TouchesNothingOutsideTheClip)
{
    golden::RenderedWindow window;
    render::FormPainter painter(*window.form);
    Framebuffer fb = Filled(window.form->ClientWidth(), window.form->ClientHeight());
    // Across the monitor, the colour screen, a slider's frame and a check box.
    const comp::TRect clip{60, 30, 400, 260};
    painter.Paint(fb, clip);
    const Framebuffer whole = window.Render();
    for (int y = 0; y < fb.Height(); ++y)
        for (int x = 0; x < fb.Width(); ++x)
            ASSERT_EQ(fb.At(x, y), clip.Contains(x, y) ? whole.At(x, y) : kSentinel) << x << "," << y;
    EXPECT_EQ(painter.TakePaintedPixels(), static_cast<long long>(clip.Width()) * clip.Height());
    EXPECT_EQ(painter.TakePaintedPixels(), 0);
    painter.Paint(fb, {-50, -50, 10000, 0}); // nothing of it lies in the window
    EXPECT_EQ(painter.TakePaintedPixels(), 0);
}

TEST(FormPainter, StretchesEachPictureOnceAndRasterisesEachCircleOnce)
{
    golden::RenderedWindow window;
    render::FormPainter painter(*window.form);
    Framebuffer fb(window.form->ClientWidth(), window.form->ClientHeight());
    for (int v : {0, 40, 255, 7}) {
        golden::Mix(*window.form, v, 255 - v, v / 2);
        painter.Paint(fb, window.Client());
    }
    EXPECT_EQ(painter.PictureStretches(), 2u);
    EXPECT_EQ(painter.CachedCircles(), 1u) << "the three dots share one geometry";
}

TEST(FormPainter, ANewPictureOfTheSameSizeIsStretchedAfresh)
{
    golden::RenderedWindow window;
    render::FormPainter painter(*window.form);
    Framebuffer before(window.form->ClientWidth(), window.form->ClientHeight());
    painter.Paint(before, window.Client());
    // The monitor's control now shows the magnifier: the same target size, another picture.
    const std::vector<std::uint8_t> bytes = testing_support::ReadFileBytes(std::string(RGB_SOURCE_DIR) + "/resources/magnifier.jpg");
    auto jpeg = std::make_unique<comp::TJPEGImage>();
    jpeg->LoadFromMemory(bytes.data(), bytes.size());
    window.form->Image1->Picture()->SetGraphic(std::move(jpeg));
    Framebuffer after(window.form->ClientWidth(), window.form->ClientHeight());
    painter.Paint(after, window.Client());
    const render::Image expected = render::Stretch(window.form->Image1->Picture()->Graphic()->Image(), 267, 208);
    EXPECT_EQ(after.At(13 + 5, 7 + 5), expected.pixels[5 * 267 + 5]);
    EXPECT_NE(after.At(13 + 5, 7 + 5), before.At(13 + 5, 7 + 5));
    EXPECT_EQ(painter.PictureStretches(), 3u);
}

TEST(FormPainter, ControlsAddedLaterArePainted)
{
    golden::RenderedWindow window;
    render::FormPainter painter(*window.form);
    Framebuffer fb(window.form->ClientWidth(), window.form->ClientHeight());
    painter.Paint(fb, window.Client());
    auto* extra = new comp::TLabel(window.form.get());
    extra->SetBounds(420, 100, 30, 20);
    extra->SetParentColor(false);
    extra->SetColor(comp::clRed);
    painter.Paint(fb, window.Client());
    EXPECT_EQ(fb.At(430, 110), render::MakePixel(255, 0, 0));
}

struct InactiveCase {
    const char* name;
    std::function<void(TForm1&)> focus;
};
void PrintTo(const InactiveCase& c, std::ostream* os) { *os << c.name; }

class InactiveWindow : public testing::TestWithParam<InactiveCase> {};

// The focus leaves with the activation: an inactive window with a focused control shows exactly
// what it shows with no control focused.
TEST_P(InactiveWindow, ShowsNoFocusMarks)
{
    const Framebuffer plain = golden::RenderedWindow().Render(true);
    golden::RenderedWindow focused;
    GetParam().focus(*focused.form);
    const Framebuffer active = focused.Render(true);
    const Framebuffer inactive = focused.Render(false);
    EXPECT_FALSE(std::equal(active.Data(), active.Data() + active.Width() * active.Height(), plain.Data()))
        << "the marks show while active";
    EXPECT_TRUE(std::equal(inactive.Data(), inactive.Data() + inactive.Width() * inactive.Height(), plain.Data()));
}

INSTANTIATE_TEST_SUITE_P(Controls, InactiveWindow,
                         testing::Values(InactiveCase{"ScrollBar", [](TForm1& f) { f.ScrollBar3->SetFocus(); }},
                                         InactiveCase{"CheckBox", [](TForm1& f) { f.CheckBox2->SetFocus(); }},
                                         InactiveCase{"Button", [](TForm1& f) { f.Button1->SetFocus(); }}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
