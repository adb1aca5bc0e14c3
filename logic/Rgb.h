// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colour packing the logic mixes with. A header of its own, so that a host may include the
// main window's header next to a platform header that has a macro of the same name.
#include <cstdint>

#include "components/Graphics.h"

// Packs a fixed colour: red in the low byte, then green, then blue; each argument gives only its
// low 8 bits.
constexpr comp::TColor RGB(std::int32_t r, std::int32_t g, std::int32_t b)
{
    return static_cast<comp::TColor>(r & 255) | (static_cast<comp::TColor>(g & 255) << 8)
        | (static_cast<comp::TColor>(b & 255) << 16);
}
