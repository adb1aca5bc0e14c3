// SPDX-License-Identifier: GPL-3.0-or-later
#include "Accessibility.h"

#include <cstdio>

#include "host/Accessible.h"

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

const char* Bool(bool b) { return b ? "true" : "false"; }

const char* RoleName(host::Role role)
{
    switch (role) {
    case host::Role::Slider: return "slider";
    case host::Role::CheckBox: return "checkbox";
    case host::Role::PushButton: return "button";
    case host::Role::Image: return "img";
    case host::Role::Window: break;
    }
    return "window";
}

} // namespace

std::string DescribeControls(const comp::TForm& form, int dx, int dy, bool modal)
{
    std::string json = "{\"modal\":" + std::string(Bool(modal)) + ",\"client\":{\"x\":" + std::to_string(dx)
        + ",\"y\":" + std::to_string(dy) + ",\"w\":" + std::to_string(form.ClientWidth())
        + ",\"h\":" + std::to_string(form.ClientHeight()) + "},\"controls\":[";
    int index = 0;
    for (const comp::TControl* c : host::AccessibleChildren(form)) {
        const host::Accessible a = host::Describe(*c);
        if (index > 0)
            json += ",";
        json += "{\"index\":" + std::to_string(index++) + ",\"role\":\"" + RoleName(a.role) + "\",\"name\":" + Quote(a.name)
            + ",\"description\":" + Quote(a.description) + ",\"text\":" + Quote(a.value)
            + ",\"value\":" + std::to_string(a.current) + ",\"min\":" + std::to_string(a.minimum)
            + ",\"max\":" + std::to_string(a.maximum) + ",\"enabled\":" + Bool(a.enabled)
            + ",\"focusable\":" + Bool(a.focusable) + ",\"focused\":" + Bool(a.focused)
            + ",\"checked\":" + Bool(a.checked) + ",\"pressed\":" + Bool(a.pressed)
            + ",\"x\":" + std::to_string(a.bounds.left + dx) + ",\"y\":" + std::to_string(a.bounds.top + dy)
            + ",\"w\":" + std::to_string(a.bounds.Width()) + ",\"h\":" + std::to_string(a.bounds.Height()) + "}";
    }
    return json + "]}";
}

bool DoPageAction(comp::TForm& form, int index, PageAction action, int value)
{
    const std::vector<comp::TControl*> children = host::AccessibleChildren(form);
    if (index < 0 || index >= static_cast<int>(children.size()))
        return false;
    comp::TControl& c = *children[static_cast<std::size_t>(index)];
    switch (action) {
    case PageAction::Focus:
        return host::DoAction(c, host::Action::Focus);
    case PageAction::Click:
        return host::DoAction(c, host::Describe(c).role == host::Role::CheckBox ? host::Action::Toggle : host::Action::Press);
    case PageAction::SetValue:
        return host::SetValue(c, value);
    }
    return false;
}

} // namespace web
