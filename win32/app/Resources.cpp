// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/app/Resources.h"

#include <cwctype>

#include "win32/app/Text.h"

namespace win {

namespace {

std::vector<std::uint8_t> ReadResource(HINSTANCE instance, const std::string& name)
{
    std::wstring id = Widen(name);
    for (wchar_t& c : id)
        c = c == L'.' ? L'_' : static_cast<wchar_t>(towupper(c));
    HRSRC found = FindResourceW(instance, id.c_str(), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
        throw comp::EReadError("embedded resource " + name + " is missing");
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return {bytes, bytes + SizeofResource(instance, found)};
}

} // namespace

std::string EmbeddedFormText(HINSTANCE instance)
{
    const std::vector<std::uint8_t> bytes = ReadResource(instance, "Form1.frm");
    return {bytes.begin(), bytes.end()};
}

comp::ResourceLoader EmbeddedResources(HINSTANCE instance)
{
    return [instance](const std::string& name) {
        // Only our pictures are looked up, by their plain names.
        if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "Form1.frm")
            throw comp::EReadError("invalid resource name " + name);
        return ReadResource(instance, name);
    };
}

} // namespace win
