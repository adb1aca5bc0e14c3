// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A reference model of the whole window's behaviour, written from the rules the program has to
// follow and deliberately sharing no code with it: its own slider geometry, its own texts, its
// own clock. A checker drives the model and the real form with the same steps and compares.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Steps.h"

namespace model_check {

// What the mouse holds down on a slider.
enum class Region { None, LeftArrow, RightArrow, TrackLeft, TrackRight, Thumb };
const char* RegionName(Region p);

// The slider geometry every step relies on: a 228 x 13 bar, 13-pixel arrows and thumb, 0..255.
namespace geometry {
constexpr int BarWidth = 228, BarHeight = 13, Arrow = 13, Thumb = 13;
constexpr int Travel = BarWidth - 2 * Arrow - Thumb; // 189 pixels for 255 steps
int ThumbLeft(int value);
int ValueAtThumbLeft(int thumbLeft);
Region HitRegion(int value, int x, int y);
// Client size of each windowed control, as laid out in the form description.
int Width(Ctl c);
int Height(Ctl c);
} // namespace geometry

// How often each handler ran.
struct Counts {
    std::array<std::uint64_t, 3> change{}; // ScrollBar1Change .. ScrollBar3Change
    std::array<std::uint64_t, 4> check{};  // CheckBox1Click .. CheckBox4Click
    std::uint64_t button = 0;              // Button1Click
    std::array<std::uint64_t, 4> tick{};   // Timer1Timer .. Timer4Timer
    friend bool operator==(const Counts&, const Counts&) = default;
};

// One handler run, in the order they ran: which handler, the slider position it found (change
// handlers) and the mix colour showing when it started (a tick's reaction finds the unclamped mix).
struct Event {
    enum What : std::uint8_t { Change1, Change2, Change3, Check1, Check2, Check3, Check4, Button, Tick1, Tick2, Tick3, Tick4 };
    What what;
    int position = 0;
    std::uint32_t mix = 0;
    friend bool operator==(const Event&, const Event&) = default;
};
std::string ToString(const Event& e);

class Model {
public:
    void Apply(const Step& s);

    // The state the window must show.
    std::uint64_t Now() const { return now_; }
    int Value(int channel) const { return value_[channel]; }
    int Position(int channel) const { return position_[channel]; }
    std::uint32_t Mix() const { return mix_; }
    std::uint32_t Dot(int channel) const { return dot_[channel]; }
    const std::string& Decimal(int channel) const { return decimal_[channel]; }
    const std::string& Hex(int channel) const { return hex_[channel]; }
    bool Checked(int box) const { return checked_[box]; }
    bool TimerEnabled(int channel) const { return timers_[channel].on; }
    int Focus() const { return focus_; } // a Ctl index, or -1
    // The control the mouse holds (-1 when none), and on a slider the region held.
    int Held() const { return hold_.active ? static_cast<int>(hold_.ctl) : -1; }
    Region HeldRegion(Ctl c) const;
    // A check box or the button shows itself pushed in.
    bool PushedIn(Ctl c) const;
    // System timers running: one per enabled channel timer, one for a held arrow or track.
    int RunningTimers() const;
    const Counts& Handled() const { return counts_; }
    // The handler runs since the last ClearTrace.
    const std::vector<Event>& Trace() const { return trace_; }
    void ClearTrace() { trace_.clear(); }

private:
    // A periodic timer on the virtual clock; `seq` orders timers started at the same moment.
    struct Timer {
        bool on = false;
        std::uint64_t interval = 0, due = 0, seq = 0;
    };
    static constexpr int RepeatTimer = 3;

    void KeyDown(comp::TKey key, unsigned shift);
    void KeyUp(comp::TKey key);
    void MouseDown(Ctl c, int x, int y);
    void MouseMove(Ctl c, int x, int y);
    void MouseUp(Ctl c, int x, int y);
    void Advance(std::uint64_t ms);
    void Busy(std::uint64_t ms);

    void Fire(int timer);
    void StartTimer(int timer, std::uint64_t interval);
    void SetTimerEnabled(int channel, bool on);
    void SetPosition(int channel, int v);
    void Reaction(int channel);
    void ChannelTick(int channel);
    void RepeatTick();
    void StepHeldRegion();
    void ToggleBox(int box);
    void ClickButton();
    void Clicked(Ctl c);
    void FocusOn(int ctl);
    void FocusNext(bool forward);

    std::uint64_t now_ = 0;
    std::uint64_t nextSeq_ = 1;
    std::array<int, 3> value_{}, position_{};
    std::uint32_t mix_ = 0;
    std::array<std::uint32_t, 3> dot_{};
    std::array<std::string, 3> decimal_{"0", "0", "0"}, hex_{"0", "0", "0"};
    std::array<bool, 4> checked_{};
    std::array<Timer, 4> timers_{}; // three channels, then the slider's mouse repeat
    bool repeatFast_ = false;
    int focus_ = -1;
    std::array<bool, 8> spacePressed_{};
    struct Hold {
        bool active = false;
        Ctl ctl = Ctl::ScrollBar1;
        Region region = Region::None;
        int grab = 0;   // pointer minus thumb left, for a thumb drag
        int x = 0, y = 0; // the pointer's last place
        bool moved = false; // the pointer moved since the press
    } hold_;
    Counts counts_;
    std::vector<Event> trace_;
};

} // namespace model_check
