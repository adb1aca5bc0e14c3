// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as it is painted: built from the embedded form description on Qt's offscreen
// platform and rendered to an image, pixel by pixel where the layout fixes pixels.
#include <QApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include "components/ExtCtrls.h"
#include "qt/FormWindow.h"
#include "qt/QtPlatform.h"
#include "qt/Program.h"
#include "support/RowName.h"

using namespace comp;

namespace {

using testing_support::PrintTo;

struct Rgb {
    int r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
std::ostream& operator<<(std::ostream& o, const Rgb& c) { return o << "(" << c.r << "," << c.g << "," << c.b << ")"; }

Rgb At(const QImage& img, int x, int y)
{
    const QRgb p = img.pixel(x, y);
    return {qRed(p), qGreen(p), qBlue(p)};
}

constexpr Rgb Black{0, 0, 0};
constexpr Rgb WindowColour{215, 228, 242};

class Window : public testing::Test {
protected:
    void SetUp() override
    {
        SetPlatform(&platform);
        RedValue = GreenValue = BlueValue = 0;
        form = qt::CreateMainForm(qt::EmbeddedFormText(), qt::EmbeddedResources(), 0);
        Application().SetMainForm(form.get());
        window = std::make_unique<qt::FormWindow>(form.get());
    }
    void TearDown() override
    {
        window.reset();
        Application().SetMainForm(nullptr);
        form.reset();
        SetPlatform(nullptr);
    }
    QImage Shot() { return window->Render(); }

    qt::QtPlatform platform;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<qt::FormWindow> window;
};

struct Placement {
    const char* name;
    int left, top, width, height;
};

class Layout : public Window, public testing::WithParamInterface<Placement> {};

TEST_P(Layout, ControlSitsAtItsPlace)
{
    const Placement& p = GetParam();
    auto* c = dynamic_cast<TControl*>(form->FindComponent(p.name));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->BoundsRect(), (TRect{p.left, p.top, p.left + p.width, p.top + p.height}));
    // A press in the middle of a windowed control reaches it.
    if (auto* w = dynamic_cast<TWinControl*>(c)) {
        EXPECT_EQ(window->Host().ControlAt(p.left + p.width / 2, p.top + p.height / 2), w);
    }
}

INSTANTIATE_TEST_SUITE_P(
    AtStart, Layout,
    testing::Values(Placement{"Label3", 247, 280, 46, 20}, Placement{"Image1", 13, 7, 267, 208},
                    Placement{"Label4", 78, 39, 137, 105}, Placement{"Label7", 332, 280, 11, 20},
                    Placement{"Label10", 299, 280, 9, 20}, Placement{"Label14", 351, 293, 15, 13},
                    Placement{"Label16", 280, 293, 15, 13}, Placement{"Image2", 286, 7, 118, 208},
                    Placement{"Label5", 332, 221, 11, 20}, Placement{"Label1", 247, 221, 46, 20},
                    Placement{"Label11", 280, 234, 15, 13}, Placement{"Label12", 351, 234, 15, 13},
                    Placement{"Label8", 299, 221, 11, 20}, Placement{"Label2", 247, 247, 46, 20},
                    Placement{"Label15", 280, 260, 15, 13}, Placement{"Label9", 299, 247, 11, 20},
                    Placement{"Label6", 332, 247, 11, 20}, Placement{"Label13", 351, 260, 15, 13},
                    Placement{"Shape1", 345, 13, 33, 33}, Placement{"Shape2", 299, 46, 33, 39},
                    Placement{"Shape3", 338, 46, 33, 39}, Placement{"ScrollBar1", 7, 228, 228, 13},
                    Placement{"ScrollBar2", 7, 254, 228, 13}, Placement{"ScrollBar3", 7, 280, 228, 13},
                    Placement{"CheckBox1", 376, 224, 129, 17}, Placement{"CheckBox2", 376, 256, 129, 17},
                    Placement{"CheckBox3", 376, 288, 129, 17}, Placement{"CheckBox4", 8, 320, 225, 25},
                    Placement{"Button1", 8, 352, 225, 25}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(Window, ClientAreaAndFrame)
{
    EXPECT_EQ(window->size(), QSize(514, 394));
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "fixed size";
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Цветовая модель RGB"));
    EXPECT_EQ(window->pos(), QPoint(223, 115));
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(form->EffectiveBorderIcons(), unsigned(biSystemMenu));
}

TEST_F(Window, BareWindowShowsTheWindowColour)
{
    const QImage img = Shot();
    EXPECT_EQ(At(img, 450, 100), WindowColour);
    EXPECT_EQ(At(img, 300, 380), WindowColour);
    EXPECT_EQ(At(img, 2, 2), WindowColour);
}

TEST_F(Window, ColourScreenCoversTheMonitorsScreenOnly)
{
    const QImage img = Shot();
    for (int y = 39; y < 144; ++y)
        for (int x = 78; x < 215; ++x)
            ASSERT_EQ(At(img, x, y), Black) << x << "," << y;
    // The bezel shows around it: beige, lighter than the screen, on all four sides.
    for (auto [x, y] : {std::pair{70, 90}, std::pair{222, 90}, std::pair{146, 28}, std::pair{146, 150}}) {
        const Rgb c = At(img, x, y);
        EXPECT_GT(c.r, 150) << x << "," << y << " " << c;
        EXPECT_GE(c.r, c.b) << x << "," << y << " " << c;
    }
}

TEST_F(Window, DotsAreBlackDiscsWithTheMagnifierInTheirCorners)
{
    const QImage img = Shot();
    EXPECT_EQ(At(img, 345 + 16, 13 + 16), Black);
    EXPECT_EQ(At(img, 345 + 16, 13), Black) << "top of the rim";
    EXPECT_NE(At(img, 345, 13), Black) << "corner shows the picture";
    // Shape2 and Shape3: 33-pixel circles with three free rows above and below.
    for (int left : {299, 338}) {
        for (int y : {46, 47, 48, 82, 83, 84})
            EXPECT_NE(At(img, left + 16, y), Black) << left << "," << y;
        EXPECT_EQ(At(img, left + 16, 49), Black) << "top of the rim";
        EXPECT_EQ(At(img, left + 16, 81), Black) << "bottom of the rim";
        EXPECT_EQ(At(img, left, 65), Black) << "left of the rim";
        EXPECT_EQ(At(img, left + 32, 65), Black) << "right of the rim";
    }
}

TEST_F(Window, DotTakesItsBrushColourInsideAndKeepsItsRim)
{
    form->ScrollBar1->SetPosition(255);
    form->ScrollBar3->SetPosition(128);
    const QImage img = Shot();
    EXPECT_EQ(At(img, 361, 29), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(img, 361, 13), Black);
    EXPECT_EQ(At(img, 338 + 16, 65), (Rgb{0, 0, 128}));
    EXPECT_EQ(At(img, 100, 100), (Rgb{255, 0, 128})) << "colour screen shows the mix";
}

TEST_F(Window, HexLabelGrowsUnderItsBaseLabelAndGivesTheStripBack)
{
    const QImage before = Shot();
    form->ScrollBar1->SetPosition(255);
    EXPECT_EQ(form->Label5->BoundsRect(), (TRect{332, 221, 355, 241}));
    const QImage wide = Shot();
    // The "16" label lies over the lower right end of "FF": those pixels are as the "16" label
    // paints them, the same as before the text grew.
    for (int y = 234; y < 241; ++y)
        for (int x = 351; x < 355; ++x)
            EXPECT_EQ(At(wide, x, y), At(before, x, y)) << x << "," << y;
    bool inkAbove = false;
    for (int y = 221; y < 234; ++y)
        for (int x = 343; x < 351; ++x)
            inkAbove |= At(wide, x, y) == (Rgb{255, 0, 0});
    EXPECT_TRUE(inkAbove) << "the second F is drawn right of the old width";

    form->ScrollBar1->SetPosition(0);
    EXPECT_EQ(form->Label5->Width(), 11);
    const QImage after = Shot();
    for (int y = 221; y < 241; ++y)
        for (int x = 332; x < 360; ++x)
            ASSERT_EQ(At(after, x, y), At(before, x, y)) << x << "," << y;
}

TEST_F(Window, DecimalLabelsKeepTheirSizeWithTextAtTopLeft)
{
    for (int v : {0, 7, 128, 255}) {
        form->ScrollBar2->SetPosition(v);
        EXPECT_EQ(form->Label2->Width(), 46);
        EXPECT_EQ(form->Label2->Height(), 20);
    }
    const QImage img = Shot();
    // "255" in bold lime starts at the label's left edge.
    bool inkAtLeft = false;
    for (int y = 247; y < 267; ++y)
        inkAtLeft |= At(img, 247, y) == (Rgb{0, 255, 0}) || At(img, 248, y) == (Rgb{0, 255, 0});
    EXPECT_TRUE(inkAtLeft);
}

TEST_F(Window, BlueEqualsIsRegularAndNarrower)
{
    EXPECT_EQ(form->Label10->Width(), 9);
    EXPECT_EQ(form->Label8->Width(), 11);
    EXPECT_EQ(form->Label9->Width(), 11);
    EXPECT_FALSE(form->Label10->Font().Bold());
}

struct Strip {
    const char* name;
    QRect rect;
    Rgb colour;
};

class CheckBoxStrip : public Window, public testing::WithParamInterface<Strip> {};

TEST_P(CheckBoxStrip, FillsItsWholeRectangleWithItsColour)
{
    const QImage img = Shot();
    const QRect r = GetParam().rect;
    // Right of the caption and along the top and bottom rows, the strip is in its own colour.
    for (int x = r.right() - 10; x <= r.right(); ++x)
        for (int y = r.top(); y <= r.bottom(); ++y)
            ASSERT_EQ(At(img, x, y), GetParam().colour) << x << "," << y;
    for (int x = r.left(); x <= r.right(); ++x) {
        ASSERT_EQ(At(img, x, r.top()), GetParam().colour) << x;
        ASSERT_EQ(At(img, x, r.bottom()), GetParam().colour) << x;
    }
    // The caption is in the window's text colour, not in the row colour.
    bool blackInk = false;
    for (int x = r.left() + 17; x < r.left() + 80; ++x)
        for (int y = r.top(); y <= r.bottom(); ++y)
            blackInk |= At(img, x, y) == Black;
    EXPECT_TRUE(blackInk);
}

INSTANTIATE_TEST_SUITE_P(Switches, CheckBoxStrip,
                         testing::Values(Strip{"red", QRect(376, 224, 129, 17), {255, 0, 0}},
                                         Strip{"green", QRect(376, 256, 129, 17), {0, 255, 0}},
                                         Strip{"blue", QRect(376, 288, 129, 17), {0, 0, 255}},
                                         Strip{"grey_shades", QRect(8, 320, 225, 25), {244, 247, 252}}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Window, SlidersHaveASunkenFrameJustOutside)
{
    const QImage img = Shot();
    const Rgb shadow{160, 160, 160}, light{255, 255, 255};
    for (int top : {228, 254, 280}) {
        for (int x = 6; x <= 234; ++x)
            ASSERT_EQ(At(img, x, top - 1), shadow) << x;
        for (int y = top - 1; y <= top + 12; ++y)
            ASSERT_EQ(At(img, 6, y), shadow) << y;
        for (int y = top; y <= top + 13; ++y)
            ASSERT_EQ(At(img, 235, y), light) << y;
        for (int x = 7; x <= 235; ++x)
            ASSERT_EQ(At(img, x, top + 13), light) << x;
    }
}

TEST_F(Window, PointerIsTheHandOverSlidersOnly)
{
    window->show();
    const auto over = [this](const TControl* c) {
        QTest::mouseMove(window.get(), qt::FormWindow::RectOf(c).center());
        return window->cursor().shape();
    };
    for (TScrollBar* s : {form->ScrollBar1, form->ScrollBar2, form->ScrollBar3}) {
        EXPECT_EQ(over(s), Qt::PointingHandCursor) << s->Name();
        EXPECT_EQ(over(form->Image1), Qt::ArrowCursor);
    }
    for (TControl* c : std::initializer_list<TControl*>{form->CheckBox1, form->CheckBox4, form->Button1, form->Label4})
        EXPECT_EQ(over(c), Qt::ArrowCursor) << c->Name();
}

// The window shows the host's framebuffer as it is: what Qt paints on screen is the renderer's
// picture of the same state, pixel for pixel (the pixels themselves are the renderer's tests).
TEST_F(Window, ShowsTheRenderersPictureUnchanged)
{
    window->show();
    form->ScrollBar1->SetPosition(200);
    form->CheckBox2->SetChecked(true);
    form->Button1->SetFocus();
    QApplication::processEvents();
    const QImage onScreen = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    render::Framebuffer fb(form->ClientWidth(), form->ClientHeight());
    render::FormPainter painter(*form);
    painter.SetOptions(window->Host().Painter().Options());
    painter.Paint(fb, {0, 0, fb.Width(), fb.Height()});
    ASSERT_EQ(onScreen.size(), QSize(fb.Width(), fb.Height()));
    for (int y = 0; y < fb.Height(); ++y)
        for (int x = 0; x < fb.Width(); ++x)
            ASSERT_EQ(onScreen.pixel(x, y), fb.At(x, y)) << x << "," << y;
}

TEST_F(Window, PicturesAreDecodedOnceWhileTheWindowIsBuilt)
{
    const unsigned decoded = TJPEGImage::DecodeCount();
    Shot();
    form->ScrollBar1->SetPosition(9);
    Shot();
    EXPECT_EQ(TJPEGImage::DecodeCount(), decoded);
}

TEST_F(Window, OneStepRepaintsOnlyWhatChanged)
{
    window->show();
    QApplication::processEvents();
    window->TakePaintedPixels();
    window->Host().InvalidateAll(); // everything once, for scale
    window->repaint();
    const long long whole = window->TakePaintedPixels();
    form->ScrollBar1->SetPosition(1);
    QApplication::processEvents();
    const long long step = window->TakePaintedPixels();
    // Label4 137x105, Label1 46x20, Label5 11x20, Shape1 33x33, the slider 228x13.
    EXPECT_GT(step, 0);
    EXPECT_LE(step, 137 * 105 + 46 * 20 + 11 * 20 + 33 * 33 + 228 * 13 + 50);
    EXPECT_LT(step * 5, whole);
}

// The pictures look as Qt's nearest-neighbour scaling of the decoded pictures, at any density.
class StretchedPicture : public testing::TestWithParam<int> {};

TEST_P(StretchedPicture, IsQtsFastScalingOfTheDecodedPicture)
{
    qt::QtPlatform platform;
    SetPlatform(&platform);
    RedValue = GreenValue = BlueValue = 0;
    auto form = qt::CreateMainForm(qt::EmbeddedFormText(), qt::EmbeddedResources(), GetParam());
    Application().SetMainForm(form.get());
    // Nothing over the pictures.
    for (TControl* c : form->Controls())
        if (!dynamic_cast<TImage*>(c))
            c->SetVisible(false);
    {
        qt::FormWindow window(form.get());
        const QImage shot = window.Render();
        for (TImage* image : {form->Image1, form->Image2}) {
            const DecodedImage& d = image->Picture()->Graphic()->Image();
            const QImage expected = QImage(d.rgb.data(), d.width, d.height, d.width * 3, QImage::Format_RGB888)
                                        .scaled(image->Width(), image->Height(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                        .convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(shot.copy(image->Left(), image->Top(), image->Width(), image->Height()), expected)
                << image->Name() << " at " << GetParam() << " ppi";
        }
    }
    Application().SetMainForm(nullptr);
    form.reset();
    SetPlatform(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Densities, StretchedPicture, testing::Values(96, 120, 144, 192),
                         [](const auto& row) { return std::to_string(row.param) + "ppi"; });

} // namespace
