// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the page's accessible controls show of the window, as JSON for page.js, which keeps a
// real HTML control in step with each entry: the controls a screen reader sees (host/Accessible.h:
// the colour screen, then the sliders, check boxes and the button in the window's order) with
// their roles, names, values and places; and the actions the page's controls ask for.
#include <string>

#include "components/Forms.h"

namespace web {

// Positions are window pixels: the client area lies at clientLeft, clientTop. `modal` marks
// the window as covered by a box (its controls are out of reach until it closes).
std::string DescribeControls(const comp::TForm& form, int clientLeft, int clientTop, bool modal);

enum class PageAction { Focus = 0, Click = 1, SetValue = 2 };
// What the HTML control with `index` (its place in DescribeControls) asked for; false when
// there is no such control or it cannot do that.
bool DoPageAction(comp::TForm& form, int index, PageAction action, int value);

} // namespace web
