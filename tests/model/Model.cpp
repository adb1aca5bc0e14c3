// SPDX-License-Identifier: GPL-3.0-or-later
#include "Model.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace model_check {

using comp::TKey;

const char* RegionName(Region p)
{
    switch (p) {
    case Region::None: return "none";
    case Region::LeftArrow: return "left arrow";
    case Region::RightArrow: return "right arrow";
    case Region::TrackLeft: return "track left of the thumb";
    case Region::TrackRight: return "track right of the thumb";
    case Region::Thumb: return "thumb";
    }
    return "?";
}

std::string ToString(const Event& e)
{
    static const char* const names[] = {"ScrollBar1Change", "ScrollBar2Change", "ScrollBar3Change", "CheckBox1Click",
                                        "CheckBox2Click",   "CheckBox3Click",   "CheckBox4Click",   "Button1Click",
                                        "Timer1Timer",      "Timer2Timer",      "Timer3Timer",      "Timer4Timer"};
    char mix[16];
    std::snprintf(mix, sizeof mix, "%06X", e.mix);
    std::string s = names[e.what];
    if (e.what <= Event::Change3)
        s.append("(").append(std::to_string(e.position)).append(")");
    return s + " mix " + mix;
}

namespace geometry {

int ThumbLeft(int value) { return Arrow + value * Travel / 255; }

int ValueAtThumbLeft(int thumbLeft)
{
    const int offset = std::clamp(thumbLeft - Arrow, 0, Travel);
    return (2 * offset * 255 + Travel) / (2 * Travel); // nearest, halves up
}

Region HitRegion(int value, int x, int y)
{
    if (x < 0 || y < 0 || x >= BarWidth || y >= BarHeight)
        return Region::None;
    if (x < Arrow)
        return Region::LeftArrow;
    if (x >= BarWidth - Arrow)
        return Region::RightArrow;
    const int left = ThumbLeft(value);
    if (x >= left && x < left + Thumb)
        return Region::Thumb;
    return x < left ? Region::TrackLeft : Region::TrackRight;
}

int Width(Ctl c)
{
    switch (c) {
    case Ctl::ScrollBar1:
    case Ctl::ScrollBar2:
    case Ctl::ScrollBar3: return BarWidth;
    case Ctl::CheckBox1:
    case Ctl::CheckBox2:
    case Ctl::CheckBox3: return 129;
    case Ctl::CheckBox4:
    case Ctl::Button1: return 225;
    }
    return 0;
}

int Height(Ctl c)
{
    switch (c) {
    case Ctl::ScrollBar1:
    case Ctl::ScrollBar2:
    case Ctl::ScrollBar3: return BarHeight;
    case Ctl::CheckBox1:
    case Ctl::CheckBox2:
    case Ctl::CheckBox3: return 17;
    case Ctl::CheckBox4:
    case Ctl::Button1: return 25;
    }
    return 0;
}

} // namespace geometry

namespace {

bool Inside(Ctl c, int x, int y)
{
    return x >= 0 && y >= 0 && x < geometry::Width(c) && y < geometry::Height(c);
}

// Red in the low byte; each component contributes its low 8 bits only.
std::uint32_t Pack(int r, int g, int b)
{
    return (static_cast<std::uint32_t>(r) & 255u) | ((static_cast<std::uint32_t>(g) & 255u) << 8)
        | ((static_cast<std::uint32_t>(b) & 255u) << 16);
}

std::string Format(const char* fmt, int v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

} // namespace

Region Model::HeldRegion(Ctl c) const
{
    return hold_.active && hold_.ctl == c ? hold_.region : Region::None;
}

bool Model::PushedIn(Ctl c) const
{
    if (spacePressed_[static_cast<int>(c)])
        return true;
    return hold_.active && hold_.ctl == c && Inside(c, hold_.x, hold_.y);
}

int Model::RunningTimers() const
{
    int n = 0;
    for (const Timer& t : timers_)
        n += t.on ? 1 : 0;
    return n;
}

void Model::Apply(const Step& s)
{
    switch (s.op) {
    case Op::KeyDown: KeyDown(s.key, s.shift); break;
    case Op::KeyUp: KeyUp(s.key); break;
    case Op::MouseDown: MouseDown(s.ctl, s.x, s.y); break;
    case Op::MouseMove: MouseMove(s.ctl, s.x, s.y); break;
    case Op::MouseUp: MouseUp(s.ctl, s.x, s.y); break;
    case Op::Advance: Advance(s.ms); break;
    case Op::Busy: Busy(s.ms); break;
    case Op::Activate:
        if (focus_ < 0)
            FocusOn(0);
        break;
    }
}

// ------------------------------------------------------------------------------------ channels

void Model::SetPosition(int channel, int v)
{
    v = std::clamp(v, 0, 255);
    if (v == position_[channel])
        return;
    position_[channel] = v;
    Reaction(channel);
}

void Model::Reaction(int channel)
{
    ++counts_.change[channel];
    trace_.push_back({static_cast<Event::What>(Event::Change1 + channel), position_[channel], mix_});
    value_[channel] = position_[channel];
    const int v = value_[channel];
    mix_ = Pack(value_[0], value_[1], value_[2]);
    decimal_[channel] = Format("%d", v);
    hex_[channel] = Format("%X", v);
    dot_[channel] = channel == 0 ? Pack(v, 0, 0) : channel == 1 ? Pack(0, v, 0) : Pack(0, 0, v);
}

void Model::ChannelTick(int channel)
{
    ++counts_.tick[channel];
    trace_.push_back({static_cast<Event::What>(Event::Tick1 + channel), 0, mix_});
    if (value_[channel] >= 250)
        return;
    value_[channel] += 10;
    mix_ = Pack(value_[0], value_[1], value_[2]);
    SetPosition(channel, value_[channel]);
}

// ----------------------------------------------------------------------------- switches, reset

void Model::SetTimerEnabled(int channel, bool on)
{
    Timer& t = timers_[channel];
    if (t.on == on)
        return; // a running timer keeps its rhythm
    if (on)
        StartTimer(channel, 1000);
    else
        t.on = false;
}

void Model::ToggleBox(int box)
{
    checked_[box] = !checked_[box];
    ++counts_.check[box];
    trace_.push_back({static_cast<Event::What>(Event::Check1 + box), 0, mix_});
    if (box < 3) {
        SetTimerEnabled(box, checked_[box]);
    } else {
        for (int ch = 0; ch < 3; ++ch)
            SetTimerEnabled(ch, checked_[3]);
    }
}

void Model::ClickButton()
{
    ++counts_.button;
    trace_.push_back({Event::Button, 0, mix_});
    SetPosition(0, 0);
    SetPosition(2, 0);
    SetPosition(1, 0);
}

void Model::Clicked(Ctl c)
{
    if (c == Ctl::Button1)
        ClickButton();
    else
        ToggleBox(static_cast<int>(c) - static_cast<int>(Ctl::CheckBox1));
}

// -------------------------------------------------------------------------------------- focus

void Model::FocusOn(int ctl)
{
    if (ctl == focus_)
        return;
    // The control losing the focus lets go of whatever was pressed on it.
    if (focus_ >= 0) {
        spacePressed_[focus_] = false;
        if (hold_.active && static_cast<int>(hold_.ctl) == focus_) {
            hold_.active = false;
            timers_[RepeatTimer].on = false;
        }
    }
    focus_ = ctl;
}

void Model::FocusNext(bool forward)
{
    if (focus_ < 0)
        FocusOn(forward ? 0 : ControlCount - 1);
    else
        FocusOn((focus_ + (forward ? 1 : ControlCount - 1)) % ControlCount);
}

// ----------------------------------------------------------------------------------- keyboard

void Model::KeyDown(TKey key, unsigned shift)
{
    if (key == TKey::Tab) {
        if (!(shift & (comp::ssCtrl | comp::ssAlt)))
            FocusNext(!(shift & comp::ssShift));
        return;
    }
    if (focus_ < 0)
        return;
    const Ctl c = static_cast<Ctl>(focus_);
    if (IsSlider(c)) {
        const int ch = focus_;
        const int v = position_[ch];
        switch (key) {
        case TKey::Left:
        case TKey::Up: SetPosition(ch, v - 1); break;
        case TKey::Right:
        case TKey::Down: SetPosition(ch, v + 1); break;
        case TKey::PageUp: SetPosition(ch, v - 25); break;
        case TKey::PageDown: SetPosition(ch, v + 25); break;
        case TKey::Home: SetPosition(ch, 0); break;
        case TKey::End: SetPosition(ch, 255); break;
        default: break;
        }
        return;
    }
    switch (key) {
    case TKey::Space:
        // A repeated press while held adds nothing; a mouse press under way keeps the click.
        if (!(hold_.active && hold_.ctl == c))
            spacePressed_[focus_] = true;
        break;
    case TKey::Enter:
        if (c == Ctl::Button1 && shift == 0)
            ClickButton();
        break;
    case TKey::Right:
    case TKey::Down: FocusNext(true); break;
    case TKey::Left:
    case TKey::Up: FocusNext(false); break;
    default: break;
    }
}

void Model::KeyUp(TKey key)
{
    if (key != TKey::Space || focus_ < 0 || !spacePressed_[focus_])
        return;
    spacePressed_[focus_] = false;
    Clicked(static_cast<Ctl>(focus_));
}

// -------------------------------------------------------------------------------------- mouse

void Model::MouseDown(Ctl c, int x, int y)
{
    FocusOn(static_cast<int>(c));
    if (hold_.active && hold_.ctl == c) {
        hold_.active = false;
        timers_[RepeatTimer].on = false;
    }
    if (!IsSlider(c)) {
        spacePressed_[static_cast<int>(c)] = false;
        hold_ = Hold{true, c, Region::None, 0, x, y};
        return;
    }
    const int ch = static_cast<int>(c);
    const Region region = geometry::HitRegion(position_[ch], x, y);
    if (region == Region::None)
        return;
    hold_ = Hold{true, c, region, 0, x, y};
    if (region == Region::Thumb) {
        hold_.grab = x - geometry::ThumbLeft(position_[ch]);
        return;
    }
    StartTimer(RepeatTimer, 400);
    repeatFast_ = false;
    StepHeldRegion();
}

void Model::MouseMove(Ctl c, int x, int y)
{
    if (!hold_.active || hold_.ctl != c)
        return;
    hold_.x = x;
    hold_.y = y;
    hold_.moved = true;
    if (hold_.region == Region::Thumb)
        SetPosition(static_cast<int>(c), geometry::ValueAtThumbLeft(x - hold_.grab));
}

void Model::MouseUp(Ctl c, int x, int y)
{
    if (!hold_.active || hold_.ctl != c)
        return;
    // A dragged thumb ends at the position under the pointer; a click on the thumb without any
    // movement writes nothing.
    if (hold_.region == Region::Thumb && (hold_.moved || x != hold_.x || y != hold_.y))
        MouseMove(c, x, y);
    hold_.active = false;
    timers_[RepeatTimer].on = false;
    if (!IsSlider(c) && Inside(c, x, y))
        Clicked(c);
}

void Model::StepHeldRegion()
{
    const int ch = static_cast<int>(hold_.ctl);
    const int v = position_[ch];
    switch (hold_.region) {
    case Region::LeftArrow: SetPosition(ch, v - 1); break;
    case Region::RightArrow: SetPosition(ch, v + 1); break;
    case Region::TrackLeft: SetPosition(ch, v - 25); break;
    case Region::TrackRight: SetPosition(ch, v + 25); break;
    default: break;
    }
}

void Model::RepeatTick()
{
    if (!repeatFast_) {
        // After the first delay the repeat goes on at the steady rate, counted from now.
        StartTimer(RepeatTimer, 50);
        repeatFast_ = true;
    }
    // Only while the pointer is over the region pressed: a track press stops at the thumb.
    const int ch = static_cast<int>(hold_.ctl);
    if (geometry::HitRegion(position_[ch], hold_.x, hold_.y) == hold_.region)
        StepHeldRegion();
}

// --------------------------------------------------------------------------------------- time

void Model::StartTimer(int timer, std::uint64_t interval)
{
    timers_[timer] = Timer{true, interval, now_ + interval, nextSeq_++};
}

void Model::Fire(int timer)
{
    if (timer == RepeatTimer)
        RepeatTick();
    else
        ChannelTick(timer);
}

void Model::Advance(std::uint64_t ms)
{
    const std::uint64_t until = now_ + ms;
    for (;;) {
        int next = -1;
        for (int i = 0; i < 4; ++i) {
            const Timer& t = timers_[i];
            if (!t.on || t.due > until)
                continue;
            if (next < 0 || t.due < timers_[next].due || (t.due == timers_[next].due && t.seq < timers_[next].seq))
                next = i;
        }
        if (next < 0)
            break;
        now_ = timers_[next].due;
        timers_[next].due += timers_[next].interval;
        Fire(next);
    }
    now_ = until;
}

void Model::Busy(std::uint64_t ms)
{
    now_ += ms;
    // Each timer that fell due, however often, has one tick waiting; the rhythm is kept.
    struct Waiting {
        std::uint64_t due, seq;
        int timer;
    };
    std::vector<Waiting> waiting;
    for (int i = 0; i < 4; ++i) {
        Timer& t = timers_[i];
        if (!t.on || t.due > now_)
            continue;
        waiting.push_back({t.due, t.seq, i});
        t.due += ((now_ - t.due) / t.interval + 1) * t.interval;
    }
    std::sort(waiting.begin(), waiting.end(), [](const Waiting& a, const Waiting& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (const Waiting& w : waiting)
        if (timers_[w.timer].on && timers_[w.timer].seq == w.seq)
            Fire(w.timer);
}

} // namespace model_check
