// SPDX-License-Identifier: GPL-3.0-or-later
// The check box and the button: what clicks them (mouse, Space, Enter) and what does not, with
// the click notifications counted and in order.
#include "ComponentFixture.h"

using namespace comp;
using namespace component_tests;

namespace {

using component_tests::PrintTo;

// One step of user input: mouse in control coordinates, keys through the form.
struct Input {
    enum Kind { Press, Move, Release, KeyPress, KeyRelease } kind;
    int x = 0, y = 0;
    TKey key = TKey::Other;
    TShiftState shift = 0;
};
Input Press(int x, int y) { return {Input::Press, x, y}; }
Input Move(int x, int y) { return {Input::Move, x, y}; }
Input Release(int x, int y) { return {Input::Release, x, y}; }
Input KeyPress(TKey k, TShiftState s = 0) { return {Input::KeyPress, 0, 0, k, s}; }
Input KeyRelease(TKey k, TShiftState s = 0) { return {Input::KeyRelease, 0, 0, k, s}; }
std::vector<Input> Keystroke(TKey k, TShiftState s = 0) { return {KeyPress(k, s), KeyRelease(k, s)}; }

void Play(TForm& form, TWinControl& control, const std::vector<Input>& inputs)
{
    for (const Input& i : inputs) {
        switch (i.kind) {
        case Input::Press: control.MouseDown(i.x, i.y); break;
        case Input::Move: control.MouseMove(i.x, i.y); break;
        case Input::Release: control.MouseUp(i.x, i.y); break;
        case Input::KeyPress: form.KeyDown(i.key, i.shift); break;
        case Input::KeyRelease: form.KeyUp(i.key, i.shift); break;
        }
    }
}

struct InputCase {
    const char* name;
    std::vector<Input> inputs;
    Log clicks;
};

// ------------------------------------------------------------------------------------- check box

class CheckBox : public Headless {
protected:
    CheckBox()
    {
        box->SetBounds(376, 224, 129, 17);
        box->SetTabOrder(0);
        next->SetTabOrder(1);
        box->OnClick = [this](TObject* sender) {
            EXPECT_EQ(sender, box);
            log.push_back(box->Checked() ? "click(on)" : "click(off)");
        };
    }
    TCheckBox* box = new TCheckBox(form.get());
    TButton* next = new TButton(form.get());
};

TEST_F(CheckBox, ToggleFlipsCheckedThenRunsOnClick)
{
    box->Toggle();
    box->Toggle();
    box->Toggle();
    EXPECT_EQ(TakeLog(), (Log{"click(on)", "click(off)", "click(on)"}));
    EXPECT_TRUE(box->Checked());
}

TEST_F(CheckBox, SetCheckedRunsOnClickOnlyForANewValue)
{
    box->SetChecked(false);
    EXPECT_TRUE(TakeLog().empty());
    box->SetChecked(true);
    box->SetChecked(true);
    EXPECT_EQ(TakeLog(), Log{"click(on)"});
    box->SetChecked(false);
    box->SetChecked(false);
    EXPECT_EQ(TakeLog(), Log{"click(off)"});
}

class CheckBoxInput : public CheckBox, public testing::WithParamInterface<InputCase> {};

TEST_P(CheckBoxInput, TogglesOnlyOnACompletedClick)
{
    box->SetFocus();
    Play(*form, *box, GetParam().inputs);
    EXPECT_EQ(TakeLog(), GetParam().clicks);
    EXPECT_EQ(box->Checked(), GetParam().clicks.size() % 2 == 1);
    EXPECT_EQ(form->ActiveControl(), box);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, CheckBoxInput,
    testing::Values(
        InputCase{"press_and_release_inside", {Press(5, 8), Release(100, 16)}, {"click(on)"}},
        InputCase{"press_alone", {Press(5, 8)}, {}},
        InputCase{"release_right_of_it", {Press(5, 8), Release(129, 8)}, {}},
        InputCase{"release_above_it", {Press(5, 8), Release(5, -1)}, {}},
        InputCase{"out_and_back_in", {Press(5, 8), Move(300, 8), Move(5, 8), Release(5, 8)}, {"click(on)"}},
        InputCase{"moved_out_then_released", {Press(5, 8), Move(5, 30), Release(5, 30)}, {}},
        InputCase{"double_click", {Press(5, 8), Release(5, 8), Press(5, 8), Release(5, 8)}, {"click(on)", "click(off)"}},
        InputCase{"space", Keystroke(TKey::Space), {"click(on)"}},
        InputCase{"space_press_alone", {KeyPress(TKey::Space)}, {}},
        InputCase{"space_release_alone", {KeyRelease(TKey::Space)}, {}},
        InputCase{"space_repeats_then_one_release",
                  {KeyPress(TKey::Space), KeyPress(TKey::Space), KeyPress(TKey::Space), KeyRelease(TKey::Space)},
                  {"click(on)"}},
        InputCase{"space_twice", {KeyPress(TKey::Space), KeyRelease(TKey::Space), KeyPress(TKey::Space),
                                  KeyRelease(TKey::Space)}, {"click(on)", "click(off)"}},
        InputCase{"enter", Keystroke(TKey::Enter), {}}, InputCase{"escape", Keystroke(TKey::Escape), {}},
        InputCase{"letter", Keystroke(TKey::Letter), {}}, InputCase{"alt_letter", Keystroke(TKey::Letter, ssAlt), {}}),
    RowName{});

TEST_F(CheckBox, MousePressTakesTheFocusAndTheCapture)
{
    next->SetFocus();
    box->MouseDown(5, 8);
    EXPECT_EQ(form->ActiveControl(), box);
    EXPECT_EQ(form->MouseCapture(), box);
    EXPECT_TRUE(box->Pressed());
    box->MouseUp(5, 8);
    EXPECT_EQ(form->MouseCapture(), nullptr);
    EXPECT_FALSE(box->Pressed());
}

TEST_F(CheckBox, HeldSpaceIsDroppedWhenTheFocusMoves)
{
    box->SetFocus();
    form->KeyDown(TKey::Space, 0);
    form->KeyDown(TKey::Tab, 0);
    ASSERT_EQ(form->ActiveControl(), next);
    form->KeyUp(TKey::Space, 0);
    form->KeyDown(TKey::Tab, ssShift);
    form->KeyUp(TKey::Space, 0);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_FALSE(box->Checked());
}

// ---------------------------------------------------------------------------------------- button

class Button : public Headless {
protected:
    Button()
    {
        button->SetBounds(8, 352, 225, 25);
        button->SetTabOrder(1);
        before->SetTabOrder(0);
        button->OnClick = [this](TObject* sender) {
            EXPECT_EQ(sender, button);
            log.push_back("click");
        };
        before->OnClick = [this](TObject*) { log.push_back("check box clicked"); };
    }
    TButton* button = new TButton(form.get());
    TCheckBox* before = new TCheckBox(form.get());
};

class ButtonInput : public Button, public testing::WithParamInterface<InputCase> {};

TEST_P(ButtonInput, ClicksOnlyOnItsOwnGestures)
{
    button->SetFocus();
    Play(*form, *button, GetParam().inputs);
    EXPECT_EQ(TakeLog(), GetParam().clicks);
    EXPECT_EQ(form->ActiveControl(), button);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ButtonInput,
    testing::Values(
        InputCase{"press_and_release_inside", {Press(5, 8), Release(224, 24)}, {"click"}},
        InputCase{"release_outside", {Press(5, 8), Release(225, 8)}, {}},
        InputCase{"out_and_back_in", {Press(5, 8), Move(5, 40), Move(5, 8), Release(5, 8)}, {"click"}},
        InputCase{"double_click", {Press(5, 8), Release(5, 8), Press(5, 8), Release(5, 8)}, {"click", "click"}},
        InputCase{"enter_clicks_on_press", {KeyPress(TKey::Enter)}, {"click"}},
        InputCase{"shift_enter", Keystroke(TKey::Enter, ssShift), {}},
        InputCase{"ctrl_enter", Keystroke(TKey::Enter, ssCtrl), {}},
        InputCase{"alt_enter", Keystroke(TKey::Enter, ssAlt), {}},
        InputCase{"space_press_alone", {KeyPress(TKey::Space)}, {}},
        InputCase{"space_clicks_on_release", Keystroke(TKey::Space), {"click"}},
        InputCase{"space_repeats_then_one_release",
                  {KeyPress(TKey::Space), KeyPress(TKey::Space), KeyRelease(TKey::Space)}, {"click"}},
        InputCase{"escape", Keystroke(TKey::Escape), {}},
        InputCase{"letter", Keystroke(TKey::Letter), {}}, InputCase{"alt_letter", Keystroke(TKey::Letter, ssAlt), {}}),
    RowName{});

TEST_F(Button, ClickRunsOnClickOnce)
{
    button->Click();
    EXPECT_EQ(TakeLog(), Log{"click"});
}

TEST_F(Button, HeldSpaceIsDroppedWhenTheFocusMoves)
{
    button->SetFocus();
    form->KeyDown(TKey::Space, 0);
    form->KeyDown(TKey::Tab, 0);
    ASSERT_EQ(form->ActiveControl(), before);
    form->KeyUp(TKey::Space, 0);
    EXPECT_TRUE(TakeLog().empty()) << "neither the button nor the newly focused check box is clicked";
    EXPECT_FALSE(button->Pressed());
}

TEST_F(Button, DrawnAsDefaultOnlyWhileFocused)
{
    EXPECT_FALSE(button->DrawnAsDefault());
    button->SetFocus();
    EXPECT_TRUE(button->DrawnAsDefault());
    form->KeyDown(TKey::Tab, 0);
    EXPECT_FALSE(button->DrawnAsDefault());
    button->MouseDown(5, 5);
    EXPECT_TRUE(button->DrawnAsDefault()) << "a press focuses it";
    button->MouseUp(5, 5);
    form->FocusControl(nullptr);
    EXPECT_FALSE(button->DrawnAsDefault());
}

} // namespace
