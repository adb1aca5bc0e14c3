// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: its title from the program file's name, and errors escaping handlers,
// which Dispatch hands to it to show with the title and a full stop, cancelling any mouse
// capture, before the program goes on.
#include <stdexcept>

#include "ComponentFixture.h"
#include "support/TitleCases.h"

using namespace comp;
using namespace component_tests;

namespace {

using component_tests::PrintTo;

struct StopCase {
    const char* name;
    const char* message;
    const char* shown;
};

class FullStop : public testing::TestWithParam<StopCase> {};

TEST_P(FullStop, AddedOnlyWhenTheLastCharacterSortsAfterIt)
{
    EXPECT_EQ(MessageWithFullStop(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, FullStop,
    testing::Values(StopCase{"plain_sentence", "Not enough timers available", "Not enough timers available."},
                    StopCase{"exclamation", "Stop!", "Stop!"}, StopCase{"full_stop", "Done.", "Done."},
                    StopCase{"closing_parenthesis", "(x)", "(x)"}, StopCase{"empty", "", ""},
                    StopCase{"trailing_space", "Wait ", "Wait "},
                    StopCase{"digit", "Error 42", "Error 42."},
                    StopCase{"question_mark_sorts_after_the_stop", "Why?", "Why?."},
                    StopCase{"cyrillic_ending", "Недостаточно таймеров", "Недостаточно таймеров."}),
    RowName{});

class TitleFromExeName : public testing::TestWithParam<TitleCase> {};

// With the headless platform: the C library's case mapping.
TEST_P(TitleFromExeName, FolderAndExtensionsDroppedFirstCharacterKeptRestLower)
{
    EXPECT_EQ(TApplication::TitleFromExeName(GetParam().path), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Paths, TitleFromExeName, testing::ValuesIn(kTitleCases), RowName{});

TEST(PlatformLowerCase, MalformedUtf8IsCopiedAndTheRestStillLowered)
{
    const HeadlessPlatform platform;
    EXPECT_EQ(platform.LowerCase("A\xFF" "B\xC3"), "a\xFF" "b\xC3");
    EXPECT_EQ(platform.LowerCase("\xED\xA0\x80Ä"), "\xED\xA0\x80ä") << "an encoded surrogate is no character";
    EXPECT_EQ(platform.LowerCase("\xC0\xC1Z"), "\xC0\xC1z") << "overlong forms are no characters";
}

using Exceptions = Headless;

TEST_F(Exceptions, DispatchShowsTheTitleAndTheMessageAndGoesOn)
{
    Application().SetTitle("Цветовая модель");
    bool after = false;
    Dispatch([] { throw EOutOfResources("Not enough timers available"); });
    Dispatch([] { throw std::runtime_error("Stop!"); });
    Dispatch([] { throw 42; });
    Dispatch([&] { after = true; });
    EXPECT_TRUE(after);
    ASSERT_EQ(platform.exceptionsShown.size(), 3u);
    EXPECT_EQ(platform.exceptionsShown[0].title, "Цветовая модель");
    EXPECT_EQ(platform.exceptionsShown[0].text, "Not enough timers available.");
    EXPECT_EQ(platform.exceptionsShown[1].text, "Stop!");
    EXPECT_EQ(platform.exceptionsShown[2].text, "Unknown error.");
}

TEST_F(Exceptions, AnotherHookTakesTheErrorsInsteadOfTheApplication)
{
    // The layer knows only the hook; the application installs its own and a host may replace it.
    std::vector<std::string> reported;
    SetExceptionHook([&](const std::exception& e) { reported.push_back(e.what()); });
    Dispatch([] { throw EReadError("first"); });
    Dispatch([] { throw 7; });
    SetExceptionHook([](const std::exception& e) { Application().HandleException(e); });
    Dispatch([] { throw Exception("third"); });
    EXPECT_EQ(reported, (std::vector<std::string>{"first", "Unknown error"}));
    ASSERT_EQ(platform.exceptionsShown.size(), 1u);
    EXPECT_EQ(platform.exceptionsShown[0].text, "third.");
}

TEST_F(Exceptions, NothingIsShownWhenTheHandlerSucceeds)
{
    Dispatch([] {});
    EXPECT_TRUE(platform.exceptionsShown.empty());
}

TEST_F(Exceptions, TickThatThrowsIsShownEachTimeAndTheTimerKeepsTicking)
{
    auto* timer = new TTimer(form.get());
    int ticks = 0;
    timer->SetOnTimer([&](TObject*) {
        ++ticks;
        throw Exception("Tick " + std::to_string(ticks) + " failed");
    });
    Clock().Advance(3000);
    EXPECT_EQ(ticks, 3);
    ASSERT_EQ(platform.exceptionsShown.size(), 3u);
    EXPECT_EQ(platform.exceptionsShown[0].title, "Rgbmodel");
    EXPECT_EQ(platform.exceptionsShown[2].text, "Tick 3 failed.");
    EXPECT_TRUE(timer->Enabled());
    EXPECT_TRUE(timer->Running());
}

class ThrowingSlider : public Headless {
protected:
    ThrowingSlider()
    {
        bar->SetBounds(7, 228, 228, 13);
        bar->SetMax(255);
        bar->SetLargeChange(25);
    }
    TScrollBar* bar = new TScrollBar(form.get());
};

TEST_F(ThrowingSlider, HeldArrowWhoseRepeatThrowsIsShownAndTheCaptureCancelled)
{
    bar->OnChange = [this](TObject*) {
        if (bar->Position() == 2)
            throw Exception("Cannot go on");
    };
    Dispatch([this] { bar->MouseDown(220, 6); });
    EXPECT_EQ(bar->Position(), 1);
    EXPECT_EQ(form->MouseCapture(), bar);
    Clock().Advance(TScrollBar::FirstRepeatMs);
    ASSERT_EQ(platform.exceptionsShown.size(), 1u);
    EXPECT_EQ(platform.exceptionsShown[0].text, "Cannot go on.");
    EXPECT_EQ(form->MouseCapture(), nullptr);
    EXPECT_EQ(bar->PressedRegion(), TScrollBar::Region::None);
    Clock().Advance(5000);
    Dispatch([this] { bar->MouseUp(220, 6); });
    EXPECT_EQ(bar->Position(), 2) << "no repeat after the error";
    EXPECT_EQ(platform.exceptionsShown.size(), 1u);
}

TEST_F(ThrowingSlider, TrackPressWhoseFirstStepThrowsDoesNotRepeat)
{
    int changes = 0;
    bar->OnChange = [&](TObject*) {
        ++changes;
        throw Exception("No");
    };
    Dispatch([this] { bar->MouseDown(200, 6); });
    EXPECT_EQ(platform.exceptionsShown.size(), 1u);
    EXPECT_EQ(form->MouseCapture(), nullptr);
    Clock().Advance(5000);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(bar->Position(), 25);
}

TEST_F(ThrowingSlider, ThumbDragEndsWithTheError)
{
    bar->OnChange = [](TObject*) { throw Exception("No"); };
    bar->MouseDown(19, 6);
    Dispatch([this] { bar->MouseMove(119, 6); });
    EXPECT_EQ(platform.exceptionsShown.size(), 1u);
    Dispatch([this] { bar->MouseMove(200, 6); });
    Dispatch([this] { bar->MouseUp(200, 6); });
    EXPECT_EQ(bar->Position(), 135) << "the drag ended with the error";
    EXPECT_EQ(platform.exceptionsShown.size(), 1u);
}

} // namespace
