// SPDX-License-Identifier: GPL-3.0-or-later
#include "Accessibility.h"

#include <cstdio>

#include "components/StdCtrls.h"
#include "logic/Unit1.h"

namespace web {

namespace {

std::string Quote(const std::string& s)
{
    std::string out = "\"";
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

std::string Bounds(const comp::TControl& c, int dx, int dy)
{
    return ",\"x\":" + std::to_string(c.Left() + dx) + ",\"y\":" + std::to_string(c.Top() + dy)
        + ",\"w\":" + std::to_string(c.Width()) + ",\"h\":" + std::to_string(c.Height());
}

std::string NameOf(const comp::TControl& c)
{
    if (!c.AccessibleName().empty())
        return c.AccessibleName();
    if (const auto* b = dynamic_cast<const comp::TButtonControl*>(&c))
        return b->Caption();
    return c.Name();
}

} // namespace

std::string SliderValueText(int position) { return DecimalText(position) + " = " + HexText(position); }

std::string MixText(int red, int green, int blue)
{
    return "красный " + DecimalText(red) + ", зелёный " + DecimalText(green) + ", синий " + DecimalText(blue);
}

std::string DescribeControls(const comp::TForm& form, int dx, int dy, bool modal)
{
    std::string json = "{\"modal\":" + std::string(modal ? "true" : "false") + ",\"client\":{\"x\":" + std::to_string(dx)
        + ",\"y\":" + std::to_string(dy) + ",\"w\":" + std::to_string(form.ClientWidth())
        + ",\"h\":" + std::to_string(form.ClientHeight()) + "},\"controls\":[";
    bool first = true;
    const auto add = [&](const std::string& item) {
        json += first ? "" : ",";
        json += item;
        first = false;
    };
    // The colour screen first: it is what the lesson is about, and it takes no focus.
    const auto* screen = dynamic_cast<const comp::TLabel*>(form.FindComponent("Label4"));
    const auto bar = [&](const char* name) { return dynamic_cast<const comp::TScrollBar*>(form.FindComponent(name)); };
    if (screen && bar("ScrollBar1") && bar("ScrollBar2") && bar("ScrollBar3")) {
        add("{\"role\":\"img\",\"name\":" + Quote("Смешанный цвет") + ",\"text\":"
            + Quote(MixText(bar("ScrollBar1")->Position(), bar("ScrollBar2")->Position(), bar("ScrollBar3")->Position()))
            + Bounds(*screen, dx, dy) + "}");
    }
    int index = 0;
    for (const comp::TWinControl* c : form.TabOrderList()) {
        std::string item = "{\"index\":" + std::to_string(index++) + ",\"name\":" + Quote(NameOf(*c)) + ",\"focused\":" + (c->Focused() ? "true" : "false")
            + ",\"enabled\":" + (c->Enabled() ? "true" : "false");
        if (const auto* s = dynamic_cast<const comp::TScrollBar*>(c)) {
            item += ",\"role\":\"slider\",\"value\":" + std::to_string(s->Position()) + ",\"min\":"
                + std::to_string(s->Min()) + ",\"max\":" + std::to_string(s->Max())
                + ",\"text\":" + Quote(SliderValueText(s->Position()));
        } else if (const auto* k = dynamic_cast<const comp::TCheckBox*>(c)) {
            item += ",\"role\":\"checkbox\",\"checked\":" + std::string(k->Checked() ? "true" : "false");
        } else if (const auto* b = dynamic_cast<const comp::TButton*>(c)) {
            item += ",\"role\":\"button\",\"pressed\":" + std::string(b->Pressed() ? "true" : "false");
        } else {
            item += ",\"role\":\"other\"";
        }
        add(item + Bounds(*c, dx, dy) + "}");
    }
    return json + "]}";
}

} // namespace web
