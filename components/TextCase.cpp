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

namespace comp {

namespace {

// One code point from `s` at `i` (advanced past it); a byte that starts no well-formed sequence
// comes back as -1 and is copied as it is.
long NextCodePoint(const std::string& s, std::size_t& i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    std::size_t len = 0;
    long cp = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    if (lead >= 0xC2 && lead <= 0xDF)
        len = 2, cp = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF)
        len = 3, cp = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4)
        len = 4, cp = lead & 0x07;
    if (len == 0 || i + len > s.size())
        return ++i, -1;
    for (std::size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return ++i, -1;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    const long minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return ++i, -1;
    i += len;
    return cp;
}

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
        const long cp = NextCodePoint(utf8, i);
        if (cp < 0)
            out += utf8[at];
        else
            AppendUtf8(out, LowerCodePoint(cp));
    }
    return out;
}

} // namespace comp
