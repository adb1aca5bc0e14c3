// SPDX-License-Identifier: GPL-3.0-or-later
// The window against its reference model: long random sequences of keys, clicks, drags, held
// arrows and tracks, idle and busy time, compared after every step; and the short sequences that
// once showed a difference, replayed as fixed cases.
//
// RGB_MODEL_SEED=<n>       run that seed alone (ModelVsWindow.ChosenSeed)
// RGB_MODEL_STEPS=<n>      steps per seed (default 4000)
// RGB_MODEL_SEED_BASE=<n>  shift the seed ranges, to explore sequences CI does not run
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Checker.h"

using namespace model_check;
using namespace model_check::steps;
using comp::TKey;
using comp::ssCtrl;
using comp::ssShift;

namespace {

std::uint64_t EnvNumber(const char* name, std::uint64_t fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

constexpr int Ranges = 8;
constexpr std::uint64_t SeedsPerRange = 128;

// What the checked steps made the window do, summed over seeds.
struct Tally {
    std::uint64_t steps = 0, changes = 0, clicks = 0, ticks = 0;
    void Add(const RunResult& run)
    {
        steps += run.stepsChecked;
        for (auto n : run.handled.change)
            changes += n;
        for (auto n : run.handled.check)
            clicks += n;
        clicks += run.handled.button;
        for (auto n : run.handled.tick)
            ticks += n;
    }
    void Print(const std::string& what, double secs) const
    {
        std::printf("FIGURE: model steps checked: %llu (%s) in %.2f s; slider changes %llu, clicks %llu, ticks %llu\n",
                    static_cast<unsigned long long>(steps), what.c_str(), secs, static_cast<unsigned long long>(changes),
                    static_cast<unsigned long long>(clicks), static_cast<unsigned long long>(ticks));
    }
};

// Runs one seed; false (with the shrunk report) on the first difference.
bool RunSeed(std::uint64_t seed, std::uint64_t steps, Tally& tally)
{
    const RunResult run = RunRandom(seed, steps);
    tally.Add(run);
    if (!run.failure)
        return true;
    ADD_FAILURE() << Report(seed, run);
    return false;
}

class ModelVsWindowSeeds : public testing::TestWithParam<int> {};

// 8 ranges x 128 seeds x 4000 steps: four million checked steps per run, spread over CTest cases
// so that ctest -j runs them side by side.
TEST_P(ModelVsWindowSeeds, AgreeAfterEveryStep)
{
    const std::uint64_t steps = EnvNumber("RGB_MODEL_STEPS", 4000);
    const std::uint64_t first = EnvNumber("RGB_MODEL_SEED_BASE", 0) + static_cast<std::uint64_t>(GetParam()) * SeedsPerRange;
    Tally tally;
    const auto start = std::chrono::steady_clock::now();
    for (std::uint64_t seed = first; seed < first + SeedsPerRange; ++seed)
        if (!RunSeed(seed, steps, tally))
            break;
    tally.Print("seeds " + std::to_string(first) + ".." + std::to_string(first + SeedsPerRange - 1),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

INSTANTIATE_TEST_SUITE_P(Ranges, ModelVsWindowSeeds, testing::Range(0, Ranges),
                         [](const testing::TestParamInfo<int>& row) {
                             const std::uint64_t first = static_cast<std::uint64_t>(row.param) * SeedsPerRange;
                             return "seeds_" + std::to_string(first) + "_to_" + std::to_string(first + SeedsPerRange - 1);
                         });

TEST(ModelVsWindow, ChosenSeed)
{
    if (!std::getenv("RGB_MODEL_SEED"))
        GTEST_SKIP() << "set RGB_MODEL_SEED to run one seed";
    Tally tally;
    const std::uint64_t seed = EnvNumber("RGB_MODEL_SEED", 0);
    const auto start = std::chrono::steady_clock::now();
    RunSeed(seed, EnvNumber("RGB_MODEL_STEPS", 4000), tally);
    tally.Print("seed " + std::to_string(seed), std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

// ------------------------------------------------------------------------ the checker catches

// A window with one rule broken must fail within a few seeds, and the report must come down to a
// handful of steps: otherwise the comparison or the shrinker has gone blind.
struct FaultRow {
    const char* name;
    Tamper tamper;
    std::size_t maxShrunk;
};

void PrintTo(const FaultRow& row, std::ostream* os) { *os << row.name; }

class CheckerCatches : public testing::TestWithParam<FaultRow> {};

TEST_P(CheckerCatches, BrokenRuleWithAShortSequence)
{
    const FaultRow& row = GetParam();
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        const RunResult run = RunRandom(seed, 2000, 1.0, row.tamper);
        if (!run.failure)
            continue;
        const Steps shrunk = Shrink(run.sequence, row.tamper);
        EXPECT_TRUE(Replay(shrunk, row.tamper).has_value());
        EXPECT_FALSE(Replay(shrunk).has_value()) << "the sound window passes it: " << ToCode(shrunk);
        EXPECT_LE(shrunk.size(), row.maxShrunk) << ToCode(shrunk);
        return;
    }
    ADD_FAILURE() << "20 seeds did not notice";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CheckerCatches,
    testing::Values(
        FaultRow{"grey_shades_forgets_blue",
                 [](TForm1& f) {
                     f.CheckBox4->OnClick = [&f](comp::TObject*) {
                         f.Timer1->SetEnabled(f.CheckBox4->Checked());
                         f.Timer2->SetEnabled(f.CheckBox4->Checked());
                     };
                 },
                 6},
        FaultRow{"reset_skips_green",
                 [](TForm1& f) {
                     f.Button1->OnClick = [&f](comp::TObject*) {
                         f.ScrollBar1->SetPosition(0);
                         f.ScrollBar3->SetPosition(0);
                     };
                 },
                 8},
        FaultRow{"tick_restarts_its_timer",
                 [](TForm1& f) {
                     f.Timer2->SetOnTimer([&f](comp::TObject* s) {
                         f.Timer2Timer(s);
                         f.Timer2->SetEnabled(false);
                         f.Timer2->SetEnabled(true);
                     });
                 },
                 12},
        FaultRow{"red_dot_shows_the_mix",
                 [](TForm1& f) {
                     f.ScrollBar1->OnChange = [&f](comp::TObject* s) {
                         f.ScrollBar1Change(s);
                         f.Shape1->Brush()->SetColor(f.Label4->Color());
                     };
                 },
                 8}),
    [](const testing::TestParamInfo<FaultRow>& row) { return std::string(row.param.name); });

// --------------------------------------------------------------------------- fixed sequences

// Sequences in the form a failure report prints; each once told the window and the model apart
// or covers a corner the random runs reach rarely.
struct Fixed {
    const char* name;
    Steps steps;
};

void PrintTo(const Fixed& row, std::ostream* os) { *os << row.name; }

class FixedSequence : public testing::TestWithParam<Fixed> {};

TEST_P(FixedSequence, WindowAgreesWithTheModel)
{
    if (auto f = Replay(GetParam().steps))
        FAIL() << "after step " << f->step << " (" << ToString(GetParam().steps[f->step]) << "): " << f->what;
}

INSTANTIATE_TEST_SUITE_P(
    Corners, FixedSequence,
    testing::Values(
        // A held arrow and a climbing channel falling due in one busy stretch: ticks in due order.
        Fixed{"busy_arrow_and_tick_in_due_order",
              {Down(Ctl::CheckBox1, 5, 5), Up(Ctl::CheckBox1, 5, 5), Down(Ctl::ScrollBar1, 5, 5), Up(Ctl::ScrollBar1, 5, 5),
               KeyDown(TKey::End), KeyDown(TKey::PageUp), KeyDown(TKey::Right), KeyDown(TKey::Right),
               KeyDown(TKey::Right), KeyDown(TKey::Right), Down(Ctl::ScrollBar1, 220, 6), Busy(1500),
               Advance(60), Up(Ctl::ScrollBar1, 220, 6)}},
        // Space pressed on a check box, the focus moved on by an arrow key: no click anywhere.
        Fixed{"space_press_abandoned_by_a_focus_move",
              {KeyDown(TKey::Tab), KeyDown(TKey::Tab), KeyDown(TKey::Tab), KeyDown(TKey::Space), KeyDown(TKey::Right),
               KeyUp(TKey::Space), Advance(2000)}},
        // Grey shades on over a running red timer keeps red's rhythm; off stops all three.
        Fixed{"grey_shades_keeps_a_running_rhythm",
              {Down(Ctl::CheckBox1, 3, 3), Up(Ctl::CheckBox1, 3, 3), Advance(600), Down(Ctl::CheckBox4, 3, 3),
               Up(Ctl::CheckBox4, 3, 3), Advance(400), Advance(600), Down(Ctl::CheckBox4, 3, 3),
               Up(Ctl::CheckBox4, 3, 3), Advance(5000)}},
        // A track press held until the thumb reaches the pointer, then a key moves the thumb back.
        Fixed{"held_track_resumes_when_the_thumb_moves_back",
              {Down(Ctl::ScrollBar2, 150, 6), Advance(2000), KeyDown(TKey::Home), Advance(400),
               Up(Ctl::ScrollBar2, 150, 6)}},
        // A click on the thumb that does not move it leaves a value its pixel cannot show (1).
        Fixed{"thumb_click_without_movement_keeps_the_value",
              {KeyDown(TKey::Down), Down(Ctl::ScrollBar1, 16, 8), Up(Ctl::ScrollBar1, 16, 8)}},
        // A tick or a key that moves the slider during a drag is not undone by the release.
        Fixed{"release_after_a_tick_takes_the_pointers_position",
              {Down(Ctl::CheckBox1, 5, 5), Up(Ctl::CheckBox1, 5, 5), Down(Ctl::ScrollBar1, 15, 6),
               Move(Ctl::ScrollBar1, 60, 6), Advance(1000), Up(Ctl::ScrollBar1, 60, 6)}},
        Fixed{"release_after_a_key_takes_the_pointers_position",
              {Down(Ctl::ScrollBar2, 21, 12), Move(Ctl::ScrollBar2, -7, 8), KeyDown(TKey::End),
               Up(Ctl::ScrollBar2, -7, 8)}},
        // Enter with a modifier on the button, then without.
        Fixed{"enter_clicks_only_bare",
              {KeyDown(TKey::End), Down(Ctl::Button1, 10, 10), Up(Ctl::Button1, 300, 10), KeyDown(TKey::Enter, ssShift),
               KeyDown(TKey::Enter, ssCtrl), KeyDown(TKey::Tab, ssCtrl), KeyDown(TKey::Enter)}}),
    [](const testing::TestParamInfo<Fixed>& row) { return std::string(row.param.name); });

} // namespace
