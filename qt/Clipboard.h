// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's clipboard through Qt: on X11 the CLIPBOARD selection (the one Ctrl+C and
// Ctrl+V use in every program), never PRIMARY. Qt keeps what was copied offered to other
// programs for as long as this one runs.
#include <optional>
#include <string>

namespace qt {

bool WriteClipboard(const std::string& utf8);
// The clipboard's text, or nothing when it holds none (another program copied a picture, or
// nothing at all).
std::optional<std::string> ReadClipboard();

} // namespace qt
