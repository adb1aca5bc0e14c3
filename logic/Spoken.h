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
// What a reader is told after a copy: the code now on the clipboard ("Скопировано: #FF8000").
std::string SpokenCopied(const std::string& code);
// What a reader is told after a paste: the three sliders' new values as each says its own
// ("красный 255 = FF, зелёный 128 = 80, синий 0 = 0").
std::string SpokenChannels(int red, int green, int blue);
