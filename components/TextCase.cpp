// SPDX-License-Identifier: GPL-3.0-or-later
// The default lower-casing of the platform: the C library's Unicode case mapping, one
// character at a time. glibc maps only ASCII in the "C" locale a program starts in, so there the
// mapping comes from its built-in C.UTF-8 locale, asked for explicitly so that the program's own
// locale is left alone; musl (the web build's C library) maps every character in every locale.
#include <cwchar>
#include <cwctype>
#include <string>

#if defined(__GLIBC__)
#include <locale.h>
#endif

#include "components/Platform.h"
#include "components/SysUtils.h"

namespace comp {

namespace {

void AppendUtf8(std::string& out, long cp)
{
    const auto put = [&](long v) { out += static_cast<char>(v); };
    if (cp < 0x80)
        put(cp);
    else if (cp < 0x800)
        put(0xC0 | (cp >> 6)), put(0x80 | (cp & 0x3F));
    else if (cp < 0x10000)
        put(0xE0 | (cp >> 12)), put(0x80 | ((cp >> 6) & 0x3F)), put(0x80 | (cp & 0x3F));
    else
        put(0xF0 | (cp >> 18)), put(0x80 | ((cp >> 12) & 0x3F)), put(0x80 | ((cp >> 6) & 0x3F)), put(0x80 | (cp & 0x3F));
}

long LowerCodePoint(long cp)
{
    // Where wchar_t is 16 bits wide a character beyond it cannot be asked about.
    if (cp > static_cast<long>(WCHAR_MAX))
        return cp;
#if defined(__GLIBC__)
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (unicode)
        return static_cast<long>(towlower_l(static_cast<wint_t>(cp), unicode));
#endif
    return static_cast<long>(std::towlower(static_cast<std::wint_t>(cp)));
}

} // namespace

std::string Platform::LowerCase(const std::string& utf8) const
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t at = i;
        const char32_t cp = NextCodePoint(utf8, i);
        // A byte that starts no well-formed sequence is copied as it is (a U+FFFD written out
        // takes three).
        if (cp == 0xFFFD && i == at + 1)
            out += utf8[at];
        else
            AppendUtf8(out, LowerCodePoint(static_cast<long>(cp)));
    }
    return out;
}

} // namespace comp
