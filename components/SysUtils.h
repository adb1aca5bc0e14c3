// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors of the component layer. Every failure is a C++ exception derived from Exception; the
// place that dispatched the event catches it and reports it (Dispatch, Classes.h).
#include <cstdint>
#include <exception>
#include <string>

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

// "0", "A", "10", "FF", "FFFFFFFF": base 16, uppercase, no prefix, no leading zeros.
std::string HexDigits(std::uint32_t value);

} // namespace comp
