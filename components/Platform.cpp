// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/Platform.h"

#include <algorithm>

namespace comp {

namespace {
HeadlessPlatform& BuiltInPlatform()
{
    static HeadlessPlatform p;
    return p;
}
Platform* current = nullptr;

std::size_t CodePoints(const std::string& s)
{
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}
} // namespace

Platform& CurrentPlatform() { return current ? *current : BuiltInPlatform(); }
void SetPlatform(Platform* platform) { current = platform; }

TRgb ColorToRGB(TColor color)
{
    if (IsSystemColor(color))
        return CurrentPlatform().SystemColor(static_cast<int>(color & 0xFF));
    return {static_cast<std::uint8_t>(color & 0xFF), static_cast<std::uint8_t>((color >> 8) & 0xFF),
            static_cast<std::uint8_t>((color >> 16) & 0xFF)};
}

TSize HeadlessPlatform::MeasureText(const TFont& font, const std::string& text)
{
    const int n = font.Height() < 0 ? -font.Height() : font.Height();
    const int line = n <= 11 ? 13 : n * 5 / 4;
    const int advance = (n <= 11 ? 7 : 9) + (font.Bold() ? 1 : 0);
    int widest = 0, lines = 1;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1, ++lines)
        widest = std::max(widest, static_cast<int>(CodePoints(text.substr(start, end - start))));
    widest = std::max(widest, static_cast<int>(CodePoints(text.substr(start))));
    return {widest * advance + (font.Bold() ? 1 : 0), lines * line};
}

void HeadlessPlatform::ShowException(const std::string& title, const std::string& text)
{
    exceptionsShown.push_back({title, text});
}

bool HeadlessPlatform::WriteClipboardText(const std::string& text)
{
    if (refuseClipboard)
        return false;
    clipboard = text;
    return true;
}

void HeadlessPlatform::ReadClipboardText(std::function<void(std::optional<std::string>)> receive)
{
    receive(clipboard);
}

} // namespace comp
