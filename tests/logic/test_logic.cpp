// SPDX-License-Identifier: GPL-3.0-or-later
// The colour-mixing logic on the headless platform: the change reaction, the reset, the
// automatic stepping and the grey-shades switch, in virtual time.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "logic/Rgb.h"
#include "support/RowName.h"
#include "testsupport/HeadlessForm.h"

using namespace comp;
using testing_support::HeadlessForm;
using testing_support::Hex6;
using testing_support::PrintTo;
using Log = std::vector<std::string>;

// ------------------------------------------------------------------------------- texts and RGB

struct TextCase {
    const char* name;
    std::int32_t value;
    const char* decimal;
    const char* hex;
};

class ValueTexts : public testing::TestWithParam<TextCase> {};

TEST_P(ValueTexts, DecimalAndHexadecimal)
{
    EXPECT_EQ(DecimalText(GetParam().value), GetParam().decimal);
    EXPECT_EQ(HexText(GetParam().value), GetParam().hex);
}

INSTANTIATE_TEST_SUITE_P(Values, ValueTexts,
                         testing::Values(TextCase{"zero", 0, "0", "0"}, TextCase{"seven", 7, "7", "7"},
                                         TextCase{"ten", 10, "10", "A"}, TextCase{"fifteen", 15, "15", "F"},
                                         TextCase{"sixteen", 16, "16", "10"}, TextCase{"full", 255, "255", "FF"},
                                         TextCase{"holding", 250, "250", "FA"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(RgbPacking, RedLowGreenMiddleBlueHigh)
{
    EXPECT_EQ(RGB(255, 0, 0), 0x0000FFu);
    EXPECT_EQ(RGB(0, 255, 0), 0x00FF00u);
    EXPECT_EQ(RGB(0, 0, 255), 0xFF0000u);
    EXPECT_EQ(RGB(200, 128, 50), 0x3280C8u);
}

TEST(RgbPacking, EachArgumentGivesOnlyItsLowByte)
{
    EXPECT_EQ(RGB(256, 0, 0), 0u);
    EXPECT_EQ(RGB(259, 0, 0), 3u);
    EXPECT_EQ(RGB(0, 258, 0), 0x000200u);
    EXPECT_EQ(RGB(-1, 0, 0), 0x0000FFu);
}

// ----------------------------------------------------------------------------- change reaction

class Logic : public testing::Test {
protected:
    HeadlessForm h;
    TForm1& f = *h.form;
};

TEST_F(Logic, StartsWithEveryChannelAtZeroAndBlackDisplays)
{
    EXPECT_EQ(h.Display(), "0,0,0 mix=000000 0/0 0/0 0/0");
    for (TShape* s : {f.Shape1, f.Shape2, f.Shape3})
        EXPECT_EQ(s->Brush()->Color(), clBlack);
    for (TScrollBar* s : {f.ScrollBar1, f.ScrollBar2, f.ScrollBar3})
        EXPECT_EQ(s->Position(), 0);
    for (TCheckBox* c : {f.CheckBox1, f.CheckBox2, f.CheckBox3, f.CheckBox4})
        EXPECT_FALSE(c->Checked());
    for (TTimer* t : {f.Timer1, f.Timer2, f.Timer3, f.Timer4}) {
        EXPECT_FALSE(t->Enabled());
        EXPECT_FALSE(t->Running());
    }
}

// ------------------------------------------------------------------ start from the description

// The real description with a Position line given to one slider, before or after its Max line.
std::string WithPosition(std::string text, const std::string& slider, int position, bool beforeMax)
{
    const std::size_t object = text.find("object " + slider + ": TScrollBar\n");
    const std::size_t max = text.find("    Max = 255\n", object);
    if (object == std::string::npos || max == std::string::npos)
        throw std::runtime_error("no Max line for " + slider + " in the description");
    const std::size_t at = beforeMax ? max : max + std::string("    Max = 255\n").size();
    text.insert(at, "    Position = " + std::to_string(position) + "\n");
    return text;
}

// The 1-based line a text starts on.
int LineOf(const std::string& text, const std::string& needle)
{
    const std::size_t at = text.find(needle);
    return at == std::string::npos ? -1 : 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
}

struct StartCase {
    const char* name;
    int red, green, blue;
    bool beforeMax[3]; // each slider's Position line before its Max line
    const char* display;
};

class SliderStart : public testing::TestWithParam<StartCase> {};

// The values, the colour screen, the texts and the dots open at the sliders' positions, whichever
// order a slider's lines come in; the first change then mixes with those values.
TEST_P(SliderStart, EveryDisplayAgreesWithItsSlider)
{
    const StartCase& c = GetParam();
    std::string text = testing_support::FormText();
    text = WithPosition(text, "ScrollBar1", c.red, c.beforeMax[0]);
    text = WithPosition(text, "ScrollBar2", c.green, c.beforeMax[1]);
    text = WithPosition(text, "ScrollBar3", c.blue, c.beforeMax[2]);
    HeadlessForm h(text);
    TForm1& f = *h.form;
    EXPECT_EQ(f.ScrollBar1->Position(), c.red);
    EXPECT_EQ(f.ScrollBar2->Position(), c.green);
    EXPECT_EQ(f.ScrollBar3->Position(), c.blue);
    EXPECT_EQ(h.Display(), c.display);
    EXPECT_EQ(f.Shape1->Brush()->Color(), RGB(c.red, 0, 0));
    EXPECT_EQ(f.Shape2->Brush()->Color(), RGB(0, c.green, 0));
    EXPECT_EQ(f.Shape3->Brush()->Color(), RGB(0, 0, c.blue));
    f.ScrollBar2->SetPosition(c.green == 0 ? 1 : c.green - 1);
    EXPECT_EQ(f.Label4->Color(), RGB(c.red, f.ScrollBar2->Position(), c.blue)) << "the first change mixes with them";
}

INSTANTIATE_TEST_SUITE_P(
    Positions, SliderStart,
    testing::Values(StartCase{"after_max", 200, 17, 255, {false, false, false}, "200,17,255 mix=FF11C8 200/C8 17/11 255/FF"},
                    StartCase{"before_max", 200, 17, 255, {true, true, true}, "200,17,255 mix=FF11C8 200/C8 17/11 255/FF"},
                    StartCase{"mixed_orders", 101, 0, 160, {true, false, true}, "101,0,160 mix=A00065 101/65 0/0 160/A0"},
                    StartCase{"all_zero", 0, 0, 0, {false, true, false}, "0,0,0 mix=000000 0/0 0/0 0/0"}),
    testing_support::RowName{});

// What the description gives the colour screen, the texts and the dots does not outlast the read:
// they show the sliders.
TEST(StartFromDescription, DisplaysDisagreeingWithTheSlidersAreBroughtIntoStep)
{
    std::string text = WithPosition(testing_support::FormText(), "ScrollBar3", 16, true);
    const std::string screen = "    Color = clBlack\n";
    ASSERT_NE(text.find(screen), std::string::npos);
    text.replace(text.find(screen), screen.size(), "    Color = clRed\n");
    const std::string red = "object Label1: TLabel";
    const std::size_t caption = text.find("    Caption = '0'\n", text.find(red));
    ASSERT_NE(caption, std::string::npos);
    text.replace(caption, std::string("    Caption = '0'\n").size(), "    Caption = '99'\n");
    HeadlessForm h(text);
    EXPECT_EQ(h.Display(), "0,0,16 mix=100000 0/0 0/0 16/10");
}

TEST(StartFromDescription, PositionOutsideTheRangeIsRefusedWithItsLine)
{
    for (bool beforeMax : {false, true}) {
        const std::string text = WithPosition(testing_support::FormText(), "ScrollBar2", 256, beforeMax);
        try {
            HeadlessForm h(text);
            ADD_FAILURE() << "read without error, Position " << (beforeMax ? "before" : "after") << " Max";
        } catch (const EReadError& e) {
            const std::string m = e.Message();
            EXPECT_NE(m.find("line " + std::to_string(LineOf(text, "    Position = 256\n")) + ","), std::string::npos)
                << m;
            EXPECT_NE(m.find("component ScrollBar2, property Position"), std::string::npos) << m;
            EXPECT_NE(m.find("256 is outside Min..Max (0..255)"), std::string::npos) << m;
        }
    }
}

TEST_F(Logic, RedSliderRefreshesMixTextsAndDotInOrder)
{
    h.StartLog();
    f.ScrollBar1->SetPosition(255);
    EXPECT_EQ(h.TakeLog(), (Log{"ScrollBar1Change(255)", "Label4:color=0000FF", "Label1:caption=255",
                                "Label5:caption=FF", "Shape1:brush=0000FF"}));
    EXPECT_EQ(RedValue, 255);
}

struct ChannelCase {
    const char* name;
    int channel; // 0 red, 1 green, 2 blue
    Log expected;
};

class ChangeReaction : public Logic, public testing::WithParamInterface<ChannelCase> {};

TEST_P(ChangeReaction, TouchesOnlyItsOwnChannelsControls)
{
    f.ScrollBar1->SetPosition(200);
    f.ScrollBar3->SetPosition(50);
    f.ScrollBar2->SetPosition(30);
    h.StartLog();
    TScrollBar* bars[] = {f.ScrollBar1, f.ScrollBar2, f.ScrollBar3};
    bars[GetParam().channel]->SetPosition(128);
    EXPECT_EQ(h.TakeLog(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Channels, ChangeReaction,
    testing::Values(ChannelCase{"red", 0,
                                {"ScrollBar1Change(128)", "Label4:color=321E80", "Label1:caption=128",
                                 "Label5:caption=80", "Shape1:brush=000080"}},
                    ChannelCase{"green", 1,
                                {"ScrollBar2Change(128)", "Label4:color=3280C8", "Label2:caption=128",
                                 "Label6:caption=80", "Shape2:brush=008000"}},
                    ChannelCase{"blue", 2,
                                {"ScrollBar3Change(128)", "Label4:color=801EC8", "Label3:caption=128",
                                 "Label7:caption=80", "Shape3:brush=800000"}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(Logic, SameTextAndColourMarkNothing)
{
    f.ScrollBar1->SetPosition(10);
    const unsigned marks = f.Label4->InvalidateCount() + f.Label1->InvalidateCount() + f.Shape1->InvalidateCount();
    f.ScrollBar1Change(f.ScrollBar1); // the same values once more
    EXPECT_EQ(f.Label4->InvalidateCount() + f.Label1->InvalidateCount() + f.Shape1->InvalidateCount(), marks);
}

TEST_F(Logic, SliderAlreadyThereRunsNoReaction)
{
    f.ScrollBar2->SetPosition(40);
    h.StartLog();
    f.ScrollBar2->SetPosition(40);
    f.ScrollBar2->SetPosition(0 - 5 + 45);
    EXPECT_TRUE(h.TakeLog().empty());
}

// ----------------------------------------------------------------------------------------- reset

struct ResetCase {
    const char* name;
    int red, green, blue;
    Log reactions;
};

class Reset : public Logic, public testing::WithParamInterface<ResetCase> {};

TEST_P(Reset, MovesSlidersRedBlueGreenAndRunsOnlyRealChanges)
{
    f.ScrollBar1->SetPosition(GetParam().red);
    f.ScrollBar2->SetPosition(GetParam().green);
    f.ScrollBar3->SetPosition(GetParam().blue);
    h.StartLog();
    f.Button1->Click();
    Log reactions;
    for (const std::string& e : h.TakeLog())
        if (e.find("Change(") != std::string::npos)
            reactions.push_back(e);
    EXPECT_EQ(reactions, GetParam().reactions);
    EXPECT_EQ(h.Display(), "0,0,0 mix=000000 0/0 0/0 0/0");
}

INSTANTIATE_TEST_SUITE_P(
    Positions, Reset,
    testing::Values(ResetCase{"all_zero", 0, 0, 0, {}},
                    ResetCase{"only_green", 0, 77, 0, {"ScrollBar2Change(0)"}},
                    ResetCase{"red_and_blue", 100, 0, 30, {"ScrollBar1Change(0)", "ScrollBar3Change(0)"}},
                    ResetCase{"all_three", 1, 2, 3, {"ScrollBar1Change(0)", "ScrollBar3Change(0)", "ScrollBar2Change(0)"}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(Logic, ResetLeavesSwitchesAndTimersAlone)
{
    f.CheckBox1->Toggle();
    h.Clock().Advance(3000);
    ASSERT_EQ(RedValue, 30);
    f.Button1->Click();
    EXPECT_TRUE(f.CheckBox1->Checked());
    EXPECT_TRUE(f.Timer1->Running());
    h.Clock().Advance(1000);
    EXPECT_EQ(RedValue, 10);
}

// --------------------------------------------------------------------------------------- ticking

struct ClimbCase {
    const char* name;
    int start;
    int ticksToHold;
    int end;
};

class Climb : public Logic, public testing::WithParamInterface<ClimbCase> {};

TEST_P(Climb, OneStepASecondUntilHolding)
{
    f.ScrollBar1->SetPosition(GetParam().start);
    f.CheckBox1->Toggle();
    int ticks = 0;
    int last = RedValue;
    for (int i = 0; i < 40; ++i) {
        h.Clock().Advance(1000);
        EXPECT_EQ(RedValue, f.ScrollBar1->Position());
        if (RedValue != last)
            ++ticks;
        last = RedValue;
    }
    EXPECT_EQ(ticks, GetParam().ticksToHold);
    EXPECT_EQ(RedValue, GetParam().end);
    EXPECT_TRUE(f.Timer1->Running()) << "a holding channel keeps its timer";
    EXPECT_EQ(f.Label1->Caption(), DecimalText(GetParam().end));
    EXPECT_EQ(f.Label5->Caption(), HexText(GetParam().end));
}

INSTANTIATE_TEST_SUITE_P(Starts, Climb,
                         testing::Values(ClimbCase{"from_0", 0, 25, 250}, ClimbCase{"from_3", 3, 25, 253},
                                         ClimbCase{"from_128", 128, 13, 255}, ClimbCase{"from_246", 246, 1, 255},
                                         ClimbCase{"from_249", 249, 1, 255}, ClimbCase{"from_250", 250, 0, 250},
                                         ClimbCase{"from_252", 252, 0, 252}, ClimbCase{"from_255", 255, 0, 255}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Logic, FirstTicksFromZeroShowTenThenTwenty)
{
    f.CheckBox1->Toggle();
    h.Clock().Advance(999);
    EXPECT_EQ(RedValue, 0);
    h.Clock().Advance(1);
    EXPECT_EQ(h.Display(), "10,0,0 mix=00000A 10/A 0/0 0/0");
    h.Clock().Advance(1000);
    EXPECT_EQ(RedValue, 20);
}

TEST_F(Logic, StepPastTopShowsWrappedLowByteFirstAndClampedValueLast)
{
    f.ScrollBar1->SetPosition(246);
    f.ScrollBar2->SetPosition(5);
    f.CheckBox1->Toggle();
    h.StartLog();
    h.Clock().Advance(1000);
    EXPECT_EQ(h.TakeLog(), (Log{"Label4:color=000500", "ScrollBar1Change(255)", "Label4:color=0005FF",
                                "Label1:caption=255", "Label5:caption=FF", "Shape1:brush=0000FF"}));
}

TEST_F(Logic, HoldingChannelResumesWhenMovedBelow250)
{
    f.ScrollBar1->SetPosition(250);
    f.CheckBox1->Toggle();
    h.Clock().Advance(3000);
    ASSERT_EQ(RedValue, 250);
    f.ScrollBar1->SetPosition(100);
    h.Clock().Advance(1000);
    EXPECT_EQ(RedValue, 110);
}

TEST_F(Logic, GreyShadesClimbsAllThreeIndependently)
{
    f.ScrollBar1->SetPosition(100);
    f.CheckBox4->Toggle();
    h.Clock().Advance(15000);
    EXPECT_EQ(RedValue, 250);
    EXPECT_EQ(GreenValue, 150);
    EXPECT_EQ(BlueValue, 150);
    h.Clock().Advance(20000);
    EXPECT_EQ(h.Display(), "250,250,250 mix=FAFAFA 250/FA 250/FA 250/FA");
    EXPECT_FALSE(f.CheckBox1->Checked()) << "grey shades leaves the channel switches alone";
}

TEST_F(Logic, GreyShadesOffStopsTimersWhoseOwnSwitchIsStillOn)
{
    f.CheckBox1->Toggle();
    f.CheckBox4->Toggle();
    f.CheckBox4->Toggle();
    EXPECT_TRUE(f.CheckBox1->Checked());
    EXPECT_FALSE(f.Timer1->Enabled());
    h.Clock().Advance(5000);
    EXPECT_EQ(RedValue, 0);
    f.CheckBox1->Toggle();
    f.CheckBox1->Toggle();
    EXPECT_TRUE(f.Timer1->Running());
    h.Clock().Advance(1000);
    EXPECT_EQ(RedValue, 10);
}

TEST_F(Logic, ChannelSwitchOffStopsItsTimerUnderGreyShades)
{
    f.CheckBox4->Toggle();
    f.CheckBox2->Toggle(); // on: already running
    f.CheckBox2->Toggle(); // off
    h.Clock().Advance(2000);
    EXPECT_EQ(RedValue, 20);
    EXPECT_EQ(GreenValue, 0);
    EXPECT_EQ(BlueValue, 20);
}

TEST_F(Logic, SwitchingOnARunningTimerKeepsItsRhythm)
{
    f.CheckBox1->Toggle();
    h.Clock().Advance(600);
    f.CheckBox4->Toggle(); // Timer1 already runs: unchanged; Timer2 and Timer3 start now
    h.Clock().Advance(400);
    EXPECT_EQ(RedValue, 10) << "Timer1 still ticks at 1000 ms";
    EXPECT_EQ(GreenValue, 0);
    h.Clock().Advance(600);
    EXPECT_EQ(GreenValue, 10) << "Timer2 ticks one second after the grey-shades click";
    EXPECT_EQ(BlueValue, 10);
    EXPECT_EQ(RedValue, 10);
}

TEST_F(Logic, ResetWhileAllClimbRestartsFromZero)
{
    f.CheckBox4->Toggle();
    h.Clock().Advance(5000);
    f.Button1->Click();
    EXPECT_EQ(h.Display(), "0,0,0 mix=000000 0/0 0/0 0/0");
    h.Clock().Advance(1000);
    EXPECT_EQ(h.Display(), "10,10,10 mix=0A0A0A 10/A 10/A 10/A");
}

TEST_F(Logic, TicksWhileBusyAreNotMadeUp)
{
    f.CheckBox1->Toggle();
    h.Clock().Busy(5500);
    EXPECT_EQ(RedValue, 10) << "at most one tick waits";
    h.Clock().Advance(500);
    EXPECT_EQ(RedValue, 20) << "the rhythm goes on from the original start";
}

TEST_F(Logic, CombinedTimerStepsAllThreeOnlyWhileAllAreBelow250)
{
    f.ScrollBar2->SetPosition(245);
    h.StartLog();
    f.Timer4Timer(f.Timer4);
    Log reactions;
    for (const std::string& e : h.TakeLog())
        if (e.find("Change(") != std::string::npos)
            reactions.push_back(e);
    EXPECT_EQ(reactions, (Log{"ScrollBar1Change(10)", "ScrollBar3Change(10)", "ScrollBar2Change(255)"}));
    f.Timer4Timer(f.Timer4);
    EXPECT_EQ(h.Display(), "10,255,10 mix=0AFF0A 10/A 255/FF 10/A");
}

// --------------------------------------------------------------------------------- timer refusal

TEST_F(Logic, RefusedTimerRaisesAndRetriesOnTheNextSwitch)
{
    h.Clock().RefuseNextStarts(1);
    try {
        f.CheckBox1->Toggle();
        FAIL() << "no error";
    } catch (const EOutOfResources& e) {
        EXPECT_STREQ(e.what(), "Not enough timers available");
    }
    EXPECT_TRUE(f.CheckBox1->Checked());
    EXPECT_TRUE(f.Timer1->Enabled());
    EXPECT_FALSE(f.Timer1->Running());
    h.Clock().Advance(5000);
    EXPECT_EQ(RedValue, 0);
    f.CheckBox1->Toggle();
    f.CheckBox1->Toggle();
    h.Clock().Advance(1000);
    EXPECT_EQ(RedValue, 10);
}

TEST_F(Logic, RefusalInGreyShadesLeavesTheLaterTimersUnchanged)
{
    h.Clock().SetLimit(1); // Timer1 starts, Timer2 is refused
    EXPECT_THROW(f.CheckBox4->Toggle(), EOutOfResources);
    EXPECT_TRUE(f.Timer1->Running());
    EXPECT_TRUE(f.Timer2->Enabled());
    EXPECT_FALSE(f.Timer2->Running());
    EXPECT_FALSE(f.Timer3->Enabled()) << "the handler stopped at the failing timer";
}
