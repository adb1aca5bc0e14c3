// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/Spoken.h"

#include <cstdint>

#include "components/Platform.h"
#include "components/SysUtils.h"

std::string SpokenValue(int position)
{
    std::string text = std::to_string(position) + " = ";
    if (position < 0)
        text += '-';
    text += comp::HexDigits(position < 0 ? 0u - static_cast<std::uint32_t>(position) : static_cast<std::uint32_t>(position));
    return text;
}

std::string MixText(comp::TColor colour)
{
    const comp::TRgb c = comp::ColorToRGB(colour);
    return "красный " + std::to_string(c.r) + ", зелёный " + std::to_string(c.g) + ", синий " + std::to_string(c.b);
}

std::string SpokenCopied(const std::string& code) { return "Скопировано: " + code; }

std::string SpokenChannels(int red, int green, int blue)
{
    return "красный " + SpokenValue(red) + ", зелёный " + SpokenValue(green) + ", синий " + SpokenValue(blue);
}
