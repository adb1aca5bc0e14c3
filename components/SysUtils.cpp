// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/SysUtils.h"

namespace comp {

std::string MessageWithFullStop(const std::string& message)
{
    // UTF-8: a multi-byte character ends in a continuation byte (>= 0x80), which sorts after '.'
    // exactly as the character itself does, so the last byte decides.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

} // namespace comp
