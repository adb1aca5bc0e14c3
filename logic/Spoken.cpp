// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/Spoken.h"

#include <cstdint>

#include "components/Platform.h"
#include "components/SysUtils.h"

std::string SpokenValue(int position)
{
    return std::to_string(position) + " = " + (position < 0 ? "-" + comp::HexDigits(0u - static_cast<std::uint32_t>(position))
                                                             : comp::HexDigits(static_cast<std::uint32_t>(position)));
}

std::string MixText(comp::TColor colour)
{
    const comp::TRgb c = comp::ColorToRGB(colour);
    return "красный " + std::to_string(c.r) + ", зелёный " + std::to_string(c.g) + ", синий " + std::to_string(c.b);
}
