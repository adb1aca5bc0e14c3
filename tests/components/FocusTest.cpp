// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard focus on the real window: the first activation, Tab and arrow traversal, and the keys
// that must do nothing. Every focus move is one notification to the window, in order.
#include "ComponentFixture.h"
#include "testsupport/HeadlessForm.h"

using namespace comp;
using namespace component_tests;
using testing_support::HeadlessForm;

namespace {

using component_tests::PrintTo;

class FocusLog : public FormBackend {
public:
    void FocusChanged(TWinControl* now) override { log.push_back(now ? now->Name() : "none"); }
    void CloseRequested() override { log.push_back("close"); }
    Log log;
};

class Focus : public testing::Test {
protected:
    Focus() { f.AttachBackend(&window); }
    ~Focus() override { f.AttachBackend(nullptr); }

    void Key(TKey key, TShiftState shift = 0)
    {
        f.KeyDown(key, shift);
        f.KeyUp(key, shift);
    }
    std::string Focused() const { return f.ActiveControl() ? f.ActiveControl()->Name() : "none"; }
    Log Moves() { return std::exchange(window.log, {}); }
    // Everything a stray click, toggle or step would change.
    std::string State() const
    {
        std::string s = h.Display();
        for (TCheckBox* c : {f.CheckBox1, f.CheckBox2, f.CheckBox3, f.CheckBox4})
            s += c->Checked() ? " on" : " off";
        for (TTimer* t : {f.Timer1, f.Timer2, f.Timer3, f.Timer4})
            s += t->Enabled() ? " T" : " -";
        return s;
    }

    FocusLog window;
    HeadlessForm h;
    TForm1& f = *h.form;
};

const Log TabStops = {"ScrollBar1", "ScrollBar2", "ScrollBar3", "CheckBox1",
                      "CheckBox2",  "CheckBox3",  "CheckBox4",  "Button1"};

TEST_F(Focus, FirstActivationFocusesTheRedSlider)
{
    EXPECT_EQ(Focused(), "none");
    f.Activate();
    EXPECT_EQ(Focused(), "ScrollBar1");
    EXPECT_EQ(Moves(), Log{"ScrollBar1"});
}

TEST_F(Focus, ActivatingAgainKeepsTheFocusWhereItWas)
{
    f.Activate();
    Key(TKey::Tab);
    Key(TKey::Tab);
    Moves();
    f.Activate();
    EXPECT_EQ(Focused(), "ScrollBar3");
    for (const std::string& m : Moves())
        EXPECT_EQ(m, "ScrollBar3") << "the window may only be told again where the focus is";
}

TEST_F(Focus, TabGoesThroughTheStopsInOrderAndWraps)
{
    f.Activate();
    Moves();
    Log seen;
    for (int i = 0; i < 8; ++i) {
        Key(TKey::Tab);
        seen.push_back(Focused());
    }
    Log expected(TabStops.begin() + 1, TabStops.end());
    expected.push_back("ScrollBar1");
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(Moves(), expected) << "one notification per Tab";
}

TEST_F(Focus, ShiftTabGoesBackwardsAndWraps)
{
    f.Activate();
    Moves();
    Log seen;
    for (int i = 0; i < 8; ++i) {
        Key(TKey::Tab, ssShift);
        seen.push_back(Focused());
    }
    Log expected(TabStops.rbegin(), TabStops.rend() - 1);
    expected.push_back("ScrollBar1");
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(Moves(), expected);
}

TEST_F(Focus, CtrlTabDoesNothing)
{
    f.Activate();
    f.CheckBox2->SetFocus();
    Moves();
    const std::string before = State();
    Key(TKey::Tab, ssCtrl);
    Key(TKey::Tab, ssCtrl | ssShift);
    EXPECT_EQ(Focused(), "CheckBox2");
    EXPECT_TRUE(Moves().empty());
    EXPECT_EQ(State(), before);
}

TEST_F(Focus, DownWalksFromTheLastCheckBoxThroughTheButtonIntoTheRedSlider)
{
    f.Activate();
    f.CheckBox4->SetFocus();
    Moves();
    Key(TKey::Down);
    EXPECT_EQ(Focused(), "Button1");
    Key(TKey::Down);
    EXPECT_EQ(Focused(), "ScrollBar1");
    EXPECT_EQ(RedValue, 0);
    Key(TKey::Down);
    EXPECT_EQ(Focused(), "ScrollBar1") << "on a slider Down steps it";
    EXPECT_EQ(f.ScrollBar1->Position(), 1);
    EXPECT_EQ(RedValue, 1);
    EXPECT_EQ(Moves(), (Log{"Button1", "ScrollBar1"}));
}

struct ArrowCase {
    const char* name;
    const char* from;
    TKey key;
    const char* to;
};

class ArrowFocus : public Focus, public testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowFocus, MovesTheFocusAndNeverTogglesOrClicks)
{
    f.ScrollBar1->SetPosition(50); // a click of the button would reset it
    f.Activate();
    static_cast<TWinControl*>(f.FindComponent(GetParam().from))->SetFocus();
    Moves();
    const std::string before = State();
    Key(GetParam().key);
    EXPECT_EQ(Focused(), GetParam().to);
    EXPECT_EQ(Moves(), Log{GetParam().to});
    EXPECT_EQ(State(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Arrows, ArrowFocus,
    testing::Values(ArrowCase{"right_on_checkbox2", "CheckBox2", TKey::Right, "CheckBox3"},
                    ArrowCase{"down_on_checkbox2", "CheckBox2", TKey::Down, "CheckBox3"},
                    ArrowCase{"left_on_checkbox2", "CheckBox2", TKey::Left, "CheckBox1"},
                    ArrowCase{"up_on_checkbox2", "CheckBox2", TKey::Up, "CheckBox1"},
                    ArrowCase{"up_on_checkbox1", "CheckBox1", TKey::Up, "ScrollBar3"},
                    ArrowCase{"down_on_checkbox4", "CheckBox4", TKey::Down, "Button1"},
                    ArrowCase{"left_on_button", "Button1", TKey::Left, "CheckBox4"},
                    ArrowCase{"up_on_button", "Button1", TKey::Up, "CheckBox4"},
                    ArrowCase{"right_on_button", "Button1", TKey::Right, "ScrollBar1"},
                    ArrowCase{"down_on_button", "Button1", TKey::Down, "ScrollBar1"}),
    RowName{});

TEST_F(Focus, LetterKeysDoNothingWhereverTheFocusIs)
{
    f.ScrollBar2->SetPosition(77);
    f.Activate();
    for (const std::string& stop : TabStops) {
        static_cast<TWinControl*>(f.FindComponent(stop))->SetFocus();
        Moves();
        const std::string before = State();
        Key(TKey::Letter);
        Key(TKey::Letter, ssAlt);
        Key(TKey::Letter, ssShift);
        // The clipboard's keys are the host core's; on the form they are letters like any other.
        for (TKey key : {TKey::C, TKey::V, TKey::Insert})
            for (TShiftState shift : {0u, unsigned(ssCtrl), unsigned(ssShift), unsigned(ssAlt)})
                Key(key, shift);
        EXPECT_EQ(Focused(), stop);
        EXPECT_TRUE(Moves().empty()) << "on " << stop;
        EXPECT_EQ(State(), before) << "on " << stop;
    }
}

TEST_F(Focus, PressOnASliderFocusesIt)
{
    f.Activate();
    f.CheckBox1->SetFocus();
    Moves();
    f.ScrollBar2->MouseDown(100, 6);
    f.ScrollBar2->MouseUp(100, 6);
    EXPECT_EQ(Focused(), "ScrollBar2");
    EXPECT_EQ(Moves(), Log{"ScrollBar2"});
    EXPECT_EQ(GreenValue, 25);
}

} // namespace
