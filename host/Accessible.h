// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader learns of a form, in plain C++ for every host (Qt's AT-SPI bridge, the
// web page's ARIA tree, Win32's IAccessible (MSAA)): a role, a name, a value and states for each
// control, read from the components at the time of asking, and the actions a reader may ask
// for, which reach the components through Dispatch as input does.
#include <functional>
#include <string>
#include <vector>

#include "components/Forms.h"

namespace host {

enum class Role { Window, Slider, CheckBox, PushButton, Image };

struct Accessible {
    comp::TControl* control = nullptr; // nullptr: the window itself
    Role role = Role::Window;
    std::string name;
    std::string description; // what an image shows, in the application's words (SpokenWords)
    std::string value;       // a slider's spoken value, in the application's words
    int current = 0, minimum = 0, maximum = 0, step = 0;
    comp::TRect bounds;      // client coordinates
    bool enabled = true, focusable = false, focused = false;
    bool checkable = false, checked = false, pressed = false, isDefault = false;
};

// The controls a reader sees, in the window's order: every visible windowed control, and a
// graphic control only where the form description gives it an accessible name (the colour
// screen). The pictures, the dots and the labels whose numbers the sliders speak already are
// decoration and stay out.
std::vector<comp::TControl*> AccessibleChildren(const comp::TForm& form);

Accessible Describe(const comp::TForm& form);
Accessible Describe(const comp::TControl& control);

// The application's own words for what its controls show, asked for each time a reader asks:
// how a slider says its value, and what a picture of a colour (a label the form description
// names for readers) tells of it. The host core knows controls, not what they teach: the
// application installs these at start-up. Without them, or for one left empty, a slider says
// its position in decimal and a picture tells nothing beyond its name.
struct SpokenWords {
    std::function<std::string(int position)> sliderValue;
    std::function<std::string(comp::TColor colour)> colourDescription;
};
// Replaces the words installed before; SetSpokenWords({}) returns to the plain ones.
void SetSpokenWords(SpokenWords words);

enum class Action { Press, Toggle, Focus };
// What a reader may do with a control: a button presses, a check box toggles, and every enabled
// focusable control takes the focus.
std::vector<Action> ActionsOf(const comp::TControl& control);
// False when the control offers no such action now (disabled, or of another kind).
bool DoAction(comp::TControl& control, Action action);
// A value written by a reader: clamped and written as a dragged thumb would (OnChange only on a
// real change). False for anything but an enabled slider.
bool SetValue(comp::TControl& control, int value);

} // namespace host
