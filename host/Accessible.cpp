// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/Accessible.h"

#include <algorithm>
#include <utility>

#include "components/StdCtrls.h"

namespace host {

namespace {
SpokenWords& Words()
{
    static SpokenWords words;
    return words;
}
} // namespace

void SetSpokenWords(SpokenWords words) { Words() = std::move(words); }

std::vector<comp::TControl*> AccessibleChildren(const comp::TForm& form)
{
    std::vector<comp::TControl*> out;
    for (comp::TControl* c : form.Controls()) {
        if (!c->Visible())
            continue;
        if (c->IsWindowed() || (dynamic_cast<const comp::TLabel*>(c) && !c->AccessibleName().empty()))
            out.push_back(c);
    }
    return out;
}

Accessible Describe(const comp::TForm& form)
{
    Accessible a;
    a.role = Role::Window;
    a.name = form.Caption();
    a.bounds = {0, 0, form.ClientWidth(), form.ClientHeight()};
    a.focused = form.WindowActive() && !form.ActiveControl();
    return a;
}

Accessible Describe(const comp::TControl& control)
{
    Accessible a;
    a.control = const_cast<comp::TControl*>(&control);
    a.bounds = control.BoundsRect();
    a.enabled = control.Enabled();
    a.name = control.AccessibleName();
    if (const auto* w = dynamic_cast<const comp::TWinControl*>(&control)) {
        a.focusable = w->CanFocus();
        a.focused = w->Focused();
    }
    if (const auto* sb = dynamic_cast<const comp::TScrollBar*>(&control)) {
        a.role = Role::Slider;
        a.current = sb->Position();
        a.minimum = sb->Min();
        a.maximum = sb->Max();
        a.step = sb->SmallChange();
        a.value = Words().sliderValue ? Words().sliderValue(sb->Position()) : std::to_string(sb->Position());
    } else if (const auto* b = dynamic_cast<const comp::TButtonControl*>(&control)) {
        // The three switches share one caption: the description names each apart.
        if (a.name.empty())
            a.name = b->Caption();
        a.pressed = b->Pressed();
        if (const auto* cb = dynamic_cast<const comp::TCheckBox*>(&control)) {
            a.role = Role::CheckBox;
            a.checkable = true;
            a.checked = cb->Checked();
        } else if (const auto* button = dynamic_cast<const comp::TButton*>(&control)) {
            a.role = Role::PushButton;
            a.isDefault = button->DrawnAsDefault();
        }
    } else if (const auto* label = dynamic_cast<const comp::TLabel*>(&control)) {
        a.role = Role::Image;
        if (Words().colourDescription)
            a.description = Words().colourDescription(label->Color());
    }
    return a;
}

std::vector<Action> ActionsOf(const comp::TControl& control)
{
    std::vector<Action> out;
    const auto* w = dynamic_cast<const comp::TWinControl*>(&control);
    if (!w || !w->CanFocus())
        return out;
    if (dynamic_cast<const comp::TCheckBox*>(&control))
        out.push_back(Action::Toggle);
    else if (dynamic_cast<const comp::TButton*>(&control))
        out.push_back(Action::Press);
    out.push_back(Action::Focus);
    return out;
}

bool DoAction(comp::TControl& control, Action action)
{
    const std::vector<Action> offered = ActionsOf(control);
    if (std::find(offered.begin(), offered.end(), action) == offered.end())
        return false;
    auto& w = static_cast<comp::TWinControl&>(control);
    comp::Dispatch([&] {
        switch (action) {
        case Action::Toggle: static_cast<comp::TCheckBox&>(w).Toggle(); break;
        case Action::Press: static_cast<comp::TButton&>(w).Click(); break;
        // The form owns the focus: the keys follow it.
        case Action::Focus: w.SetFocus(); break;
        }
    });
    return true;
}

bool SetValue(comp::TControl& control, int value)
{
    auto* sb = dynamic_cast<comp::TScrollBar*>(&control);
    if (!sb || !sb->Enabled())
        return false;
    comp::Dispatch([&] { sb->Scroll(comp::TScrollCode::ThumbPosition, value); });
    return true;
}

} // namespace host
