// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A property value as a form description gives it, and the typed reads every component uses in
// its SetProperty. Included by every component; knows nothing of forms or of the reader.
#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "components/Graphics.h"
#include "components/SysUtils.h"

namespace comp {

struct PropValue {
    enum class Kind { Integer, String, Ident, Set };
    Kind kind = Kind::Integer;
    std::int64_t integer = 0;
    std::string text;              // String and Ident
    std::vector<std::string> set;  // Set
    int line = 0;

    // Typed reads; each throws EReadError when the value is of another kind or out of range.
    int AsInt(int min = INT32_MIN, int max = INT32_MAX) const;
    bool AsBool() const;
    const std::string& AsString() const;
    const std::string& AsIdent() const;
    TColor AsColor() const;
    [[noreturn]] void Invalid(const std::string& why) const;
};

// A component's loaded step found a property it was given at odds with the others (a slider's
// Position outside its Min..Max): the form reader names that property and the line it was given
// on.
class EPropertyError : public EReadError {
public:
    EPropertyError(std::string property, const std::string& why) : EReadError(why), property_(std::move(property)) {}
    const std::string& Property() const noexcept { return property_; }

private:
    std::string property_;
};

// Sets one sub-property of a font ("Height", "Color", "Name", "Charset", "Style"); false when
// the name is not a font property. Throws EReadError for a bad value.
bool SetFontProperty(TFont& font, const std::string& sub, const PropValue& value);

} // namespace comp
