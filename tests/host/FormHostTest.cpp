// SPDX-License-Identifier: GPL-3.0-or-later
// The host core on the real window, headless with a virtual clock: which rectangles a change
// marks and Paint() paints, where a press goes and where the moves and the release that follow
// it go, the cursor, the keys, and what activation does to the focus marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/FormHost.h"
#include "testsupport/HeadlessForm.h"
#include "support/RowName.h"

using namespace comp;

namespace {

using testing_support::PrintTo;
using testing_support::RowName;

using Log = std::vector<std::string>;

bool Overlap(const TRect& a, const TRect& b) { return a.Intersects(b); }

// The real window with a host, logging the host's callbacks and the handlers, in order.
struct Window {
    Window()
    {
        host.OnDirty = [this] { log.push_back("dirty"); };
        host.OnFocusChanged = [this](TWinControl* c) { log.push_back("focus " + (c ? c->Name() : std::string("none"))); };
        host.OnCloseRequested = [this] { log.push_back("close"); };
        for (TScrollBar* sb : {f.form->ScrollBar1, f.form->ScrollBar2, f.form->ScrollBar3}) {
            auto inner = sb->OnChange;
            sb->OnChange = [this, sb, inner](TObject* s) {
                log.push_back(sb->Name() + "=" + std::to_string(sb->Position()));
                inner(s);
            };
        }
        for (TCheckBox* cb : {f.form->CheckBox1, f.form->CheckBox4}) {
            auto inner = cb->OnClick;
            cb->OnClick = [this, cb, inner](TObject* s) {
                log.push_back(cb->Name() + (cb->Checked() ? " on" : " off"));
                inner(s);
            };
        }
        host.Paint();
        log.clear();
    }
    Log TakeLog() { return std::exchange(log, {}); }
    // A point inside a control, in client coordinates.
    static std::pair<int, int> At(const TControl* c, int dx, int dy) { return {c->Left() + dx, c->Top() + dy}; }
    void Press(const TControl* c, int dx, int dy)
    {
        auto [x, y] = At(c, dx, dy);
        host.MouseDown(x, y);
    }

    testing_support::HeadlessForm f;
    host::FormHost host{*f.form};
    Log log;
};

class Host : public testing::Test, public Window {};

TEST_F(Host, PaintsTheWholeClientAreaOnceAndThenOnlyWhatChanged)
{
    EXPECT_FALSE(host.Dirty());
    host.InvalidateAll();
    ASSERT_EQ(host.DirtyRects().size(), 1u);
    EXPECT_EQ(host.DirtyRects()[0], (TRect{0, 0, 514, 394}));
    EXPECT_EQ(host.Frame().Width(), 514);
    EXPECT_EQ(host.Frame().Height(), 394);
    host.Paint();
    EXPECT_FALSE(host.Dirty());
    TakeLog();

    // One slider step marks the slider, the colour screen, the channel's two numbers and its
    // dot, and nothing of the other channels; OnDirty runs once for the whole batch.
    f.form->ScrollBar1->SetPosition(200);
    EXPECT_EQ(TakeLog(), (Log{"dirty", "ScrollBar1=200"}));
    const std::vector<TRect> dirty = host.DirtyRects();
    for (const TControl* c : std::initializer_list<const TControl*>{f.form->ScrollBar1, f.form->Label4, f.form->Label1,
                                                                    f.form->Label5, f.form->Shape1})
        EXPECT_TRUE(std::any_of(dirty.begin(), dirty.end(), [&](const TRect& r) { return Overlap(r, c->BoundsRect()); }))
            << c->Name() << " was not marked";
    for (const TControl* c : std::initializer_list<const TControl*>{f.form->ScrollBar2, f.form->Label2, f.form->Label3,
                                                                    f.form->Button1, f.form->CheckBox4})
        EXPECT_FALSE(std::any_of(dirty.begin(), dirty.end(), [&](const TRect& r) { return Overlap(r, c->BoundsRect()); }))
            << c->Name() << " was marked";
    // Far-apart marks stay apart rather than becoming one box over everything between them.
    long long area = 0;
    for (const TRect& r : dirty)
        area += static_cast<long long>(r.Width()) * r.Height();
    EXPECT_LT(area, 514 * 394 / 4);

    EXPECT_EQ(host.Paint(), dirty);
    EXPECT_FALSE(host.Dirty());
    // The frame now shows the new mix in the colour screen's middle.
    const TRect screen = f.form->Label4->BoundsRect();
    EXPECT_EQ(host.Frame().At((screen.left + screen.right) / 2, (screen.top + screen.bottom) / 2),
              render::MakePixel(200, 0, 0));
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(Host, PaintedFrameIsTheRenderersPictureOfTheSameState)
{
    f.form->ScrollBar2->SetPosition(77);
    f.form->CheckBox4->SetChecked(true);
    host.Paint();
    render::Framebuffer whole(514, 394);
    render::FormPainter painter(*f.form);
    painter.SetOptions(host.Painter().Options());
    painter.Paint(whole, {0, 0, 514, 394});
    ASSERT_EQ(whole.Width(), host.Frame().Width());
    EXPECT_TRUE(std::equal(whole.Data(), whole.Data() + 514 * 394, host.Frame().Data()));
}

// A host that hands over its window system's image gets the picture painted straight into it.
TEST_F(Host, PaintsStraightIntoTheHostsOwnImageAndKeepsItWhenThatGoes)
{
    std::vector<render::Pixel> image(514 * 394, 0xFF123456u);
    host.PaintInto(image.data());
    EXPECT_TRUE(host.PaintsInto(image.data()));
    EXPECT_EQ(host.DirtyRects(), (std::vector<TRect>{{0, 0, 514, 394}})) << "all of a new image is painted";
    host.Paint();
    render::Framebuffer whole(514, 394);
    render::FormPainter painter(*f.form);
    painter.SetOptions(host.Painter().Options());
    painter.Paint(whole, {0, 0, 514, 394});
    EXPECT_TRUE(std::equal(image.begin(), image.end(), whole.Data()));

    // Later marks land in the image too.
    f.form->ScrollBar3->SetPosition(99);
    host.Paint();
    const TRect screen = f.form->Label4->BoundsRect();
    EXPECT_EQ(image[static_cast<std::size_t>(screen.top + 1) * 514 + screen.left + 1], render::MakePixel(0, 0, 99));

    // The image going away: a copy keeps what it showed, and nothing is painted again.
    host.Detach(true);
    EXPECT_FALSE(host.PaintsInto(image.data()));
    std::fill(image.begin(), image.end(), 0u);
    EXPECT_FALSE(host.Dirty());
    EXPECT_EQ(host.Frame().At(screen.left + 1, screen.top + 1), render::MakePixel(0, 0, 99));
    // Gone before it could be copied: painted whole into storage of the host's own.
    host.PaintInto(image.data());
    host.Paint();
    host.Detach(false);
    EXPECT_EQ(host.DirtyRects(), (std::vector<TRect>{{0, 0, 514, 394}}));
    host.Paint();
    painter.Paint(whole, {0, 0, 514, 394});
    EXPECT_TRUE(std::equal(whole.Data(), whole.Data() + 514 * 394, host.Frame().Data()));
}

render::Framebuffer PlainPaint(const host::FormHost& host, const TForm& form)
{
    render::Framebuffer whole(form.ClientWidth(), form.ClientHeight());
    render::FormPainter painter(form);
    painter.SetOptions(const_cast<host::FormHost&>(host).Painter().Options());
    painter.Paint(whole, {0, 0, form.ClientWidth(), form.ClientHeight()});
    return whole;
}

bool Shows(const render::Pixel* pixels, const render::Framebuffer& expected)
{
    return std::equal(expected.Data(), expected.Data() + static_cast<std::size_t>(expected.Width()) * expected.Height(), pixels);
}

// The first frame painted into the host's image on a thread while the host shows its window:
// whatever the host does next waits for it and gets the pixels a paint of its own would give,
// nothing is painted twice unless the image is handed over again, and the rectangles come back
// from the next Paint() for the host to show.
struct AheadRow {
    const char* name;
    std::function<void(host::FormHost&, testing_support::HeadlessForm&)> next;
    Log log;                 // the host's callbacks, in order
    long long paintedPixels; // by the paint ahead and all after it (-1: the whole area, then what input marked)
};

class PaintAhead : public testing::TestWithParam<AheadRow> {};

TEST_P(PaintAhead, GivesTheFirstFrameOnceWithTheSamePixels)
{
    testing_support::HeadlessForm f;
    host::FormHost host(*f.form);
    Log log;
    host.OnDirty = [&] { log.push_back("dirty"); };
    host.OnFocusChanged = [&](TWinControl* c) { log.push_back("focus " + (c ? c->Name() : std::string("none"))); };
    std::vector<render::Pixel> image(514 * 394, 0xFF123456u);

    host.PaintAhead(image.data());
    EXPECT_TRUE(host.PaintsInto(image.data()));
    GetParam().next(host, f);
    const std::vector<TRect> shown = host.Paint();
    EXPECT_FALSE(host.Dirty());
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const TRect& r) { return r == TRect{0, 0, 514, 394}; }))
        << "the area painted ahead is handed to the host to show";
    EXPECT_TRUE(host.Paint().empty()) << "and only once";
    EXPECT_EQ(log, GetParam().log);
    const long long painted = host.Painter().TakePaintedPixels();
    if (GetParam().paintedPixels >= 0)
        EXPECT_EQ(painted, GetParam().paintedPixels);
    else
        EXPECT_TRUE(painted > 514 * 394 && painted < 514 * 394 * 5 / 4) << painted;
    EXPECT_TRUE(Shows(host.Frame().Data(), PlainPaint(host, *f.form)));
}

INSTANTIATE_TEST_SUITE_P(
    FirstFrame, PaintAhead,
    testing::Values(
        AheadRow{"shown_as_painted", [](host::FormHost&, testing_support::HeadlessForm&) {}, {}, 514 * 394},
        AheadRow{"finished_by_the_host",
                 [](host::FormHost& h, testing_support::HeadlessForm&) {
                     h.FinishPaintAhead();
                     h.FinishPaintAhead();
                 },
                 {}, 514 * 394},
        // Activation and a key at once: both wait for the paint, then mark what they change.
        AheadRow{"input_before_the_first_paint",
                 [](host::FormHost& h, testing_support::HeadlessForm& f) {
                     h.Activate();
                     h.KeyDown(TKey::End, 0);
                     EXPECT_EQ(f.form->ScrollBar1->Position(), 255);
                 },
                 {"dirty", "focus ScrollBar1"}, -1},
        // The host's image went before it was shown: its copy keeps the frame painted ahead.
        AheadRow{"image_gone_before_shown", [](host::FormHost& h, testing_support::HeadlessForm&) { h.Detach(true); }, {}, 514 * 394},
        // Another image from the window system: painted whole again once the first paint is done.
        AheadRow{"another_image_handed_over",
                 [](host::FormHost& h, testing_support::HeadlessForm&) {
                     static std::vector<render::Pixel> another(514 * 394);
                     h.PaintInto(another.data());
                 },
                 {}, 2 * 514 * 394}),
    RowName{});

TEST(PaintAheadEnd, TheHostGoingAwayWaitsForIt)
{
    testing_support::HeadlessForm f;
    auto host = std::make_unique<host::FormHost>(*f.form);
    std::vector<render::Pixel> image(514 * 394, 0xFF123456u);
    host->PaintAhead(image.data());
    host.reset(); // the thread paints into the host's frame: it must be done before the host goes
    EXPECT_EQ(f.form->Backend(), nullptr) << "the form still marks into the host that went";
    // The whole first frame is in the image by then: no paint is left to a thread that would
    // outlive the host.
    host::FormHost again(*f.form);
    EXPECT_TRUE(Shows(image.data(), PlainPaint(again, *f.form)));
}

// A gesture of the left button, and what it must do, in order.
struct Gesture {
    const char* name;
    std::function<void(Window&)> run;
    Log expected;
    bool capturedAfter;
};

class Gestures : public testing::TestWithParam<Gesture> {};

TEST_P(Gestures, ReachTheControlUnderThePressAndStayWithIt)
{
    Window h;
    h.host.Activate();
    h.TakeLog();
    GetParam().run(h);
    EXPECT_EQ(h.TakeLog(), GetParam().expected);
    EXPECT_EQ(h.host.MouseCaptured(), GetParam().capturedAfter);
}

void PrintTo(const Gesture& g, std::ostream* os) { *os << g.name; }

INSTANTIATE_TEST_SUITE_P(
    LeftButton, Gestures,
    testing::Values(
        Gesture{"right_arrow_steps_once_and_holds_the_pointer",
                [](Window& h) { h.Press(h.f.form->ScrollBar1, 222, 6); }, {"ScrollBar1=1"}, true},
        Gesture{"release_anywhere_ends_the_hold",
                [](Window& h) {
                    h.Press(h.f.form->ScrollBar1, 222, 6);
                    h.host.MouseUp(500, 390);
                },
                {"ScrollBar1=1"}, false},
        Gesture{"thumb_dragged_past_the_bars_end_follows_outside_it",
                [](Window& h) {
                    h.Press(h.f.form->ScrollBar2, 16, 6);
                    h.host.MouseMove(h.f.form->ScrollBar2->Left() + 600, 100);
                    h.host.MouseUp(h.f.form->ScrollBar2->Left() + 600, 100);
                },
                {"focus ScrollBar2", "ScrollBar2=255"}, false},
        Gesture{"check_box_toggles_on_a_release_over_it",
                [](Window& h) {
                    h.Press(h.f.form->CheckBox4, 5, 5);
                    h.host.MouseUp(h.f.form->CheckBox4->Left() + 6, h.f.form->CheckBox4->Top() + 6);
                },
                {"focus CheckBox4", "CheckBox4 on"}, false},
        Gesture{"check_box_released_elsewhere_does_not_toggle",
                [](Window& h) {
                    h.Press(h.f.form->CheckBox4, 5, 5);
                    h.host.MouseMove(300, 100);
                    h.host.MouseUp(300, 100);
                },
                {"focus CheckBox4"}, false},
        Gesture{"a_press_on_a_picture_or_label_does_nothing",
                [](Window& h) {
                    h.host.MouseDown(100, 80);
                    h.host.MouseMove(h.f.form->ScrollBar1->Left() + 222, h.f.form->ScrollBar1->Top() + 6);
                    h.host.MouseUp(h.f.form->ScrollBar1->Left() + 222, h.f.form->ScrollBar1->Top() + 6);
                },
                {}, false},
        Gesture{"a_disabled_control_takes_no_press",
                [](Window& h) {
                    h.f.form->ScrollBar3->SetEnabled(false);
                    h.Press(h.f.form->ScrollBar3, 222, 6);
                    h.host.MouseUp(h.f.form->ScrollBar3->Left() + 222, h.f.form->ScrollBar3->Top() + 6);
                },
                {}, false},
        Gesture{"a_second_press_while_held_starts_nothing",
                [](Window& h) {
                    h.Press(h.f.form->ScrollBar1, 222, 6);
                    h.Press(h.f.form->CheckBox4, 5, 5);
                    h.host.MouseUp(0, 0);
                },
                {"ScrollBar1=1"}, false},
        Gesture{"double_click_is_two_clicks",
                [](Window& h) {
                    for (int press = 0; press < 2; ++press) {
                        auto [x, y] = Window::At(h.f.form->CheckBox4, 5, 5);
                        h.host.MouseDown(x, y);
                        h.host.MouseUp(x, y);
                    }
                },
                {"focus CheckBox4", "CheckBox4 on", "CheckBox4 off"}, false},
        Gesture{"lost_capture_ends_the_drag_and_later_moves_go_nowhere",
                [](Window& h) {
                    h.Press(h.f.form->ScrollBar1, 16, 6);
                    h.host.CancelMode();
                    h.host.MouseMove(h.f.form->ScrollBar1->Left() + 126, 100);
                    h.host.MouseUp(h.f.form->ScrollBar1->Left() + 126, 100);
                },
                {}, false}),
    RowName{});

TEST_F(Host, HeldArrowRepeatsOnTheClockUntilTheRelease)
{
    Press(f.form->ScrollBar1, 222, 6);
    f.Clock().Advance(TScrollBar::FirstRepeatMs + 2 * TScrollBar::RepeatMs);
    host.MouseUp(0, 0);
    f.Clock().Advance(1000);
    EXPECT_EQ(TakeLog(),
              (Log{"dirty", "focus ScrollBar1", "ScrollBar1=1", "ScrollBar1=2", "ScrollBar1=3", "ScrollBar1=4"}));
}

TEST_F(Host, CursorIsTheControlsAndStaysWithACapture)
{
    const auto [x, y] = At(f.form->ScrollBar1, 100, 6);
    EXPECT_EQ(host.CursorAt(x, y), TCursor::HandPoint);
    EXPECT_EQ(host.CursorAt(100, 80), TCursor::Default);      // the monitor picture
    EXPECT_EQ(host.CursorAt(20, 330), TCursor::Default);      // the grey switch
    EXPECT_EQ(host.ControlAt(20, 330), f.form->CheckBox4);
    EXPECT_EQ(host.ControlAt(100, 80), nullptr);
    host.MouseDown(x, y);
    EXPECT_EQ(host.CursorAt(100, 80), TCursor::HandPoint);
    host.MouseUp(x, y);
    EXPECT_EQ(host.CursorAt(100, 80), TCursor::Default);
}

TEST_F(Host, KeysGoToTheFormThroughOnePath)
{
    host.Activate();
    host.KeyDown(TKey::End, 0);
    host.KeyDown(TKey::Tab, 0);
    host.KeyDown(TKey::Tab, ssShift);
    host.KeyDown(TKey::Left, 0);
    EXPECT_EQ(TakeLog(), (Log{"dirty", "focus ScrollBar1", "ScrollBar1=255", "focus ScrollBar2", "focus ScrollBar1",
                              "ScrollBar1=254"}));
}

TEST_F(Host, AnErrorInAHandlerIsShownAndInputGoesOn)
{
    f.form->ScrollBar1->OnChange = [](TObject*) { throw EOutOfResources("Not enough timers available"); };
    host.Activate();
    host.KeyDown(TKey::Right, 0);
    host.KeyDown(TKey::Tab, 0);
    ASSERT_EQ(f.platform.exceptionsShown.size(), 1u);
    EXPECT_EQ(f.platform.exceptionsShown[0].text, "Not enough timers available.");
    EXPECT_EQ(f.form->ActiveControl(), f.form->ScrollBar2);
}

TEST_F(Host, CloseRequestReachesTheHost)
{
    f.form->Close();
    EXPECT_EQ(TakeLog(), Log{"close"});
}

// The pixels of a control's rectangle in the frame.
std::vector<render::Pixel> PixelsOf(const host::FormHost& h, const TControl* c)
{
    std::vector<render::Pixel> out;
    const TRect r = c->BoundsRect();
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            out.push_back(h.Frame().At(x, y));
    return out;
}

// The focus marks come and go with the activation; nothing else of the window changes.
TEST_F(Host, FocusMarksGoWhileTheWindowIsInactiveAndComeBackWithIt)
{
    for (TWinControl* focus : std::initializer_list<TWinControl*>{f.form->ScrollBar1, f.form->CheckBox1, f.form->Button1}) {
        SCOPED_TRACE(focus->Name());
        host.Activate();
        focus->SetFocus();
        host.Paint();
        const std::vector<render::Pixel> marked = PixelsOf(host, focus);
        const render::Framebuffer before = host.Frame();

        host.Deactivate();
        EXPECT_FALSE(f.form->WindowActive());
        ASSERT_TRUE(host.Dirty());
        host.Paint();
        const std::vector<render::Pixel> unmarked = PixelsOf(host, focus);
        EXPECT_NE(marked, unmarked);
        // It is the look of the same control without the focus.
        TWinControl* other = focus == f.form->ScrollBar1 ? f.form->ScrollBar2 : f.form->ScrollBar1;
        host.Activate();
        other->SetFocus();
        host.Paint();
        EXPECT_EQ(PixelsOf(host, focus), unmarked);

        focus->SetFocus();
        host.Deactivate();
        host.Activate();
        EXPECT_EQ(f.form->ActiveControl(), focus); // the focus comes back where it was
        host.Paint();
        EXPECT_EQ(PixelsOf(host, focus), marked);
        EXPECT_TRUE(std::equal(before.Data(), before.Data() + 514 * 394, host.Frame().Data()));
    }
}

TEST_F(Host, DeactivationDropsAHeldPress)
{
    host.Activate();
    f.form->CheckBox4->SetFocus();
    host.KeyDown(TKey::Space, 0);
    EXPECT_TRUE(f.form->CheckBox4->Pressed());
    host.Deactivate();
    EXPECT_FALSE(f.form->CheckBox4->Pressed());
    host.KeyUp(TKey::Space, 0); // arrives after the switch: no click
    Press(f.form->ScrollBar1, 222, 6);
    host.Deactivate();
    EXPECT_FALSE(host.MouseCaptured());
    EXPECT_EQ(f.form->ScrollBar1->PressedRegion(), TScrollBar::Region::None);
    f.Clock().Advance(2000);
    EXPECT_EQ(TakeLog(), (Log{"dirty", "focus ScrollBar1", "focus CheckBox4", "focus ScrollBar1", "ScrollBar1=1"}));
}

} // namespace
