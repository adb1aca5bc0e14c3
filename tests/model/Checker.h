// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drives the real main window (headless, on the virtual clock) and the reference model with the
// same steps and compares everything the window shows or does after each one; shrinks a failing
// sequence to a short one worth pasting into a fixed test.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility> // testsupport/HeadlessForm.h uses std::exchange without it

#include "Model.h"
#include "Steps.h"
#include "testsupport/HeadlessForm.h"

namespace model_check {

// Changes the freshly built window before the run (to show that a fault is caught).
using Tamper = std::function<void(TForm1&)>;

class Checker {
public:
    explicit Checker(const Tamper& tamper = {});
    ~Checker();
    Checker(const Checker&) = delete;
    Checker& operator=(const Checker&) = delete;

    void Apply(const Step& s);
    // Empty while the window and the model agree; otherwise what differs.
    std::string Mismatch() const;

    const Model& model() const { return model_; }
    TForm1& form() { return *headless_.form; }
    comp::VirtualTimerService& clock() { return headless_.Clock(); }

private:
    comp::TWinControl* Control(Ctl c) const;

    testing_support::HeadlessForm headless_;
    Model model_;
    Counts seen_; // counted by wrappers around the form's own handlers
    std::vector<Event> trace_; // ... and logged by them, step by step
};

struct Failure {
    std::size_t step = 0; // index of the step after which the two disagreed
    std::string what;
};

// Replays a sequence on a fresh window and model; the first disagreement, if any.
std::optional<Failure> Replay(const Steps& seq, const Tamper& tamper = {});

struct RunResult {
    std::uint64_t stepsChecked = 0;
    Steps sequence; // what ran, up to and including the failing step
    Counts handled; // by the model, at the end: how much the run exercised
    std::optional<Failure> failure;
};

// `steps` random steps from `seed`, checked after each one. timeScale stretches time steps.
RunResult RunRandom(std::uint64_t seed, std::uint64_t steps, double timeScale = 1.0, const Tamper& tamper = {});

// Random steps from `seed` until `done` says so (asked after each gesture). The steps are not
// kept while the run goes well, so memory stays flat however long it runs; after a failure the
// sequence is generated again from the seed (the generator depends on the model alone).
using StopWhen = std::function<bool(Checker&, std::uint64_t stepsChecked)>;
RunResult RunUntil(std::uint64_t seed, const StopWhen& done, double timeScale = 1.0, const Tamper& tamper = {});

// Delta debugging: removes chunks, then single steps, then shortens time steps, as long as the
// sequence still fails; `budget` bounds the replays.
Steps Shrink(const Steps& failing, const Tamper& tamper = {}, int budget = 4000);

// The failure report: seed, what differed, the shrunk sequence as code, how to run it again.
std::string Report(std::uint64_t seed, const RunResult& run, const Tamper& tamper = {});

} // namespace model_check
