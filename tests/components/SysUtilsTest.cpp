// SPDX-License-Identifier: GPL-3.0-or-later
// The texts every host builds the same way: the start-up error box's text for each kind of
// error, and the hexadecimal digits of a value over the whole unsigned range.
#include <stdexcept>

#include "ComponentFixture.h"

using namespace comp;
using namespace component_tests;

namespace {

using component_tests::PrintTo;

struct StartupCase {
    const char* name;
    void (*raise)();
    const char* module;
    const char* text;
};

class StartupText : public testing::TestWithParam<StartupCase> {};

TEST_P(StartupText, NamesTheClassAndTheModuleAndEndsTheMessage)
{
    try {
        GetParam().raise();
        FAIL() << "nothing was raised";
    } catch (const std::exception& e) {
        EXPECT_EQ(StartupErrorText(e, GetParam().module), GetParam().text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Errors, StartupText,
    testing::Values(
        StartupCase{"decoder_error_by_its_own_class", [] { throw EJPEG("Not a JPEG file: starts with 0x47 0x49"); },
                    "rgbmodel.exe", "Exception EJPEG in module rgbmodel.exe.\nNot a JPEG file: starts with 0x47 0x49."},
        StartupCase{"reader_error", [] { throw EReadError("Property Foo does not exist"); }, "rgbmodel",
                    "Exception EReadError in module rgbmodel.\nProperty Foo does not exist."},
        StartupCase{"base_class_message_ending_in_a_stop", [] { throw Exception("Done."); }, "rgbmodel",
                    "Exception Exception in module rgbmodel.\nDone."},
        StartupCase{"other_library_error_shown_as_the_base_class", [] { throw std::runtime_error("Stop!"); },
                    "rgbmodel", "Exception Exception in module rgbmodel.\nStop!"},
        StartupCase{"empty_message", [] { throw EOutOfResources(""); }, "rgbmodel",
                    "Exception EOutOfResources in module rgbmodel.\n"}),
    RowName{});

struct HexCase {
    const char* name;
    std::uint32_t value;
    const char* digits;
};

class Hexadecimal : public testing::TestWithParam<HexCase> {};

TEST_P(Hexadecimal, UppercaseWithoutPrefixOrLeadingZeros)
{
    EXPECT_EQ(HexDigits(GetParam().value), GetParam().digits);
}

INSTANTIATE_TEST_SUITE_P(
    Values, Hexadecimal,
    testing::Values(HexCase{"zero_is_one_digit", 0, "0"}, HexCase{"ten", 10, "A"}, HexCase{"fifteen", 15, "F"},
                    HexCase{"sixteen", 16, "10"}, HexCase{"byte", 255, "FF"}, HexCase{"inner_zeros_kept", 0x1001, "1001"},
                    HexCase{"top_bit", 0x80000000u, "80000000"}, HexCase{"all_bits", 0xFFFFFFFFu, "FFFFFFFF"}),
    RowName{});

// The start-up box names the module by the program file's name, on either system's paths.
TEST(ExtractFileName, DropsTheFoldersOfEitherSystem)
{
    const struct {
        const char* path;
        const char* name;
    } rows[] = {
        {"/usr/bin/rgbmodel", "rgbmodel"},
        {"C:\\Program Files\\RgbModel\\rgbmodel.exe", "rgbmodel.exe"},
        {"Z:/mixed\\path/rgbmodel.exe", "rgbmodel.exe"},
        {"rgbmodel.wasm", "rgbmodel.wasm"},
        {"folder/", ""},
        {"", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ExtractFileName(row.path), row.name) << row.path;
}

} // namespace
