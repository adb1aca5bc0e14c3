// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors of the component layer. Every failure is a C++ exception derived from Exception; the
// place that dispatched the event catches it and reports it (Dispatch, Classes.h). Beneath every
// other file of the layer, it also holds the small text helpers the layers above share.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace comp {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }
    // The class name shown by the start-up error box ("Exception", "EOutOfResources", ...).
    virtual const char* ClassName() const noexcept { return "Exception"; }

private:
    std::string message_;
};

#define COMP_DECLARE_EXCEPTION(Name, Base)                                   \
    class Name : public Base {                                               \
    public:                                                                  \
        using Base::Base;                                                    \
        const char* ClassName() const noexcept override { return #Name; }   \
    };

// A system resource (a timer, a window) was refused.
COMP_DECLARE_EXCEPTION(EOutOfResources, Exception)
// A picture could not be read or decoded.
COMP_DECLARE_EXCEPTION(EInvalidGraphic, Exception)
// libjpeg reported an error or a corrupt-data warning.
COMP_DECLARE_EXCEPTION(EJPEG, EInvalidGraphic)
// The form description is malformed or names something unknown.
COMP_DECLARE_EXCEPTION(EReadError, Exception)

#undef COMP_DECLARE_EXCEPTION

// The text an error box shows for a message: a full stop is appended when the message is not
// empty and its last character sorts after '.' (so "!", ")" and "." endings stay as they are).
std::string MessageWithFullStop(const std::string& message);

// The text of the box shown when an error stops the program before its message loop runs: the
// error's class ("Exception" for one not of this layer), the module it arose in, and its message
// with a full stop.
std::string StartupErrorText(const std::exception& e, const std::string& module);

// A path's last part: what follows its last folder separator ('/' or '\\'), the whole path when it
// has none.
std::string ExtractFileName(const std::string& path);

// "0", "A", "10", "FF", "FFFFFFFF": base 16, uppercase, no prefix, no leading zeros.
std::string HexDigits(std::uint32_t value);

// The code point of UTF-8 text `s` at `i`, with `i` advanced past it. A byte that starts no
// well-formed sequence (a stray continuation byte, a truncated, overlong or surrogate sequence,
// one beyond U+10FFFF) gives U+FFFD and advances `i` by that one byte.
inline char32_t NextCodePoint(std::string_view s, std::size_t& i)
{
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int more = 0;
    char32_t cp = 0, least = 0;
    if ((c & 0xE0) == 0xC0) {
        more = 1;
        cp = c & 0x1F;
        least = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        more = 2;
        cp = c & 0x0F;
        least = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        more = 3;
        cp = c & 0x07;
        least = 0x10000;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + static_cast<std::size_t>(more) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= more; ++k) {
        if ((b(i + static_cast<std::size_t>(k)) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b(i + static_cast<std::size_t>(k)) & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<std::size_t>(more) + 1;
    return cp;
}

} // namespace comp
