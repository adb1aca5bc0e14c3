// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system clipboard as Unicode text (CF_UNICODETEXT); the system makes the other text formats
// from it for programs that ask for them.
#include <windows.h>

#include <optional>
#include <string>

namespace win {

// False when the clipboard could not be had (another program holds it open) or took nothing.
bool WriteClipboard(HWND owner, const std::string& utf8);
// The clipboard's text, or nothing when it holds none or could not be had.
std::optional<std::string> ReadClipboard(HWND owner);

} // namespace win
