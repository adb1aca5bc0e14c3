// SPDX-License-Identifier: GPL-3.0-or-later
// What every host takes from the form besides pixels: the window's frame and place from the
// description, and what a screen reader hears of each control, in the application's words once
// it has given them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Accessible.h"
#include "host/WindowFrame.h"
#include "logic/Spoken.h"
#include "testsupport/HeadlessForm.h"
#include "support/RowName.h"

using namespace comp;

namespace {

using testing_support::RowName;

class TFrameForm : public TForm {
public:
    TFrameForm() : TForm(nullptr) {}
    const char* ClassName() const override { return "TFrameForm"; }
};

struct FrameRow {
    const char* name;
    const char* properties;
    bool border, title, tool, menu, minimize, minimized;
    bool placed;
    int left, top;
};

class Frames : public testing::TestWithParam<FrameRow> {};

TEST_P(Frames, FollowTheDescription)
{
    const FrameRow& r = GetParam();
    TFrameForm form;
    ReadForm(form,
             std::string("object F: TFrameForm\n  Left = 40\n  Top = 30\n  ClientWidth = 200\n  ClientHeight = 100\n")
                 + r.properties + "end\n",
             {});
    const host::WindowFrame f = host::FrameOf(form);
    EXPECT_EQ(f.border, r.border);
    EXPECT_EQ(f.title, r.title);
    EXPECT_EQ(f.toolWindow, r.tool);
    EXPECT_EQ(f.systemMenu, r.menu);
    EXPECT_EQ(f.minimizeBox, r.minimize);
    EXPECT_EQ(f.startMinimized, r.minimized);
    // A 1000 x 700 work area at (0, 20), and a frame of 210 x 130 around the client area.
    const host::WindowPlace p = host::PlaceOf(form, {0, 20, 1000, 720}, {210, 130});
    EXPECT_EQ(p.given, r.placed);
    if (r.placed) {
        EXPECT_EQ(p.left, r.left);
        EXPECT_EQ(p.top, r.top);
    }
}

void PrintTo(const FrameRow& r, std::ostream* os) { *os << r.name; }

INSTANTIATE_TEST_SUITE_P(
    Descriptions, Frames,
    testing::Values(
        FrameRow{"the_programs_dialog_moves_and_closes_only",
                 "  BorderStyle = bsDialog\n  BorderIcons = [biSystemMenu, biMinimize]\n", true, true, false, true,
                 false, false, true, 40, 30},
        FrameRow{"single_frame_keeps_its_minimise_box", "  BorderStyle = bsSingle\n", true, true, false, true, true,
                 false, true, 40, 30},
        FrameRow{"no_system_menu_no_boxes", "  BorderIcons = [biMinimize]\n", true, true, false, false, false, false,
                 true, 40, 30},
        FrameRow{"tool_window_closes_only", "  BorderStyle = bsToolWindow\n", true, true, true, true, false, false,
                 true, 40, 30},
        FrameRow{"frameless", "  BorderStyle = bsNone\n", false, false, false, false, false, false, true, 40, 30},
        FrameRow{"centred_on_the_work_area", "  Position = poScreenCenter\n", true, true, false, true, true, false,
                 true, 395, 305},
        FrameRow{"placed_by_the_window_system_and_minimised", "  Position = poDefault\n  WindowState = wsMinimized\n",
                 true, true, false, true, true, true, false, 0, 0}),
    RowName{});

// ------------------------------------------------------------------------------------ accessible

// With the lesson's words, as each edition installs them at start-up.
class Reader : public testing::Test {
protected:
    void SetUp() override { host::SetSpokenWords({SpokenValue, MixText}); }
    void TearDown() override { host::SetSpokenWords({}); }
    testing_support::HeadlessForm f;
};

TEST_F(Reader, SeesTheColourScreenAndTheControlsAndNoDecoration)
{
    std::vector<std::string> seen;
    for (TControl* c : host::AccessibleChildren(*f.form))
        seen.push_back(c->Name());
    EXPECT_EQ(seen, (std::vector<std::string>{"Label4", "ScrollBar1", "ScrollBar2", "ScrollBar3", "CheckBox1",
                                              "CheckBox2", "CheckBox3", "CheckBox4", "Button1"}));
    const host::Accessible window = host::Describe(*f.form);
    EXPECT_EQ(window.role, host::Role::Window);
    EXPECT_EQ(window.name, "Цветовая модель RGB");
    // A hidden control leaves the tree.
    f.form->CheckBox2->SetVisible(false);
    EXPECT_EQ(host::AccessibleChildren(*f.form).size(), 8u);
}

TEST_F(Reader, HearsPlainWordsUntilTheApplicationGivesItsOwn)
{
    f.form->ScrollBar2->SetPosition(171);
    const auto heard = [&] {
        return std::vector<std::string>{host::Describe(*f.form->ScrollBar2).value,
                                        host::Describe(*f.form->Label4).description};
    };
    // The host core alone knows no colour channels: the number, and the picture's name only.
    host::SetSpokenWords({});
    EXPECT_EQ(heard(), (std::vector<std::string>{"171", ""}));

    // Asked at each question, with the slider's position and the picture's colour of that moment.
    host::SetSpokenWords({[](int position) { return "at " + std::to_string(position); },
                          [](TColor colour) { return "colour " + testing_support::Hex6(colour); }});
    EXPECT_EQ(heard(), (std::vector<std::string>{"at 171", "colour 00AB00"}));
    f.form->ScrollBar2->SetPosition(3);
    EXPECT_EQ(heard(), (std::vector<std::string>{"at 3", "colour 000300"}));

    // Words for one of them only: the other stays plain.
    host::SetSpokenWords({nullptr, [](TColor) { return std::string("mix"); }});
    EXPECT_EQ(heard(), (std::vector<std::string>{"3", "mix"}));

    host::SetSpokenWords({SpokenValue, MixText});
    EXPECT_EQ(heard(), (std::vector<std::string>{"3 = 3", "красный 0, зелёный 3, синий 0"}));
}

TEST_F(Reader, HearsEachControlsRoleNameValueAndStates)
{
    f.form->Activate();
    f.form->ScrollBar2->SetPosition(171);
    const host::Accessible green = host::Describe(*f.form->ScrollBar2);
    EXPECT_EQ(green.role, host::Role::Slider);
    EXPECT_EQ(green.name, "Зелёный");
    EXPECT_EQ(green.value, "171 = AB");
    // The window shows the same numbers beside the slider.
    EXPECT_EQ(green.value, f.form->Label2->Caption() + " = " + f.form->Label6->Caption());
    EXPECT_EQ((std::vector<int>{green.current, green.minimum, green.maximum, green.step}),
              (std::vector<int>{171, 0, 255, 1}));
    EXPECT_TRUE(green.focusable);
    EXPECT_FALSE(green.focused);
    EXPECT_TRUE(host::Describe(*f.form->ScrollBar1).focused);

    const host::Accessible screen = host::Describe(*f.form->Label4);
    EXPECT_EQ(screen.role, host::Role::Image);
    EXPECT_EQ(screen.name, "Смешанный цвет");
    EXPECT_EQ(screen.description, "красный 0, зелёный 171, синий 0");
    EXPECT_FALSE(screen.focusable);

    f.form->CheckBox1->SetChecked(true);
    const host::Accessible red = host::Describe(*f.form->CheckBox1);
    EXPECT_EQ(red.role, host::Role::CheckBox);
    EXPECT_EQ(red.name, "Автоувеличение красного");
    EXPECT_TRUE(red.checkable && red.checked);
    // A switch without a name of its own is called by its caption.
    EXPECT_EQ(host::Describe(*f.form->CheckBox4).name, "Оттенки серого цвета");
    const host::Accessible reset = host::Describe(*f.form->Button1);
    EXPECT_EQ(reset.role, host::Role::PushButton);
    EXPECT_EQ(reset.name, "Автовозвращение");
    EXPECT_FALSE(reset.isDefault);
    f.form->Button1->SetFocus();
    EXPECT_TRUE(host::Describe(*f.form->Button1).isDefault);
}

TEST_F(Reader, ActionsGoThroughTheComponentsAsInputDoes)
{
    f.form->Activate();
    using host::Action;
    EXPECT_EQ(host::ActionsOf(*f.form->CheckBox3), (std::vector<Action>{Action::Toggle, Action::Focus}));
    EXPECT_EQ(host::ActionsOf(*f.form->Button1), (std::vector<Action>{Action::Press, Action::Focus}));
    EXPECT_EQ(host::ActionsOf(*f.form->ScrollBar1), (std::vector<Action>{Action::Focus}));
    EXPECT_TRUE(host::ActionsOf(*f.form->Label4).empty());

    EXPECT_TRUE(host::SetValue(*f.form->ScrollBar3, 1000)); // clamped as a drag would be
    EXPECT_EQ(f.form->ScrollBar3->Position(), 255);
    EXPECT_EQ(f.form->Label7->Caption(), "FF");
    EXPECT_TRUE(host::DoAction(*f.form->Button1, Action::Press));
    EXPECT_EQ(f.form->ScrollBar3->Position(), 0);
    EXPECT_TRUE(host::DoAction(*f.form->CheckBox4, Action::Toggle));
    EXPECT_TRUE(f.form->CheckBox4->Checked());
    EXPECT_TRUE(host::DoAction(*f.form->CheckBox4, Action::Focus));
    EXPECT_EQ(f.form->ActiveControl(), f.form->CheckBox4);
    EXPECT_FALSE(host::DoAction(*f.form->CheckBox4, Action::Press));
    EXPECT_FALSE(host::SetValue(*f.form->CheckBox4, 3));

    f.form->ScrollBar1->SetEnabled(false);
    EXPECT_FALSE(host::SetValue(*f.form->ScrollBar1, 9));
    EXPECT_FALSE(host::DoAction(*f.form->ScrollBar1, Action::Focus));
    EXPECT_EQ(f.form->ScrollBar1->Position(), 0);
    EXPECT_TRUE(f.platform.exceptionsShown.empty());
}

} // namespace
