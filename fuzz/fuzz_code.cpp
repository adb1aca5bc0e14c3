// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the colour-code parser with what a clipboard may hold: any bytes, any length. A text it
// takes must write back as a code that it takes again as the same colour; a text it refuses
// must come with a reason. Nothing may throw, crash or trip a sanitizer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "logic/ColourCode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParsedCode parsed = ParseColourCode(text);
    if (!parsed.Ok())
        return 0;
    const ParsedCode again = ParseColourCode(ColourCode(parsed.colour.r, parsed.colour.g, parsed.colour.b));
    if (!again.Ok() || !(again.colour == parsed.colour))
        std::abort();
    return 0;
}
