// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/PropValue.h"

#include <algorithm>

#include "components/SysUtils.h"

namespace comp {

// ------------------------------------------------------------------------------------- PropValue

void PropValue::Invalid(const std::string& why) const { throw EReadError(why); }

int PropValue::AsInt(int min, int max) const
{
    if (kind != Kind::Integer)
        Invalid("an integer is expected");
    if (integer < min || integer > max)
        Invalid("value " + std::to_string(integer) + " is out of range");
    return static_cast<int>(integer);
}

bool PropValue::AsBool() const
{
    if (kind == Kind::Ident) {
        if (text == "True")
            return true;
        if (text == "False")
            return false;
    }
    Invalid("True or False is expected");
}

const std::string& PropValue::AsString() const
{
    if (kind != Kind::String)
        Invalid("a quoted string is expected");
    return text;
}

const std::string& PropValue::AsIdent() const
{
    if (kind != Kind::Ident)
        Invalid("an identifier is expected");
    return text;
}

TColor PropValue::AsColor() const
{
    if (kind == Kind::Integer) {
        if (integer < 0 || integer > 0xFFFFFF)
            Invalid("colour value out of range");
        return static_cast<TColor>(integer);
    }
    TColor c = 0;
    if (kind != Kind::Ident || !IdentToColor(text, c))
        Invalid("unknown colour " + text);
    return c;
}

bool SetFontProperty(TFont& font, const std::string& sub, const PropValue& v)
{
    if (sub == "Height")
        // Beyond 16 bits a height is no font but a damaged description, and measuring it would
        // overflow (a height is negated, then scaled by 5/4 for the line).
        font.SetHeight(v.AsInt(-32767, 32767));
    else if (sub == "Color")
        font.SetColor(v.AsColor());
    else if (sub == "Name") {
        // Every text is drawn in the one face built into the program.
        if (v.AsString() != "MS Sans Serif")
            v.Invalid("font " + v.text + " is not built in (only \"MS Sans Serif\" is)");
        font.SetName(v.text);
    }
    else if (sub == "Charset") {
        if (v.AsIdent() != "DEFAULT_CHARSET")
            v.Invalid("unknown charset " + v.text);
        font.SetCharset(1);
    } else if (sub == "Style") {
        if (v.kind != PropValue::Kind::Set)
            v.Invalid("a set of font styles is expected");
        static const std::pair<const char*, TFontStyle> styles[] = {{"fsBold", TFontStyle::Bold},
                                                                    {"fsItalic", TFontStyle::Italic},
                                                                    {"fsUnderline", TFontStyle::Underline},
                                                                    {"fsStrikeOut", TFontStyle::StrikeOut}};
        unsigned style = 0;
        for (const std::string& s : v.set) {
            auto it = std::find_if(std::begin(styles), std::end(styles), [&](auto& e) { return s == e.first; });
            if (it == std::end(styles))
                v.Invalid("unknown font style " + s);
            // The built-in face is drawn regular or bold.
            if (it->second != TFontStyle::Bold)
                v.Invalid("font style " + s + " is not supported");
            style |= unsigned(it->second);
        }
        font.SetStyle(style);
    } else
        return false;
    return true;
}

} // namespace comp
