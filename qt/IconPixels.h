// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's icon (resources/mainicon.png) as pixels made when the program is built.
#include <cstdint>

namespace qt {

extern const int kIconWidth;
extern const int kIconHeight;
// kIconWidth x kIconHeight non-premultiplied 0xAARRGGBB words, rows top-down.
extern const std::uint32_t kIconPixels[];

} // namespace qt
