// SPDX-License-Identifier: GPL-3.0-or-later
// Google Benchmarks of the paths a user waits on: one slider step (its reaction alone, without a
// window, and with the repaint of what changed in the real window on Qt's offscreen platform),
// the first frame, the form build from the embedded description, and each picture's decode.
#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/BenchSupport.h"
#include "components/jpeg/JpegDecoder.h"
#include "qt/FormWindow.h"
#include "qt/QtPlatform.h"

namespace {

// The slider's reaction on the component layer alone: handler, captions, auto-size, repaint
// marks with no one to receive them.
void BM_ChangeReaction(benchmark::State& state)
{
    comp::SetPlatform(nullptr); // headless
    auto form = bench::BuildMainForm();
    bench::Sweep sweep(form->ScrollBar1);
    for (auto _ : state) {
        sweep.Step();
        benchmark::DoNotOptimize(form->Label4->Color());
    }
    bench::ForgetMainForm();
}
BENCHMARK(BM_ChangeReaction);

// The main window as the program shows it, on the offscreen platform.
class Window : public benchmark::Fixture {
public:
    void SetUp(benchmark::State&) override
    {
        comp::SetPlatform(&platform);
        form = bench::BuildMainForm(96);
        window = std::make_unique<qt::FormWindow>(form.get());
        window->show();
        QApplication::processEvents();
        whole = static_cast<long long>(window->width()) * window->height();
    }
    void TearDown(benchmark::State&) override
    {
        window.reset();
        bench::ForgetMainForm();
        form.reset();
        comp::SetPlatform(nullptr);
    }

    qt::QtPlatform platform;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<qt::FormWindow> window;
    long long whole = 0;
};

// One step as a key press takes it: the handler, then the loop's repaint of what it marked.
// Fails when a step repaints more of the window than the controls it changed.
BENCHMARK_DEFINE_F(Window, Step)(benchmark::State& state)
{
    bench::Sweep sweep(form->ScrollBar1);
    window->TakePaintedPixels();
    long long painted = 0, allowed = 0, steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QRegion before = bench::RedStepControls(*form);
        state.ResumeTiming();
        sweep.Step();
        QApplication::processEvents();
        state.PauseTiming();
        const long long px = window->TakePaintedPixels();
        const long long may = bench::Area(before | bench::RedStepControls(*form));
        if (px == 0 || px > may || px >= whole) {
            state.SkipWithError(("a step repainted " + std::to_string(px) + " px of the window; its controls cover "
                                 + std::to_string(may))
                                    .c_str());
            break;
        }
        painted += px;
        allowed += may;
        ++steps;
        state.ResumeTiming();
    }
    if (steps) {
        state.counters["painted_px"] = static_cast<double>(painted) / static_cast<double>(steps);
        state.counters["controls_px"] = static_cast<double>(allowed) / static_cast<double>(steps);
        state.counters["window_px"] = static_cast<double>(whole);
    }
}
BENCHMARK_REGISTER_F(Window, Step);

// The same without the pauses around the region check (they cost about as much as a step):
// the figure to hold against the 50 us budget.
BENCHMARK_DEFINE_F(Window, StepUnchecked)(benchmark::State& state)
{
    bench::Sweep sweep(form->ScrollBar1);
    for (auto _ : state) {
        sweep.Step();
        QApplication::processEvents();
    }
    state.counters["painted_px"] =
        benchmark::Counter(static_cast<double>(window->TakePaintedPixels()), benchmark::Counter::kAvgIterations);
}
BENCHMARK_REGISTER_F(Window, StepUnchecked);

// The repaint alone: the region one red step marks, painted again with nothing changed.
BENCHMARK_DEFINE_F(Window, RepaintStepRegion)(benchmark::State& state)
{
    const QRegion region = bench::RedStepControls(*form);
    for (auto _ : state)
        window->repaint(region);
}
BENCHMARK_REGISTER_F(Window, RepaintStepRegion);

// The first frame of a freshly built window: the widgets, then the whole client area painted
// once, child widgets included (the stretched pictures are made here).
void BM_FirstFrame(benchmark::State& state)
{
    qt::QtPlatform platform;
    comp::SetPlatform(&platform);
    auto form = bench::BuildMainForm(96);
    for (auto _ : state) {
        qt::FormWindow window(form.get());
        const QImage frame = window.Render();
        benchmark::DoNotOptimize(frame.constBits());
    }
    bench::ForgetMainForm();
    form.reset();
    comp::SetPlatform(nullptr);
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMicrosecond);

// Form1 from the embedded description: parse, components, both pictures decoded, density
// scaling measured in the window's face.
void BM_FormBuild(benchmark::State& state)
{
    qt::QtPlatform platform;
    comp::SetPlatform(&platform);
    const std::string text = qt::EmbeddedFormText();
    const comp::ResourceLoader resources = qt::EmbeddedResources();
    for (auto _ : state) {
        auto form = qt::CreateMainForm(text, resources, 96);
        benchmark::DoNotOptimize(form.get());
    }
    comp::SetPlatform(nullptr);
}
BENCHMARK(BM_FormBuild)->Unit(benchmark::kMicrosecond);

std::vector<std::uint8_t> Picture(const std::string& name) { return qt::EmbeddedResources()(name); }

void BM_DecodeJpeg(benchmark::State& state, const char* name)
{
    const std::vector<std::uint8_t> bytes = Picture(name);
    long long pixels = 0;
    for (auto _ : state) {
        const comp::DecodedImage img = comp::DecodeJpeg(bytes.data(), bytes.size());
        pixels = static_cast<long long>(img.width) * img.height;
        benchmark::DoNotOptimize(img.rgb.data());
    }
    state.counters["pixels"] = static_cast<double>(pixels);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK_CAPTURE(BM_DecodeJpeg, monitor, "monitor.jpg")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DecodeJpeg, magnifier, "magnifier.jpg")->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The window benchmarks need no display.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
