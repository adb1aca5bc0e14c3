// SPDX-License-Identifier: GPL-3.0-or-later
// The program from start to end: start-up errors, the first focus, Tab through the real window,
// the exception box with the loop going on, the window's close and the termination signals.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>

#include "components/ExtCtrls.h"
#include "components/SysUtils.h"
#include "qt/BoxWindow.h"
#include "qt/FormWindow.h"
#include "qt/QtPlatform.h"
#include "qt/IconPixels.h"
#include "qt/Program.h"
#include "support/RowName.h"

using namespace comp;

namespace {

using testing_support::PrintTo;

int RunProgramWith(const qt::ProgramHooks& hooks)
{
    static char name[] = "test_program";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    return qt::RunProgram(argc, argv, hooks);
}

qt::FormWindow* MainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* fw = dynamic_cast<qt::FormWindow*>(w))
            return fw;
    return nullptr;
}

// A point inside a control, in the window.
QPoint In(const TControl* c, int dx, int dy) { return qt::FormWindow::RectOf(c).topLeft() + QPoint(dx, dy); }

// Runs `body` inside the loop once the window is up, then closes the window.
int RunWith(std::function<void()> body)
{
    qt::ProgramHooks hooks;
    hooks.started = [body] {
        QTimer::singleShot(0, [body] {
            body();
            if (auto* w = MainWindow())
                w->close();
        });
    };
    return RunProgramWith(hooks);
}

struct StartupCase {
    const char* name;
    std::function<std::string()> formText;
    comp::ResourceLoader resources;
    const char* errorClass;
    const char* messagePart;
};

class StartupError : public testing::TestWithParam<StartupCase> {};

TEST_P(StartupError, ShowsTheApplicationErrorBoxAndExitsWithOne)
{
    qt::ProgramHooks hooks;
    hooks.formText = GetParam().formText;
    hooks.resources = GetParam().resources;
    std::vector<std::pair<std::string, std::string>> boxes;
    bool windowShown = false;
    QSize iconSize;
    hooks.startupErrorBox = [&](const std::string& caption, const std::string& text) {
        boxes.emplace_back(caption, text);
        iconSize = QApplication::windowIcon().availableSizes().value(0);
        for (QWidget* w : QApplication::topLevelWidgets())
            windowShown |= w->isVisible();
    };
    hooks.started = [] { ADD_FAILURE() << "the loop must not run"; };
    EXPECT_EQ(RunProgramWith(hooks), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, "Application Error");
    EXPECT_EQ(boxes[0].second.rfind(std::string("Exception ") + GetParam().errorClass + " in module test_program.\n", 0), 0u)
        << boxes[0].second;
    EXPECT_NE(boxes[0].second.find(GetParam().messagePart), std::string::npos) << boxes[0].second;
    EXPECT_EQ(boxes[0].second.back(), '.');
    EXPECT_FALSE(windowShown) << "no main window appears";
    EXPECT_EQ(iconSize, QSize(50, 42)) << "the box has the program's icon";
}

std::string WithLineReplaced(const std::string& from, const std::string& to)
{
    std::string text = qt::EmbeddedFormText();
    const auto at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

comp::ResourceLoader PicturesWith(const std::string& broken, std::function<std::vector<std::uint8_t>(std::vector<std::uint8_t>)> damage)
{
    return [broken, damage](const std::string& name) {
        auto bytes = qt::EmbeddedResources()(name);
        return name == broken ? damage(bytes) : bytes;
    };
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StartupError,
    testing::Values(
        StartupCase{"unknown_class", [] { return WithLineReplaced("object Shape2: TShape", "object Shape2: TBlob"); },
                    nullptr, "EReadError", "component Shape2: unknown class TBlob"},
        StartupCase{"unknown_handler", [] { return WithLineReplaced("OnClick = Button1Click", "OnClick = Button9Click"); },
                    nullptr, "EReadError", "property OnClick: unknown handler Button9Click"},
        StartupCase{"missing_component", [] { return WithLineReplaced("object Timer4: TTimer", "object Timer5: TTimer"); },
                    nullptr, "EReadError", "Timer4"},
        StartupCase{"truncated_text", [] {
                        const std::string form = qt::EmbeddedFormText();
                        return form.substr(0, form.find("  object Image2"));
                    }, nullptr, "EReadError",
                    "is missing"},
        StartupCase{"truncated_picture", nullptr,
                    PicturesWith("monitor.jpg", [](auto b) { b.resize(b.size() / 2); return b; }), "EJPEG",
                    "component Image1, property Picture"},
        StartupCase{"corrupt_picture", nullptr,
                    PicturesWith("magnifier.jpg", [](auto b) { for (std::size_t i = 600; i < 700 && i < b.size(); ++i) b[i] ^= 0x5A; return b; }),
                    "EJPEG", "component Image2"},
        StartupCase{"not_a_picture", nullptr, PicturesWith("monitor.jpg", [](auto) { return std::vector<std::uint8_t>{'G', 'I', 'F'}; }),
                    "EJPEG", "Image1"}),
    [](const auto& row) { return std::string(row.param.name); });

// The description is no picture: a picture name reaches only the pictures, by the one rule for
// names every host keeps (host/Resources.h).
TEST(Program, EmbeddedPicturesAreFoundByPlainNameOnly)
{
    const comp::ResourceLoader pictures = qt::EmbeddedResources();
    for (const char* name : {"monitor.jpg", "magnifier.jpg"})
        EXPECT_GT(pictures(name).size(), 1000u) << name;
    const struct {
        const char* name;
        const char* error;
    } refused[] = {
        {"Form1.frm", "embedded resource Form1.frm is missing"},
        {"../logic/Form1.frm", "invalid resource name ../logic/Form1.frm"},
        {"resources/monitor.jpg", "invalid resource name resources/monitor.jpg"},
    };
    for (const auto& r : refused) {
        try {
            pictures(r.name);
            ADD_FAILURE() << r.name << " was found";
        } catch (const comp::EReadError& e) {
            EXPECT_STREQ(e.what(), r.error);
        }
    }
    EXPECT_NE(qt::EmbeddedFormText().find("object Form1: TForm1"), std::string::npos);
}

TEST(Program, StartupErrorBoxIsAModalWindowOfItsOwnAndEndsTheProgramWithOne)
{
    QString title;
    std::string text;
    bool modal = false, dismissed = false;
    qt::ProgramHooks hooks;
    hooks.formText = [&] {
        // Read the real box while it is open (its own loop runs the timer), then press Return.
        QTimer::singleShot(0, [&] {
            auto* box = dynamic_cast<qt::BoxWindow*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->View().Text();
            modal = box->windowModality() == Qt::ApplicationModal;
            QTest::keyClick(box, Qt::Key_Return);
            dismissed = !box->isVisible();
        });
        return std::string("object Form1: TForm1\n  Colour = clSunset\nend\n");
    };
    EXPECT_EQ(RunProgramWith(hooks), 1);
    EXPECT_EQ(title, QStringLiteral("Application Error"));
    EXPECT_EQ(text.rfind("Exception EReadError in module test_program.\n", 0), 0u) << text;
    EXPECT_NE(text.find("property Colour"), std::string::npos) << text;
    EXPECT_TRUE(modal);
    EXPECT_TRUE(dismissed);
}

TEST(Program, StartsWithTheRedSliderFocusedAndTabWalksTheWindow)
{
    std::vector<std::string> order;
    const int rc = RunWith([&] {
        QApplication::setActiveWindow(MainWindow());
        QApplication::processEvents();
        ASSERT_EQ(Form1->ActiveControl(), Form1->ScrollBar1);
        QTest::keyClick(MainWindow(), Qt::Key_Right);
        EXPECT_EQ(RedValue, 1);
        for (int i = 0; i < 8; ++i) {
            QTest::keyClick(MainWindow(), Qt::Key_Tab);
            order.push_back(Form1->ActiveControl()->Name());
        }
        QTest::keyClick(MainWindow(), Qt::Key_Backtab);
        EXPECT_EQ(Form1->ActiveControl(), Form1->Button1);
        QTest::keyClick(MainWindow(), Qt::Key_Return);
        EXPECT_EQ(RedValue, 0) << "Enter on the focused button resets";
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(order, (std::vector<std::string>{"ScrollBar2", "ScrollBar3", "CheckBox1", "CheckBox2", "CheckBox3",
                                               "CheckBox4", "Button1", "ScrollBar1"}));
}

TEST(Program, ClickOnAPictureLeavesTheFocusAlone)
{
    const int rc = RunWith([] {
        QApplication::setActiveWindow(MainWindow());
        Form1->ScrollBar3->SetFocus();
        QTest::mouseClick(MainWindow(), Qt::LeftButton, {}, QPoint(100, 100)); // the colour screen
        QTest::mouseClick(MainWindow(), Qt::LeftButton, {}, QPoint(350, 150)); // the magnifier
        QTest::mouseClick(MainWindow(), Qt::LeftButton, {}, QPoint(360, 30));  // a dot
        EXPECT_EQ(Form1->ActiveControl(), Form1->ScrollBar3);
    });
    EXPECT_EQ(rc, 0);
}

TEST(Program, ErrorInAHandlerShowsTheBoxAndTheProgramGoesOn)
{
    std::vector<std::pair<QString, QString>> shown;
    bool dismissed = false;
    const int rc = RunWith([&] {
        QApplication::setActiveWindow(MainWindow());
        auto inner = Form1->ScrollBar1->OnChange;
        Form1->ScrollBar1->OnChange = [inner](TObject* s) {
            inner(s);
            throw comp::EOutOfResources("Not enough timers available");
        };
        // The real box: read it while it is open, then press its OK button.
        QTimer::singleShot(0, [&] {
            auto* box = dynamic_cast<qt::BoxWindow*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown.emplace_back(box->windowTitle(), QString::fromStdString(box->View().Text()));
            EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
            EXPECT_EQ(box->size(), QSize(box->View().ClientSize().cx, box->View().ClientSize().cy));
            // Its OK button: pressed on the press, dismissing on the release over it.
            const comp::TRect ok = box->View().ButtonRect();
            const QPoint mid((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
            QTest::mousePress(box, Qt::LeftButton, {}, mid);
            EXPECT_TRUE(box->View().Pressed());
            QTest::mouseRelease(box, Qt::LeftButton, {}, mid);
            dismissed = !box->isVisible();
        });
        QTest::keyClick(MainWindow(), Qt::Key_End);
        // After the box: what the handler did stays done, and input goes on being handled.
        EXPECT_EQ(RedValue, 255);
        Form1->ScrollBar1->OnChange = inner;
        QTest::keyClick(MainWindow(), Qt::Key_Home);
        EXPECT_EQ(RedValue, 0);
        EXPECT_EQ(Form1->ActiveControl(), Form1->ScrollBar1);
    });
    EXPECT_EQ(rc, 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, QStringLiteral("test_program"));
    EXPECT_EQ(shown[0].second, QStringLiteral("Not enough timers available."));
    EXPECT_TRUE(dismissed);
}

TEST(Program, RefusedTimerIsReportedAndTheSwitchRetries)
{
    std::vector<std::string> shown;
    const int rc = RunWith([&] {
        auto* platform = dynamic_cast<qt::QtPlatform*>(&CurrentPlatform());
        ASSERT_NE(platform, nullptr);
        platform->exceptionBoxHook = [&](const std::string&, const std::string& text) { shown.push_back(text); };
        platform->QtTimers().RefuseNextStarts(1);
        QTest::mouseClick(MainWindow(), Qt::LeftButton, {}, In(Form1->CheckBox1, 60, 8));
        EXPECT_TRUE(Form1->CheckBox1->Checked());
        EXPECT_TRUE(Form1->Timer1->Enabled());
        EXPECT_FALSE(Form1->Timer1->Running());
        QTest::mouseClick(MainWindow(), Qt::LeftButton, {}, In(Form1->CheckBox1, 60, 8));
        QTest::mouseClick(MainWindow(), Qt::LeftButton, {}, In(Form1->CheckBox1, 60, 8));
        EXPECT_TRUE(Form1->Timer1->Running());
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"Not enough timers available."}));
}

TEST(Program, TimerTicksOnTheEventLoopAndStopsWithTheWindow)
{
    int ticksAfterClose = 0, ticksBeforeClose = 0;
    bool closed = false;
    qt::ProgramHooks hooks;
    hooks.started = [&] {
        QTimer::singleShot(0, [&] {
            Form1->Timer3->SetInterval(20); // a short period, so the test waits little
            auto inner = Form1->Timer3->OnTimer();
            Form1->Timer3->SetOnTimer([&, inner](TObject* s) {
                ++(closed ? ticksAfterClose : ticksBeforeClose);
                inner(s);
            });
            Form1->CheckBox3->Toggle();
            QTRY_VERIFY_WITH_TIMEOUT(BlueValue >= 20, 2000);
            EXPECT_EQ(Form1->ScrollBar3->Position(), BlueValue);
            closed = true;
            MainWindow()->close();
            // The loop goes on a while after the close, for five periods of the timer: a timer
            // left running would tick in it.
            QTest::qWait(100);
        });
    };
    EXPECT_EQ(RunProgramWith(hooks), 0);
    EXPECT_GE(ticksBeforeClose, 2);
    EXPECT_EQ(ticksAfterClose, 0) << "a tick came after the window was closed";
}

// The form is built on a thread of its own while Qt starts: it comes out as the renderer's
// picture of the window as it opens, its pictures decoded once each.
TEST(Program, ShowsTheWindowBuiltAheadWithTheIconAndEachPictureDecodedOnce)
{
    const unsigned before = TJPEGImage::DecodeCount();
    unsigned decodes = 0;
    QImage shown;
    const int rc = RunWith([&] {
        decodes = TJPEGImage::DecodeCount() - before;
        EXPECT_EQ(MainWindow()->windowIcon().availableSizes().value(0), QSize(50, 42)) << "the window has the program's icon";
        shown = MainWindow()->Render().convertToFormat(QImage::Format_RGB32);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(decodes, 2u);
    const QImage golden = QImage(QStringLiteral(RGB_SOURCE_DIR "/tests/render/golden/start.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), golden.size());
    for (int y = 0; y < golden.height(); ++y)
        for (int x = 0; x < golden.width(); ++x)
            ASSERT_EQ(shown.pixel(x, y), golden.pixel(x, y)) << x << "," << y;
}

TEST(Program, CarriesTheIconsPixelsAsThePictureHasThem)
{
    // Made at build time from the picture: the same pixels, transparency included.
    const QImage source = QImage(QStringLiteral(RGB_SOURCE_DIR "/resources/mainicon.png")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(QSize(qt::kIconWidth, qt::kIconHeight), source.size());
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            ASSERT_EQ(qt::kIconPixels[y * qt::kIconWidth + x], source.pixel(x, y)) << x << "," << y;
}

struct SignalCase {
    const char* name;
    int signal;
};

class TerminationSignal : public testing::TestWithParam<SignalCase> {};

TEST_P(TerminationSignal, EndsTheProgramCleanlyWithZero)
{
    qt::ProgramHooks hooks;
    hooks.started = [sig = GetParam().signal] { QTimer::singleShot(0, [sig] { std::raise(sig); }); };
    EXPECT_EQ(RunProgramWith(hooks), 0);
}

// Raises the signal from the loop of the box about to open, noting whether the box was up by then.
// Should the signal be lost, a fail-safe presses OK after 5 s and closes any main window, so that
// the test fails, not hangs.
void RaiseInsideTheBox(int sig, bool& boxOpenAtSignal, bool& failSafeFired)
{
    QTimer::singleShot(0, [&, sig] {
        boxOpenAtSignal = dynamic_cast<qt::BoxWindow*>(QApplication::activeModalWidget()) != nullptr;
        std::raise(sig);
    });
    QTimer::singleShot(5000, [&] {
        failSafeFired = true;
        if (auto* box = dynamic_cast<qt::BoxWindow*>(QApplication::activeModalWidget()))
            box->Dismiss();
        if (auto* w = MainWindow())
            w->close();
    });
}

// The real start-up error box (a broken picture), then the signal from inside the box's own loop.
TEST_P(TerminationSignal, EndsTheStartupErrorBoxAtOnceWithOne)
{
    bool boxOpenAtSignal = false, failSafeFired = false;
    qt::ProgramHooks hooks;
    hooks.started = [] { ADD_FAILURE() << "the loop must not run"; };
    hooks.resources = [&, sig = GetParam().signal](const std::string& name) {
        if (name != "monitor.jpg")
            return qt::EmbeddedResources()(name);
        RaiseInsideTheBox(sig, boxOpenAtSignal, failSafeFired);
        return std::vector<std::uint8_t>{'G', 'I', 'F'};
    };
    EXPECT_EQ(RunProgramWith(hooks), 1);
    EXPECT_TRUE(boxOpenAtSignal) << "the signal came while the box was up";
    EXPECT_FALSE(failSafeFired) << "the box stayed open after the signal";
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

// The exception box inside the main loop: the signal ends the box, the handler and the loop.
TEST_P(TerminationSignal, EndsTheExceptionBoxAndTheLoopWithZero)
{
    bool boxOpenAtSignal = false, failSafeFired = false, loopWentOn = false;
    qt::ProgramHooks hooks;
    hooks.started = [&, sig = GetParam().signal] {
        Form1->ScrollBar1->OnChange = [](TObject*) { throw comp::EOutOfResources("Not enough timers available"); };
        QTimer::singleShot(0, [&, sig] {
            RaiseInsideTheBox(sig, boxOpenAtSignal, failSafeFired);
            QApplication::setActiveWindow(MainWindow());
            QTest::keyClick(MainWindow(), Qt::Key_End); // the red slider has the focus
            // Anything queued after the handler must not run: the loop was told to end.
            QTimer::singleShot(0, [&] { loopWentOn = true; });
        });
    };
    EXPECT_EQ(RunProgramWith(hooks), 0);
    EXPECT_TRUE(boxOpenAtSignal) << "the signal came while the box was up";
    EXPECT_FALSE(failSafeFired) << "the box stayed open after the signal";
    EXPECT_FALSE(loopWentOn);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignal,
                         testing::Values(SignalCase{"sigterm", SIGTERM}, SignalCase{"sigint", SIGINT},
                                         SignalCase{"sighup", SIGHUP}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
