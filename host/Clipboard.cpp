// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/Clipboard.h"

#include <utility>

namespace host {

namespace {
ClipboardWords& Installed()
{
    static ClipboardWords words;
    return words;
}
} // namespace

ClipboardKey ClipboardKeyOf(comp::TKey key, comp::TShiftState shift)
{
    const comp::TShiftState mods = shift & (comp::ssShift | comp::ssCtrl | comp::ssAlt);
    if (mods == comp::ssCtrl && (key == comp::TKey::C || key == comp::TKey::Insert))
        return ClipboardKey::Copy;
    if ((mods == comp::ssCtrl && key == comp::TKey::V) || (mods == comp::ssShift && key == comp::TKey::Insert))
        return ClipboardKey::Paste;
    return ClipboardKey::None;
}

void SetClipboardWords(ClipboardWords words) { Installed() = std::move(words); }

const ClipboardWords& CurrentClipboardWords() { return Installed(); }

} // namespace host
