// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up's view of the display: the density the layout's rule runs at, and the check that a
// display can be opened at all, before Qt would abort for want of one.
#include <gtest/gtest.h>
#include <map>
#include <string>

#include "qt/Screen.h"
#include "support/RowName.h"

namespace {

using testing_support::PrintTo;

struct FactorCase {
    const char* name;
    const char* text;
    std::optional<double> factor;
};

class ScaleFactor : public testing::TestWithParam<FactorCase> {};

TEST_P(ScaleFactor, OnlyAPositiveNumberCounts)
{
    EXPECT_EQ(qt::ParseScaleFactor(GetParam().text), GetParam().factor);
}

INSTANTIATE_TEST_SUITE_P(Texts, ScaleFactor,
                         testing::Values(FactorCase{"unset", nullptr, std::nullopt}, FactorCase{"empty", "", std::nullopt},
                                         FactorCase{"one_and_a_half", "1.5", 1.5}, FactorCase{"two", "2", 2.0},
                                         FactorCase{"zero", "0", std::nullopt}, FactorCase{"negative", "-1", std::nullopt},
                                         FactorCase{"trailing_text", "1.5x", std::nullopt},
                                         FactorCase{"not_a_number", "nan", std::nullopt},
                                         FactorCase{"infinite", "inf", std::nullopt}),
                         testing_support::RowName{});

struct DensityCase {
    const char* name;
    double logicalDpi, factor;
    int density;
};

class Density : public testing::TestWithParam<DensityCase> {};

TEST_P(Density, IsTheLogicalDensityTimesTheFactorAskedOfQt)
{
    EXPECT_EQ(qt::DensityFor(GetParam().logicalDpi, GetParam().factor), GetParam().density);
}

INSTANTIATE_TEST_SUITE_P(Screens, Density,
                         testing::Values(DensityCase{"plain", 96, 1, 96}, DensityCase{"xft_120", 120, 1, 120},
                                         DensityCase{"xft_144", 144, 1, 144}, DensityCase{"xft_192", 192, 1, 192},
                                         DensityCase{"qt_scale_1_5", 96, 1.5, 144},
                                         DensityCase{"both_multiply", 120, 2, 240},
                                         DensityCase{"rounded_to_nearest", 96, 1.25, 120},
                                         DensityCase{"fraction_of_a_dot", 100.6, 1, 101},
                                         DensityCase{"nothing_reported", 0, 1, 96},
                                         DensityCase{"huge_is_capped", 96, 1000, 960}),
                         testing_support::RowName{});

// The environment a case runs in; every variable not named is unset.
std::map<std::string, std::string> environment;
const char* FromCase(const char* name)
{
    auto it = environment.find(name);
    return it == environment.end() ? nullptr : it->second.c_str();
}

struct DisplayCase {
    const char* name;
    std::map<std::string, std::string> env;
    const char* messagePart;  // nullptr: no complaint
};

class MissingDisplay : public testing::TestWithParam<DisplayCase> {};

TEST_P(MissingDisplay, NamesTheDisplayTriedOrLeavesTheChoiceToQt)
{
    environment = GetParam().env;
    const auto problem = qt::MissingDisplay(FromCase);
    if (!GetParam().messagePart) {
        EXPECT_FALSE(problem.has_value()) << *problem;
        return;
    }
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->rfind("no display could be opened: ", 0), 0u) << *problem;
    EXPECT_NE(problem->find(GetParam().messagePart), std::string::npos) << *problem;
    EXPECT_NE(problem->find("graphical session"), std::string::npos) << *problem;
}

INSTANTIATE_TEST_SUITE_P(
    Environments, MissingDisplay,
    testing::Values(
        DisplayCase{"display_unset", {}, "DISPLAY is not set"},
        DisplayCase{"display_empty", {{"DISPLAY", ""}}, "DISPLAY is not set"},
        DisplayCase{"no_server_there", {{"DISPLAY", ":999"}}, "the X display \":999\" (from DISPLAY) did not answer"},
        DisplayCase{"xcb_named_no_server", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":999"}, {"WAYLAND_DISPLAY", "wayland-0"}},
                    "\":999\""},
        DisplayCase{"offscreen_needs_none", {{"QT_QPA_PLATFORM", "offscreen"}}, nullptr},
        DisplayCase{"wayland_to_fall_back_on", {{"WAYLAND_DISPLAY", "wayland-0"}}, nullptr},
        DisplayCase{"wayland_session", {{"XDG_SESSION_TYPE", "wayland"}}, nullptr},
        DisplayCase{"a_list_for_qt_to_walk", {{"QT_QPA_PLATFORM", "xcb;wayland"}, {"DISPLAY", ":999"}}, nullptr}),
    testing_support::RowName{});

// Start-up leaves opening the display to Qt, and reads only what the environment tells.
TEST(MissingDisplayUnopened, ComplainsOfAnUnsetDisplayButOpensNone)
{
    environment = {};
    const auto unset = qt::MissingDisplay(FromCase, false);
    ASSERT_TRUE(unset.has_value());
    EXPECT_NE(unset->find("DISPLAY is not set"), std::string::npos) << *unset;
    environment = {{"DISPLAY", ":999"}};
    EXPECT_FALSE(qt::MissingDisplay(FromCase, false).has_value());
    EXPECT_TRUE(qt::MissingDisplay(FromCase, true).has_value());
}

} // namespace
