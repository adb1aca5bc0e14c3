// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

namespace win {

// UTF-8 (the component layer's strings) to UTF-16 (the system's) and back.
std::wstring Widen(const std::string& text);
std::string Narrow(const std::wstring& text);

} // namespace win
