// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/ColourCode.h"

#include "logic/Spoken.h"
#include "logic/Unit1.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool AllHex(std::string_view s)
{
    for (char c : s)
        if (HexValue(c) < 0)
            return false;
    return true;
}

ParsedCode Hex(std::string_view digits)
{
    ParsedCode out;
    auto byte = [&](std::size_t at, std::size_t width) {
        const int hi = HexValue(digits[at]);
        const int lo = width == 1 ? hi : HexValue(digits[at + 1]);
        return static_cast<std::uint8_t>(hi * 16 + lo);
    };
    const std::size_t w = digits.size() / 3;
    out.colour = {byte(0, w), byte(w, w), byte(2 * w, w)};
    return out;
}

ParsedCode Failed(CodeError e)
{
    ParsedCode out;
    out.error = e;
    return out;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix)
{
    if (s.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// "R, G, B" between the parentheses of rgb(...).
ParsedCode DecimalList(std::string_view list)
{
    int values[3] = {0, 0, 0};
    bool tooBig = false;
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        while (at < list.size() && IsSpace(list[at]))
            ++at;
        const std::size_t start = at;
        while (at < list.size() && list[at] >= '0' && list[at] <= '9') {
            // Stop counting past the range: a long run of digits must not overflow.
            if (values[i] <= 255)
                values[i] = values[i] * 10 + (list[at] - '0');
            ++at;
        }
        if (at == start)
            return Failed(CodeError::BadList);
        if (values[i] > 255)
            tooBig = true;
        while (at < list.size() && IsSpace(list[at]))
            ++at;
        if (i < 2) {
            if (at >= list.size() || list[at] != ',')
                return Failed(CodeError::BadList);
            ++at;
        }
    }
    if (at != list.size())
        return Failed(CodeError::BadList);
    if (tooBig)
        return Failed(CodeError::OutOfRange);
    ParsedCode out;
    out.colour = {static_cast<std::uint8_t>(values[0]), static_cast<std::uint8_t>(values[1]),
                  static_cast<std::uint8_t>(values[2])};
    return out;
}

// The main window with its three sliders; null for another form, or one read without them.
const TForm1* WithSliders(const comp::TForm& form)
{
    const auto* main = dynamic_cast<const TForm1*>(&form);
    return main && main->ScrollBar1 && main->ScrollBar2 && main->ScrollBar3 ? main : nullptr;
}

// What `words` make of the three sliders' positions; empty for a form without them.
std::string OfSliders(const comp::TForm& form, std::string (*words)(int, int, int))
{
    const TForm1* main = WithSliders(form);
    if (!main)
        return {};
    return words(main->ScrollBar1->Position(), main->ScrollBar2->Position(), main->ScrollBar3->Position());
}

} // namespace

ParsedCode ParseColourCode(std::string_view text)
{
    const std::string_view s = Trimmed(text);
    if (s.empty())
        return Failed(CodeError::Empty);
    if (s.front() == '#') {
        const std::string_view digits = s.substr(1);
        if (!AllHex(digits))
            return Failed(CodeError::NotHexDigit);
        if (digits.size() != 3 && digits.size() != 6)
            return Failed(CodeError::HexLength);
        return Hex(digits);
    }
    // Without the '#' only the six-digit form: three digits alone read as a number.
    if (s.size() == 6 && AllHex(s))
        return Hex(s);
    if (StartsWithNoCase(s, "rgb(")) {
        if (s.back() != ')')
            return Failed(CodeError::BadList);
        return DecimalList(s.substr(4, s.size() - 5));
    }
    return Failed(CodeError::NotACode);
}

std::string ColourCode(int red, int green, int blue)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out = "#";
    for (int v : {red, green, blue}) {
        out += digits[(v >> 4) & 15];
        out += digits[v & 15];
    }
    return out;
}

std::string CopyCode(const comp::TForm& form) { return OfSliders(form, ColourCode); }

bool PasteCode(comp::TForm& form, const std::string& text)
{
    const TForm1* main = WithSliders(form);
    if (!main)
        return false;
    const ParsedCode code = ParseColourCode(text);
    if (!code.Ok())
        return false;
    main->ScrollBar1->Scroll(comp::TScrollCode::ThumbPosition, code.colour.r);
    main->ScrollBar2->Scroll(comp::TScrollCode::ThumbPosition, code.colour.g);
    main->ScrollBar3->Scroll(comp::TScrollCode::ThumbPosition, code.colour.b);
    return true;
}

std::string SpokenPasted(const comp::TForm& form) { return OfSliders(form, SpokenChannels); }
