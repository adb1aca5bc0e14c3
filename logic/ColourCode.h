// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colour codes as HTML and CSS write them, in and out of the window: the mix the sliders set as
// "#RRGGBB" for the clipboard, and a code taken from it (or from the page's address) moved onto
// the sliders as a learner's moves would, all three or none.
#include <string>
#include <string_view>

#include "components/Forms.h"
#include "components/Graphics.h"

// Why a text is not a colour code.
enum class CodeError {
    None,
    Empty,         // nothing but white space
    NotACode,      // another format altogether
    HexLength,     // '#' and hexadecimal digits, but neither 3 nor 6 of them
    NotHexDigit,   // '#' followed by something else than hexadecimal digits
    BadList,       // rgb( ... ) without three plain decimal numbers between commas
    OutOfRange,    // rgb( ... ) with a number above 255
};

struct ParsedCode {
    comp::TRgb colour;
    CodeError error = CodeError::None;
    bool Ok() const { return error == CodeError::None; }
};

// "#RRGGBB", "RRGGBB", "#RGB" (each digit doubled) in either case, or "rgb(R, G, B)" with
// decimal 0..255 and optional spaces; white space around the whole is ignored.
ParsedCode ParseColourCode(std::string_view text);

// "#FF8000": two upper-case hexadecimal digits per channel, as the window's labels show them.
std::string ColourCode(int red, int green, int blue);

// The main window's mix as a code, from its sliders; empty for a form that is not the main
// window.
std::string CopyCode(const comp::TForm& form);
// Moves the main window's sliders to a code: red, green, blue in turn, each through its own
// change as a dragged thumb's (a slider already there is left alone). False, and nothing
// changed, for a text that is not a code or a form that is not the main window.
bool PasteCode(comp::TForm& form, const std::string& text);
// What a reader is told after a paste: the main window's three sliders' values (SpokenChannels).
std::string SpokenPasted(const comp::TForm& form);
