// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One step of user input or time, the vocabulary shared by the reference model, the checker, the
// random sequence generator and the shrinker. A sequence prints as C++ that builds it again, so a
// shrunk failure can be pasted into a fixed test.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "components/Controls.h"

namespace model_check {

// The windowed controls in tab order.
enum class Ctl : int { ScrollBar1, ScrollBar2, ScrollBar3, CheckBox1, CheckBox2, CheckBox3, CheckBox4, Button1 };
constexpr int ControlCount = 8;
const char* CtlName(Ctl c);
inline bool IsSlider(Ctl c) { return static_cast<int>(c) < 3; }

enum class Op { KeyDown, KeyUp, MouseDown, MouseMove, MouseUp, Advance, Busy, Activate };

struct Step {
    Op op = Op::Activate;
    comp::TKey key = comp::TKey::Other;
    unsigned shift = 0;
    Ctl ctl = Ctl::ScrollBar1;
    int x = 0, y = 0;        // control coordinates
    std::uint64_t ms = 0;    // virtual time
    friend bool operator==(const Step&, const Step&) = default;
};
using Steps = std::vector<Step>;

// Builders, named as the printed form names them.
namespace steps {
inline Step KeyDown(comp::TKey k, unsigned shift = 0) { return {Op::KeyDown, k, shift}; }
inline Step KeyUp(comp::TKey k, unsigned shift = 0) { return {Op::KeyUp, k, shift}; }
inline Step Down(Ctl c, int x, int y) { return {Op::MouseDown, comp::TKey::Other, 0, c, x, y}; }
inline Step Move(Ctl c, int x, int y) { return {Op::MouseMove, comp::TKey::Other, 0, c, x, y}; }
inline Step Up(Ctl c, int x, int y) { return {Op::MouseUp, comp::TKey::Other, 0, c, x, y}; }
inline Step Advance(std::uint64_t ms) { return {Op::Advance, comp::TKey::Other, 0, Ctl::ScrollBar1, 0, 0, ms}; }
inline Step Busy(std::uint64_t ms) { return {Op::Busy, comp::TKey::Other, 0, Ctl::ScrollBar1, 0, 0, ms}; }
inline Step Activate() { return {}; }
} // namespace steps

std::string ToString(const Step& s);
// The sequence as a braced C++ list, a few steps per line.
std::string ToCode(const Steps& seq);

// Drops the steps a single mouse and keyboard could not produce where they stand: a press while
// the button is already down, a move or release without a press on that control, a Space
// release without its press, Space pressed while the mouse is down and the other way round.
Steps Plausible(const Steps& seq);

class Model;

// Random input in gestures (a key tap, a click, a held arrow with time passing, a drag...).
// Reads the model only to aim at the thumb or the track where they are at the moment.
class Generator {
public:
    explicit Generator(std::uint64_t seed) : rng_(seed) {}
    // The next gesture's steps; `timeScale` stretches the time steps (the soak uses long ones).
    Steps Next(const Model& model, double timeScale = 1.0);

private:
    int Below(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
    bool Chance(int percent) { return Below(100) < percent; }
    Step AnyKeyTap(Steps& out);
    Step TimeStep(double timeScale);
    Ctl AnyControl() { return static_cast<Ctl>(Below(ControlCount)); }
    void PointInside(Ctl c, int& x, int& y);
    void SliderHold(const Model& m, Steps& out, double timeScale);
    void ThumbDrag(const Model& m, Steps& out);
    void ButtonHold(Steps& out);
    void SpaceHold(Steps& out, double timeScale);

    std::mt19937_64 rng_;
};

} // namespace model_check
