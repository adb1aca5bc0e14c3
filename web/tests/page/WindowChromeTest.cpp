// SPDX-License-Identifier: GPL-3.0-or-later
// The page's window frame: its size around the client area at each density, where the close
// box lies, and when a press on it closes the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "WindowChrome.h"
#include "render/Framebuffer.h"

namespace {

using web::WindowChrome;

struct DensityRow {
    const char* name;
    int ppi;
    int frame, caption;
    comp::TRect closeBox; // for a 514 x 394 client area
};

void PrintTo(const DensityRow& row, std::ostream* os) { *os << row.name; }

class ChromeAtDensity : public testing::TestWithParam<DensityRow> {};

TEST_P(ChromeAtDensity, FramesTheClientAreaAndPutsTheCloseBoxAtTheCaptionsRightEnd)
{
    const DensityRow& row = GetParam();
    const WindowChrome chrome(514, 394, "Цветовая модель RGB", row.ppi);
    EXPECT_EQ(chrome.Metrics().frame, row.frame);
    EXPECT_EQ(chrome.Metrics().caption, row.caption);
    EXPECT_EQ(chrome.ClientRect(), (comp::TRect{row.frame, row.frame + row.caption + chrome.Metrics().separator,
                                                 row.frame + 514, row.frame + row.caption + chrome.Metrics().separator + 394}));
    EXPECT_EQ(chrome.Width(), 514 + 2 * row.frame);
    EXPECT_EQ(chrome.CloseBoxRect(), row.closeBox);
}

INSTANTIATE_TEST_SUITE_P(Densities, ChromeAtDensity,
                         testing::Values(DensityRow{"Classic96", 96, 3, 18, {499, 5, 515, 19}},
                                         DensityRow{"OneAndAQuarter120", 120, 4, 23, {495, 6, 515, 24}},
                                         DensityRow{"Double192", 192, 6, 36, {484, 10, 516, 38}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PressRow {
    const char* name;
    std::vector<std::pair<int, int>> moves; // after the press at the box's centre
    std::pair<int, int> release;
    bool closes;
    bool pressedLookAtEnd; // before the release
};

void PrintTo(const PressRow& row, std::ostream* os) { *os << row.name; }

class CloseBoxPress : public testing::TestWithParam<PressRow> {};

TEST_P(CloseBoxPress, ClosesOnlyWhenPressAndReleaseBothFallOnIt)
{
    const PressRow& row = GetParam();
    WindowChrome chrome(514, 394, "x", 96);
    const comp::TRect box = chrome.CloseBoxRect();
    chrome.MouseDown(box.left + 8, box.top + 7);
    EXPECT_TRUE(chrome.CloseBoxPressed());
    for (const auto& [x, y] : row.moves)
        chrome.MouseMove(x, y);
    EXPECT_EQ(chrome.CloseBoxPressed(), row.pressedLookAtEnd);
    EXPECT_EQ(chrome.MouseUp(row.release.first, row.release.second), row.closes);
    EXPECT_FALSE(chrome.CloseBoxPressed());
    EXPECT_FALSE(chrome.Tracking());
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, CloseBoxPress,
    testing::Values(PressRow{"ReleasedOnIt", {}, {507, 12}, true, true},
                    PressRow{"DraggedOffAndReleasedOutside", {{400, 12}}, {400, 12}, false, false},
                    PressRow{"DraggedOffAndBackOn", {{400, 12}, {505, 10}}, {505, 10}, true, true},
                    PressRow{"ReleasedOnTheCaption", {}, {100, 10}, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CloseBox, APressElsewhereOrACancelledPressNeverCloses)
{
    WindowChrome chrome(514, 394, "x", 96);
    chrome.MouseDown(100, 10); // on the caption
    EXPECT_FALSE(chrome.Tracking());
    EXPECT_FALSE(chrome.MouseUp(507, 12));

    chrome.MouseDown(507, 12);
    chrome.CancelMode();
    EXPECT_FALSE(chrome.MouseUp(507, 12));
}

TEST(CloseBox, AFormWithoutAWindowMenuHasNone)
{
    WindowChrome chrome(514, 394, "x", 96, false);
    EXPECT_EQ(chrome.CloseBoxRect().Width(), 0);
    chrome.MouseDown(507, 12);
    EXPECT_FALSE(chrome.MouseUp(507, 12));
}

TEST(Caption, ActiveAndInactiveLooksDifferAndOnlyTheFrameIsPainted)
{
    WindowChrome chrome(100, 50, "Цвет", 96);
    render::Framebuffer active(chrome.Width(), chrome.Height());
    for (int y = 0; y < active.Height(); ++y)
        std::fill_n(active.Row(y), active.Width(), 0xFF123456u);
    render::Framebuffer inactive = active;
    chrome.Paint(active);
    EXPECT_FALSE(chrome.Changed());
    chrome.SetActive(false);
    EXPECT_TRUE(chrome.Changed());
    chrome.Paint(inactive);
    const comp::TRect cap = chrome.CaptionRect();
    EXPECT_NE(active.At(cap.left + 1, cap.top + 1), inactive.At(cap.left + 1, cap.top + 1));
    // The client area is the host's: left as it was.
    const comp::TRect client = chrome.ClientRect();
    for (int y = client.top; y < client.bottom; ++y)
        for (int x = client.left; x < client.right; ++x)
            ASSERT_EQ(active.At(x, y), 0xFF123456u) << x << "," << y;
}

} // namespace
