// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader hears of the lesson: a slider's value in both of the window's forms, and
// the colour screen's mix by channel, each channel from its own byte of the colour.
#include <gtest/gtest.h>

#include "logic/Rgb.h"
#include "logic/Spoken.h"
#include "logic/Unit1.h"
#include "support/RowName.h"

namespace {

using testing_support::RowName;

struct ValueRow {
    const char* name;
    int position;
    const char* said;
};

class SpokenValues : public testing::TestWithParam<ValueRow> {};

TEST_P(SpokenValues, CarryBothFormsAsTheWindowShowsThem)
{
    EXPECT_EQ(SpokenValue(GetParam().position), GetParam().said);
}

void PrintTo(const ValueRow& r, std::ostream* os) { *os << r.name; }

INSTANTIATE_TEST_SUITE_P(Positions, SpokenValues,
                         testing::Values(ValueRow{"zero", 0, "0 = 0"}, ValueRow{"one_hex_digit", 10, "10 = A"},
                                         ValueRow{"two_hex_digits", 128, "128 = 80"},
                                         ValueRow{"top", 255, "255 = FF"},
                                         // A range a description may give: the sign stays in front.
                                         ValueRow{"below_zero", -26, "-26 = -1A"}),
                         RowName{});

struct MixRow {
    const char* name;
    comp::TColor colour;
    const char* said;
};

class SpokenMix : public testing::TestWithParam<MixRow> {};

TEST_P(SpokenMix, NamesEachChannelWithItsOwnByte)
{
    EXPECT_EQ(MixText(GetParam().colour), GetParam().said);
}

void PrintTo(const MixRow& r, std::ostream* os) { *os << r.name; }

INSTANTIATE_TEST_SUITE_P(Colours, SpokenMix,
                         testing::Values(MixRow{"black", RGB(0, 0, 0), "красный 0, зелёный 0, синий 0"},
                                         MixRow{"red", RGB(255, 0, 0), "красный 255, зелёный 0, синий 0"},
                                         MixRow{"green", RGB(0, 171, 0), "красный 0, зелёный 171, синий 0"},
                                         MixRow{"blue", RGB(0, 0, 128), "красный 0, зелёный 0, синий 128"},
                                         MixRow{"mixed", RGB(200, 128, 50), "красный 200, зелёный 128, синий 50"}),
                         RowName{});

} // namespace
