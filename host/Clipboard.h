// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clipboard's keys, the same in every host: Ctrl+C or Ctrl+Insert copies, Ctrl+V or
// Shift+Insert pastes, whichever control has the focus. What is copied and what a paste does
// are the application's words, installed at start-up as the spoken words are; the clipboard
// itself is the platform's (comp::Platform), so each edition reaches only its own.
#include <functional>
#include <string>

#include "components/Controls.h"
#include "components/Forms.h"

namespace host {

enum class ClipboardKey { None, Copy, Paste };
// Which clipboard command a key press is: exactly Ctrl with C or Insert, Ctrl with V, or Shift
// with Insert. Any other modifier with them (AltGr is Ctrl+Alt) is no command.
ClipboardKey ClipboardKeyOf(comp::TKey key, comp::TShiftState shift);

struct ClipboardWords {
    // The text a copy puts on the clipboard; empty: the form has nothing to copy.
    std::function<std::string(const comp::TForm&)> copy;
    // Takes a text from the clipboard: true when the form took it, false when it is not one the
    // application takes, and then nothing changed.
    std::function<bool(comp::TForm&, const std::string&)> paste;
    // What a screen reader is told after a copy (of the text copied) and after a paste.
    std::function<std::string(const std::string& copied)> copied;
    std::function<std::string(const comp::TForm&)> pasted;
};
// Replaces the words installed before; SetClipboardWords({}) leaves the keys doing nothing but
// the alert.
void SetClipboardWords(ClipboardWords words);
const ClipboardWords& CurrentClipboardWords();

} // namespace host
