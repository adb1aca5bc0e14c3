// SPDX-License-Identifier: GPL-3.0-or-later
// The window sizes the page chooses from: the densities offered on a screen, and each density's
// size as the real form would take it once scaled there (the page fits the window by these
// before the form is scaled, so they must be what the scaling then makes).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "WindowChrome.h"
#include "WindowLayouts.h"
#include "testsupport/RenderedWindow.h"

namespace {

struct OfferRow {
    const char* name;
    int screenPpi;
    std::vector<int> offered;
};

void PrintTo(const OfferRow& row, std::ostream* os) { *os << row.name; }

class Offered : public testing::TestWithParam<OfferRow> {};

TEST_P(Offered, QuarterStepsUpToTheScreenAndTheScreenOverEachZoom)
{
    EXPECT_EQ(web::OfferedDensities(GetParam().screenPpi), GetParam().offered);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, Offered,
    testing::Values(OfferRow{"Density1", 96, {96}}, OfferRow{"Density1_25", 120, {96, 120}},
                    OfferRow{"Density1_5", 144, {96, 120, 144}},
                    OfferRow{"Density2", 192, {96, 120, 144, 168, 192}},
                    OfferRow{"Density2_625", 252, {96, 120, 126, 144, 168, 192, 216, 240, 252}},
                    OfferRow{"Density3", 288, {96, 120, 144, 168, 192, 216, 240, 264, 288}},
                    OfferRow{"BelowDensity1", 72, {96}}),
    [](const auto& info) { return std::string(info.param.name); });

class LayoutAtDensity : public testing::TestWithParam<int> {};

TEST_P(LayoutAtDensity, IsTheSizeTheScaledFormTakes)
{
    const int ppi = GetParam();
    std::vector<web::WindowLayout> layouts;
    {
        const golden::RenderedWindow unscaled(96);
        layouts = web::LayoutsOf(*unscaled.form, {ppi}, true);
    }
    ASSERT_EQ(layouts.size(), 1u);
    const golden::RenderedWindow scaled(ppi);
    const web::WindowChrome chrome(scaled.form->ClientWidth(), scaled.form->ClientHeight(), scaled.form->Caption(), ppi, true);
    EXPECT_EQ(layouts[0].ppi, ppi);
    EXPECT_EQ(layouts[0].width, chrome.Width());
    EXPECT_EQ(layouts[0].height, chrome.Height());
}

INSTANTIATE_TEST_SUITE_P(Densities, LayoutAtDensity, testing::Values(96, 120, 126, 144, 168, 192, 252, 288),
                         [](const auto& info) { return "Ppi" + std::to_string(info.param); });

TEST(LayoutsJson, ListsEachDensityWithItsSize)
{
    EXPECT_EQ(web::LayoutsJson({{96, 520, 419}, {192, 803, 656}}), "[[96,520,419],[192,803,656]]");
    EXPECT_EQ(web::LayoutsJson({}), "[]");
}

} // namespace
