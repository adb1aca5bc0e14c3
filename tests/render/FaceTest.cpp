// SPDX-License-Identifier: GPL-3.0-or-later
// The embedded bitmap face: the metrics the window's layout is built on, the strike choice,
// measuring, crisp drawing with simulated bold, clipping, and text that is not valid UTF-8.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "render/ClassicFace.h"
#include "tests/support/RowName.h"

namespace render {
void PrintTo(const StrikeMetrics& m, std::ostream* os)
{
    *os << "{" << m.pixelSize << " px: ascent " << m.ascent << ", descent " << m.descent << ", internal leading "
        << m.internalLeading << ", character height " << m.characterHeight << "}";
}
void PrintTo(const TextSize& s, std::ostream* os) { *os << s.width << "x" << s.height; }
} // namespace render

namespace {

using testing_support::PrintTo;
using render::ClassicFont;
using render::Framebuffer;
using render::Pixel;
using render::TextSize;

struct FontAsked {
    int height;
    bool bold;
};
// The fonts the window asks for.
constexpr FontAsked kDigit{-16, true};
constexpr FontAsked kPlainEquals{-16, false};
constexpr FontAsked kSubscript{-11, true};
constexpr FontAsked kWindow{-10, false};

const ClassicFont& Font(FontAsked s) { return ClassicFont::Get(s.height, s.bold); }

constexpr Pixel kBackground = render::MakePixel(0x12, 0x34, 0x56);
constexpr Pixel kInk = render::MakePixel(0xFE, 0xDC, 0x01);
constexpr int kAtX = 3, kAtY = 2;

// `text` drawn at kAt on a plain background with a margin around the measured box.
Framebuffer Drawn(const ClassicFont& font, const std::string& text)
{
    const TextSize size = font.Measure(text);
    Framebuffer fb(size.width + 8, size.height + 6);
    std::fill(fb.Data(), fb.Data() + fb.Width() * fb.Height(), kBackground);
    render::Canvas c(fb);
    font.Draw(c, kAtX, kAtY, text, kInk);
    return fb;
}

bool Inked(const Framebuffer& fb, int x, int y)
{
    return x >= 0 && y >= 0 && x < fb.Width() && y < fb.Height() && fb.At(x, y) != kBackground;
}

comp::TRect InkBounds(const Framebuffer& fb)
{
    comp::TRect r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = 0; y < fb.Height(); ++y)
        for (int x = 0; x < fb.Width(); ++x)
            if (Inked(fb, x, y))
                r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1), std::max(r.bottom, y + 1)};
    return r.left == INT_MAX ? comp::TRect{} : r;
}

template <typename Row>
std::string RowName(const testing::TestParamInfo<Row>& info)
{
    return info.param.name;
}

TEST(ClassicFace, HasThreeStrikesWithClassicMetrics)
{
    // Internal leading is what the capitals leave free under the ascent.
    const std::vector<render::StrikeMetrics> expected{
        {13, 11, 2, 2, 11},
        {16, 13, 3, 3, 13},
        {20, 16, 4, 4, 16},
    };
    EXPECT_EQ(ClassicFont::Strikes(), expected);
}

TEST(ClassicFace, EmbeddedCopyIsTheInstalledFace)
{
    std::ifstream in(RGB_TEST_FACE_FILE, std::ios::binary);
    ASSERT_TRUE(in) << RGB_TEST_FACE_FILE;
    const std::vector<unsigned char> installed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_EQ(ClassicFont::FaceSize(), installed.size());
    EXPECT_TRUE(std::equal(installed.begin(), installed.end(), ClassicFont::FaceData()));
}

struct StrikeRow {
    const char* name;
    int height;
    int strike;
};

class StrikeChoice : public testing::TestWithParam<StrikeRow> {};

TEST_P(StrikeChoice, PicksLargestStrikeNotTallerThanAsked)
{
    const StrikeRow& row = GetParam();
    EXPECT_EQ(ClassicFont::StrikeFor(row.height).pixelSize, row.strike);
    for (bool bold : {false, true}) {
        const ClassicFont& font = ClassicFont::Get(row.height, bold);
        EXPECT_EQ(font.Strike().pixelSize, row.strike) << "bold " << bold;
        EXPECT_EQ(font.LineHeight(), row.strike) << "bold " << bold;
        EXPECT_EQ(&font, &ClassicFont::Get(row.height, bold)) << "made once";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Heights, StrikeChoice,
    testing::Values(
        // Negative: character height against 11, 13, 16.
        StrikeRow{"WindowFontMinus10", -10, 13}, StrikeRow{"SubscriptMinus11", -11, 13}, StrikeRow{"Minus12", -12, 13},
        StrikeRow{"Minus13ReachesMiddleStrike", -13, 16}, StrikeRow{"Minus15", -15, 16},
        StrikeRow{"DigitFontMinus16", -16, 20}, StrikeRow{"Minus21", -21, 20}, StrikeRow{"TooSmallGetsSmallest", -5, 13},
        StrikeRow{"MostNegative", INT_MIN, 20},
        // Positive: cell height against 13, 16, 20.
        StrikeRow{"DefaultZero", 0, 13}, StrikeRow{"Plus8TooSmall", 8, 13}, StrikeRow{"Plus15", 15, 13},
        StrikeRow{"Plus16", 16, 16}, StrikeRow{"Plus19", 19, 16}, StrikeRow{"Plus20", 20, 20},
        StrikeRow{"MostPositive", INT_MAX, 20}),
    RowName<StrikeRow>);

struct SizeRow {
    const char* name;
    FontAsked font;
    const char* text; // UTF-8
    TextSize size;
};

class Measure : public testing::TestWithParam<SizeRow> {};

TEST_P(Measure, TextSize)
{
    const SizeRow& row = GetParam();
    EXPECT_EQ(Font(row.font).Measure(row.text), row.size);
    comp::TFont f;
    f.SetHeight(row.font.height);
    f.SetStyle(row.font.bold ? unsigned(comp::TFontStyle::Bold) : 0u);
    EXPECT_EQ(render::MeasureText(f, row.text), (comp::TSize{row.size.width, row.size.height})) << "what hosts answer";
}

INSTANTIATE_TEST_SUITE_P(
    Figures, Measure,
    testing::Values(
        // The layout's figures: bold adds 1 per glyph and 1 per line.
        SizeRow{"DigitZero", kDigit, "0", {11, 20}}, SizeRow{"DigitBoldEquals", kDigit, "=", {11, 20}},
        SizeRow{"PlainEquals", kPlainEquals, "=", {9, 20}}, SizeRow{"Subscript10", kSubscript, "10", {15, 13}},
        SizeRow{"WindowZero", kWindow, "0", {6, 13}}, SizeRow{"DigitFF", kDigit, "FF", {23, 20}},
        SizeRow{"Digit255", kDigit, "255", {31, 20}}, SizeRow{"DigitFA", kDigit, "FA", {24, 20}},
        SizeRow{"LargerStrikeZero", FontAsked{-13, false}, "0", {7, 16}},
        // Edge cases of the layout.
        SizeRow{"EmptyIsOneSpace", kWindow, "", {3, 13}}, SizeRow{"EmptyBoldIsOneBoldSpace", kDigit, "", {6, 20}},
        SizeRow{"OnlyNewlineIsTwoLinesOfASpace", kWindow, "\n", {3, 26}},
        SizeRow{"LinesTakeWidestAndStack", kWindow, "0\n10\n", {12, 39}},
        SizeRow{"CarriageReturnIgnored", kWindow, "0\r\n0", {6, 26}}, SizeRow{"TabIsEightSpaces", kWindow, "\t0", {30, 13}},
        SizeRow{"BoldTabIsEightBoldSpaces", kDigit, "\t0", {51, 20}},
        SizeRow{"AmpersandIsLiteral", kWindow, "A&B", {20, 13}},
        SizeRow{"CyrillicTitle", kWindow, "Цветовая модель RGB", {116, 13}}),
    RowName<SizeRow>);

// Bytes that are not UTF-8 stand for one unknown character each (U+FFFD, whatever width the
// face gives it): they neither end the text nor swallow the characters after them.
TEST(MeasureBadText, EachBadByteIsOneUnknownCharacter)
{
    const ClassicFont& font = Font(kWindow);
    const int unknown = font.Measure("\xEF\xBF\xBD").width; // U+FFFD itself
    EXPECT_EQ(font.Measure("0\x80" "0").width, 6 + 6 + unknown);
    EXPECT_EQ(font.Measure("\xC0\xAF").width, 2 * unknown) << "overlong form: two bad bytes";
    EXPECT_EQ(font.Measure("\xED\xA0\x80").width, 3 * unknown) << "encoded surrogate";
    EXPECT_EQ(font.Measure("0\xD0").width, 6 + unknown) << "cut at the end";
    EXPECT_EQ(font.Measure("\xD0\x0A" "0").height, 26) << "the newline after a cut sequence still counts";
}

struct DrawRow {
    const char* name;
    FontAsked font;
    const char* text;
};

class Draw : public testing::TestWithParam<DrawRow> {};

TEST_P(Draw, OnlyTextColourInsideMeasuredBox)
{
    const DrawRow& row = GetParam();
    const ClassicFont& font = Font(row.font);
    const Framebuffer fb = Drawn(font, row.text);
    for (int i = 0; i < fb.Width() * fb.Height(); ++i)
        ASSERT_TRUE(fb.Data()[i] == kBackground || fb.Data()[i] == kInk) << "antialiasing at " << i;
    const comp::TRect ink = InkBounds(fb);
    ASSERT_FALSE(ink.IsEmpty()) << "nothing drawn";
    const TextSize size = font.Measure(row.text);
    EXPECT_GE(ink.left, kAtX);
    EXPECT_GE(ink.top, kAtY);
    EXPECT_LE(ink.right, kAtX + size.width);
    EXPECT_LE(ink.bottom, kAtY + size.height);
}

INSTANTIATE_TEST_SUITE_P(Texts, Draw,
                         testing::Values(DrawRow{"DigitFont", kDigit, "0123456789ABCDEF"},
                                         DrawRow{"PlainEquals", kPlainEquals, "="},
                                         DrawRow{"Subscript", kSubscript, "10 16"},
                                         DrawRow{"WindowCaption", kWindow, "Оттенки серого цвета"},
                                         DrawRow{"Descenders", kDigit, "gjpqyЦЩД"},
                                         DrawRow{"MultiLineWithTab", kWindow, "Автоувеличение\n\tАвтовозвращение"},
                                         DrawRow{"LargestStrike", FontAsked{-20, true}, "Цветовая модель RGB"}),
                         RowName<DrawRow>);

class Bold : public testing::TestWithParam<DrawRow> {};

// Bold is the regular glyph drawn again one pixel to the right.
TEST_P(Bold, IsRegularPlusCopyOnePixelRight)
{
    const DrawRow& row = GetParam();
    const Framebuffer regular = Drawn(ClassicFont::Get(row.font.height, false), row.text);
    const Framebuffer bold = Drawn(ClassicFont::Get(row.font.height, true), row.text);
    for (int y = 0; y < bold.Height(); ++y)
        for (int x = 0; x < bold.Width(); ++x)
            ASSERT_EQ(Inked(bold, x, y), Inked(regular, x, y) || Inked(regular, x - 1, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Glyphs, Bold,
                         testing::Values(DrawRow{"DigitZero", kDigit, "0"}, DrawRow{"CapitalM", kDigit, "M"},
                                         DrawRow{"CyrillicZhe", kDigit, "Ж"}, DrawRow{"SubscriptTse", kSubscript, "Ц"}),
                         RowName<DrawRow>);

TEST(DrawLayout, CapitalsFillTheCellBelowInternalLeading)
{
    for (const FontAsked s : {kWindow, FontAsked{-13, false}, kDigit}) {
        const ClassicFont& font = Font(s);
        const comp::TRect ink = InkBounds(Drawn(font, "M"));
        EXPECT_EQ(ink.top, kAtY + font.Strike().internalLeading) << s.height;
        EXPECT_EQ(ink.bottom, kAtY + font.Ascent()) << s.height;
    }
}

TEST(DrawLayout, NextLineStartsOneLineHeightBelow)
{
    const ClassicFont& font = Font(kWindow);
    const Framebuffer one = Drawn(font, "Ж0");
    const Framebuffer two = Drawn(font, "Ж0\nЖ0");
    const int lh = font.LineHeight();
    for (int y = 0; y < lh; ++y)
        for (int x = 0; x < one.Width(); ++x) {
            ASSERT_EQ(Inked(two, x, kAtY + y), Inked(one, x, kAtY + y));
            ASSERT_EQ(Inked(two, x, kAtY + lh + y), Inked(one, x, kAtY + y));
        }
}

TEST(DrawLayout, BlankTextsDrawNothing)
{
    for (const char* text : {"", " ", "\t", "\n \n"})
        EXPECT_TRUE(InkBounds(Drawn(Font(kDigit), text)).IsEmpty()) << '"' << text << '"';
}

TEST(DrawLayout, ClippedTextKeepsItsPlace)
{
    const ClassicFont& font = Font(kDigit);
    const Framebuffer whole = Drawn(font, "FF");
    Framebuffer clipped(whole.Width(), whole.Height());
    std::fill(clipped.Data(), clipped.Data() + clipped.Width() * clipped.Height(), kBackground);
    render::Canvas c(clipped);
    c.SetClip({kAtX + 5, 0, kAtX + 14, whole.Height()});
    font.Draw(c, kAtX, kAtY, "FF", kInk);
    for (int y = 0; y < whole.Height(); ++y)
        for (int x = 0; x < whole.Width(); ++x)
            ASSERT_EQ(Inked(clipped, x, y), Inked(whole, x, y) && x >= kAtX + 5 && x < kAtX + 14) << x << "," << y;
}

} // namespace
