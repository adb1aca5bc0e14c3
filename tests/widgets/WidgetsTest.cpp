// SPDX-License-Identifier: GPL-3.0-or-later
// The widgets of the windowed controls: the classic pixels they paint from the component's
// state, and the input they hand back (through the form, on the virtual clock).
#include "components/qt/widgets/Widgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "components/Forms.h"
#include "components/StdCtrls.h"
#include "components/qt/font/ClassicFont.h"
#include "components/qt/widgets/Input.h"

namespace {

using comp::qt::ClassicFont;
using comp::qt::ControlWidgetOf;
using comp::qt::CreateControlWidget;

QRgb Px(comp::TColor c)
{
    const comp::TRgb t = comp::ColorToRGB(c);
    return qRgb(t.r, t.g, t.b);
}

const QRgb kFace = Px(comp::clBtnFace);
const QRgb kShadow = Px(comp::clBtnShadow);
const QRgb kHighlight = Px(comp::clBtnHighlight);
const QRgb kDkShadow = Px(comp::cl3DDkShadow);
const QRgb kLight = Px(comp::cl3DLight);
const QRgb kWhite = Px(comp::clWindow);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kRed = qRgb(255, 0, 0);

// The real window's sliders: 228 x 13, 0..255, a page of 25; arrows and thumb 13 px square.
constexpr int kBarWidth = 228;
constexpr int kBar = 13;
constexpr int kRightArrow = kBarWidth - kBar;
constexpr int kTravel = kBarWidth - 3 * kBar; // 189

int ThumbLeftFor(int v) { return kBar + v * kTravel / 255; }

// '#' where the region has colour `ink`, '.' elsewhere, one text line per row.
std::string Art(const QImage& img, const QRect& r, QRgb ink)
{
    std::string s;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            s += img.pixel(x, y) == ink ? '#' : '.';
        s += '\n';
    }
    return s;
}

std::string Hex(QRgb c)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06X", c & 0xFFFFFF);
    return buf;
}

// Every pixel of `r` in `img` equals the same pixel of `expected`.
testing::AssertionResult SameRegion(const QImage& img, const QImage& expected, const QRect& r)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixel(x, y) != expected.pixel(x, y))
                return testing::AssertionFailure() << "pixel " << x << "," << y << " is " << Hex(img.pixel(x, y))
                                                   << ", expected " << Hex(expected.pixel(x, y));
    return testing::AssertionSuccess();
}

// A classic raised scroll-bar part (arrow button or thumb) of size s at x0: light outer ring
// with a dark bottom-right, white inner ring with a grey bottom-right, face inside (where an
// arrow may carry black glyph pixels).
testing::AssertionResult IsRaisedPart(const QImage& img, int x0, int s, bool glyphInside)
{
    for (int j = 0; j < s; ++j) {
        for (int i = 0; i < s; ++i) {
            QRgb want;
            if (i == s - 1 || j == s - 1)
                want = kDkShadow;
            else if (i == 0 || j == 0)
                want = kLight;
            else if (i == s - 2 || j == s - 2)
                want = kShadow;
            else if (i == 1 || j == 1)
                want = kHighlight;
            else
                want = kFace;
            const QRgb got = img.pixel(x0 + i, j);
            if (got != want && !(glyphInside && want == kFace && got == kBlack))
                return testing::AssertionFailure() << "pixel " << x0 + i << "," << j << " is " << Hex(got)
                                                   << ", a raised part wants " << Hex(want);
        }
    }
    return testing::AssertionSuccess();
}

// The track's light dither, or its dark held form, over columns [from, to).
testing::AssertionResult IsDither(const QImage& img, int from, int to, QRgb even, QRgb odd)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = from; x < to; ++x) {
            const QRgb want = (x + y) % 2 == 0 ? even : odd;
            if (img.pixel(x, y) != want)
                return testing::AssertionFailure() << "track pixel " << x << "," << y << " is " << Hex(img.pixel(x, y))
                                                   << ", expected " << Hex(want);
        }
    return testing::AssertionSuccess();
}

// A plain form with controls laid out like the real window, their widgets under one parent,
// the headless platform's virtual clock driving the repeat timers, and a log of the handlers.
class WidgetsTest : public testing::Test {
protected:
    WidgetsTest()
    {
        comp::SetPlatform(&platform);
        form = std::make_unique<comp::TForm>(nullptr);
        form->Font().SetHeight(-10);
        host = std::make_unique<QWidget>();
        host->resize(520, 400);
    }
    ~WidgetsTest() override
    {
        host.reset();
        form.reset();
        comp::SetPlatform(nullptr);
    }

    comp::TScrollBar* AddScrollBar(int top = 228)
    {
        auto* sb = new comp::TScrollBar(form.get());
        sb->SetBounds(7, top, kBarWidth, kBar);
        sb->SetMax(255);
        sb->SetLargeChange(25);
        sb->SetTabOrder(nextTab++);
        sb->OnChange = [this, sb](comp::TObject*) { log.push_back("change " + std::to_string(sb->Position())); };
        return sb;
    }
    comp::TCheckBox* AddCheckBox(int top = 224)
    {
        auto* cb = new comp::TCheckBox(form.get());
        cb->SetBounds(376, top, 129, 17);
        cb->SetCaption("Автоувеличение");
        cb->SetColor(comp::clRed);
        cb->SetTabOrder(nextTab++);
        cb->OnClick = [this, cb](comp::TObject*) { log.push_back(cb->Checked() ? "checked" : "unchecked"); };
        return cb;
    }
    comp::TButton* AddButton(int top = 352)
    {
        auto* b = new comp::TButton(form.get());
        b->SetBounds(8, top, 225, 25);
        b->SetCaption("Автовозвращение");
        b->SetTabOrder(nextTab++);
        b->OnClick = [this](comp::TObject*) { log.push_back("click"); };
        return b;
    }
    QWidget* WidgetFor(comp::TWinControl* control)
    {
        QWidget* w = CreateControlWidget(control, host.get());
        host->show();
        return w;
    }
    static QImage Grab(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

    comp::HeadlessPlatform platform;
    std::unique_ptr<comp::TForm> form;
    std::unique_ptr<QWidget> host;
    std::vector<std::string> log;
    int nextTab = 0;
};

using Log = std::vector<std::string>;

// ------------------------------------------------------------------------------ scroll bar look

struct ThumbCase {
    const char* name;
    int position;
};

class ScrollBarGeometry : public WidgetsTest, public testing::WithParamInterface<ThumbCase> {};

TEST_P(ScrollBarGeometry, ArrowsThumbAndDitheredTrackSitEdgeToEdge)
{
    comp::TScrollBar* sb = AddScrollBar();
    sb->SetPosition(GetParam().position);
    QWidget* w = WidgetFor(sb);
    const QImage img = Grab(w);
    ASSERT_EQ(img.size(), QSize(kBarWidth, kBar));

    const int thumb = ThumbLeftFor(GetParam().position);
    EXPECT_TRUE(IsRaisedPart(img, 0, kBar, true)) << "left arrow";
    EXPECT_TRUE(IsRaisedPart(img, kRightArrow, kBar, true)) << "right arrow";
    EXPECT_TRUE(IsRaisedPart(img, thumb, kBar, false)) << "thumb at " << thumb;
    EXPECT_TRUE(IsDither(img, kBar, thumb, kHighlight, kFace)) << "track left of the thumb";
    EXPECT_TRUE(IsDither(img, thumb + kBar, kRightArrow, kHighlight, kFace)) << "track right of the thumb";
}

INSTANTIATE_TEST_SUITE_P(Positions, ScrollBarGeometry,
                         testing::Values(ThumbCase{"AtMin", 0}, ThumbCase{"Middle", 128}, ThumbCase{"AtMax", 255}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(WidgetsTest, ArrowGlyphsAreMirroredTrianglesFourPixelsDeep)
{
    QWidget* w = WidgetFor(AddScrollBar());
    const QImage img = Grab(w);
    EXPECT_EQ(Art(img, QRect(2, 2, 9, 9), kBlack),
              ".........\n"
              ".....#...\n"
              "....##...\n"
              "...###...\n"
              "..####...\n"
              "...###...\n"
              "....##...\n"
              ".....#...\n"
              ".........\n");
    EXPECT_EQ(Art(img, QRect(kRightArrow + 2, 2, 9, 9), kBlack),
              ".........\n"
              "...#.....\n"
              "...##....\n"
              "...###...\n"
              "...####..\n"
              "...###...\n"
              "...##....\n"
              "...#.....\n"
              ".........\n");
}

TEST_F(WidgetsTest, ScrollBarShowsNoThumbWhenTooShortForOne)
{
    comp::TScrollBar* sb = AddScrollBar();
    sb->SetBounds(7, 228, 2 * kBar + kBar - 1, kBar); // one pixel short of room for the thumb
    const QImage img = Grab(WidgetFor(sb));
    EXPECT_TRUE(IsDither(img, kBar, 2 * kBar - 1, kHighlight, kFace));
    EXPECT_TRUE(IsRaisedPart(img, 2 * kBar - 1, kBar, true)) << "right arrow";
}

TEST_F(WidgetsTest, FocusedScrollBarDotsTheThumbTwoPixelsIn)
{
    comp::TScrollBar* sb = AddScrollBar();
    sb->SetPosition(128);
    QWidget* w = WidgetFor(sb);
    const int t = ThumbLeftFor(128);
    const QRect inside(t + 1, 1, kBar - 2, kBar - 2);
    EXPECT_EQ(Art(Grab(w), inside, kBlack).find('#'), std::string::npos) << "no dots without the focus";

    sb->SetFocus();
    EXPECT_EQ(Art(Grab(w), inside, kBlack),
              "...........\n"
              ".#.#.#.#.#.\n"
              "...........\n"
              ".#.......#.\n"
              "...........\n"
              ".#.......#.\n"
              "...........\n"
              ".#.......#.\n"
              "...........\n"
              ".#.#.#.#.#.\n"
              "...........\n");
    EXPECT_TRUE(IsRaisedPart(Grab(w), t, kBar, true)) << "the bevel stays whole";
}

// A held arrow: one grey frame, face inside, black glyph pixels only.
testing::AssertionResult IsFlatPart(const QImage& img, int x0, int s)
{
    for (int j = 0; j < s; ++j)
        for (int i = 0; i < s; ++i) {
            const bool ring = i == 0 || j == 0 || i == s - 1 || j == s - 1;
            const QRgb got = img.pixel(x0 + i, j);
            if (ring ? got != kShadow : got != kFace && got != kBlack)
                return testing::AssertionFailure() << "pixel " << x0 + i << "," << j << " is " << Hex(got);
        }
    return testing::AssertionSuccess();
}

TEST_F(WidgetsTest, HeldArrowLooksFlatWithItsGlyphOnePixelDownRight)
{
    comp::TScrollBar* sb = AddScrollBar();
    QWidget* w = WidgetFor(sb);
    const QRect glyphBox(kRightArrow + 2, 2, 9, 9);
    const std::string up = Art(Grab(w), glyphBox, kBlack);

    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(kRightArrow + 6, 6));
    const QImage held = Grab(w);
    EXPECT_TRUE(IsFlatPart(held, kRightArrow, kBar));
    EXPECT_EQ(Art(held, glyphBox.translated(1, 1), kBlack), up);
    const std::string all = Art(held, QRect(kRightArrow, 0, kBar, kBar), kBlack);
    EXPECT_EQ(std::count(all.begin(), all.end(), '#'), 1 + 3 + 5 + 7) << all;
    EXPECT_TRUE(IsRaisedPart(held, 0, kBar, true)) << "the other arrow stays up";

    // Dragged off the arrow it pops up again, and back on it goes down again.
    QTest::mouseMove(w, QPoint(kRightArrow - 30, 6));
    EXPECT_TRUE(IsRaisedPart(Grab(w), kRightArrow, kBar, true));
    QTest::mouseMove(w, QPoint(kRightArrow + 3, 3));
    EXPECT_TRUE(IsFlatPart(Grab(w), kRightArrow, kBar));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(kRightArrow + 3, 3));
    EXPECT_TRUE(IsRaisedPart(Grab(w), kRightArrow, kBar, true));
}

TEST_F(WidgetsTest, HeldTrackDarkensBetweenThumbAndArrowOnly)
{
    comp::TScrollBar* sb = AddScrollBar();
    QWidget* w = WidgetFor(sb);
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(150, 6));
    ASSERT_EQ(sb->Position(), 25);
    const int t = ThumbLeftFor(25);
    const QImage held = Grab(w);
    EXPECT_TRUE(IsDither(held, kBar, t, kHighlight, kFace)) << "the other side stays light";
    EXPECT_TRUE(IsRaisedPart(held, t, kBar, true)) << "with the focus dots of the press";
    EXPECT_TRUE(IsDither(held, t + kBar, kRightArrow, kBlack, kDkShadow)) << "the held side is dark";

    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(150, 6));
    EXPECT_TRUE(IsDither(Grab(w), t + kBar, kRightArrow, kHighlight, kFace));
}

// ----------------------------------------------------------------------------- scroll bar input

TEST_F(WidgetsTest, ClickOnRightArrowStepsOnceAndFocusesTheBar)
{
    comp::TScrollBar* sb = AddScrollBar();
    QWidget* w = WidgetFor(sb);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(kRightArrow + 6, 6));
    platform.timers.Advance(10 * comp::TScrollBar::FirstRepeatMs);
    EXPECT_EQ(TakeLog(), (Log{"change 1"}));
    EXPECT_EQ(form->ActiveControl(), sb);
}

TEST_F(WidgetsTest, HeldRightArrowRepeatsAfterTheFirstDelayThenSteadily)
{
    comp::TScrollBar* sb = AddScrollBar();
    QWidget* w = WidgetFor(sb);
    using comp::TScrollBar;
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(kRightArrow + 6, 6));
    EXPECT_EQ(TakeLog(), (Log{"change 1"}));
    platform.timers.Advance(TScrollBar::FirstRepeatMs - 1);
    EXPECT_EQ(TakeLog(), Log{});
    platform.timers.Advance(1);
    EXPECT_EQ(TakeLog(), (Log{"change 2"}));
    platform.timers.Advance(TScrollBar::RepeatMs - 1);
    EXPECT_EQ(TakeLog(), Log{});
    platform.timers.Advance(1 + 2 * TScrollBar::RepeatMs);
    EXPECT_EQ(TakeLog(), (Log{"change 3", "change 4", "change 5"}));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(kRightArrow + 6, 6));
    platform.timers.Advance(10 * TScrollBar::FirstRepeatMs);
    EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(WidgetsTest, HeldTrackPagesUntilTheThumbReachesThePointer)
{
    comp::TScrollBar* sb = AddScrollBar();
    QWidget* w = WidgetFor(sb);
    const QPoint at(100, 6);
    QTest::mousePress(w, Qt::LeftButton, {}, at);
    EXPECT_EQ(TakeLog(), (Log{"change 25"}));
    platform.timers.Advance(comp::TScrollBar::FirstRepeatMs);
    EXPECT_EQ(TakeLog(), (Log{"change 50"}));
    platform.timers.Advance(20 * comp::TScrollBar::RepeatMs);
    // At 125 the thumb spans 105..117: it has passed the pointer, nothing more comes.
    EXPECT_EQ(TakeLog(), (Log{"change 75", "change 100", "change 125"}));
    QTest::mouseRelease(w, Qt::LeftButton, {}, at);
    EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(WidgetsTest, DraggedThumbReportsEachPositionAndIsDrawnWhereItIs)
{
    comp::TScrollBar* sb = AddScrollBar();
    QWidget* w = WidgetFor(sb);
    const int grab = 6; // pressed 6 px into the thumb
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(kBar + grab, 6));
    QTest::mouseMove(w, QPoint(kBar + 63 + grab, 6));
    EXPECT_TRUE(IsRaisedPart(Grab(w), kBar + 63, kBar, true));
    QTest::mouseMove(w, QPoint(kBar + kTravel + grab, 40)); // off the bar: it keeps following
    QTest::mouseMove(w, QPoint(kBar + kTravel + grab + 30, 6));
    QTest::mouseMove(w, QPoint(-50, 6));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(-50, 6));
    EXPECT_EQ(TakeLog(), (Log{"change 85", "change 255", "change 0"}));
}

struct KeyCase {
    const char* name;
    Qt::Key key;
    int expected;
};

class ScrollBarKeys : public WidgetsTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(ScrollBarKeys, FocusedBarStepsOnceFromTheMiddle)
{
    comp::TScrollBar* sb = AddScrollBar();
    sb->SetPosition(100);
    QWidget* w = WidgetFor(sb);
    sb->SetFocus();
    TakeLog();
    QTest::keyClick(w, GetParam().key);
    EXPECT_EQ(TakeLog(), (Log{"change " + std::to_string(GetParam().expected)}));
}

INSTANTIATE_TEST_SUITE_P(Keys, ScrollBarKeys,
                         testing::Values(KeyCase{"Left", Qt::Key_Left, 99}, KeyCase{"Right", Qt::Key_Right, 101},
                                         KeyCase{"Up", Qt::Key_Up, 99}, KeyCase{"Down", Qt::Key_Down, 101},
                                         KeyCase{"PageUp", Qt::Key_PageUp, 75},
                                         KeyCase{"PageDown", Qt::Key_PageDown, 125},
                                         KeyCase{"Home", Qt::Key_Home, 0}, KeyCase{"End", Qt::Key_End, 255}),
                         [](const auto& row) { return std::string(row.param.name); });

// ------------------------------------------------------------------------------- check box look

// The caption as the window font draws it at x = 17, centred on the line, over the strip colour.
QImage CheckBoxReference(QSize size, const QString& caption, QRgb strip)
{
    QImage ref(size, QImage::Format_RGB32);
    ref.fill(strip);
    const ClassicFont& font = ClassicFont::get(-10, false);
    QPainter p(&ref);
    font.drawText(p, QPoint(17, (size.height() - font.lineHeight()) / 2), caption, QColor(kBlack));
    return ref;
}

TEST_F(WidgetsTest, CheckBoxIsItsColourAroundASunkenWhiteBoxAndTheCaption)
{
    comp::TCheckBox* cb = AddCheckBox();
    const QImage img = Grab(WidgetFor(cb));
    ASSERT_EQ(img.size(), QSize(129, 17));
    // The box, 13 px at the left, vertically centred: grey over dark grey at the top left,
    // white over light grey at the bottom right, white inside.
    EXPECT_EQ(Art(img, QRect(0, 2, 13, 13), kShadow),
              "############.\n"
              "#............\n#............\n#............\n#............\n#............\n#............\n"
              "#............\n#............\n#............\n#............\n#............\n"
              ".............\n");
    // White outer bottom-right, and the white inside.
    EXPECT_EQ(Art(img, QRect(0, 2, 13, 13), kHighlight),
              "............#\n"
              "............#\n"
              "..#########.#\n..#########.#\n..#########.#\n..#########.#\n..#########.#\n"
              "..#########.#\n..#########.#\n..#########.#\n..#########.#\n"
              "............#\n"
              "#############\n");
    EXPECT_EQ(Art(img, QRect(1, 3, 11, 11), kDkShadow),
              "##########.\n"
              "#..........\n#..........\n#..........\n#..........\n#..........\n#..........\n"
              "#..........\n#..........\n#..........\n"
              "...........\n");
    EXPECT_EQ(Art(img, QRect(1, 3, 11, 11), kLight),
              "..........#\n"
              "..........#\n..........#\n..........#\n..........#\n..........#\n..........#\n"
              "..........#\n..........#\n..........#\n"
              "###########\n");
    // Everything right of the box is the strip colour except the caption's own pixels.
    const QImage ref = CheckBoxReference(img.size(), "Автоувеличение", kRed);
    EXPECT_TRUE(SameRegion(img, ref, QRect(13, 0, 129 - 13, 17)));
    EXPECT_TRUE(SameRegion(img, ref, QRect(0, 0, 13, 2))) << "above the box";
    EXPECT_TRUE(SameRegion(img, ref, QRect(0, 15, 13, 2))) << "below the box";
}

TEST_F(WidgetsTest, CheckedBoxShowsTheClassicTick)
{
    comp::TCheckBox* cb = AddCheckBox();
    cb->SetChecked(true);
    const QImage img = Grab(WidgetFor(cb));
    EXPECT_EQ(Art(img, QRect(2, 4, 9, 9), kBlack),
              ".........\n"
              ".......#.\n"
              "......##.\n"
              ".#...###.\n"
              ".##.###..\n"
              ".#####...\n"
              "..###....\n"
              "...#.....\n"
              ".........\n");
    const std::string white = Art(img, QRect(2, 4, 9, 9), kWhite);
    EXPECT_EQ(std::count(white.begin(), white.end(), '#'), 81 - 21) << "the rest of the box stays white";
}

TEST_F(WidgetsTest, HeldCheckBoxGreysTheBoxAndFocusDotsTheCaption)
{
    comp::TCheckBox* cb = AddCheckBox();
    QWidget* w = WidgetFor(cb);
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(40, 8));
    const QImage held = Grab(w);
    const std::string face = Art(held, QRect(2, 4, 9, 9), kFace);
    EXPECT_EQ(std::count(face.begin(), face.end(), '#'), 81);

    // Focused by the press: dots one pixel outside the caption's box, in the strip's inverse.
    const ClassicFont& font = ClassicFont::get(-10, false);
    const QSize text = font.textSize("Автоувеличение");
    const QRect dots = QRect(QPoint(17, 2), text).adjusted(-1, -1, 1, 1);
    const QRgb cyan = qRgb(0, 255, 255);
    EXPECT_EQ(held.pixel(dots.left(), dots.top()), cyan);
    EXPECT_EQ(held.pixel(dots.left() + 1, dots.top()), kRed);
    EXPECT_EQ(held.pixel(dots.left() + 2, dots.top()), cyan);
    EXPECT_EQ(held.pixel(dots.left(), dots.top() + 2), cyan);
    const std::string outline = Art(held, QRect(0, 0, 129, 17), cyan);
    EXPECT_EQ(std::count(outline.begin(), outline.end(), '#'), (2 * dots.width() + 2 * dots.height() - 4 + 1) / 2);

    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(40, 8));
    EXPECT_EQ(TakeLog(), (Log{"checked"}));
}

// ------------------------------------------------------------------------------ check box input

TEST_F(WidgetsTest, SpaceTogglesOnReleaseOnly)
{
    comp::TCheckBox* cb = AddCheckBox();
    QWidget* w = WidgetFor(cb);
    cb->SetFocus();
    QTest::keyPress(w, Qt::Key_Space);
    EXPECT_TRUE(cb->Pressed());
    EXPECT_EQ(TakeLog(), Log{});
    QTest::keyRelease(w, Qt::Key_Space);
    EXPECT_EQ(TakeLog(), (Log{"checked"}));
    QTest::keyClick(w, Qt::Key_Space);
    EXPECT_EQ(TakeLog(), (Log{"unchecked"}));
}

TEST_F(WidgetsTest, DoubleClickTogglesTwice)
{
    comp::TCheckBox* cb = AddCheckBox();
    QWidget* w = WidgetFor(cb);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    // Through the window, as the platform delivers it: press, release, double click, release.
    const QPoint at = w->mapTo(host.get(), QPoint(40, 8));
    QTest::mouseDClick(host->windowHandle(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(host->windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_EQ(TakeLog(), (Log{"checked", "unchecked"}));
}

TEST_F(WidgetsTest, DoubleClickOnAnArrowStepsTwice)
{
    comp::TScrollBar* sb = AddScrollBar();
    QWidget* w = WidgetFor(sb);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    const QPoint at = w->mapTo(host.get(), QPoint(kRightArrow + 6, 6));
    QTest::mouseDClick(host->windowHandle(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(host->windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_EQ(TakeLog(), (Log{"change 1", "change 2"}));
}

TEST_F(WidgetsTest, ReleaseOutsideTheCheckBoxDoesNotToggle)
{
    comp::TCheckBox* cb = AddCheckBox();
    QWidget* w = WidgetFor(cb);
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(40, 8));
    QTest::mouseMove(w, QPoint(40, 30));
    EXPECT_FALSE(cb->Pressed());
    const std::string white = Art(Grab(w), QRect(2, 4, 9, 9), kWhite);
    EXPECT_EQ(std::count(white.begin(), white.end(), '#'), 81) << "the box is white again off the control";
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(40, 30));
    EXPECT_EQ(TakeLog(), Log{});
}

// A key held down: the platform repeats it as release + press pairs marked auto-repeat.
void HoldKey(QWidget* w, Qt::Key key, const QString& text, int repeats)
{
    QTest::simulateEvent(w, true, key, {}, text, false);
    for (int i = 0; i < repeats; ++i) {
        QTest::simulateEvent(w, false, key, {}, text, true);
        QTest::simulateEvent(w, true, key, {}, text, true);
    }
    QTest::simulateEvent(w, false, key, {}, text, false);
}

TEST_F(WidgetsTest, HeldSpaceWithAutoRepeatActsOnce)
{
    comp::TCheckBox* cb = AddCheckBox();
    comp::TButton* b = AddButton();
    QWidget* cw = WidgetFor(cb);
    QWidget* bw = WidgetFor(b);
    cb->SetFocus();
    HoldKey(cw, Qt::Key_Space, " ", 5);
    EXPECT_EQ(TakeLog(), (Log{"checked"}));
    b->SetFocus();
    HoldKey(bw, Qt::Key_Space, " ", 5);
    EXPECT_EQ(TakeLog(), (Log{"click"}));
}

TEST_F(WidgetsTest, HeldArrowKeyStepsOncePerRepeat)
{
    comp::TScrollBar* sb = AddScrollBar();
    QWidget* w = WidgetFor(sb);
    sb->SetFocus();
    HoldKey(w, Qt::Key_Right, QString(), 3);
    EXPECT_EQ(TakeLog(), (Log{"change 1", "change 2", "change 3", "change 4"}));
}

// --------------------------------------------------------------------------------- button look

TEST_F(WidgetsTest, ButtonGetsTheBlackDefaultFrameOnlyWithTheFocus)
{
    comp::TButton* b = AddButton();
    comp::TCheckBox* other = AddCheckBox();
    QWidget* w = WidgetFor(b);
    WidgetFor(other);
    const QRect r(0, 0, 225, 25);

    other->SetFocus();
    QImage img = Grab(w);
    EXPECT_EQ(img.pixel(0, 0), kHighlight);
    EXPECT_EQ(img.pixel(224, 0), kDkShadow);
    EXPECT_EQ(img.pixel(0, 24), kDkShadow);
    EXPECT_EQ(img.pixel(1, 1), kLight);
    EXPECT_EQ(img.pixel(223, 23), kShadow);
    for (int x = 0; x < 225; ++x) {
        ASSERT_EQ(img.pixel(x, 0), x < 224 ? kHighlight : kDkShadow) << x;
        ASSERT_EQ(img.pixel(x, 24), kDkShadow) << x;
    }
    EXPECT_EQ(img.pixel(4, 4), kFace) << "no focus dots";

    b->SetFocus();
    img = Grab(w);
    const std::string frame = Art(img, r, kBlack);
    EXPECT_EQ(frame.substr(0, 226), std::string(225, '#') + "\n");
    EXPECT_EQ(frame.substr(frame.size() - 226), std::string(225, '#') + "\n");
    for (int y = 0; y < 25; ++y) {
        ASSERT_EQ(img.pixel(0, y), kBlack) << y;
        ASSERT_EQ(img.pixel(224, y), kBlack) << y;
    }
    // The bevel one pixel in, and the focus dots four in (the face inverted: nearly black).
    EXPECT_EQ(img.pixel(1, 1), kHighlight);
    EXPECT_EQ(img.pixel(223, 23), kDkShadow);
    EXPECT_EQ(img.pixel(2, 2), kLight);
    EXPECT_EQ(img.pixel(222, 22), kShadow);
    const QRgb dot = qRgb(15, 15, 15);
    EXPECT_EQ(img.pixel(4, 4), dot);
    EXPECT_EQ(img.pixel(5, 4), kFace);
    EXPECT_EQ(img.pixel(6, 4), dot);
    EXPECT_EQ(img.pixel(4, 6), dot);
    EXPECT_EQ(img.pixel(3, 4), kFace);
}

// The caption as the window font draws it, centred, over the face.
QImage ButtonReference(QSize size, const QString& caption, QPoint shift)
{
    QImage ref(size, QImage::Format_RGB32);
    ref.fill(kFace);
    const ClassicFont& font = ClassicFont::get(-10, false);
    const QSize text = font.textSize(caption);
    QPainter p(&ref);
    font.drawText(p, QPoint((size.width() - text.width()) / 2, (size.height() - text.height()) / 2) + shift, caption,
                  QColor(kBlack));
    return ref;
}

TEST_F(WidgetsTest, HeldButtonIsFlatWithTheCaptionOnePixelDownRight)
{
    comp::TButton* b = AddButton();
    QWidget* w = WidgetFor(b);
    const QRect inner(5, 5, 225 - 10, 25 - 10);
    const QImage up = Grab(w);
    EXPECT_TRUE(SameRegion(up, ButtonReference(up.size(), "Автовозвращение", {0, 0}), inner));

    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(100, 12));
    const QImage held = Grab(w);
    EXPECT_TRUE(SameRegion(held, ButtonReference(held.size(), "Автовозвращение", {1, 1}), inner));
    for (int x = 0; x < 225; ++x) {
        ASSERT_EQ(held.pixel(x, 0), kBlack) << x;
        ASSERT_EQ(held.pixel(x, 24), kBlack) << x;
    }
    for (int x = 1; x < 224; ++x) {
        ASSERT_EQ(held.pixel(x, 1), kShadow) << x;
        ASSERT_EQ(held.pixel(x, 23), kShadow) << x;
    }
    EXPECT_EQ(held.pixel(1, 12), kShadow);
    EXPECT_EQ(held.pixel(223, 12), kShadow);
    EXPECT_EQ(held.pixel(2, 2), kFace) << "flat: no bevel inside the grey frame";
    EXPECT_EQ(TakeLog(), Log{});
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(100, 12));
    EXPECT_EQ(TakeLog(), (Log{"click"}));
}

// -------------------------------------------------------------------------------- button input

struct ButtonKeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int clicks;
};

class ButtonKeys : public WidgetsTest, public testing::WithParamInterface<ButtonKeyCase> {};

TEST_P(ButtonKeys, FocusedButton)
{
    comp::TButton* b = AddButton();
    QWidget* w = WidgetFor(b);
    b->SetFocus();
    QTest::keyClick(w, GetParam().key, GetParam().modifiers);
    EXPECT_EQ(TakeLog(), Log(GetParam().clicks, "click"));
    EXPECT_EQ(form->ActiveControl(), b);
}

INSTANTIATE_TEST_SUITE_P(Keys, ButtonKeys,
                         testing::Values(ButtonKeyCase{"ReturnClicks", Qt::Key_Return, {}, 1},
                                         ButtonKeyCase{"KeypadEnterClicks", Qt::Key_Enter, Qt::KeypadModifier, 1},
                                         ButtonKeyCase{"SpaceClicks", Qt::Key_Space, {}, 1},
                                         ButtonKeyCase{"ShiftReturnDoesNot", Qt::Key_Return, Qt::ShiftModifier, 0},
                                         ButtonKeyCase{"CtrlReturnDoesNot", Qt::Key_Return, Qt::ControlModifier, 0},
                                         ButtonKeyCase{"EscapeDoesNot", Qt::Key_Escape, {}, 0},
                                         ButtonKeyCase{"LetterDoesNot", Qt::Key_A, {}, 0}),
                         [](const auto& row) { return std::string(row.param.name); });

// ------------------------------------------------------------------------------- focus movement

struct TabCase {
    const char* name;
    int from; // 0 slider, 1 check box, 2 button
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int to;
};

class TabKeys : public WidgetsTest, public testing::WithParamInterface<TabCase> {};

TEST_P(TabKeys, MoveTheFormsFocusNotQts)
{
    comp::TWinControl* controls[] = {AddScrollBar(), AddCheckBox(), AddButton()};
    QWidget* widgets[3];
    for (int i = 0; i < 3; ++i)
        widgets[i] = WidgetFor(controls[i]);
    controls[GetParam().from]->SetFocus();
    TakeLog();
    QTest::keyClick(widgets[GetParam().from], GetParam().key, GetParam().modifiers);
    EXPECT_EQ(form->ActiveControl(), controls[GetParam().to]);
    EXPECT_EQ(TakeLog(), Log{}) << "a focus move clicks and scrolls nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TabKeys,
    testing::Values(TabCase{"TabFromSlider", 0, Qt::Key_Tab, {}, 1}, TabCase{"TabFromCheckBox", 1, Qt::Key_Tab, {}, 2},
                    TabCase{"TabWrapsFromButton", 2, Qt::Key_Tab, {}, 0},
                    TabCase{"ShiftBacktabWrapsFromSlider", 0, Qt::Key_Backtab, Qt::ShiftModifier, 2},
                    TabCase{"BacktabAloneGoesBack", 2, Qt::Key_Backtab, {}, 1},
                    TabCase{"CtrlTabStays", 1, Qt::Key_Tab, Qt::ControlModifier, 1},
                    TabCase{"RightOnCheckBoxMovesOn", 1, Qt::Key_Right, {}, 2},
                    TabCase{"UpOnCheckBoxMovesBack", 1, Qt::Key_Up, {}, 0},
                    TabCase{"DownOnButtonWraps", 2, Qt::Key_Down, {}, 0}),
    [](const auto& row) { return std::string(row.param.name); });

// The form window's part, reduced to the focus: Qt's focus goes where the form's went.
struct MirrorFocus : comp::FormBackend {
    void FocusChanged(comp::TWinControl* now) override
    {
        if (QWidget* w = ControlWidgetOf(now))
            w->setFocus(Qt::OtherFocusReason);
    }
    void CloseRequested() override {}
};

TEST_F(WidgetsTest, QtFocusFollowsTheFormOnceMirrored)
{
    MirrorFocus mirror;
    form->AttachBackend(&mirror);
    comp::TScrollBar* sb = AddScrollBar();
    comp::TCheckBox* cb = AddCheckBox();
    QWidget* sw = WidgetFor(sb);
    QWidget* cw = WidgetFor(cb);
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    sb->SetFocus();
    EXPECT_EQ(QApplication::focusWidget(), sw);
    QTest::keyClick(sw, Qt::Key_Tab);
    EXPECT_EQ(form->ActiveControl(), cb);
    EXPECT_EQ(QApplication::focusWidget(), cw);
    form->AttachBackend(nullptr);
}

// --------------------------------------------------------------------------------- disabled look

TEST_F(WidgetsTest, DisabledControlsAreEngravedAndIgnoreClicks)
{
    comp::TCheckBox* cb = AddCheckBox();
    comp::TScrollBar* sb = AddScrollBar();
    sb->SetPosition(128);
    QWidget* cw = WidgetFor(cb);
    QWidget* sw = WidgetFor(sb);
    cb->SetEnabled(false);
    sb->SetEnabled(false);
    TakeLog();
    EXPECT_FALSE(cw->isEnabled());

    const QImage box = Grab(cw);
    const std::string face = Art(box, QRect(2, 4, 9, 9), kFace);
    EXPECT_EQ(std::count(face.begin(), face.end(), '#'), 81) << "a disabled box is grey inside";
    QImage ref(box.size(), QImage::Format_RGB32);
    ref.fill(kRed);
    {
        const ClassicFont& font = ClassicFont::get(-10, false);
        QPainter p(&ref);
        font.drawText(p, QPoint(18, 3), "Автоувеличение", QColor(kHighlight));
        font.drawText(p, QPoint(17, 2), "Автоувеличение", QColor(kShadow));
    }
    EXPECT_TRUE(SameRegion(box, ref, QRect(13, 0, box.width() - 13, box.height())));

    const QImage bar = Grab(sw);
    EXPECT_TRUE(IsDither(bar, kBar, kRightArrow, kHighlight, kFace)) << "no thumb on a disabled bar";
    EXPECT_EQ(Art(bar, QRect(2, 2, 9, 9), kBlack).find('#'), std::string::npos) << "grey arrows";
    EXPECT_EQ(bar.pixel(4, 6), kShadow);
    EXPECT_EQ(bar.pixel(5, 7), kShadow);

    QTest::mouseClick(cw, Qt::LeftButton, {}, QPoint(40, 8));
    QTest::mouseClick(sw, Qt::LeftButton, {}, QPoint(kRightArrow + 6, 6));
    EXPECT_EQ(TakeLog(), Log{});
    cb->SetEnabled(true);
    EXPECT_TRUE(cw->isEnabled());
}

// ------------------------------------------------------------------------ what the widget mirrors

TEST_F(WidgetsTest, WidgetFollowsBoundsVisibilityCursorAndCaption)
{
    comp::TCheckBox* cb = AddCheckBox();
    cb->SetCursor(comp::TCursor::HandPoint);
    QWidget* w = WidgetFor(cb);
    EXPECT_EQ(w->parentWidget(), host.get());
    EXPECT_EQ(ControlWidgetOf(cb), w);
    EXPECT_EQ(w->geometry(), QRect(376, 224, 129, 17));
    EXPECT_EQ(w->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(w->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(w->accessibleName(), QString("Автоувеличение"));
    EXPECT_TRUE(w->isVisible());

    cb->SetBounds(10, 20, 200, 25);
    EXPECT_EQ(w->geometry(), QRect(10, 20, 200, 25));
    cb->SetCaption("Оттенки серого цвета");
    EXPECT_EQ(w->accessibleName(), QString("Оттенки серого цвета"));
    cb->SetVisible(false);
    EXPECT_FALSE(w->isVisible());
    cb->SetVisible(true);
    EXPECT_TRUE(w->isVisible());

    comp::TButton* b = AddButton();
    EXPECT_EQ(WidgetFor(b)->accessibleName(), QString("Автовозвращение"));
    EXPECT_FALSE(WidgetFor(b)->testAttribute(Qt::WA_SetCursor)) << "the default cursor is the parent's";
}

TEST_F(WidgetsTest, OnlyTheThreeWindowedKindsGetAWidget)
{
    struct Other : comp::TWinControl {
        using TWinControl::TWinControl;
    };
    auto* other = new Other(form.get());
    EXPECT_EQ(CreateControlWidget(other, host.get()), nullptr);
    EXPECT_EQ(other->Backend(), nullptr);
}

TEST_F(WidgetsTest, ControlMayDieBeforeItsWidget)
{
    comp::TCheckBox* cb = AddCheckBox();
    auto* w = static_cast<comp::qt::ControlWidget*>(WidgetFor(cb));
    delete cb;
    EXPECT_EQ(w->Control(), nullptr);
    EXPECT_TRUE(w->isHidden());
    // Input reaching the orphan goes nowhere.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(40, 8));
    QTest::keyClick(w, Qt::Key_Space);
    w->grab();
    EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(WidgetsTest, WidgetMayDieBeforeItsControl)
{
    comp::TCheckBox* cb = AddCheckBox();
    delete WidgetFor(cb);
    EXPECT_EQ(cb->Backend(), nullptr);
    EXPECT_TRUE(cb->Components().empty()) << "nothing of the widget stays with the control";
    cb->SetChecked(true);
    EXPECT_EQ(TakeLog(), (Log{"checked"}));
}

// ---------------------------------------------------------------------------- input that is dropped

TEST_F(WidgetsTest, ExceptionsFromHandlersAreShownAndInputGoesOn)
{
    comp::TScrollBar* sb = AddScrollBar();
    QWidget* w = WidgetFor(sb);
    sb->OnChange = [](comp::TObject*) { throw std::runtime_error("bad value"); };
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(kRightArrow + 6, 6));
    QTest::keyClick(w, Qt::Key_Right);
    ASSERT_EQ(platform.exceptionsShown.size(), 2u);
    EXPECT_NE(platform.exceptionsShown[0].text.find("bad value"), std::string::npos);
    EXPECT_EQ(sb->Position(), 2);
}

// Counts what reaches the window beneath the widgets.
struct Counter : QObject {
    int events = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::KeyPress: ++events; break;
        default: break;
        }
        return false;
    }
};

TEST_F(WidgetsTest, OtherButtonsWheelAndContextMenuDoNothingAndGoNoFurther)
{
    comp::TScrollBar* sb = AddScrollBar();
    sb->SetPosition(100);
    QWidget* w = WidgetFor(sb);
    TakeLog();
    Counter beneath;
    host->installEventFilter(&beneath);
    const QPoint arrow(kRightArrow + 6, 6);
    QTest::mouseClick(w, Qt::RightButton, {}, arrow);
    QTest::mouseClick(w, Qt::MiddleButton, {}, arrow);
    QWheelEvent wheel(QPointF(arrow), QPointF(w->mapToGlobal(arrow)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &wheel);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, arrow, w->mapToGlobal(arrow));
    QApplication::sendEvent(w, &menu);
    EXPECT_TRUE(wheel.isAccepted());
    EXPECT_TRUE(menu.isAccepted());
    EXPECT_EQ(beneath.events, 0);
    EXPECT_EQ(TakeLog(), Log{});
    EXPECT_EQ(form->ActiveControl(), nullptr) << "no focus from another button";
    host->removeEventFilter(&beneath);
}

// ----------------------------------------------------------------------------------- key mapping

struct MapCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    comp::TKey expected;
    comp::TShiftState shift;
};

class KeyMapping : public testing::TestWithParam<MapCase> {};

TEST_P(KeyMapping, QtKeyToLayerKey)
{
    const QKeyEvent e(QEvent::KeyPress, GetParam().key, GetParam().modifiers);
    EXPECT_EQ(comp::qt::MapKey(e), GetParam().expected);
    EXPECT_EQ(comp::qt::MapShift(e), GetParam().shift);
}

using comp::TKey;
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyMapping,
    testing::Values(MapCase{"Return", Qt::Key_Return, {}, TKey::Enter, 0},
                    MapCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, TKey::Enter, 0},
                    MapCase{"ShiftTab", Qt::Key_Tab, Qt::ShiftModifier, TKey::Tab, comp::ssShift},
                    MapCase{"BacktabIsShiftTab", Qt::Key_Backtab, {}, TKey::Tab, comp::ssShift},
                    MapCase{"Escape", Qt::Key_Escape, {}, TKey::Escape, 0},
                    MapCase{"LatinLetterWithAlt", Qt::Key_A, Qt::AltModifier, TKey::Letter, comp::ssAlt},
                    MapCase{"Digit", Qt::Key_7, {}, TKey::Letter, 0},
                    MapCase{"CyrillicLetter", 0x0416, {}, TKey::Letter, 0},
                    MapCase{"Punctuation", Qt::Key_Comma, {}, TKey::Other, 0},
                    MapCase{"FunctionKeyWithCtrlAndMeta", Qt::Key_F1, Qt::ControlModifier | Qt::MetaModifier,
                            TKey::Other, comp::ssCtrl}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
