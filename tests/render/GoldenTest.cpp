// SPDX-License-Identifier: GPL-3.0-or-later
// The whole window in the states of WindowStates.h, painted by the renderer alone and compared
// pixel for pixel with the images kept in tests/render/golden. RGB_GOLDEN_DIR compares with
// another folder of images (those of another host, say); RGB_GOLDEN_UPDATE=1 writes the images
// instead of comparing (`cmake --build <dir> --target golden`).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "render/MessageBoxView.h"
#include "testsupport/Png.h"
#include "testsupport/RenderedWindow.h"
#include "tests/render/WindowStates.h"

namespace {

std::string Hex(render::Pixel p)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06X", p & 0xFFFFFFu);
    return buf;
}

std::string GoldenDir()
{
    const char* dir = std::getenv("RGB_GOLDEN_DIR");
    return dir && *dir ? dir : RGB_GOLDEN_SOURCE_DIR;
}

// Equal sizes and pixels, or a report of how many pixels differ and where the first ones are.
testing::AssertionResult SamePixels(const render::Framebuffer& got, const render::Framebuffer& want)
{
    if (got.Width() != want.Width() || got.Height() != want.Height())
        return testing::AssertionFailure() << "size " << got.Width() << "x" << got.Height() << ", expected "
                                           << want.Width() << "x" << want.Height();
    long long differing = 0;
    std::ostringstream first;
    for (int y = 0; y < got.Height(); ++y)
        for (int x = 0; x < got.Width(); ++x)
            if (got.At(x, y) != want.At(x, y) && ++differing <= 20)
                first << "\n  " << x << "," << y << ": " << Hex(got.At(x, y)) << ", expected " << Hex(want.At(x, y));
    if (differing == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << differing << " pixels differ" << (differing > 20 ? " (the first 20)" : "")
                                       << ":" << first.str();
}

// Compares `got` with the kept image `name`, or writes it in its place when redrawing.
void CheckGolden(const std::string& name, const render::Framebuffer& got)
{
    const std::string path = GoldenDir() + "/" + name + ".png";
    std::string error;
    if (const char* update = std::getenv("RGB_GOLDEN_UPDATE"); update && std::string(update) == "1") {
        ASSERT_TRUE(golden::WritePng(path, got, error)) << error;
        std::printf("wrote %s\n", path.c_str());
        return;
    }
    render::Framebuffer want;
    ASSERT_TRUE(golden::ReadPng(path, want, error)) << error << " (redraw the images with the golden target)";
    const testing::AssertionResult same = SamePixels(got, want);
    if (!same) {
        // What came out, beside the build, to look at.
        std::filesystem::create_directories("golden-actual");
        golden::WritePng("golden-actual/" + name + ".png", got, error);
    }
    EXPECT_TRUE(same) << name << " (this run's image: golden-actual/" << name << ".png)";
}

class WindowGolden : public testing::TestWithParam<golden::WindowState> {};

TEST_P(WindowGolden, MatchesTheKeptImage)
{
    const golden::WindowState& state = GetParam();
    golden::RenderedWindow window(state.ppi);
    state.apply(*window.form);
    CheckGolden(state.name, window.Render(state.active));
}

INSTANTIATE_TEST_SUITE_P(States, WindowGolden, testing::ValuesIn(golden::WindowStates()),
                         [](const auto& row) { return std::string(row.param.name); });

struct BoxState {
    const char* name;
    const char* text;
    bool active, pressed;
    int ppi = 96;
};
void PrintTo(const BoxState& s, std::ostream* os) { *os << s.name; }

class MessageBoxGolden : public testing::TestWithParam<BoxState> {};

TEST_P(MessageBoxGolden, MatchesTheKeptImage)
{
    render::MessageBoxView box(GetParam().text, GetParam().ppi);
    if (GetParam().pressed)
        box.KeyDown(comp::TKey::Space, 0);
    const comp::TSize size = box.ClientSize();
    render::Framebuffer fb(size.cx, size.cy);
    box.Paint(fb, {0, 0, size.cx, size.cy}, GetParam().active);
    CheckGolden(GetParam().name, fb);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, MessageBoxGolden,
    testing::Values(BoxState{"box_exception", "Invalid floating point operation.", true, false},
                    BoxState{"box_exception_inactive", "Invalid floating point operation.", false, false},
                    BoxState{"box_ok_pressed", "Invalid floating point operation.", true, true},
                    BoxState{"box_exception_n16", "Invalid floating point operation.", true, false, 120},
                    BoxState{"box_startup_error",
                             "Exception EReadError in module rgbmodel.\nError reading Form1: the embedded resource "
                             "monitor.jpg is missing, and the program cannot show its window without it.",
                             true, false}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
