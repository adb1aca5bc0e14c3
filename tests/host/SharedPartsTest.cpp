// SPDX-License-Identifier: GPL-3.0-or-later
// What every host takes from host/ besides FormHost: the embedded files' one name rule, the
// timer table, and the start and end of the program.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "components/SysUtils.h"
#include "host/Platform.h"
#include "host/Program.h"
#include "host/Resources.h"
#include "host/TimerTable.h"
#include "render/ClassicFace.h"
#include "support/RowName.h"

namespace {

using testing_support::RowName;
using Bytes = host::ResourceTable::Bytes;

// ------------------------------------------------------------------------------ embedded files

// A table with one picture, "monitor.jpg", that records which names reached the lookup.
struct Files {
    std::vector<std::string> asked;
    bool formPresent = true;
    host::ResourceTable table{[this]() -> std::optional<Bytes> {
                                  if (!formPresent)
                                      return std::nullopt;
                                  return Bytes{'o', 'k'};
                              },
                              [this](const std::string& name) -> std::optional<Bytes> {
                                  asked.push_back(name);
                                  if (name == "monitor.jpg")
                                      return Bytes{0xFF, 0xD8};
                                  return std::nullopt;
                              }};
};

struct NameRow {
    const char* name;
    std::string picture;
    bool plain;
};

void PrintTo(const NameRow& r, std::ostream* os) { *os << r.name; }

class PictureNames : public testing::TestWithParam<NameRow> {};

// A name that is not plain never reaches the host's lookup, whatever the host keeps its files in.
TEST_P(PictureNames, OnlyPlainNamesReachTheLookup)
{
    const NameRow& r = GetParam();
    EXPECT_EQ(host::IsPlainName(r.picture), r.plain);
    Files files;
    const comp::ResourceLoader pictures = files.table.Pictures();
    try {
        pictures(r.picture);
        FAIL() << "no such picture, yet it was found";
    } catch (const comp::EReadError& e) {
        const std::string expected = r.plain ? "embedded resource " + r.picture + " is missing"
                                             : "invalid resource name " + r.picture;
        EXPECT_EQ(std::string(e.what()), expected);
    }
    EXPECT_EQ(files.asked, r.plain ? std::vector<std::string>{r.picture} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Names, PictureNames,
    testing::Values(NameRow{"another_plain_name", "magnifier.png", true}, NameRow{"no_extension", "Form1", true},
                    NameRow{"empty", "", false}, NameRow{"parent_folder", "../monitor.jpg", false},
                    NameRow{"two_dots_alone", "..", false}, NameRow{"two_dots_inside", "a..jpg", false},
                    NameRow{"slash", "pictures/monitor.jpg", false}, NameRow{"root", "/etc/passwd", false},
                    NameRow{"backslash", "pictures\\monitor.jpg", false}, NameRow{"drive", "C:\\x.jpg", false},
                    NameRow{"hidden_file", ".monitor.jpg", false}, NameRow{"line_break", "a\nb.jpg", false},
                    NameRow{"tab", "a\tb.jpg", false}, NameRow{"delete_character", "a\x7F.jpg", false}),
    RowName{});

TEST(ResourceTable, GivesTheDescriptionAndThePicturesItCarries)
{
    Files files;
    EXPECT_EQ(files.table.FormText(), "ok");
    EXPECT_EQ(files.table.Pictures()("monitor.jpg"), (Bytes{0xFF, 0xD8}));
    // A UTF-8 name is a plain name.
    EXPECT_TRUE(host::IsPlainName("монитор.jpg"));
}

TEST(ResourceTable, AMissingDescriptionIsAReadError)
{
    Files files;
    files.formPresent = false;
    try {
        files.table.FormText();
        FAIL() << "no description, yet one was read";
    } catch (const comp::EReadError& e) {
        EXPECT_STREQ(e.what(), "embedded resource Form1.frm is missing");
    }
}

// ------------------------------------------------------------------------------- timer table

// The system's timers as a host would start them: ids it chooses, and a refusal on request.
class FakeSystemTimers final : public host::TimerTable {
public:
    std::map<TimerId, unsigned> running; // id -> interval
    std::vector<std::string> calls;
    bool systemRefuses = false;

protected:
    TimerId StartSystemTimer(unsigned intervalMs) override
    {
        calls.push_back("start " + std::to_string(intervalMs));
        if (systemRefuses)
            return 0;
        running[next_] = intervalMs;
        return next_++;
    }
    void StopSystemTimer(TimerId id) override
    {
        calls.push_back("stop " + std::to_string(id));
        running.erase(id);
    }

private:
    TimerId next_ = 7;
};

TEST(TimerTable, TicksGoToTheirTimerUntilItStops)
{
    FakeSystemTimers timers;
    std::vector<std::string> ticks;
    const auto a = timers.Start(1000, [&] { ticks.push_back("a"); });
    const auto b = timers.Start(50, [&] { ticks.push_back("b"); });
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_EQ(timers.ActiveCount(), 2u);
    timers.Fire(b);
    timers.Fire(a);
    timers.Stop(a);
    timers.Fire(a); // a tick the system had queued before the stop
    timers.Fire(12345);
    EXPECT_EQ(ticks, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(timers.ActiveCount(), 1u);
    EXPECT_EQ(timers.running.count(a), 0u);
    // A second stop, or one of an id never started, does not reach the system.
    timers.calls.clear();
    timers.Stop(a);
    timers.Stop(999);
    EXPECT_TRUE(timers.calls.empty());
}

TEST(TimerTable, AZeroIntervalAsksTheSystemForOneMillisecond)
{
    FakeSystemTimers timers;
    timers.Start(0, [] {});
    EXPECT_EQ(timers.calls, (std::vector<std::string>{"start 1"}));
}

TEST(TimerTable, RefusedStartsKeepNoTick)
{
    FakeSystemTimers timers;
    timers.RefuseNextStarts(2);
    EXPECT_EQ(timers.Start(10, [] {}), 0u);
    EXPECT_EQ(timers.Start(10, [] {}), 0u);
    EXPECT_TRUE(timers.calls.empty()) << "the test seam refuses before the system is asked";
    EXPECT_NE(timers.Start(10, [] {}), 0u);
    timers.systemRefuses = true;
    EXPECT_EQ(timers.Start(10, [] {}), 0u);
    EXPECT_EQ(timers.ActiveCount(), 1u);
}

TEST(TimerTable, ATickMayStopOrRestartItsOwnTimer)
{
    FakeSystemTimers timers;
    int ticks = 0;
    std::string captured = "still here";
    comp::TimerService::TimerId id = 0;
    // The tick's state lives in the function the table holds: stopping frees it mid-call.
    id = timers.Start(10, [&, captured] {
        ++ticks;
        timers.Stop(id);
        id = timers.Start(20, [&] { ++ticks; });
        EXPECT_EQ(captured, "still here");
    });
    const auto first = id;
    timers.Fire(first);
    EXPECT_EQ(ticks, 1);
    EXPECT_NE(id, first);
    timers.Fire(first);
    timers.Fire(id);
    EXPECT_EQ(ticks, 2);
}

TEST(TimerTable, StopAllStopsEverySystemTimer)
{
    FakeSystemTimers timers;
    for (unsigned ms : {10u, 20u, 30u})
        timers.Start(ms, [] {});
    timers.StopAll();
    EXPECT_EQ(timers.ActiveCount(), 0u);
    EXPECT_TRUE(timers.running.empty());
}

// ---------------------------------------------------------------------------- start and end

class TestPlatform final : public host::Platform {
public:
    comp::TimerService& Timers() override { return timers; }
    void ShowException(const std::string& title, const std::string& text) override { shown.push_back(title + ": " + text); }
    void FormCreated(comp::TForm& form) override { created.push_back(&form); }
    void FormDestroying(comp::TForm&) override { ++destroyed; }
    void Run(comp::TForm&) override { ++runs; }

    comp::VirtualTimerService timers;
    std::vector<std::string> shown;
    std::vector<comp::TForm*> created;
    int destroyed = 0, runs = 0;
};

class TStartForm : public comp::TForm {
public:
    explicit TStartForm(comp::TComponent* owner) : TForm(owner) {}
    const char* ClassName() const override { return "TStartForm"; }
};

TStartForm* StartForm = nullptr;

const char* const kGoodForm = "object StartForm: TStartForm\n  ClientWidth = 200\n  ClientHeight = 100\nend\n";

struct BoxCalls {
    std::vector<std::string> calls;
    host::StartupBox Box()
    {
        return [this](const std::string& caption, const std::string& text) { calls.push_back(caption + ": " + text); };
    }
};

TEST(Program, BuildsTheMainFormOnItsPlatformAndEndsWithoutIt)
{
    TestPlatform platform;
    BoxCalls box;
    {
        host::Program program(platform, "/opt/x/RGBModel.bin");
        EXPECT_EQ(&comp::CurrentPlatform(), &platform);
        EXPECT_EQ(comp::Application().Title(), "Rgbmodel");
        EXPECT_EQ(program.Module(), "RGBModel.bin");
        ASSERT_TRUE(program.CreateMainForm(StartForm, {[] { return std::string(kGoodForm); }, {}, 0}, box.Box()));
        ASSERT_NE(StartForm, nullptr);
        EXPECT_EQ(StartForm->ClientWidth(), 200);
        EXPECT_EQ(platform.created, std::vector<comp::TForm*>{StartForm});
        program.Run();
        EXPECT_EQ(platform.runs, 1);
    }
    // The form went before the platform did, and nothing else is left pointing at it.
    EXPECT_EQ(platform.destroyed, 1);
    EXPECT_EQ(StartForm, nullptr);
    EXPECT_NE(&comp::CurrentPlatform(), &platform);
    EXPECT_TRUE(box.calls.empty());
    EXPECT_TRUE(platform.shown.empty());
}

// Text measured on a host's platform is the renderer's, whatever the host.
TEST(Program, TheHostsPlatformMeasuresInTheRenderersFace)
{
    TestPlatform platform;
    comp::TFont font;
    EXPECT_EQ(platform.MeasureText(font, "255 = FF"), render::MeasureText(font, "255 = FF"));
}

struct StartupRow {
    const char* name;
    std::string form;
    std::string box;
};

void PrintTo(const StartupRow& r, std::ostream* os) { *os << r.name; }

class StartupErrors : public testing::TestWithParam<StartupRow> {};

TEST_P(StartupErrors, ShowTheBoxAndLeaveNoForm)
{
    const StartupRow& r = GetParam();
    TestPlatform platform;
    BoxCalls box;
    host::Program program(platform, "C:\\bin\\rgbmodel.exe");
    const host::FormSource source{[&] { return r.form; }, {}, 0};
    EXPECT_FALSE(program.CreateMainForm(StartForm, source, box.Box()));
    EXPECT_EQ(box.calls, std::vector<std::string>{r.box});
    EXPECT_EQ(StartForm, nullptr);
    EXPECT_EQ(comp::Application().MainForm(), nullptr);
    EXPECT_EQ(platform.destroyed, static_cast<int>(platform.created.size()));
    EXPECT_TRUE(platform.shown.empty()) << "the start-up box is the host's own, not the exception box";
}

INSTANTIATE_TEST_SUITE_P(
    Descriptions, StartupErrors,
    testing::Values(
        StartupRow{"empty_description", "",
                   "Application Error: Exception EReadError in module rgbmodel.exe.\nForm description, line 0: the form "
                   "description is empty."},
        StartupRow{"unknown_property", "object StartForm: TStartForm\n  Colour = 5\nend\n",
                   "Application Error: Exception EReadError in module rgbmodel.exe.\nForm description, line 2, "
                   "component StartForm, property Colour: unknown property \"Colour\" of class TStartForm."}),
    RowName{});

// A form built elsewhere (as the Qt host builds it on a thread of its own while the display
// opens) is scaled as the loader would scale it, and adopted as the main form.
TEST(Program, AFormBuiltAheadIsAdopted)
{
    TestPlatform platform;
    BoxCalls box;
    host::Program program(platform, "rgbmodel");
    TStartForm* built = nullptr;
    const auto ahead = [&] {
        auto form = std::make_unique<TStartForm>(nullptr);
        comp::ReadForm(*form, kGoodForm, {});
        built = form.get();
        return form;
    };
    ASSERT_TRUE(program.CreateMainForm<TStartForm>(StartForm, {[] { return std::string("broken"); }, {}, 0}, box.Box(),
                                                   ahead));
    EXPECT_EQ(StartForm, built);
    EXPECT_EQ(comp::Application().MainForm(), built);
    program.End();
    EXPECT_EQ(StartForm, nullptr);
    program.End(); // once is enough; again does nothing
    EXPECT_EQ(platform.destroyed, 1);
}

} // namespace
