// SPDX-License-Identifier: GPL-3.0-or-later
// Colour codes: every form the parser takes and why it refuses the rest, the code written for
// every value exactly as the labels write the hexadecimal, and a paste on the real window: the
// three sliders' own change reactions in channel order, all three or none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/ColourCode.h"
#include "logic/Rgb.h"
#include "logic/Spoken.h"
#include "testsupport/HeadlessForm.h"
#include "support/RowName.h"

namespace {

using testing_support::RowName;

struct ParseRow {
    const char* name;
    std::string text;
    CodeError error;
    comp::TRgb colour; // when taken
};

void PrintTo(const ParseRow& r, std::ostream* os) { *os << r.name; }

class ColourCodes : public testing::TestWithParam<ParseRow> {};

TEST_P(ColourCodes, TakeTheCssFormsAndSayWhyNot)
{
    const ParseRow& row = GetParam();
    const ParsedCode parsed = ParseColourCode(row.text);
    EXPECT_EQ(parsed.error, row.error);
    if (row.error == CodeError::None) {
        EXPECT_EQ(parsed.colour.r, row.colour.r);
        EXPECT_EQ(parsed.colour.g, row.colour.g);
        EXPECT_EQ(parsed.colour.b, row.colour.b);
    }
}

const ParseRow Taken[] = {
    {"hash_six_upper", "#FF8000", CodeError::None, {255, 128, 0}},
    {"hash_six_lower", "#ff8000", CodeError::None, {255, 128, 0}},
    {"hash_six_mixed_case", "#fF80aB", CodeError::None, {255, 128, 171}},
    {"bare_six", "FF8000", CodeError::None, {255, 128, 0}},
    {"bare_six_digits_only", "123456", CodeError::None, {0x12, 0x34, 0x56}},
    {"hash_three_doubles_each", "#F80", CodeError::None, {255, 136, 0}},
    {"hash_three_lower", "#abc", CodeError::None, {0xAA, 0xBB, 0xCC}},
    {"black", "#000000", CodeError::None, {0, 0, 0}},
    {"white", "#FFFFFF", CodeError::None, {255, 255, 255}},
    {"spaces_around", "  #FF8000  ", CodeError::None, {255, 128, 0}},
    {"line_end_after", "#FF8000\r\n", CodeError::None, {255, 128, 0}},
    {"tabs_and_lines_around", "\t\n#00ff00\n\t", CodeError::None, {0, 255, 0}},
    {"rgb_with_spaces", "rgb(255, 128, 0)", CodeError::None, {255, 128, 0}},
    {"rgb_without_spaces", "rgb(255,128,0)", CodeError::None, {255, 128, 0}},
    {"rgb_spaces_everywhere_inside", "rgb( 1 ,2 , 3 )", CodeError::None, {1, 2, 3}},
    {"rgb_upper_case_name", "RGB(7, 200, 31)", CodeError::None, {7, 200, 31}},
    {"rgb_leading_zeros", "rgb(007, 0255, 0)", CodeError::None, {7, 255, 0}},
    {"rgb_zero_and_top", "rgb(0,0,255)", CodeError::None, {0, 0, 255}},
    {"rgb_spaces_around", " rgb(10, 20, 30)\n", CodeError::None, {10, 20, 30}},
};

const ParseRow Refused[] = {
    {"empty", "", CodeError::Empty, {}},
    {"only_spaces", "  \t\r\n ", CodeError::Empty, {}},
    {"hash_alone", "#", CodeError::HexLength, {}},
    {"hash_one_digit", "#F", CodeError::HexLength, {}},
    {"hash_four_digits", "#FF80", CodeError::HexLength, {}},
    {"hash_five_digits", "#FF800", CodeError::HexLength, {}},
    {"hash_seven_digits", "#FF80001", CodeError::HexLength, {}},
    {"hash_eight_digits_with_alpha", "#FF8000FF", CodeError::HexLength, {}},
    {"hash_not_hex", "#GG8000", CodeError::NotHexDigit, {}},
    {"hash_space_inside", "#FF 8000", CodeError::NotHexDigit, {}},
    {"two_hashes", "##FF8000", CodeError::NotHexDigit, {}},
    {"hash_then_sign", "#-F8000", CodeError::NotHexDigit, {}},
    {"hash_then_nul", std::string("#FF8\0" "00", 7), CodeError::NotHexDigit, {}},
    {"two_codes_on_two_lines", "#FF8000\n#00FF00", CodeError::NotHexDigit, {}},
    {"bare_three", "F80", CodeError::NotACode, {}},
    {"bare_seven", "FF80001", CodeError::NotACode, {}},
    {"bare_not_hex", "FF80GG", CodeError::NotACode, {}},
    {"hex_prefix_0x", "0xFF8000", CodeError::NotACode, {}},
    {"colour_name", "orange", CodeError::NotACode, {}},
    {"sentence", "the colour is #FF8000", CodeError::NotACode, {}},
    {"hsl", "hsl(30, 100%, 50%)", CodeError::NotACode, {}},
    {"rgba_function", "rgba(255, 128, 0, 1)", CodeError::NotACode, {}},
    {"space_before_parenthesis", "rgb (1, 2, 3)", CodeError::NotACode, {}},
    {"cyrillic_text", "красный", CodeError::NotACode, {}},
    {"rgb_above_255", "rgb(256, 0, 0)", CodeError::OutOfRange, {}},
    {"rgb_far_above_255", "rgb(0, 0, 99999999999999999999)", CodeError::OutOfRange, {}},
    {"rgb_negative", "rgb(-1, 0, 0)", CodeError::BadList, {}},
    {"rgb_plus_sign", "rgb(+1, 0, 0)", CodeError::BadList, {}},
    {"rgb_two_numbers", "rgb(1, 2)", CodeError::BadList, {}},
    {"rgb_four_numbers", "rgb(1, 2, 3, 4)", CodeError::BadList, {}},
    {"rgb_empty_number", "rgb(1, , 3)", CodeError::BadList, {}},
    {"rgb_fraction", "rgb(1.5, 2, 3)", CodeError::BadList, {}},
    {"rgb_percent", "rgb(100%, 0%, 0%)", CodeError::BadList, {}},
    {"rgb_spaces_for_commas", "rgb(1 2 3)", CodeError::BadList, {}},
    {"rgb_not_closed", "rgb(1, 2, 3", CodeError::BadList, {}},
    {"rgb_text_after", "rgb(1, 2, 3) x", CodeError::BadList, {}},
    {"rgb_empty", "rgb()", CodeError::BadList, {}},
    {"rgb_hex_numbers", "rgb(FF, 0, 0)", CodeError::BadList, {}},
};

INSTANTIATE_TEST_SUITE_P(Taken, ColourCodes, testing::ValuesIn(Taken), RowName{});
INSTANTIATE_TEST_SUITE_P(Refused, ColourCodes, testing::ValuesIn(Refused), RowName{});

TEST(ColourCodeText, WritesEachChannelAsTheLabelsWriteItsHexInTwoDigits)
{
    // The labels drop leading zeros ("A"); the code keeps two digits per channel ("0A").
    for (int v = 0; v <= 255; ++v) {
        const std::string label = HexText(v);
        const std::string two = label.size() == 1 ? "0" + label : label;
        ASSERT_EQ(ColourCode(v, 0, 0), "#" + two + "0000") << v;
        ASSERT_EQ(ColourCode(0, v, 0), "#00" + two + "00") << v;
        ASSERT_EQ(ColourCode(0, 0, v), "#0000" + two) << v;
        // What is written reads back as the same channels.
        const ParsedCode back = ParseColourCode(ColourCode(v, 255 - v, v / 2));
        ASSERT_TRUE(back.Ok());
        ASSERT_EQ(back.colour, (comp::TRgb{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(255 - v),
                                           static_cast<std::uint8_t>(v / 2)}));
    }
    EXPECT_EQ(ColourCode(255, 128, 0), "#FF8000");
}

// ------------------------------------------------------------------ on the real window

class PasteOnTheWindow : public testing::Test, public testing_support::HeadlessForm {};

TEST_F(PasteOnTheWindow, MovesEachSliderThroughItsOwnChangeInChannelOrder)
{
    StartLog();
    ASSERT_TRUE(PasteCode(*form, "#FF8001"));
    const std::vector<std::string> written = TakeLog();
    std::vector<std::string> changes;
    for (const std::string& e : written)
        if (e.find("Change(") != std::string::npos)
            changes.push_back(e);
    EXPECT_EQ(changes, (std::vector<std::string>{"ScrollBar1Change(255)", "ScrollBar2Change(128)", "ScrollBar3Change(1)"}));
    EXPECT_EQ(Display(), "255,128,1 mix=0180FF 255/FF 128/80 1/1");
    EXPECT_EQ(form->Shape1->Brush()->Color(), RGB(255, 0, 0));
    EXPECT_EQ(form->Shape2->Brush()->Color(), RGB(0, 128, 0));
    EXPECT_EQ(form->Shape3->Brush()->Color(), RGB(0, 0, 1));
    EXPECT_EQ(CopyCode(*form), "#FF8001");
    EXPECT_EQ(SpokenPasted(*form), "красный 255 = FF, зелёный 128 = 80, синий 1 = 1");
}

TEST_F(PasteOnTheWindow, LeavesASliderAlreadyThereAlone)
{
    form->ScrollBar2->SetPosition(128);
    StartLog();
    ASSERT_TRUE(PasteCode(*form, "rgb(10, 128, 0)"));
    std::vector<std::string> changes;
    for (const std::string& e : TakeLog())
        if (e.find("Change(") != std::string::npos)
            changes.push_back(e);
    // Blue was at 0 already, green at 128: only red's reaction runs.
    EXPECT_EQ(changes, (std::vector<std::string>{"ScrollBar1Change(10)"}));
    EXPECT_EQ(Display(), "10,128,0 mix=00800A 10/A 128/80 0/0");
}

TEST_F(PasteOnTheWindow, RefusedTextChangesNothingAtAll)
{
    form->ScrollBar1->SetPosition(7);
    form->ScrollBar3->SetPosition(200);
    const std::string before = Display();
    StartLog();
    for (const char* text : {"", "#FF80", "rgb(1, 2, 256)", "rgb(1, 2)", "#FF8000 #00FF00", "orange"}) {
        EXPECT_FALSE(PasteCode(*form, text)) << text;
        EXPECT_TRUE(TakeLog().empty()) << text;
        EXPECT_EQ(Display(), before) << text;
    }
}

TEST_F(PasteOnTheWindow, KeepsTheSwitchesRunning)
{
    form->CheckBox1->SetChecked(true); // red climbs
    StartLog();
    ASSERT_TRUE(PasteCode(*form, "#640000"));
    EXPECT_TRUE(form->CheckBox1->Checked());
    EXPECT_TRUE(form->Timer1->Enabled());
    Clock().Advance(1000);
    EXPECT_EQ(RedValue, 110);
}

TEST(ColourCodeOtherForms, CopyAndPasteNeedTheMainWindow)
{
    comp::HeadlessPlatform platform;
    comp::SetPlatform(&platform);
    {
        comp::TForm other(nullptr);
        EXPECT_EQ(CopyCode(other), "");
        EXPECT_FALSE(PasteCode(other, "#FF8000"));
        EXPECT_EQ(SpokenPasted(other), "");
    }
    comp::SetPlatform(nullptr);
}

TEST(ColourCodeWords, TellWhatWasCopied)
{
    EXPECT_EQ(SpokenCopied("#FF8000"), "Скопировано: #FF8000");
    EXPECT_EQ(SpokenChannels(0, 10, 255), "красный 0 = 0, зелёный 10 = A, синий 255 = FF");
}

} // namespace
