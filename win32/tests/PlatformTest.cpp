// SPDX-License-Identifier: GPL-3.0-or-later
// The Win32 platform with the real main window (form description and pictures from the source
// tree): the exception box as the system's message box, system colours read from the system
// when painted, text measured in the renderer's face. Runs under Wine on a display.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "MessagePump.h"
#include "render/ClassicFace.h"
#include "win32/app/MainWindow.h"
#include "win32/app/Win32Platform.h"
#include "testsupport/HeadlessForm.h"
#include "tests/support/TitleCases.h"

namespace {

using wintest::Pump;

std::string Text(HWND h)
{
    wchar_t buf[256] = {};
    GetWindowTextW(h, buf, 256);
    return win::Narrow(buf);
}

BOOL CALLBACK FindStatic(HWND child, LPARAM lp)
{
    wchar_t cls[32] = {};
    GetClassNameW(child, cls, 32);
    if (lstrcmpiW(cls, L"Static") == 0 && GetWindowTextLengthW(child) > 0) {
        *reinterpret_cast<std::string*>(lp) = Text(child);
        return FALSE;
    }
    return TRUE;
}

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RedValue = GreenValue = BlueValue = 0;
        comp::SetPlatform(&platform);
        comp::Application().SetTitle("Rgbmodel");
        platform.SetApplicationTitle("Rgbmodel");
        form = std::make_unique<TForm1>(nullptr);
        comp::ReadForm(*form, testing_support::FormText(), testing_support::SourceTreeResources());
        comp::Application().SetMainForm(form.get());
        ::Form1 = form.get();
        platform.FormCreated(*form);
        window = platform.WindowOf(*form);
        ASSERT_NE(window, nullptr);
        window->Show(SW_SHOWNORMAL);
        Pump();
    }
    void TearDown() override
    {
        platform.FormDestroying(*form);
        comp::Application().SetMainForm(nullptr);
        ::Form1 = nullptr;
        form.reset();
        comp::SetPlatform(nullptr);
    }
    std::uint32_t ShownPixel(int x, int y)
    {
        Pump();
        HDC dc = GetDC(window->Handle());
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(window->Handle(), dc);
        return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }

    win::Win32Platform platform{GetModuleHandleW(nullptr)};
    std::unique_ptr<TForm1> form;
    win::MainWindow* window = nullptr;
};

TEST_F(PlatformTest, ARefusedTimerShowsTheSystemsBoxAndTheWindowGoesOn)
{
    HWND hwnd = window->Handle();
    platform.Win32TimerService().RefuseNextStarts(1);
    std::string caption, text;
    std::atomic<bool> ownerDisabled{false};
    std::thread watcher([&] {
        for (int i = 0; i < 500; ++i) {
            HWND box = FindWindowW(L"#32770", nullptr);
            if (box && IsWindowVisible(box)) {
                caption = Text(box);
                EnumChildWindows(box, FindStatic, reinterpret_cast<LPARAM>(&text));
                ownerDisabled = !IsWindowEnabled(hwnd);
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                return;
            }
            Sleep(20);
        }
    });
    // A click on the red switch: its handler enables a timer the system refuses.
    const LPARAM at = MAKELPARAM(form->CheckBox1->Left() + 20, form->CheckBox1->Top() + 8);
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(hwnd, WM_LBUTTONUP, 0, at);
    watcher.join();
    EXPECT_EQ(caption, "Rgbmodel");
    EXPECT_EQ(text, "Not enough timers available.");
    EXPECT_TRUE(ownerDisabled);
    // The box is gone, the window takes input again, the switch stays checked.
    Pump();
    EXPECT_TRUE(IsWindowEnabled(hwnd));
    EXPECT_TRUE(form->CheckBox1->Checked());
    SendMessageW(hwnd, WM_KEYDOWN, VK_TAB, 1);
    EXPECT_TRUE(form->CheckBox2->Focused());
}

// A scheme change while the program runs is not made here: Wine keeps colours set with
// SetSysColors for the rest of the session, over the scheme in the registry that the program
// tests set (win32/tests/program.sh checks the window against another scheme instead).
TEST_F(PlatformTest, SystemColoursAreTheSystems)
{
    for (int index : {8, 11, 16, 20, 28}) {
        const COLORREF c = GetSysColor(index);
        EXPECT_EQ(platform.SystemColor(index), (comp::TRgb{GetRValue(c), GetGValue(c), GetBValue(c)})) << index;
    }
    // The window colour of a bare part of the window, as painted.
    const COLORREF c = GetSysColor(COLOR_GRADIENTINACTIVECAPTION);
    EXPECT_EQ(ShownPixel(510, 390), (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
}

// The program's title comes from its file name, lowered by the system's case mapping.
TEST(Win32LowerCase, TitlesAsTheSystemLowersThem)
{
    win::Win32Platform platform{GetModuleHandleW(nullptr)};
    comp::SetPlatform(&platform);
    for (const TitleCase& row : kTitleCases)
        EXPECT_EQ(comp::TApplication::TitleFromExeName(row.path), row.title) << row.name;
    comp::SetPlatform(nullptr);
    EXPECT_EQ(platform.LowerCase("A\xFF" "B\xC3"), "a\xFF" "b\xC3") << "malformed bytes are copied";
}

TEST_F(PlatformTest, TextIsMeasuredInTheRenderersFace)
{
    comp::TFont f;
    f.SetHeight(-16);
    f.SetStyle(unsigned(comp::TFontStyle::Bold));
    EXPECT_EQ(platform.MeasureText(f, "FF"), render::MeasureText(f, "FF"));
    EXPECT_EQ(platform.MeasureText(f, "0").cy, 20);
}

} // namespace
