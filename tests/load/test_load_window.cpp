// SPDX-License-Identifier: GPL-3.0-or-later
// The real window on Qt's event loop (offscreen) under a flood of input while all three channel
// timers tick every few milliseconds: every event is applied, its memory stays flat, and a busy
// stretch of the GUI thread is followed by one waiting tick per timer, not by a burst of the
// missed ones. What holds at any speed is asserted; how fast it went is printed ("FIGURE:"
// lines) and held against its targets by bench/load_targets.sh, outside the test suite, since a
// loaded machine or the sanitizers slow it down without anything being wrong.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "Rss.h"
#include "qt/FormWindow.h"
#include "qt/QtPlatform.h"
#include "qt/Program.h"

using namespace comp;
using namespace load_tests;
using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

namespace {

// Short enough that thousands of ticks fall during the flood.
constexpr unsigned TickMs = 5;

// Counts the input events delivered to the window and its controls, so that a drain knows when
// everything posted has been handled.
class DeliveryCounter final : public QObject {
public:
    explicit DeliveryCounter(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~DeliveryCounter() override { qApp->removeEventFilter(this); }
    long delivered = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            if (o->isWidgetType() && static_cast<QWidget*>(o)->window() == window_)
                ++delivered;
            break;
        default: break;
        }
        return false;
    }

private:
    QWidget* window_;
};

class LoadWindow : public testing::Test {
protected:
    void SetUp() override
    {
        SetPlatform(&platform);
        platform.exceptionBoxHook = [this](const std::string&, const std::string& text) { exceptions.push_back(text); };
        RedValue = GreenValue = BlueValue = 0;
        form = qt::CreateMainForm(qt::EmbeddedFormText(), qt::EmbeddedResources(), 0);
        Application().SetMainForm(form.get());
        window = std::make_unique<qt::FormWindow>(form.get());
        counter = std::make_unique<DeliveryCounter>(window.get());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        if (!form->ActiveControl())
            form->Activate();
        for (TScrollBar* bar : {form->ScrollBar1, form->ScrollBar2, form->ScrollBar3}) {
            auto inner = bar->OnChange;
            bar->OnChange = [this, inner](TObject* s) {
                ++changes;
                inner(s);
            };
        }
        TTimer* timers[] = {form->Timer1, form->Timer2, form->Timer3};
        for (std::size_t i = 0; i < 3; ++i) {
            auto inner = timers[i]->OnTimer();
            timers[i]->SetOnTimer([this, i, inner](TObject* s) {
                ++ticks[i];
                if (recordTickTimes)
                    tickTimes[i].push_back(Clock::now());
                inner(s);
            });
            timers[i]->SetInterval(TickMs);
        }
        // Grey shades on, by a click as the user gives it: all three timers start.
        PostClick(form->CheckBox4, QPoint(20, 12));
        Drain();
        for (TTimer* t : timers)
            ASSERT_TRUE(t->Running());
        // The keys go to a slider from now on (a press on the thumb focuses it and moves nothing),
        // so that no Space or Enter reaches a switch.
        PostClick(form->ScrollBar1, QPoint(form->ScrollBar1->ThumbLeft() + 6, 6));
        Drain();
        ASSERT_EQ(form->ActiveControl(), form->ScrollBar1);
    }
    void TearDown() override
    {
        counter.reset();
        window.reset();
        Application().SetMainForm(nullptr);
        form.reset();
        SetPlatform(nullptr);
    }

    void Post(QWidget* to, QEvent* e)
    {
        QCoreApplication::postEvent(to, e);
        ++posted;
    }
    void PostMouse(QWidget* to, QEvent::Type type, QPoint at)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        Post(to, new QMouseEvent(type, QPointF(at), QPointF(to->mapToGlobal(at)), button, held, Qt::NoModifier));
    }
    void PostClick(TWinControl* c, QPoint at)
    {
        // `at` is in the control's coordinates; the window takes all input.
        const QPoint inWindow = qt::FormWindow::RectOf(c).topLeft() + at;
        PostMouse(window.get(), QEvent::MouseButtonPress, inWindow);
        PostMouse(window.get(), QEvent::MouseButtonRelease, inWindow);
    }
    void PostKey(int key, const QString& text = {})
    {
        QWidget* to = window.get();
        Post(to, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
        Post(to, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
    }

    // Runs the event loop until everything posted has been handled; returns how long it took.
    // The limit only keeps a lost event from hanging the test: no machine is that slow.
    double Drain()
    {
        const auto start = Clock::now();
        while (counter->delivered < posted) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (Clock::now() - start > std::chrono::seconds(60)) {
                ADD_FAILURE() << "input not handled after 60 s: " << posted - counter->delivered << " left";
                counter->delivered = posted;
            }
        }
        return Ms(Clock::now() - start).count();
    }

    // One gesture of random input, posted and handled; returns the time it waited in the loop.
    double Gesture(std::mt19937& rng)
    {
        const auto below = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        const int r = below(100);
        if (r < 55) {
            static const int keys[] = {Qt::Key_Left,   Qt::Key_Right, Qt::Key_Up,    Qt::Key_Down,
                                       Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End,
                                       Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space, Qt::Key_A};
            for (int n = 1 + below(8); n > 0; --n) {
                const int key = keys[below(static_cast<int>(std::size(keys)))];
                PostKey(key, key == Qt::Key_A ? QStringLiteral("a") : key == Qt::Key_Space ? QStringLiteral(" ") : QString());
            }
        } else if (r < 95) {
            // A drag of a thumb, from where it is now.
            TScrollBar* bars[] = {form->ScrollBar1, form->ScrollBar2, form->ScrollBar3};
            TScrollBar* bar = bars[below(3)];
            QWidget* w = window.get();
            const QPoint origin = qt::FormWindow::RectOf(bar).topLeft();
            QPoint at = origin + QPoint(bar->ThumbLeft() + 6, 6);
            PostMouse(w, QEvent::MouseButtonPress, at);
            for (int n = 4 + below(9); n > 0; --n) {
                at = QPoint(at.x() + below(51) - 25, origin.y() + below(23) - 5);
                PostMouse(w, QEvent::MouseMove, at);
            }
            PostMouse(w, QEvent::MouseButtonRelease, at);
        } else {
            // A click on the pictures and labels, which take no input.
            static const QPoint places[] = {{100, 80}, {300, 150}, {361, 29}, {260, 230}, {450, 380}};
            const QPoint at = places[below(static_cast<int>(std::size(places)))];
            const TWinControl* focus = form->ActiveControl();
            PostMouse(window.get(), QEvent::MouseButtonPress, at);
            PostMouse(window.get(), QEvent::MouseButtonRelease, at);
            const double waited = Drain();
            EXPECT_EQ(form->ActiveControl(), focus) << "a click on a picture or label moved the focus";
            return waited;
        }
        return Drain();
    }

    // The displays agree with the values and the values with the sliders.
    void ExpectConsistent()
    {
        const std::int32_t values[] = {RedValue, GreenValue, BlueValue};
        const TScrollBar* bars[] = {form->ScrollBar1, form->ScrollBar2, form->ScrollBar3};
        const TLabel* decimals[] = {form->Label1, form->Label2, form->Label3};
        const TLabel* hexes[] = {form->Label5, form->Label6, form->Label7};
        for (int ch = 0; ch < 3; ++ch) {
            EXPECT_EQ(values[ch], bars[ch]->Position());
            EXPECT_EQ(decimals[ch]->Caption(), std::to_string(values[ch]));
            char hex[8];
            std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(values[ch]));
            EXPECT_EQ(hexes[ch]->Caption(), hex);
        }
        EXPECT_EQ(form->Label4->Color(), static_cast<TColor>(values[0] | values[1] << 8 | values[2] << 16));
        EXPECT_EQ(form->Shape1->Brush()->Color(), static_cast<TColor>(values[0]));
        EXPECT_EQ(form->Shape2->Brush()->Color(), static_cast<TColor>(values[1] << 8));
        EXPECT_EQ(form->Shape3->Brush()->Color(), static_cast<TColor>(values[2] << 16));
        EXPECT_TRUE(exceptions.empty()) << exceptions.front();
    }

    qt::QtPlatform platform;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<qt::FormWindow> window;
    std::unique_ptr<DeliveryCounter> counter;
    long posted = 0;
    long changes = 0; // slider change reactions, from input and ticks alike
    std::array<long, 3> ticks{};
    bool recordTickTimes = false;
    std::array<std::vector<Clock::time_point>, 3> tickTimes;
    std::vector<std::string> exceptions;
};

TEST_F(LoadWindow, HundredThousandInputEventsWithTimersTickingAreAllAppliedAndMemoryStaysFlat)
{
    std::mt19937 rng(20240601);
    // Warm-up: the first paints, glyphs and allocator pools are not what this measures.
    while (posted < 5000)
        Gesture(rng);
    ExpectConsistent();

    const long before = ResidentBytes();
    const long start = posted;
    const std::array<long, 3> ticksBefore = ticks;
    const long changesBefore = changes;
    window->TakePaintedPixels();
    double slowest = 0;
    const auto t0 = Clock::now();
    while (posted - start < 100'000)
        slowest = std::max(slowest, Gesture(rng));
    const double secs = std::chrono::duration<double>(Clock::now() - t0).count();
    const long after = ResidentBytes();
    const long events = posted - start;
    const long long painted = window->TakePaintedPixels();

    std::printf("FIGURE: window input: %ld events in %.2f s = %.0f events/s; slowest gesture handled in %.1f ms\n",
                events, secs, static_cast<double>(events) / secs, slowest);
    std::printf("FIGURE: window ticks during the input: %ld/%ld/%ld (one every %u ms would give %.0f each)\n",
                ticks[0] - ticksBefore[0], ticks[1] - ticksBefore[1], ticks[2] - ticksBefore[2], TickMs,
                secs * 1000 / TickMs);
    std::printf("FIGURE: window work during the input: %ld slider changes, %.1f million pixels painted\n",
                changes - changesBefore, static_cast<double>(painted) / 1e6);
    std::printf("FIGURE: window memory: %ld KiB resident before, %ld KiB after (%+ld KiB)\n", before / 1024,
                after / 1024, (after - before) / 1024);

    ExpectConsistent();
    for (TTimer* t : {form->Timer1, form->Timer2, form->Timer3})
        EXPECT_TRUE(t->Running()) << t->Name() << ": the input switched a timer off";
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_GT(ticks[i] - ticksBefore[i], 0) << "timer " << i + 1 << " starved by the input";
        EXPECT_LE(static_cast<double>(ticks[i] - ticksBefore[i]), secs * 1000 / TickMs + 3)
            << "timer " << i + 1 << " ticked more often than its interval allows";
    }
    ASSERT_GT(before, 0) << "no /proc/self/statm";
    if (ResidentMemoryMeaningful) {
        EXPECT_LE(after - before, 2 * MiB);
    }
    EXPECT_GT(changes - changesBefore, events / 20) << "the input hardly moved a slider";
    EXPECT_GT(painted, 0) << "nothing was painted: the window was not under load";
    EXPECT_EQ(counter->delivered, posted) << "every posted event reached the window";
}

TEST_F(LoadWindow, BusyStretchIsFollowedByOneTickPerTimerNotABurst)
{
    // Until every timer has ticked a few times: they run.
    const auto waitTicks = [this](long n) {
        const std::array<long, 3> from = ticks;
        const auto start = Clock::now();
        while ((ticks[0] - from[0] < n || ticks[1] - from[1] < n || ticks[2] - from[2] < n)
               && Clock::now() - start < std::chrono::seconds(10))
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    };
    waitTicks(3);

    const std::array<long, 3> beforeBusy = ticks;
    const auto busyStart = Clock::now();
    while (Clock::now() - busyStart < std::chrono::milliseconds(200)) {
        // the GUI thread is busy: no event is handled
    }
    const auto busyEnd = Clock::now();
    ASSERT_EQ(ticks, beforeBusy);

    recordTickTimes = true;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    const std::array<long, 3> first = {ticks[0] - beforeBusy[0], ticks[1] - beforeBusy[1], ticks[2] - beforeBusy[2]};
    waitTicks(3);
    recordTickTimes = false;

    double smallestGap = 1e9;
    for (const auto& times : tickTimes)
        for (std::size_t k = 1; k < times.size(); ++k)
            smallestGap = std::min(smallestGap, Ms(times[k] - times[k - 1]).count());
    std::printf("FIGURE: ticks delivered right after a 200 ms busy stretch: %ld/%ld/%ld (%.0f fell due each)\n",
                first[0], first[1], first[2], Ms(busyEnd - busyStart).count() / TickMs);
    std::printf("FIGURE: smallest gap between two ticks of a timer after the busy stretch: %.2f ms (interval %u ms)\n",
                smallestGap, TickMs);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_LE(first[i], 1) << "timer " << i + 1 << " made up missed ticks";
        ASSERT_GE(tickTimes[i].size(), 3u);
        // After the one waiting tick the rhythm resumes: however slowly the loop runs, ticks
        // never come faster than their schedule. A tick handled late may be followed closely
        // by one on its time, so n ticks span about n - 2 intervals (one more is allowed for
        // the other timers' handlers run in the same pass); made-up ticks would come at once.
        const auto& times = tickTimes[i];
        const double span = Ms(times.back() - times.front()).count();
        EXPECT_LE(static_cast<double>(times.size()), span / TickMs + 3)
            << "timer " << i + 1 << ": " << times.size() << " ticks within " << span << " ms came in a burst";
    }
    ExpectConsistent();
}

} // namespace
