// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the program as main() does, on Qt's offscreen platform, and inside its loop takes the red
// slider through whole sweeps of line steps, each one handled and repainted before the next.
// For callgrind: only rgb_bench_steps() is meant to be counted (--toggle-collect), after one
// sweep that fills the caches, so its instructions divided by the steps are one step's cost.
//
//   rgb_step_driver [STEPS]     (default: one sweep, 510 steps)
//
// Prints the steps, the window pixels they repainted and the pictures decoded in the whole run
// (each must be decoded once); exits 1 when a step repainted the whole window or a picture was
// decoded again.
#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/BenchSupport.h"
#include "components/ExtCtrls.h"
#include "qt/FormWindow.h"

namespace {

qt::FormWindow* MainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* fw = dynamic_cast<qt::FormWindow*>(w))
            return fw;
    return nullptr;
}

struct Outcome {
    long long steps = 0, painted = 0, wholeRepaints = 0;
};

} // namespace

// Not inlined and not static: callgrind finds it by name.
extern "C" __attribute__((noinline)) void rgb_bench_steps(bench::Sweep* sweep, qt::FormWindow* window, long long n,
                                                         Outcome* out)
{
    const long long whole = static_cast<long long>(window->width()) * window->height();
    for (long long i = 0; i < n; ++i) {
        sweep->Step();
        QApplication::processEvents();
        const long long px = window->TakePaintedPixels();
        out->painted += px;
        out->wholeRepaints += px >= whole;
        ++out->steps;
    }
}

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const long long steps = argc > 1 ? std::atoll(argv[1]) : 510;
    Outcome warm, measured;
    bool ran = false;
    unsigned pictures = 0;

    qt::ProgramHooks hooks;
    hooks.started = [&] {
        // A timer, not a queued call: events posted while a queued call runs wait for the next
        // pass of the loop, so the steps' repaints would never come inside it.
        QTimer::singleShot(1, [&] {
            qt::FormWindow* window = MainWindow();
            for (comp::TControl* c : Form1->Controls())
                if (auto* image = dynamic_cast<comp::TImage*>(c); image && image->Picture()->Graphic())
                    ++pictures;
            QApplication::processEvents(); // the first frame
            window->TakePaintedPixels();
            bench::Sweep sweep(Form1->ScrollBar1);
            rgb_bench_steps(&sweep, window, 0, &warm); // resolves the symbol before counting starts
            for (int i = 0; i < sweep.StepsPerSweep(); ++i) {
                sweep.Step();
                QApplication::processEvents();
            }
            window->TakePaintedPixels();
            rgb_bench_steps(&sweep, window, steps, &measured);
            ran = true;
            window->close();
        });
    };
    static char name[] = "rgbmodel";
    char* args[] = {name, nullptr};
    const int rc = qt::RunProgram(1, args, hooks);
    const unsigned decodes = comp::TJPEGImage::DecodeCount();

    std::printf("steps=%lld\n", measured.steps);
    std::printf("painted_px_per_step=%.1f\n", measured.steps ? double(measured.painted) / double(measured.steps) : 0.0);
    std::printf("whole_window_repaints=%lld\n", measured.wholeRepaints);
    std::printf("pictures=%u\ndecodes=%u\n", pictures, decodes);
    if (rc != 0 || !ran) {
        std::fprintf(stderr, "rgb_step_driver: the program did not run its loop (exit %d)\n", rc);
        return 1;
    }
    // Each picture decoded once in the whole run, while the window was built.
    if (measured.wholeRepaints != 0 || decodes != pictures) {
        std::fprintf(stderr, "rgb_step_driver: %lld whole-window repaints, %u decodes of %u pictures\n",
                     measured.wholeRepaints, decodes, pictures);
        return 1;
    }
    return 0;
}
