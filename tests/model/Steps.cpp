// SPDX-License-Identifier: GPL-3.0-or-later
#include "Steps.h"

#include <algorithm>
#include <cmath>

#include "Model.h"

namespace model_check {

using comp::TKey;

const char* CtlName(Ctl c)
{
    static const char* const names[] = {"ScrollBar1", "ScrollBar2", "ScrollBar3", "CheckBox1",
                                        "CheckBox2",  "CheckBox3",  "CheckBox4",  "Button1"};
    return names[static_cast<int>(c)];
}

namespace {

const char* KeyName(TKey k)
{
    switch (k) {
    case TKey::Other: return "Other";
    case TKey::Left: return "Left";
    case TKey::Right: return "Right";
    case TKey::Up: return "Up";
    case TKey::Down: return "Down";
    case TKey::PageUp: return "PageUp";
    case TKey::PageDown: return "PageDown";
    case TKey::Home: return "Home";
    case TKey::End: return "End";
    case TKey::Tab: return "Tab";
    case TKey::Space: return "Space";
    case TKey::Enter: return "Enter";
    case TKey::Escape: return "Escape";
    case TKey::Letter: return "Letter";
    case TKey::Insert: return "Insert";
    case TKey::C: return "C";
    case TKey::V: return "V";
    }
    return "Other";
}

std::string ShiftCode(unsigned shift)
{
    std::string s;
    for (auto [flag, name] : {std::pair{comp::ssShift, "ssShift"}, std::pair{comp::ssCtrl, "ssCtrl"},
                              std::pair{comp::ssAlt, "ssAlt"}})
        if (shift & flag)
            s += (s.empty() ? "" : " | ") + std::string(name);
    return s;
}

std::string KeyCode(const char* op, const Step& s)
{
    std::string out = std::string(op) + "(TKey::" + KeyName(s.key);
    if (s.shift)
        out += ", " + ShiftCode(s.shift);
    return out + ")";
}

std::string MouseCode(const char* op, const Step& s)
{
    return std::string(op) + "(Ctl::" + CtlName(s.ctl) + ", " + std::to_string(s.x) + ", " + std::to_string(s.y) + ")";
}

} // namespace

std::string ToString(const Step& s)
{
    switch (s.op) {
    case Op::KeyDown: return KeyCode("KeyDown", s);
    case Op::KeyUp: return KeyCode("KeyUp", s);
    case Op::MouseDown: return MouseCode("Down", s);
    case Op::MouseMove: return MouseCode("Move", s);
    case Op::MouseUp: return MouseCode("Up", s);
    case Op::Advance: return "Advance(" + std::to_string(s.ms) + ")";
    case Op::Busy: return "Busy(" + std::to_string(s.ms) + ")";
    case Op::Activate: return "Activate()";
    }
    return "?";
}

std::string ToCode(const Steps& seq)
{
    std::string out = "{";
    std::size_t line = 1;
    for (std::size_t i = 0; i < seq.size(); ++i) {
        const std::string s = ToString(seq[i]) + (i + 1 < seq.size() ? "," : "");
        if (line + s.size() + 1 > 100) {
            out += "\n ";
            line = 1;
        }
        out += " " + s;
        line += s.size() + 1;
    }
    return out + " }";
}

Steps Plausible(const Steps& seq)
{
    Steps out;
    bool mouseDown = false, spaceDown = false;
    Ctl pressed = Ctl::ScrollBar1;
    for (const Step& s : seq) {
        bool keep = true;
        switch (s.op) {
        case Op::MouseDown:
            keep = !mouseDown && !spaceDown;
            if (keep) {
                mouseDown = true;
                pressed = s.ctl;
            }
            break;
        case Op::MouseMove: keep = mouseDown && s.ctl == pressed; break;
        case Op::MouseUp:
            keep = mouseDown && s.ctl == pressed;
            if (keep)
                mouseDown = false;
            break;
        case Op::KeyDown:
            if (s.key == TKey::Space) {
                keep = !mouseDown;
                spaceDown = spaceDown || keep;
            }
            break;
        case Op::KeyUp:
            if (s.key == TKey::Space) {
                keep = spaceDown;
                spaceDown = false;
            }
            break;
        default: break;
        }
        if (keep)
            out.push_back(s);
    }
    return out;
}

// ----------------------------------------------------------------------------------- generator

using namespace steps;

Step Generator::AnyKeyTap(Steps& out)
{
    struct KeyRow {
        TKey key;
        unsigned shift;
        int weight;
    };
    static const KeyRow keys[] = {
        {TKey::Left, 0, 6},     {TKey::Right, 0, 6},  {TKey::Up, 0, 5},       {TKey::Down, 0, 5},
        {TKey::PageUp, 0, 4},   {TKey::PageDown, 0, 4}, {TKey::Home, 0, 3},   {TKey::End, 0, 3},
        {TKey::Tab, 0, 8},      {TKey::Tab, comp::ssShift, 5}, {TKey::Tab, comp::ssCtrl, 2},
        {TKey::Tab, comp::ssCtrl | comp::ssShift, 1}, {TKey::Space, 0, 6},
        {TKey::Enter, 0, 5},    {TKey::Enter, comp::ssShift, 2}, {TKey::Enter, comp::ssCtrl, 1},
        {TKey::Escape, 0, 3},   {TKey::Letter, 0, 3}, {TKey::Other, 0, 1},
        {TKey::Right, comp::ssShift, 1}, {TKey::Home, comp::ssCtrl, 1},
    };
    int total = 0;
    for (const KeyRow& k : keys)
        total += k.weight;
    int r = Below(total);
    const KeyRow* pick = &keys[0];
    for (const KeyRow& k : keys) {
        if (r < k.weight) {
            pick = &k;
            break;
        }
        r -= k.weight;
    }
    out.push_back(KeyDown(pick->key, pick->shift));
    if (Chance(10))
        out.push_back(KeyDown(pick->key, pick->shift)); // auto-repeat
    out.push_back(KeyUp(pick->key, pick->shift));
    return out.back();
}

Step Generator::TimeStep(double timeScale)
{
    const int r = Below(100);
    std::uint64_t ms;
    bool busy = false;
    if (r < 45)
        ms = static_cast<std::uint64_t>(Between(1, 60));
    else if (r < 78)
        ms = static_cast<std::uint64_t>(Between(61, 1200));
    else if (r < 90)
        ms = static_cast<std::uint64_t>(Between(1201, 12000));
    else {
        busy = true;
        ms = static_cast<std::uint64_t>(Between(1, 3000));
    }
    ms = std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::llround(static_cast<double>(ms) * timeScale)));
    return busy ? Busy(ms) : Advance(ms);
}

void Generator::PointInside(Ctl c, int& x, int& y)
{
    x = Below(geometry::Width(c));
    y = Below(geometry::Height(c));
}

void Generator::SliderHold(const Model& m, Steps& out, double timeScale)
{
    using namespace geometry;
    const Ctl c = static_cast<Ctl>(Below(3));
    const int left = ThumbLeft(m.Position(static_cast<int>(c)));
    int x = 0;
    switch (Below(4)) {
    case 0: x = Below(Arrow); break;
    case 1: x = BarWidth - Arrow + Below(Arrow); break;
    default: {
        // Somewhere on the track beside the thumb; an arrow when the thumb leaves no room.
        std::vector<int> free;
        for (int i = Arrow; i < BarWidth - Arrow; ++i)
            if (i < left || i >= left + Thumb)
                free.push_back(i);
        x = free.empty() ? Below(Arrow) : free[static_cast<std::size_t>(Below(static_cast<int>(free.size())))];
    }
    }
    int y = Below(BarHeight);
    out.push_back(Down(c, x, y));
    for (int n = Between(1, 6); n > 0; --n) {
        const int r = Below(100);
        if (r < 40)
            out.push_back(Advance(static_cast<std::uint64_t>(Between(1, 700))));
        else if (r < 48)
            out.push_back(TimeStep(timeScale));
        else if (r < 78) {
            x = Between(-20, BarWidth + 20);
            y = Chance(80) ? Below(BarHeight) : Between(-10, 25);
            out.push_back(Move(c, x, y));
        } else if (r < 96) {
            Steps keys;
            AnyKeyTap(keys);
            for (const Step& k : keys)
                if (k.key != TKey::Space)
                    out.push_back(k);
        } else
            out.push_back(Activate());
    }
    out.push_back(Up(c, x, y));
}

void Generator::ThumbDrag(const Model& m, Steps& out)
{
    using namespace geometry;
    const Ctl c = static_cast<Ctl>(Below(3));
    int x = ThumbLeft(m.Position(static_cast<int>(c))) + Below(Thumb);
    int y = Below(BarHeight);
    out.push_back(Down(c, x, y));
    for (int n = Below(9); n > 0; --n) {
        const int r = Below(100);
        if (r < 75) {
            x = Chance(70) ? x + Between(-30, 30) : Between(-40, BarWidth + 40);
            y = Chance(85) ? Below(BarHeight) : Between(-30, 40);
            out.push_back(Move(c, x, y));
        } else if (r < 92) {
            out.push_back(Advance(static_cast<std::uint64_t>(Between(1, 2500))));
        } else {
            Steps keys;
            AnyKeyTap(keys);
            for (const Step& k : keys)
                if (k.key != TKey::Space)
                    out.push_back(k);
        }
    }
    out.push_back(Up(c, x, y));
}

void Generator::ButtonHold(Steps& out)
{
    const Ctl c = static_cast<Ctl>(Between(3, ControlCount - 1));
    int x, y;
    PointInside(c, x, y);
    out.push_back(Down(c, x, y));
    for (int n = Between(1, 4); n > 0; --n) {
        if (Chance(70)) {
            if (Chance(50))
                PointInside(c, x, y);
            else {
                x = Between(-30, geometry::Width(c) + 30);
                y = Between(-30, geometry::Height(c) + 30);
            }
            out.push_back(Move(c, x, y));
        } else
            out.push_back(Advance(static_cast<std::uint64_t>(Between(1, 1500))));
    }
    out.push_back(Up(c, x, y));
}

void Generator::SpaceHold(Steps& out, double timeScale)
{
    out.push_back(KeyDown(TKey::Space));
    for (int n = Below(4); n > 0; --n) {
        const int r = Below(100);
        if (r < 35)
            out.push_back(KeyDown(TKey::Space));
        else if (r < 70)
            out.push_back(TimeStep(timeScale));
        else {
            Steps keys;
            AnyKeyTap(keys);
            for (const Step& k : keys)
                if (k.key != TKey::Space)
                    out.push_back(k);
        }
    }
    out.push_back(KeyUp(TKey::Space));
}

Steps Generator::Next(const Model& m, double timeScale)
{
    Steps out;
    const int r = Below(100);
    if (r < 28) {
        AnyKeyTap(out);
    } else if (r < 33) {
        SpaceHold(out, timeScale);
    } else if (r < 44) {
        const Ctl c = AnyControl();
        int x, y;
        PointInside(c, x, y);
        if (IsSlider(c) && Chance(40))
            x = geometry::ThumbLeft(m.Position(static_cast<int>(c))) + Below(geometry::Thumb);
        out.push_back(Down(c, x, y));
        out.push_back(Up(c, x, y));
        if (Chance(20)) { // a double click: its second press is a press like the first
            out.push_back(Down(c, x, y));
            out.push_back(Up(c, x, y));
        }
    } else if (r < 52) {
        SliderHold(m, out, timeScale);
    } else if (r < 60) {
        ThumbDrag(m, out);
    } else if (r < 64) {
        ButtonHold(out);
    } else if (r < 99) {
        out.push_back(TimeStep(timeScale));
    } else {
        out.push_back(Activate());
    }
    return out;
}

} // namespace model_check
