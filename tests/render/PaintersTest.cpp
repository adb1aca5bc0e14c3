// SPDX-License-Identifier: GPL-3.0-or-later
// The painters of the windowed controls, each painting its control alone: the classic pixels
// of the scroll bar, the check box and the push button in their states, and that each of them
// covers its whole rectangle (the form painter paints nothing under them).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "render/ClassicFace.h"
#include "render/Painters.h"
#include "testsupport/RenderedWindow.h"
#include "tests/support/RowName.h"

namespace {

using render::Framebuffer;
using render::Pixel;

const Pixel kFace = render::ToPixel(comp::clBtnFace);
const Pixel kShadow = render::ToPixel(comp::clBtnShadow);
const Pixel kHighlight = render::ToPixel(comp::clBtnHighlight);
const Pixel kDkShadow = render::ToPixel(comp::cl3DDkShadow);
const Pixel kLight = render::ToPixel(comp::cl3DLight);
const Pixel kWhite = render::ToPixel(comp::clWindow);
constexpr Pixel kBlack = render::MakePixel(0, 0, 0);
constexpr Pixel kRed = render::MakePixel(255, 0, 0);
constexpr Pixel kSentinel = render::MakePixel(0x12, 0x34, 0x56);

// The real window's sliders: 228 x 13, 0..255, a page of 25; arrows and thumb 13 px square.
constexpr int kBarWidth = 228, kBar = 13, kRightArrow = kBarWidth - kBar, kTravel = kBarWidth - 3 * kBar;
int ThumbLeftFor(int v) { return kBar + v * kTravel / 255; }

// '#' where the region [x, x + w) x [y, y + h) has colour `ink`, '.' elsewhere.
std::string Art(const Framebuffer& fb, int x0, int y0, int w, int h, Pixel ink)
{
    std::string s;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x)
            s += fb.At(x, y) == ink ? '#' : '.';
        s += '\n';
    }
    return s;
}

long Count(const std::string& art) { return std::count(art.begin(), art.end(), '#'); }

// A raised scroll-bar region of size s at x0: light outer ring with a dark bottom-right, white
// inner ring with a grey bottom-right, face inside (where an arrow has black glyph pixels).
testing::AssertionResult IsRaisedRegion(const Framebuffer& fb, int x0, int s, bool glyphInside)
{
    for (int j = 0; j < s; ++j)
        for (int i = 0; i < s; ++i) {
            Pixel want = kFace;
            if (i == s - 1 || j == s - 1)
                want = kDkShadow;
            else if (i == 0 || j == 0)
                want = kLight;
            else if (i == s - 2 || j == s - 2)
                want = kShadow;
            else if (i == 1 || j == 1)
                want = kHighlight;
            const Pixel got = fb.At(x0 + i, j);
            if (got != want && !(glyphInside && want == kFace && got == kBlack))
                return testing::AssertionFailure() << "pixel " << x0 + i << "," << j;
        }
    return testing::AssertionSuccess();
}

testing::AssertionResult IsDither(const Framebuffer& fb, int from, int to, Pixel even, Pixel odd)
{
    for (int y = 0; y < fb.Height(); ++y)
        for (int x = from; x < to; ++x)
            if (fb.At(x, y) != ((x + y) % 2 == 0 ? even : odd))
                return testing::AssertionFailure() << "track pixel " << x << "," << y;
    return testing::AssertionSuccess();
}

// A plain form with the window's font and controls laid out like the window's.
class Painters : public testing::Test {
protected:
    Painters()
    {
        comp::SetPlatform(&platform);
        form = std::make_unique<comp::TForm>(nullptr);
        form->Font().SetHeight(-10);
    }
    ~Painters() override
    {
        form.reset();
        comp::SetPlatform(nullptr);
    }
    comp::TScrollBar* AddScrollBar()
    {
        auto* sb = new comp::TScrollBar(form.get());
        sb->SetBounds(7, 228, kBarWidth, kBar);
        sb->SetMax(255);
        sb->SetLargeChange(25);
        sb->SetTabOrder(0);
        return sb;
    }
    comp::TCheckBox* AddCheckBox()
    {
        auto* cb = new comp::TCheckBox(form.get());
        cb->SetBounds(376, 224, 129, 17);
        cb->SetCaption("Автоувеличение");
        cb->SetColor(comp::clRed);
        cb->SetTabOrder(1);
        return cb;
    }
    comp::TButton* AddButton()
    {
        auto* b = new comp::TButton(form.get());
        b->SetBounds(8, 352, 225, 25);
        b->SetCaption("Автовозвращение");
        b->SetTabOrder(2);
        return b;
    }
    // The control painted alone over a sentinel colour.
    static Framebuffer Paint(const comp::TControl& c, bool active = true)
    {
        render::CircleCache circles;
        std::unique_ptr<render::ControlPainter> painter = render::MakePainter(c, circles);
        Framebuffer fb(c.Width(), c.Height());
        std::fill(fb.Data(), fb.Data() + c.Width() * c.Height(), kSentinel);
        render::Canvas canvas(fb);
        painter->Paint(canvas, {active});
        return fb;
    }

    golden::FacePlatform platform;
    std::unique_ptr<comp::TForm> form;
};

// ------------------------------------------------------------------------------ scroll bar

TEST_F(Painters, ScrollBarArrowsThumbAndTrackSitEdgeToEdge)
{
    comp::TScrollBar* sb = AddScrollBar();
    for (int position : {0, 128, 255}) {
        sb->SetPosition(position);
        const Framebuffer fb = Paint(*sb);
        const int thumb = ThumbLeftFor(position);
        EXPECT_TRUE(IsRaisedRegion(fb, 0, kBar, true)) << "left arrow at " << position;
        EXPECT_TRUE(IsRaisedRegion(fb, kRightArrow, kBar, true)) << "right arrow at " << position;
        EXPECT_TRUE(IsRaisedRegion(fb, thumb, kBar, false)) << "thumb at " << position;
        EXPECT_TRUE(IsDither(fb, kBar, thumb, kHighlight, kFace)) << position;
        EXPECT_TRUE(IsDither(fb, thumb + kBar, kRightArrow, kHighlight, kFace)) << position;
    }
}

TEST_F(Painters, ArrowGlyphsAreMirroredTrianglesFourPixelsDeep)
{
    const Framebuffer fb = Paint(*AddScrollBar());
    EXPECT_EQ(Art(fb, 2, 2, 9, 9, kBlack),
              ".........\n.....#...\n....##...\n...###...\n..####...\n...###...\n....##...\n.....#...\n.........\n");
    EXPECT_EQ(Art(fb, kRightArrow + 2, 2, 9, 9, kBlack),
              ".........\n...#.....\n...##....\n...###...\n...####..\n...###...\n...##....\n...#.....\n.........\n");
}

TEST_F(Painters, FocusedScrollBarDotsTheThumbTwoPixelsInWhileActive)
{
    comp::TScrollBar* sb = AddScrollBar();
    sb->SetPosition(128);
    sb->SetFocus();
    const int t = ThumbLeftFor(128);
    EXPECT_EQ(Art(Paint(*sb), t + 1, 1, 11, 11, kBlack),
              "...........\n.#.#.#.#.#.\n...........\n.#.......#.\n...........\n.#.......#.\n"
              "...........\n.#.......#.\n...........\n.#.#.#.#.#.\n...........\n");
    EXPECT_EQ(Count(Art(Paint(*sb, false), t + 1, 1, 11, 11, kBlack)), 0) << "no dots while inactive";
}

TEST_F(Painters, HeldArrowIsFlatWithItsGlyphOnePixelDownRight)
{
    comp::TScrollBar* sb = AddScrollBar();
    const std::string up = Art(Paint(*sb), kRightArrow + 2, 2, 9, 9, kBlack);
    sb->MouseDown(kRightArrow + 6, 6);
    const Framebuffer held = Paint(*sb);
    for (int j = 0; j < kBar; ++j)
        for (int i = 0; i < kBar; ++i) {
            const bool ring = i == 0 || j == 0 || i == kBar - 1 || j == kBar - 1;
            const Pixel got = held.At(kRightArrow + i, j);
            ASSERT_TRUE(ring ? got == kShadow : got == kFace || got == kBlack) << i << "," << j;
        }
    EXPECT_EQ(Art(held, kRightArrow + 3, 3, 9, 9, kBlack), up);
    EXPECT_TRUE(IsRaisedRegion(held, 0, kBar, true)) << "the other arrow stays up";
    sb->MouseMove(kRightArrow - 30, 6);
    EXPECT_TRUE(IsRaisedRegion(Paint(*sb), kRightArrow, kBar, true)) << "pops up when the pointer leaves";
}

TEST_F(Painters, HeldTrackDarkensBetweenThumbAndArrowOnly)
{
    comp::TScrollBar* sb = AddScrollBar();
    sb->MouseDown(150, 6);
    ASSERT_EQ(sb->Position(), 25);
    const int t = ThumbLeftFor(25);
    const Framebuffer held = Paint(*sb);
    EXPECT_TRUE(IsDither(held, kBar, t, kHighlight, kFace)) << "the other side stays light";
    EXPECT_TRUE(IsDither(held, t + kBar, kRightArrow, kBlack, kDkShadow)) << "the held side is dark";
}

TEST_F(Painters, ScrollBarTooShortForAThumbShowsNone)
{
    comp::TScrollBar* sb = AddScrollBar();
    sb->SetBounds(7, 228, 3 * kBar - 1, kBar);
    const Framebuffer fb = Paint(*sb);
    EXPECT_TRUE(IsDither(fb, kBar, 2 * kBar - 1, kHighlight, kFace));
    EXPECT_TRUE(IsRaisedRegion(fb, 2 * kBar - 1, kBar, true));
}

// ------------------------------------------------------------------------------- check box

TEST_F(Painters, CheckBoxIsItsColourAroundASunkenWhiteBox)
{
    const Framebuffer fb = Paint(*AddCheckBox());
    // The box, 13 px at the left, vertically centred: grey over dark grey at the top left,
    // white over light grey at the bottom right, white inside.
    const auto lines = [](const std::string& first, const std::string& middle, int n, const std::string& last) {
        std::string out = first + "\n";
        for (int i = 0; i < n; ++i)
            out += middle + "\n";
        return out + last + "\n";
    };
    EXPECT_EQ(Art(fb, 0, 2, 13, 13, kShadow), lines("############.", "#............", 11, "............."));
    EXPECT_EQ(Art(fb, 1, 3, 11, 11, kDkShadow), lines("##########.", "#..........", 9, "..........."));
    EXPECT_EQ(Art(fb, 0, 2, 13, 13, kHighlight).substr(14 * 12), "#############\n") << "white along the bottom";
    EXPECT_EQ(Count(Art(fb, 2, 4, 9, 9, kWhite)), 81);
    EXPECT_EQ(Count(Art(fb, 0, 0, 129, 2, kRed)), 2 * 129) << "the strip's colour above the box";
    EXPECT_EQ(Count(Art(fb, 120, 0, 9, 17, kRed)), 9 * 17) << "and right of the caption";
}

TEST_F(Painters, CheckedBoxShowsTheClassicTick)
{
    comp::TCheckBox* cb = AddCheckBox();
    cb->SetChecked(true);
    const Framebuffer fb = Paint(*cb);
    EXPECT_EQ(Art(fb, 2, 4, 9, 9, kBlack),
              ".........\n.......#.\n......##.\n.#...###.\n.##.###..\n.#####...\n..###....\n...#.....\n.........\n");
    EXPECT_EQ(Count(Art(fb, 2, 4, 9, 9, kWhite)), 81 - 21);
}

TEST_F(Painters, HeldCheckBoxGreysTheBoxAndDotsTheCaptionInTheStripsInverse)
{
    comp::TCheckBox* cb = AddCheckBox();
    cb->MouseDown(40, 8);
    const Framebuffer held = Paint(*cb);
    EXPECT_EQ(Count(Art(held, 2, 4, 9, 9, kFace)), 81);
    const render::TextSize text = render::ClassicFont::Get(-10, false).Measure("Автоувеличение");
    const int left = 17 - 1, top = 2 - 1, w = text.width + 2, h = text.height + 2;
    const Pixel cyan = render::MakePixel(0, 255, 255);
    EXPECT_EQ(held.At(left, top), cyan);
    EXPECT_EQ(held.At(left + 1, top), kRed);
    EXPECT_EQ(held.At(left, top + 2), cyan);
    EXPECT_EQ(Count(Art(held, 0, 0, 129, 17, cyan)), (2 * w + 2 * h - 4 + 1) / 2);
}

// ---------------------------------------------------------------------------------- button

TEST_F(Painters, ButtonGetsTheBlackDefaultFrameOnlyWithTheFocus)
{
    comp::TButton* b = AddButton();
    Framebuffer fb = Paint(*b);
    EXPECT_EQ(Count(Art(fb, 0, 0, 225, 1, kHighlight)), 224) << "plain: white top edge";
    EXPECT_EQ(fb.At(224, 0), kDkShadow);
    EXPECT_EQ(fb.At(4, 4), kFace) << "no focus dots";

    b->SetFocus();
    fb = Paint(*b);
    EXPECT_EQ(Count(Art(fb, 0, 0, 225, 1, kBlack)), 225);
    EXPECT_EQ(Count(Art(fb, 0, 24, 225, 1, kBlack)), 225);
    EXPECT_EQ(fb.At(1, 1), kHighlight) << "the bevel one pixel in";
    EXPECT_EQ(fb.At(222, 22), kShadow);
    const Pixel dot = render::Inverse(kFace);
    EXPECT_EQ(fb.At(4, 4), dot);
    EXPECT_EQ(fb.At(5, 4), kFace);
    EXPECT_EQ(fb.At(6, 4), dot);

    const Framebuffer inactive = Paint(*b, false);
    EXPECT_EQ(inactive.At(0, 0), kHighlight) << "the focus left with the activation";
    EXPECT_EQ(inactive.At(4, 4), kFace);
}

TEST_F(Painters, HeldButtonIsFlatWithTheCaptionOnePixelDownRight)
{
    comp::TButton* b = AddButton();
    const Framebuffer up = Paint(*b);
    b->MouseDown(100, 12);
    const Framebuffer held = Paint(*b);
    EXPECT_EQ(Count(Art(held, 0, 0, 225, 1, kBlack)), 225);
    EXPECT_EQ(Count(Art(held, 1, 1, 223, 1, kShadow)), 223);
    EXPECT_EQ(held.At(2, 2), kFace) << "flat: no bevel inside the grey frame";
    EXPECT_EQ(Art(held, 6, 6, 213, 13, kBlack), Art(up, 5, 5, 213, 13, kBlack)) << "the caption moved by 1, 1";
}

TEST_F(Painters, DisabledControlsAreEngravedAndShowNoThumb)
{
    comp::TCheckBox* cb = AddCheckBox();
    comp::TScrollBar* sb = AddScrollBar();
    sb->SetPosition(128);
    cb->SetEnabled(false);
    sb->SetEnabled(false);
    const Framebuffer box = Paint(*cb);
    EXPECT_EQ(Count(Art(box, 2, 4, 9, 9, kFace)), 81) << "a disabled box is grey inside";
    EXPECT_EQ(Count(Art(box, 13, 0, 116, 17, kBlack)), 0) << "no black caption";
    const long grey = Count(Art(box, 13, 0, 116, 17, kShadow)), white = Count(Art(box, 13, 0, 116, 17, kHighlight));
    EXPECT_GT(grey, 0);
    EXPECT_GT(white, 0) << "the white copy shows below and right of the grey one";
    const Framebuffer bar = Paint(*sb);
    EXPECT_TRUE(IsDither(bar, kBar, kRightArrow, kHighlight, kFace)) << "no thumb";
    EXPECT_EQ(Count(Art(bar, 2, 2, 9, 9, kBlack)), 0) << "grey arrows";
    EXPECT_EQ(bar.At(4, 6), kShadow);
    EXPECT_EQ(bar.At(5, 7), kShadow);
}

// ---------------------------------------------------------------------------- opaque claim

struct CoverCase {
    const char* name;
    std::function<comp::TControl*(Painters&)> make;
};

class PaintersCover : public Painters, public testing::WithParamInterface<CoverCase> {
public:
    comp::TScrollBar* Bar() { return AddScrollBar(); }
    comp::TCheckBox* Box() { return AddCheckBox(); }
    comp::TButton* Button() { return AddButton(); }
};
void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.name; }

// The form painter paints nothing under a windowed control: each must cover every pixel of
// its rectangle, in every state.
TEST_P(PaintersCover, EveryPixelOfTheRectangle)
{
    comp::TControl* c = GetParam().make(*this);
    const Framebuffer fb = Paint(*c);
    EXPECT_EQ(std::count(fb.Data(), fb.Data() + fb.Width() * fb.Height(), kSentinel), 0);
    render::CircleCache circles;
    EXPECT_EQ(render::MakePainter(*c, circles)->OpaqueRect(), c->BoundsRect());
}

INSTANTIATE_TEST_SUITE_P(
    States, PaintersCover,
    testing::Values(CoverCase{"ScrollBar", [](Painters& p) { return static_cast<PaintersCover&>(p).Bar(); }},
                    CoverCase{"HeldTrackBar", [](Painters& p) {
                                  comp::TScrollBar* b = static_cast<PaintersCover&>(p).Bar();
                                  b->MouseDown(100, 6);
                                  return b;
                              }},
                    CoverCase{"DisabledBar", [](Painters& p) {
                                  comp::TScrollBar* b = static_cast<PaintersCover&>(p).Bar();
                                  b->SetEnabled(false);
                                  return b;
                              }},
                    CoverCase{"CheckBox", [](Painters& p) { return static_cast<PaintersCover&>(p).Box(); }},
                    CoverCase{"Button", [](Painters& p) { return static_cast<PaintersCover&>(p).Button(); }},
                    CoverCase{"DefaultButton", [](Painters& p) {
                                  comp::TButton* b = static_cast<PaintersCover&>(p).Button();
                                  b->SetFocus();
                                  return b;
                              }},
                    CoverCase{"HeldButton", [](Painters& p) {
                                  comp::TButton* b = static_cast<PaintersCover&>(p).Button();
                                  b->MouseDown(5, 5);
                                  return b;
                              }}),
    testing_support::RowName{});

} // namespace
