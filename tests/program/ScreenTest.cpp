// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up's view of the display: the density the layout's rule runs at, and the check that a
// display can be opened at all (X11 or Wayland), before Qt would abort for want of one.
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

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

// The environment a case runs in; every variable not named is unset. "@" in a value stands for
// a runtime folder of the test's own, in which "live-0" is a socket that a listener answers on
// and "dead-0" one that nobody listens on any more (a compositor that went away).
std::map<std::string, std::string> environment;
const char* FromCase(const char* name)
{
    auto it = environment.find(name);
    return it == environment.end() ? nullptr : it->second.c_str();
}

class RuntimeFolder {
public:
    RuntimeFolder()
    {
        char templ[] = "/tmp/rgb-screen-XXXXXX";
        path = ::mkdtemp(templ);
        live_ = Listen(path + "/live-0", true);
        dead_ = Listen(path + "/dead-0", false);
    }
    ~RuntimeFolder()
    {
        ::close(live_);
        ::unlink((path + "/live-0").c_str());
        ::unlink((path + "/dead-0").c_str());
        ::rmdir(path.c_str());
    }
    std::string path;

private:
    static int Listen(const std::string& at, bool keep)
    {
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", at.c_str());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0) << at;
        EXPECT_EQ(::listen(fd, 4), 0);
        if (keep)
            return fd;
        ::close(fd);
        return -1;
    }
    int live_ = -1, dead_ = -1;
};

void SetEnvironment(const std::map<std::string, std::string>& env, const std::string& folder)
{
    environment.clear();
    for (auto [name, value] : env) {
        if (const auto at = value.find('@'); at != std::string::npos)
            value.replace(at, 1, folder);
        environment[name] = value;
    }
}

struct DisplayCase {
    const char* name;
    std::map<std::string, std::string> env;
    std::vector<const char*> messageParts;  // empty: no complaint
};

class MissingDisplay : public testing::TestWithParam<DisplayCase> {};

TEST_P(MissingDisplay, NamesEveryDisplayTriedOrLeavesTheChoiceToQt)
{
    RuntimeFolder folder;
    SetEnvironment(GetParam().env, folder.path);
    const auto problem = qt::MissingDisplay(FromCase);
    if (GetParam().messageParts.empty()) {
        EXPECT_FALSE(problem.has_value()) << *problem;
        return;
    }
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->rfind("no display could be opened: ", 0), 0u) << *problem;
    for (const char* part : GetParam().messageParts)
        EXPECT_NE(problem->find(part), std::string::npos) << part << " in: " << *problem;
    EXPECT_NE(problem->find("graphical session"), std::string::npos) << *problem;
}

const std::map<std::string, std::string> kLiveWayland = {{"XDG_RUNTIME_DIR", "@"}, {"WAYLAND_DISPLAY", "live-0"}};

INSTANTIATE_TEST_SUITE_P(
    Environments, MissingDisplay,
    testing::Values(
        DisplayCase{"display_unset", {}, {"DISPLAY is not set"}},
        DisplayCase{"display_empty", {{"DISPLAY", ""}}, {"DISPLAY is not set"}},
        DisplayCase{"no_server_there", {{"DISPLAY", ":999"}}, {"the X display \":999\" (from DISPLAY) did not answer"}},
        DisplayCase{"xcb_named_no_server", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":999"}, {"WAYLAND_DISPLAY", "wayland-0"}},
                    {"\":999\""}},
        DisplayCase{"offscreen_needs_none", {{"QT_QPA_PLATFORM", "offscreen"}}, {}},
        DisplayCase{"a_list_with_another_platform", {{"QT_QPA_PLATFORM", "xcb;offscreen"}}, {}},
        DisplayCase{"wayland_there", kLiveWayland, {}},
        DisplayCase{"wayland_there_by_path", {{"WAYLAND_DISPLAY", "@/live-0"}}, {}},
        DisplayCase{"wayland_named_there", {{"QT_QPA_PLATFORM", "wayland"}, {"XDG_RUNTIME_DIR", "@"}, {"WAYLAND_DISPLAY", "live-0"}}, {}},
        DisplayCase{"wayland_socket_absent", {{"XDG_RUNTIME_DIR", "@"}, {"WAYLAND_DISPLAY", "nothing"}},
                    {"DISPLAY is not set and the Wayland display \"nothing\" (from WAYLAND_DISPLAY) did not answer"}},
        DisplayCase{"wayland_compositor_gone", {{"XDG_RUNTIME_DIR", "@"}, {"WAYLAND_DISPLAY", "dead-0"}}, {"\"dead-0\""}},
        DisplayCase{"wayland_session_no_display", {{"XDG_RUNTIME_DIR", "@"}, {"XDG_SESSION_TYPE", "wayland"}},
                    {"DISPLAY is not set", "\"wayland-0\" (Wayland's default) did not answer"}},
        DisplayCase{"wayland_without_runtime_folder", {{"WAYLAND_DISPLAY", "live-0"}}, {"XDG_RUNTIME_DIR is not set"}},
        DisplayCase{"both_name_nothing", {{"XDG_RUNTIME_DIR", "@"}, {"DISPLAY", ":999"}, {"WAYLAND_DISPLAY", "nothing"}},
                    {"\":999\" (from DISPLAY) did not answer and the Wayland display \"nothing\""}},
        DisplayCase{"wayland_named_absent", {{"QT_QPA_PLATFORM", "wayland"}, {"XDG_RUNTIME_DIR", "@"}, {"DISPLAY", ":999"}},
                    {"\"wayland-0\""}},
        DisplayCase{"x_down_wayland_there", {{"QT_QPA_PLATFORM", "xcb;wayland"}, {"DISPLAY", ":999"}, {"XDG_RUNTIME_DIR", "@"}, {"WAYLAND_DISPLAY", "live-0"}}, {}},
        DisplayCase{"a_descriptor_handed_over", {{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_SOCKET", "5"}}, {}}),
    testing_support::RowName{});

// Start-up looks before the toolkit does, and opens nothing then: it reads the environment and
// looks for the Wayland socket only.
TEST(MissingDisplayUnopened, ComplainsOfWhatIsNotThereButOpensNone)
{
    RuntimeFolder folder;
    SetEnvironment({}, folder.path);
    const auto unset = qt::MissingDisplay(FromCase, false);
    ASSERT_TRUE(unset.has_value());
    EXPECT_NE(unset->find("DISPLAY is not set"), std::string::npos) << *unset;
    SetEnvironment({{"DISPLAY", ":999"}}, folder.path);
    EXPECT_FALSE(qt::MissingDisplay(FromCase, false).has_value());
    EXPECT_TRUE(qt::MissingDisplay(FromCase, true).has_value());
    SetEnvironment({{"XDG_RUNTIME_DIR", "@"}, {"WAYLAND_DISPLAY", "dead-0"}}, folder.path);
    EXPECT_FALSE(qt::MissingDisplay(FromCase, false).has_value()) << "a socket is there until a connection is tried";
    EXPECT_TRUE(qt::MissingDisplay(FromCase, true).has_value());
    SetEnvironment({{"XDG_RUNTIME_DIR", "@"}, {"WAYLAND_DISPLAY", "nothing"}}, folder.path);
    EXPECT_TRUE(qt::MissingDisplay(FromCase, false).has_value());
}

} // namespace
