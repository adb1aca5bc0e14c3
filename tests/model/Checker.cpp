// SPDX-License-Identifier: GPL-3.0-or-later
#include "Checker.h"

#include <algorithm>
#include <sstream>

namespace model_check {

using namespace comp;

Checker::Checker(const Tamper& tamper)
{
    TForm1& f = *headless_.form;
    if (tamper)
        tamper(f);
    // Count and log every handler run without changing what it does.
    const auto Mix = [&f] { return f.Label4->Color(); };
    for (int i = 0; i < 3; ++i) {
        TScrollBar* bars[] = {f.ScrollBar1, f.ScrollBar2, f.ScrollBar3};
        auto inner = bars[i]->OnChange;
        bars[i]->OnChange = [this, i, inner, bars, Mix](TObject* s) {
            ++seen_.change[static_cast<std::size_t>(i)];
            trace_.push_back({static_cast<Event::What>(Event::Change1 + i), bars[i]->Position(), Mix()});
            inner(s);
        };
    }
    TCheckBox* boxes[] = {f.CheckBox1, f.CheckBox2, f.CheckBox3, f.CheckBox4};
    for (int i = 0; i < 4; ++i) {
        auto inner = boxes[i]->OnClick;
        boxes[i]->OnClick = [this, i, inner, Mix](TObject* s) {
            ++seen_.check[static_cast<std::size_t>(i)];
            trace_.push_back({static_cast<Event::What>(Event::Check1 + i), 0, Mix()});
            inner(s);
        };
    }
    auto click = f.Button1->OnClick;
    f.Button1->OnClick = [this, click, Mix](TObject* s) {
        ++seen_.button;
        trace_.push_back({Event::Button, 0, Mix()});
        click(s);
    };
    TTimer* timers[] = {f.Timer1, f.Timer2, f.Timer3, f.Timer4};
    for (int i = 0; i < 4; ++i) {
        auto inner = timers[i]->OnTimer();
        timers[i]->SetOnTimer([this, i, inner, Mix](TObject* s) {
            ++seen_.tick[static_cast<std::size_t>(i)];
            trace_.push_back({static_cast<Event::What>(Event::Tick1 + i), 0, Mix()});
            inner(s);
        });
    }
    f.Activate(); // the window is shown and active before the user can do anything
    model_.Apply(steps::Activate());
}

Checker::~Checker() = default;

TWinControl* Checker::Control(Ctl c) const
{
    const TForm1& f = *headless_.form;
    TWinControl* all[] = {f.ScrollBar1, f.ScrollBar2, f.ScrollBar3, f.CheckBox1,
                          f.CheckBox2,  f.CheckBox3,  f.CheckBox4,  f.Button1};
    return all[static_cast<int>(c)];
}

void Checker::Apply(const Step& s)
{
    TForm1& f = *headless_.form;
    TWinControl* c = Control(s.ctl);
    trace_.clear();
    model_.ClearTrace();
    // Input arrives as the backend delivers it: through Dispatch, which shows an escaping error.
    switch (s.op) {
    case Op::KeyDown: Dispatch([&] { f.KeyDown(s.key, s.shift); }); break;
    case Op::KeyUp: Dispatch([&] { f.KeyUp(s.key, s.shift); }); break;
    case Op::MouseDown: Dispatch([&] { c->MouseDown(s.x, s.y); }); break;
    case Op::MouseMove: Dispatch([&] { c->MouseMove(s.x, s.y); }); break;
    case Op::MouseUp: Dispatch([&] { c->MouseUp(s.x, s.y); }); break;
    case Op::Advance: headless_.Clock().Advance(s.ms); break;
    case Op::Busy: headless_.Clock().Busy(s.ms); break;
    case Op::Activate: Dispatch([&] { f.Activate(); }); break;
    }
    model_.Apply(s);
}

namespace {

std::string Hex(std::uint32_t c)
{
    std::ostringstream o;
    o << std::hex << std::uppercase << c;
    return o.str();
}

std::string CountsText(const Counts& c)
{
    std::ostringstream o;
    o << "changes " << c.change[0] << "/" << c.change[1] << "/" << c.change[2] << ", check clicks " << c.check[0]
      << "/" << c.check[1] << "/" << c.check[2] << "/" << c.check[3] << ", button clicks " << c.button << ", ticks "
      << c.tick[0] << "/" << c.tick[1] << "/" << c.tick[2] << "/" << c.tick[3];
    return o.str();
}

Region RegionOf(TScrollBar::Region p)
{
    switch (p) {
    case TScrollBar::Region::None: return Region::None;
    case TScrollBar::Region::LeftArrow: return Region::LeftArrow;
    case TScrollBar::Region::RightArrow: return Region::RightArrow;
    case TScrollBar::Region::TrackLeft: return Region::TrackLeft;
    case TScrollBar::Region::TrackRight: return Region::TrackRight;
    case TScrollBar::Region::Thumb: return Region::Thumb;
    }
    return Region::None;
}

} // namespace

std::string Checker::Mismatch() const
{
    const TForm1& f = *headless_.form;
    const Model& m = model_;
    std::string out;
    const auto expect = [&out](bool ok, auto&& describe) {
        if (!ok)
            out += describe() + "; ";
    };
    const std::int32_t values[] = {RedValue, GreenValue, BlueValue};
    const TScrollBar* bars[] = {f.ScrollBar1, f.ScrollBar2, f.ScrollBar3};
    const TLabel* decimals[] = {f.Label1, f.Label2, f.Label3};
    const TLabel* hexes[] = {f.Label5, f.Label6, f.Label7};
    const TShape* dots[] = {f.Shape1, f.Shape2, f.Shape3};
    const char* names[] = {"red", "green", "blue"};
    for (int ch = 0; ch < 3; ++ch) {
        const int pos = bars[ch]->Position();
        expect(values[ch] == pos && pos >= 0 && pos <= 255, [&] {
            return std::string(names[ch]) + " value " + std::to_string(values[ch]) + " but slider at " + std::to_string(pos);
        });
        expect(pos == m.Position(ch), [&] {
            return std::string(names[ch]) + " slider at " + std::to_string(pos) + ", model " + std::to_string(m.Position(ch));
        });
        expect(decimals[ch]->Caption() == m.Decimal(ch) && hexes[ch]->Caption() == m.Hex(ch), [&] {
            return std::string(names[ch]) + " texts " + decimals[ch]->Caption() + "/" + hexes[ch]->Caption() + ", model "
                + m.Decimal(ch) + "/" + m.Hex(ch);
        });
        expect(dots[ch]->Brush()->Color() == m.Dot(ch), [&] {
            return std::string(names[ch]) + " dot " + Hex(dots[ch]->Brush()->Color()) + ", model " + Hex(m.Dot(ch));
        });
        const Ctl c = static_cast<Ctl>(ch);
        expect(RegionOf(bars[ch]->PressedRegion()) == m.HeldRegion(c), [&] {
            return std::string(CtlName(c)) + " holds " + RegionName(RegionOf(bars[ch]->PressedRegion())) + ", model "
                + RegionName(m.HeldRegion(c));
        });
    }
    expect(f.Label4->Color() == m.Mix(), [&] { return "mix " + Hex(f.Label4->Color()) + ", model " + Hex(m.Mix()); });

    const TCheckBox* boxes[] = {f.CheckBox1, f.CheckBox2, f.CheckBox3, f.CheckBox4};
    for (int i = 0; i < 4; ++i)
        expect(boxes[i]->Checked() == m.Checked(i), [&] {
            return "CheckBox" + std::to_string(i + 1) + (boxes[i]->Checked() ? " checked" : " clear") + ", model "
                + (m.Checked(i) ? "checked" : "clear");
        });
    const TTimer* timers[] = {f.Timer1, f.Timer2, f.Timer3};
    for (int i = 0; i < 3; ++i)
        expect(timers[i]->Enabled() == m.TimerEnabled(i) && timers[i]->Running() == m.TimerEnabled(i), [&] {
            return "Timer" + std::to_string(i + 1) + " enabled " + std::to_string(timers[i]->Enabled()) + " running "
                + std::to_string(timers[i]->Running()) + ", model " + std::to_string(m.TimerEnabled(i));
        });
    expect(!f.Timer4->Enabled() && !f.Timer4->Running(), [] { return std::string("Timer4 came on"); });
    for (int i = 3; i < ControlCount; ++i) {
        const Ctl c = static_cast<Ctl>(i);
        const auto* b = dynamic_cast<const TButtonControl*>(Control(c));
        expect(b && b->Pressed() == m.PushedIn(c), [&] {
            return std::string(CtlName(c)) + (b && b->Pressed() ? " pushed in" : " up") + ", model "
                + (m.PushedIn(c) ? "pushed in" : "up");
        });
    }

    const auto name = [](const TComponent* c) { return c ? c->Name() : std::string("nobody"); };
    const TWinControl* focus = m.Focus() < 0 ? nullptr : Control(static_cast<Ctl>(m.Focus()));
    expect(f.ActiveControl() == focus,
           [&] { return "focus on " + name(f.ActiveControl()) + ", model " + name(focus); });
    const TWinControl* held = m.Held() < 0 ? nullptr : Control(static_cast<Ctl>(m.Held()));
    expect(f.MouseCapture() == held,
           [&] { return "mouse captured by " + name(f.MouseCapture()) + ", model " + name(held); });

    expect(trace_ == m.Trace(), [&] {
        std::string s = "handlers in this step:";
        for (const Event& e : trace_)
            s.append(" ").append(ToString(e));
        s += "; model:";
        for (const Event& e : m.Trace())
            s.append(" ").append(ToString(e));
        return s;
    });
    expect(seen_ == m.Handled(),
           [&] { return "handlers ran: " + CountsText(seen_) + "; model: " + CountsText(m.Handled()); });
    auto& clock = const_cast<testing_support::HeadlessForm&>(headless_).Clock();
    expect(clock.Now() == m.Now(), [&] { return "clock " + std::to_string(clock.Now()) + ", model " + std::to_string(m.Now()); });
    expect(clock.ActiveCount() == static_cast<std::size_t>(m.RunningTimers()), [&] {
        return "system timers " + std::to_string(clock.ActiveCount()) + ", model " + std::to_string(m.RunningTimers());
    });
    expect(headless_.platform.exceptionsShown.empty(),
           [&] { return "exception box: " + headless_.platform.exceptionsShown.front().text; });
    return out;
}

std::optional<Failure> Replay(const Steps& seq, const Tamper& tamper)
{
    Checker checker(tamper);
    for (std::size_t i = 0; i < seq.size(); ++i) {
        checker.Apply(seq[i]);
        std::string what = checker.Mismatch();
        if (!what.empty())
            return Failure{i, std::move(what)};
    }
    return std::nullopt;
}

namespace {

RunResult Run(std::uint64_t seed, const StopWhen& done, double timeScale, const Tamper& tamper, bool keep)
{
    RunResult run;
    Checker checker(tamper);
    Generator gen(seed);
    while (!done(checker, run.stepsChecked)) {
        for (const Step& s : gen.Next(checker.model(), timeScale)) {
            if (keep)
                run.sequence.push_back(s);
            checker.Apply(s);
            ++run.stepsChecked;
            std::string what = checker.Mismatch();
            if (!what.empty()) {
                run.failure = Failure{run.stepsChecked - 1, std::move(what)};
                run.handled = checker.model().Handled();
                return run;
            }
        }
    }
    run.handled = checker.model().Handled();
    return run;
}

// The steps a run from `seed` took, regenerated on the model alone.
Steps Regenerate(std::uint64_t seed, std::uint64_t count, double timeScale)
{
    Steps seq;
    Model model;
    model.Apply(steps::Activate());
    Generator gen(seed);
    while (seq.size() < count)
        for (const Step& s : gen.Next(model, timeScale)) {
            model.Apply(s);
            seq.push_back(s);
        }
    seq.resize(count);
    return seq;
}

} // namespace

RunResult RunRandom(std::uint64_t seed, std::uint64_t steps, double timeScale, const Tamper& tamper)
{
    return Run(seed, [steps](Checker&, std::uint64_t n) { return n >= steps; }, timeScale, tamper, true);
}

RunResult RunUntil(std::uint64_t seed, const StopWhen& done, double timeScale, const Tamper& tamper)
{
    RunResult run = Run(seed, done, timeScale, tamper, false);
    if (run.failure)
        run.sequence = Regenerate(seed, run.failure->step + 1, timeScale);
    return run;
}

Steps Shrink(const Steps& failing, const Tamper& tamper, int budget)
{
    int replays = 0;
    // A candidate that still fails, cut after its failing step.
    const auto stillFails = [&](Steps cand) -> std::optional<Steps> {
        cand = Plausible(cand);
        ++replays;
        if (auto f = Replay(cand, tamper)) {
            cand.resize(f->step + 1);
            return cand;
        }
        return std::nullopt;
    };
    // Consecutive idle time is one idle stretch: the ticks fall at the same moments.
    const auto mergeIdle = [](const Steps& seq) {
        Steps out;
        for (const Step& s : seq)
            if (s.op == Op::Advance && !out.empty() && out.back().op == Op::Advance)
                out.back().ms += s.ms;
            else
                out.push_back(s);
        return out;
    };
    std::optional<Steps> first = stillFails(failing);
    if (!first)
        return failing;
    Steps cur = std::move(*first);
    if (auto merged = stillFails(mergeIdle(cur)))
        cur = std::move(*merged);

    std::size_t chunk = std::max<std::size_t>(1, cur.size() / 2);
    while (replays < budget) {
        bool removed = false;
        for (std::size_t start = 0; start < cur.size() && replays < budget;) {
            Steps cand;
            cand.reserve(cur.size());
            for (std::size_t i = 0; i < cur.size(); ++i)
                if (i < start || i >= start + chunk)
                    cand.push_back(cur[i]);
            if (auto r = stillFails(std::move(cand))) {
                cur = std::move(*r);
                removed = true;
            } else {
                start += chunk;
            }
        }
        if (chunk == 1 && !removed)
            break;
        if (!removed || chunk > cur.size() / 2)
            chunk = std::max<std::size_t>(1, std::min(chunk / 2, cur.size() / 2));
    }

    if (auto merged = stillFails(mergeIdle(cur)))
        cur = std::move(*merged);
    // Shorter time steps read better: try the shortest, then halves.
    for (std::size_t i = 0; i < cur.size() && replays < budget; ++i) {
        if (cur[i].op != Op::Advance && cur[i].op != Op::Busy)
            continue;
        for (std::uint64_t ms : {std::uint64_t{1}, cur[i].ms / 2, cur[i].ms - cur[i].ms / 4}) {
            if (ms == 0 || ms >= cur[i].ms)
                continue;
            Steps cand = cur;
            cand[i].ms = ms;
            if (auto r = stillFails(cand); r && r->size() == cur.size()) {
                cur = std::move(*r);
                break;
            }
        }
    }
    return cur;
}

std::string Report(std::uint64_t seed, const RunResult& run, const Tamper& tamper)
{
    std::ostringstream o;
    const Failure& f = *run.failure;
    o << "seed " << seed << ": after step " << f.step << " (" << ToString(run.sequence[f.step])
      << ") the window and the model differ: " << f.what << "\n";
    const Steps shrunk = Shrink(run.sequence, tamper);
    const auto again = Replay(shrunk, tamper);
    o << "shrunk from " << run.sequence.size() << " to " << shrunk.size() << " steps";
    if (again)
        o << ", which end in: " << again->what;
    o << "\n" << ToCode(shrunk) << "\n"
      << "run this seed alone: RGB_MODEL_SEED=" << seed << " RGB_MODEL_STEPS=" << f.step + 1
      << " test_model --gtest_filter='ModelVsWindow.ChosenSeed'\n";
    return o.str();
}

} // namespace model_check
