// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/app/Resources.h"

#include <cwctype>

#include "win32/app/Text.h"

namespace win {

namespace {

std::optional<host::ResourceTable::Bytes> ReadResource(HINSTANCE instance, const wchar_t* id, const wchar_t* type)
{
    HRSRC found = FindResourceW(instance, id, type);
    HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
        return std::nullopt;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return host::ResourceTable::Bytes(bytes, bytes + SizeofResource(instance, found));
}

} // namespace

host::ResourceTable EmbeddedFiles(HINSTANCE instance)
{
    return host::ResourceTable([instance] { return ReadResource(instance, L"FORM1", L"FORMTEXT"); },
                               [instance](const std::string& name) {
                                   std::wstring id = Widen(name);
                                   for (wchar_t& c : id)
                                       c = c == L'.' ? L'_' : static_cast<wchar_t>(towupper(c));
                                   return ReadResource(instance, id.c_str(), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
                               });
}

} // namespace win
