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

std::string StartupErrorText(const std::exception& e, const std::string& module)
{
    const auto* ce = dynamic_cast<const Exception*>(&e);
    const std::string cls = ce ? ce->ClassName() : "Exception";
    return "Exception " + cls + " in module " + module + ".\n" + MessageWithFullStop(e.what());
}

std::string ExtractFileName(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string HexDigits(std::uint32_t value)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    do {
        out.insert(out.begin(), digits[value & 15]);
        value >>= 4;
    } while (value != 0);
    return out;
}

} // namespace comp
