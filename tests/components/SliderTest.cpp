// SPDX-License-Identifier: GPL-3.0-or-later
// The slider: position writes, keyboard input and mouse input (arrows, track, thumb, repeat),
// with the change notifications they give, counted and in order.
#include <climits>
#include <functional>

#include "ComponentFixture.h"

using namespace comp;
using namespace component_tests;

namespace {

using component_tests::PrintTo;

// One change notification per position, as the handler saw it.
Log Changes(std::initializer_list<int> positions)
{
    Log out;
    for (int p : positions)
        out.push_back("change(" + std::to_string(p) + ")");
    return out;
}

// The window's slider: 228 x 13, 0..255, a page of 25; a check box after it in the tab order.
class Slider : public Headless {
protected:
    Slider()
    {
        bar->SetName("Bar");
        bar->SetBounds(7, 228, 228, 13);
        bar->SetMax(255);
        bar->SetLargeChange(25);
        bar->SetTabOrder(0);
        other->SetName("Other");
        other->SetTabOrder(1);
        bar->OnChange = [this](TObject* sender) {
            EXPECT_EQ(sender, bar);
            log.push_back("change(" + std::to_string(bar->Position()) + ")");
        };
    }
    void StartAt(int position)
    {
        bar->SetPosition(position);
        log.clear();
    }

    TScrollBar* bar = new TScrollBar(form.get());
    TCheckBox* other = new TCheckBox(form.get());

    // Control coordinates: the arrows are 13 wide, the bar's middle row is 6.
    static constexpr int Y = 6, LeftArrowX = 5, RightArrowX = 220;
    static constexpr unsigned First = TScrollBar::FirstRepeatMs, Every = TScrollBar::RepeatMs;
};

// ----------------------------------------------------------------------------- position writes

struct WriteCase {
    const char* name;
    int start, write, position;
    Log changes;
};

class PositionWrite : public Slider, public testing::WithParamInterface<WriteCase> {};

TEST_P(PositionWrite, ClampsAndNotifiesOnlyARealChangeBeforeReturning)
{
    const WriteCase& c = GetParam();
    StartAt(c.start);
    bar->SetPosition(c.write);
    EXPECT_EQ(TakeLog(), c.changes) << "the handler ran inside SetPosition and saw the clamped value";
    EXPECT_EQ(bar->Position(), c.position);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, PositionWrite,
    testing::Values(WriteCase{"raise", 10, 11, 11, Changes({11})}, WriteCase{"lower", 10, 3, 3, Changes({3})},
                    WriteCase{"same_value", 10, 10, 10, {}}, WriteCase{"to_max", 0, 255, 255, Changes({255})},
                    WriteCase{"to_min", 40, 0, 0, Changes({0})},
                    WriteCase{"below_min_from_10", 10, -5, 0, Changes({0})},
                    WriteCase{"below_min_at_0", 0, -5, 0, {}},
                    WriteCase{"above_max_from_200", 200, 300, 255, Changes({255})},
                    WriteCase{"above_max_at_255", 255, 300, 255, {}},
                    WriteCase{"int_min", 100, INT_MIN, 0, Changes({0})},
                    WriteCase{"int_max", 100, INT_MAX, 255, Changes({255})}),
    RowName{});

// -------------------------------------------------------------------------------- keyboard input

struct KeyCase {
    const char* name;
    int start;
    TKey key;
    int position;
    bool used; // the slider takes the key (so the form does not move the focus with it)
};

class SliderKeys : public Slider, public testing::WithParamInterface<KeyCase> {};

TEST_P(SliderKeys, ThroughTheFormWithTheSliderFocused)
{
    const KeyCase& c = GetParam();
    StartAt(c.start);
    bar->SetFocus();
    form->KeyDown(c.key, 0);
    form->KeyUp(c.key, 0);
    EXPECT_EQ(bar->Position(), c.position);
    EXPECT_EQ(TakeLog(), c.position == c.start ? Log{} : Changes({c.position}));
    EXPECT_EQ(form->ActiveControl(), bar) << "no key moves the focus off a slider, not even at its ends";
}

TEST_P(SliderKeys, OnTheSliderItself)
{
    const KeyCase& c = GetParam();
    StartAt(c.start);
    EXPECT_EQ(bar->KeyDown(c.key, 0), c.used);
    EXPECT_EQ(bar->Position(), c.position);
    EXPECT_EQ(TakeLog(), c.position == c.start ? Log{} : Changes({c.position}));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SliderKeys,
    testing::Values(KeyCase{"left", 100, TKey::Left, 99, true}, KeyCase{"right", 100, TKey::Right, 101, true},
                    KeyCase{"up", 100, TKey::Up, 99, true}, KeyCase{"down", 100, TKey::Down, 101, true},
                    KeyCase{"page_up", 100, TKey::PageUp, 75, true},
                    KeyCase{"page_down", 100, TKey::PageDown, 125, true},
                    KeyCase{"home", 100, TKey::Home, 0, true}, KeyCase{"end", 100, TKey::End, 255, true},
                    KeyCase{"space", 100, TKey::Space, 100, false}, KeyCase{"enter", 100, TKey::Enter, 100, false},
                    KeyCase{"escape", 100, TKey::Escape, 100, false},
                    KeyCase{"letter", 100, TKey::Letter, 100, false},
                    KeyCase{"left_at_0_does_not_wrap", 0, TKey::Left, 0, true},
                    KeyCase{"up_at_0_does_not_wrap", 0, TKey::Up, 0, true},
                    KeyCase{"right_at_255_does_not_wrap", 255, TKey::Right, 255, true},
                    KeyCase{"down_at_255_does_not_wrap", 255, TKey::Down, 255, true},
                    KeyCase{"page_down_at_240_stops_at_255", 240, TKey::PageDown, 255, true},
                    KeyCase{"page_down_at_255", 255, TKey::PageDown, 255, true},
                    KeyCase{"page_up_from_10_stops_at_0", 10, TKey::PageUp, 0, true},
                    KeyCase{"page_up_at_0", 0, TKey::PageUp, 0, true},
                    KeyCase{"home_at_0", 0, TKey::Home, 0, true}, KeyCase{"end_at_255", 255, TKey::End, 255, true}),
    RowName{});

TEST_F(Slider, KeysStopAtTheEndsAndFireOnlyOnRealChanges)
{
    StartAt(240);
    bar->SetFocus();
    form->KeyDown(TKey::PageDown, 0);
    form->KeyDown(TKey::PageDown, 0);
    EXPECT_EQ(TakeLog(), Changes({255}));
    StartAt(10);
    form->KeyDown(TKey::PageUp, 0);
    form->KeyDown(TKey::PageUp, 0);
    form->KeyDown(TKey::Home, 0);
    EXPECT_EQ(TakeLog(), Changes({0}));
    form->KeyDown(TKey::End, 0);
    form->KeyDown(TKey::End, 0);
    EXPECT_EQ(TakeLog(), Changes({255}));
}

// ----------------------------------------------------------------------------------- mouse input

TEST_F(Slider, ThumbLeftEdgeFollowsThePosition)
{
    const std::pair<int, int> table[] = {{0, 13}, {1, 13}, {128, 107}, {254, 201}, {255, 202}};
    for (auto [value, left] : table) {
        bar->SetPosition(value);
        EXPECT_EQ(bar->ThumbLeft(), left) << "at " << value;
        EXPECT_EQ(bar->HitRegion(left, Y), TScrollBar::Region::Thumb) << "at " << value;
        EXPECT_EQ(bar->HitRegion(left + 13, Y), value == 255 ? TScrollBar::Region::RightArrow : TScrollBar::Region::TrackRight);
    }
}

TEST_F(Slider, ArrowClickStepsOne)
{
    StartAt(100);
    bar->MouseDown(RightArrowX, Y);
    bar->MouseUp(RightArrowX, Y);
    bar->MouseDown(LeftArrowX, Y);
    bar->MouseUp(LeftArrowX, Y);
    bar->MouseDown(LeftArrowX, Y);
    bar->MouseUp(LeftArrowX, Y);
    EXPECT_EQ(TakeLog(), Changes({101, 100, 99}));
    Clock().Advance(5000);
    EXPECT_TRUE(TakeLog().empty()) << "a released arrow does not repeat";
}

TEST_F(Slider, HeldArrowRepeatsAfterTheFirstDelayThenSteadily)
{
    bar->MouseDown(RightArrowX, Y);
    EXPECT_EQ(TakeLog(), Changes({1}));
    EXPECT_EQ(form->MouseCapture(), bar);
    Clock().Advance(First - 1);
    EXPECT_TRUE(TakeLog().empty());
    Clock().Advance(1);
    EXPECT_EQ(TakeLog(), Changes({2}));
    Clock().Advance(Every - 1);
    EXPECT_TRUE(TakeLog().empty());
    Clock().Advance(1);
    EXPECT_EQ(TakeLog(), Changes({3}));
    Clock().Advance(3 * Every);
    EXPECT_EQ(TakeLog(), Changes({4, 5, 6}));
    bar->MouseUp(RightArrowX, Y);
    EXPECT_EQ(form->MouseCapture(), nullptr);
    Clock().Advance(5000);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(bar->Position(), 6);
}

TEST_F(Slider, HeldArrowStopsAtTheEnd)
{
    StartAt(3);
    bar->MouseDown(LeftArrowX, Y);
    Clock().Advance(First + 10 * Every);
    EXPECT_EQ(TakeLog(), Changes({2, 1, 0}));
}

TEST_F(Slider, HeldArrowPausesWhileThePointerIsOffItAndResumesOnReturn)
{
    StartAt(100);
    bar->MouseDown(LeftArrowX, Y);
    Clock().Advance(First);
    EXPECT_EQ(TakeLog(), Changes({99, 98}));
    bar->MouseMove(100, Y); // onto the track
    EXPECT_FALSE(bar->PressedRegionHot());
    Clock().Advance(20 * Every);
    bar->MouseMove(LeftArrowX, -20); // above the bar
    Clock().Advance(20 * Every);
    EXPECT_TRUE(TakeLog().empty());
    bar->MouseMove(LeftArrowX + 3, Y);
    EXPECT_TRUE(bar->PressedRegionHot());
    Clock().Advance(2 * Every);
    EXPECT_EQ(TakeLog(), Changes({97, 96}));
    bar->MouseUp(LeftArrowX + 3, Y);
    EXPECT_EQ(bar->PressedRegion(), TScrollBar::Region::None);
}

TEST_F(Slider, TrackPressStepsExactlyAPage)
{
    StartAt(100);
    bar->MouseDown(200, Y);
    bar->MouseUp(200, Y);
    bar->MouseDown(20, Y);
    bar->MouseUp(20, Y);
    bar->MouseDown(20, Y);
    bar->MouseUp(20, Y);
    EXPECT_EQ(TakeLog(), Changes({125, 100, 75}));
}

struct TrackCase {
    const char* name;
    int start, x;
    Log steps;
};

class HeldTrack : public Slider, public testing::WithParamInterface<TrackCase> {};

// Every step is a page; the last may carry the thumb past the pointer, by less than a page.
TEST_P(HeldTrack, RepeatsUntilTheThumbReachesThePointer)
{
    const TrackCase& c = GetParam();
    StartAt(c.start);
    const TScrollBar::Region pressed = bar->HitRegion(c.x, Y);
    bar->MouseDown(c.x, Y);
    Clock().Advance(First - 1);
    ASSERT_EQ(log.size(), 1u) << "no repeat before the first delay";
    Clock().Advance(1 + 40 * Every);
    EXPECT_EQ(TakeLog(), c.steps);
    EXPECT_NE(bar->HitRegion(c.x, Y), pressed);
    Clock().Advance(2000);
    bar->MouseUp(c.x, Y);
    EXPECT_TRUE(TakeLog().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Pointers, HeldTrack,
    testing::Values(TrackCase{"right_to_x200", 0, 200, Changes({25, 50, 75, 100, 125, 150, 175, 200, 225, 250})},
                    TrackCase{"right_to_x100", 0, 100, Changes({25, 50, 75, 100, 125})},
                    TrackCase{"left_to_x50", 255, 50, Changes({230, 205, 180, 155, 130, 105, 80, 55, 30})},
                    TrackCase{"left_to_x20", 255, 20, Changes({230, 205, 180, 155, 130, 105, 80, 55, 30, 5})},
                    TrackCase{"right_next_to_the_arrow", 128, 214, Changes({153, 178, 203, 228, 253, 255})}),
    RowName{});

TEST_F(Slider, ThumbDragGivesTheValueUnderThePointer)
{
    bar->MouseDown(19, Y); // on the thumb at 13..25, 6 pixels in
    EXPECT_EQ(bar->PressedRegion(), TScrollBar::Region::Thumb);
    EXPECT_TRUE(TakeLog().empty()) << "grabbing the thumb moves nothing";
    // The thumb's left edge is 6 pixels left of the pointer: value = (edge - 13) * 255 / 189.
    const std::pair<int, int> moves[] = {{119, 135}, {100, 109}, {400, 255}, {208, 255},
                                         {207, 254}, {-50, 0},   {20, 1},    {61, 57}};
    Log expected;
    int last = 0;
    for (auto [x, value] : moves) {
        bar->MouseMove(x, Y);
        EXPECT_EQ(bar->Position(), value) << "pointer at " << x;
        if (value != last)
            expected.push_back("change(" + std::to_string(value) + ")");
        last = value;
    }
    EXPECT_EQ(TakeLog(), expected);
    Clock().Advance(5000);
    bar->MouseUp(61, Y);
    EXPECT_TRUE(TakeLog().empty()) << "the release where the drag ended changes nothing";
    EXPECT_EQ(bar->Position(), 57);
    EXPECT_EQ(form->MouseCapture(), nullptr);
    bar->MouseMove(150, Y);
    EXPECT_EQ(bar->Position(), 57) << "a released thumb no longer follows the pointer";
}

TEST_F(Slider, ClickOnTheThumbWithoutMovingChangesNothing)
{
    bar->SetPosition(1); // the thumb's pixel stands for values 0 and 1
    TakeLog();
    bar->MouseDown(16, Y);
    bar->MouseUp(16, Y);
    EXPECT_EQ(bar->Position(), 1);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(Slider, TickDuringADragIsOverriddenByTheRelease)
{
    bar->MouseDown(19, Y);
    bar->MouseMove(119, Y);
    bar->SetPosition(145); // what a tick would do
    bar->MouseUp(119, Y);
    EXPECT_EQ(TakeLog(), Changes({135, 145, 135}));
}

TEST_F(Slider, ThumbReleasedElsewhereTakesTheValueThere)
{
    bar->MouseDown(19, Y);
    bar->MouseMove(119, Y);
    bar->MouseUp(100, Y);
    EXPECT_EQ(TakeLog(), Changes({135, 109}));
}

TEST_F(Slider, PressGivesTheSliderTheFocus)
{
    other->SetFocus();
    bar->MouseDown(19, Y);
    EXPECT_EQ(form->ActiveControl(), bar);
    bar->MouseUp(19, Y);
    other->SetFocus();
    bar->MouseDown(200, Y);
    EXPECT_EQ(form->ActiveControl(), bar);
    EXPECT_EQ(TakeLog(), Changes({25}));
}

struct CancelCase {
    const char* name;
    std::function<void(TTestForm&, TScrollBar&, TCheckBox&)> cancel;
};

class CancelledPress : public Slider, public testing::WithParamInterface<CancelCase> {};

TEST_P(CancelledPress, StopsTheRepeatAndDropsThePress)
{
    StartAt(100);
    bar->MouseDown(RightArrowX, Y);
    Clock().Advance(First);
    ASSERT_EQ(TakeLog(), Changes({101, 102}));
    GetParam().cancel(*form, *bar, *other);
    EXPECT_EQ(bar->PressedRegion(), TScrollBar::Region::None);
    EXPECT_EQ(form->MouseCapture(), nullptr);
    Clock().Advance(5000);
    bar->MouseUp(RightArrowX, Y);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(bar->Position(), 102);
}

TEST_P(CancelledPress, EndsAThumbDrag)
{
    bar->MouseDown(19, Y);
    bar->MouseMove(119, Y);
    GetParam().cancel(*form, *bar, *other);
    bar->MouseMove(200, Y);
    bar->MouseUp(200, Y);
    EXPECT_EQ(TakeLog(), Changes({135}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CancelledPress,
    testing::Values(CancelCase{"cancel_mode", [](TTestForm&, TScrollBar& b, TCheckBox&) { b.CancelMode(); }},
                    CancelCase{"form_cancels_capture", [](TTestForm& f, TScrollBar&, TCheckBox&) { f.CancelMouseCapture(); }},
                    CancelCase{"focus_moves_away", [](TTestForm&, TScrollBar&, TCheckBox& o) { o.SetFocus(); }}),
    RowName{});

} // namespace
