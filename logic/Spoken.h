// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader hears of the lesson, in the lesson's own words: a channel's value as the
// window shows it beside the slider, and the mix on the colour screen by its channels' names.
// The hosts know controls, not colour channels: each edition hands these two to the hosts'
// accessibility at start-up, and every reader's question about a slider's value or the colour
// screen is answered through them.
#include <string>

#include "components/Graphics.h"

// A slider's value as the window shows it beside the slider: decimal = hexadecimal ("255 = FF").
std::string SpokenValue(int position);
// What the colour screen shows: "красный 255, зелёный 0, синий 128".
std::string MixText(comp::TColor colour);
