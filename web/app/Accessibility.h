// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the page's accessible controls show of the window: one entry per control in the
// window's tab order (sliders, check boxes, the button) and the colour screen, as JSON for
// page.js, which keeps a real HTML control in step with each.
#include <string>

#include "components/Forms.h"

namespace web {

// The slider's spoken value, both forms as the window shows them: "255 = FF".
std::string SliderValueText(int position);
// The colour screen's text: the mix as the three channel values.
std::string MixText(int red, int green, int blue);

// Positions are window pixels: the client area lies at clientLeft, clientTop. `modal` marks
// the window as covered by a box (its controls are out of reach until it closes).
std::string DescribeControls(const comp::TForm& form, int clientLeft, int clientTop, bool modal);

} // namespace web
