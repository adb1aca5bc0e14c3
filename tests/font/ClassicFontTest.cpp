// SPDX-License-Identifier: GPL-3.0-or-later
// The classic bitmap text: metrics the window's layout is built on, strike choice, crisp
// drawing with simulated bold, and the face coming from the copy compiled into the program.
#include "components/qt/font/ClassicFont.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QRect>
#include <QSet>

#include <climits>
#include <ostream>

void PrintTo(const QSize& s, std::ostream* os)
{
    *os << s.width() << "x" << s.height();
}

namespace comp::qt {
void PrintTo(const StrikeMetrics& m, std::ostream* os)
{
    *os << "{" << m.pixelSize << " px: ascent " << m.ascent << ", descent " << m.descent
        << ", internal leading " << m.internalLeading << ", character height "
        << m.characterHeight << "}";
}
} // namespace comp::qt

namespace {

using comp::qt::ClassicFont;
using comp::qt::FontSpec;
using comp::qt::StrikeMetrics;

// The fonts the window asks for.
constexpr FontSpec kDigit{-16, true};
constexpr FontSpec kPlainEquals{-16, false};
constexpr FontSpec kSubscript{-11, true};
constexpr FontSpec kWindow{-10, false};

const QRgb kBackground = qRgb(0x12, 0x34, 0x56);
const QRgb kInk = qRgb(0xfe, 0xdc, 0x01);
constexpr QPoint kAt{3, 2};

// `text` drawn at kAt on an opaque background with a margin around the measured box.
QImage render(const ClassicFont& font, const QString& text, const QColor& ink = QColor(kInk))
{
    QImage image(font.textSize(text) + QSize(8, 6), QImage::Format_ARGB32);
    image.fill(kBackground);
    QPainter p(&image);
    font.drawText(p, kAt, text, ink);
    p.end();
    return image;
}

QRect inkBounds(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kBackground)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

bool inked(const QImage& image, int x, int y)
{
    return x >= 0 && y >= 0 && x < image.width() && y < image.height()
           && image.pixel(x, y) != kBackground;
}

template <typename Row>
std::string rowName(const testing::TestParamInfo<Row>& info)
{
    return info.param.name;
}

// ---------------------------------------------------------------------------------------------

TEST(ClassicFontStrikes, FaceHasThreeStrikesWithClassicMetrics)
{
    // Internal leading is what the capitals leave free under the ascent.
    const QList<StrikeMetrics> expected{
        {13, 11, 2, 2, 11},
        {16, 13, 3, 3, 13},
        {20, 16, 4, 4, 16},
    };
    EXPECT_EQ(ClassicFont::strikes(), expected);
}

struct StrikeRow {
    const char* name;
    int height;
    int strike;
};
void PrintTo(const StrikeRow& row, std::ostream* os) { *os << row.name; }

class ClassicFontStrikeChoice : public testing::TestWithParam<StrikeRow> {};

TEST_P(ClassicFontStrikeChoice, PicksLargestStrikeNotTallerThanAsked)
{
    const StrikeRow& row = GetParam();
    EXPECT_EQ(ClassicFont::strikeFor(row.height).pixelSize, row.strike);
    for (bool bold : {false, true}) {
        const ClassicFont& font = ClassicFont::get(row.height, bold);
        EXPECT_EQ(font.strike().pixelSize, row.strike) << "bold " << bold;
        EXPECT_EQ(font.lineHeight(), row.strike) << "bold " << bold;
        EXPECT_EQ(&font, &ClassicFont::get(FontSpec{row.height, bold})) << "not cached";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Heights, ClassicFontStrikeChoice,
    testing::Values(
        // Negative: character height against 11, 13, 16.
        StrikeRow{"WindowFontMinus10", -10, 13}, StrikeRow{"SubscriptMinus11", -11, 13},
        StrikeRow{"Minus12", -12, 13}, StrikeRow{"Minus13ReachesMiddleStrike", -13, 16},
        StrikeRow{"Minus15", -15, 16}, StrikeRow{"DigitFontMinus16", -16, 20},
        StrikeRow{"Minus20", -20, 20}, StrikeRow{"Minus21", -21, 20},
        StrikeRow{"TooSmallGetsSmallest", -5, 13}, StrikeRow{"HugeGetsLargest", -200, 20},
        StrikeRow{"MostNegative", INT_MIN, 20},
        // Positive: cell height against 13, 16, 20.
        StrikeRow{"DefaultZero", 0, 13}, StrikeRow{"Plus8TooSmall", 8, 13},
        StrikeRow{"Plus13", 13, 13}, StrikeRow{"Plus15", 15, 13}, StrikeRow{"Plus16", 16, 16},
        StrikeRow{"Plus19", 19, 16}, StrikeRow{"Plus20", 20, 20}, StrikeRow{"Plus24", 24, 20}),
    rowName<StrikeRow>);

// ---------------------------------------------------------------------------------------------

struct SizeRow {
    const char* name;
    FontSpec font;
    const char* text;  // UTF-8
    QSize size;
};
void PrintTo(const SizeRow& row, std::ostream* os) { *os << row.name; }

class ClassicFontMeasure : public testing::TestWithParam<SizeRow> {};

TEST_P(ClassicFontMeasure, TextSize)
{
    const SizeRow& row = GetParam();
    EXPECT_EQ(ClassicFont::get(row.font).textSize(QString::fromUtf8(row.text)), row.size);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, ClassicFontMeasure,
    testing::Values(
        // The layout's figures: bold adds 1 per glyph and 1 per line.
        SizeRow{"DigitZero", kDigit, "0", {11, 20}},           // 9 + 1 + 1
        SizeRow{"DigitBoldEquals", kDigit, "=", {11, 20}},     // 9 + 1 + 1
        SizeRow{"PlainEquals", kPlainEquals, "=", {9, 20}},
        SizeRow{"Subscript10", kSubscript, "10", {15, 13}},    // 7 + 7 + 1
        SizeRow{"Subscript16", kSubscript, "16", {15, 13}},
        SizeRow{"WindowZero", kWindow, "0", {6, 13}},
        SizeRow{"DigitFF", kDigit, "FF", {23, 20}},            // 11 + 11 + 1
        SizeRow{"Digit255", kDigit, "255", {31, 20}},          // 3 * 10 + 1
        SizeRow{"DigitFA", kDigit, "FA", {24, 20}},            // 11 + 12 + 1
        // Edge cases of the layout.
        SizeRow{"EmptyIsOneSpace", kWindow, "", {3, 13}},
        SizeRow{"EmptyBoldIsOneBoldSpace", kDigit, "", {6, 20}},
        SizeRow{"OnlyNewlineIsTwoLinesOfASpace", kWindow, "\n", {3, 26}},
        SizeRow{"LinesTakeWidestAndStack", kWindow, "0\n10\n", {12, 39}},
        SizeRow{"CarriageReturnIgnored", kWindow, "0\r\n0", {6, 26}},
        SizeRow{"TabIsEightSpaces", kWindow, "\t0", {30, 13}},        // 8 * 3 + 6
        SizeRow{"BoldTabIsEightBoldSpaces", kDigit, "\t0", {51, 20}}, // 8 * 5 + 10 + 1
        SizeRow{"AmpersandIsLiteral", kWindow, "A&B", {20, 13}},      // "AB" is 14
        SizeRow{"CyrillicTitle", kWindow, "Цветовая модель RGB", {116, 13}}),
    rowName<SizeRow>);

// ---------------------------------------------------------------------------------------------

struct CaptionRow {
    const char* name;
    const char* text;
    int room;  // the control's width minus what its box takes
};
void PrintTo(const CaptionRow& row, std::ostream* os) { *os << row.name; }

class ClassicFontCaptions : public testing::TestWithParam<CaptionRow> {};

TEST_P(ClassicFontCaptions, CyrillicCaptionFitsItsControl)
{
    const CaptionRow& row = GetParam();
    const QString caption = QString::fromUtf8(row.text);

    const QRawFont face(ClassicFont::faceData(), ClassicFont::get(kWindow).strike().pixelSize);
    for (QChar c : caption)
        EXPECT_TRUE(face.supportsCharacter(c)) << "no glyph for U+" << std::hex << int(c.unicode());

    const QSize size = ClassicFont::get(kWindow).textSize(caption);
    EXPECT_GT(size.width(), 0);
    EXPECT_LE(size.width(), row.room);
    EXPECT_EQ(size.height(), 13);
}

INSTANTIATE_TEST_SUITE_P(
    Window, ClassicFontCaptions,
    testing::Values(CaptionRow{"Title", "Цветовая модель RGB", INT_MAX},  // title bar: any width
                    CaptionRow{"AutoGrow", "Автоувеличение", 129 - 17},
                    CaptionRow{"Greyscale", "Оттенки серого цвета", 225},
                    CaptionRow{"AutoReturn", "Автовозвращение", 225}),
    rowName<CaptionRow>);

// ---------------------------------------------------------------------------------------------

struct DrawRow {
    const char* name;
    FontSpec font;
    const char* text;
};
void PrintTo(const DrawRow& row, std::ostream* os) { *os << row.name; }

class ClassicFontDraw : public testing::TestWithParam<DrawRow> {};

TEST_P(ClassicFontDraw, OnlyTextColourInsideMeasuredBox)
{
    const DrawRow& row = GetParam();
    const ClassicFont& font = ClassicFont::get(row.font);
    const QString text = QString::fromUtf8(row.text);
    const QImage image = render(font, text);

    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    EXPECT_EQ(colours, (QSet<QRgb>{kBackground, kInk})) << "antialiasing or missing text";

    const QRect box(kAt, font.textSize(text));
    EXPECT_TRUE(box.contains(inkBounds(image)));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ClassicFontDraw,
    testing::Values(DrawRow{"DigitFont", kDigit, "0123456789ABCDEF"},
                    DrawRow{"PlainEquals", kPlainEquals, "="},
                    DrawRow{"Subscript", kSubscript, "10 16"},
                    DrawRow{"WindowCaption", kWindow, "Оттенки серого цвета"},
                    DrawRow{"Descenders", kDigit, "gjpqyЦЩД"},
                    DrawRow{"MultiLineWithTab", kWindow, "Автоувеличение\n\tАвтовозвращение"},
                    DrawRow{"Scaled", FontSpec{-13, true}, "Цветовая модель RGB"}),
    rowName<DrawRow>);

class ClassicFontBold : public testing::TestWithParam<DrawRow> {};

// Bold is the regular glyph drawn again one pixel to the right: the bold image is exactly the
// union of the regular one and its copy shifted by one column.
TEST_P(ClassicFontBold, IsRegularPlusCopyOnePixelRight)
{
    const DrawRow& row = GetParam();
    const QString text = QString::fromUtf8(row.text);
    const QImage regular = render(ClassicFont::get(row.font.height, false), text);
    const QImage bold = render(ClassicFont::get(row.font.height, true), text);

    for (int y = 0; y < bold.height(); ++y)
        for (int x = 0; x < bold.width(); ++x)
            ASSERT_EQ(inked(bold, x, y), inked(regular, x, y) || inked(regular, x - 1, y))
                << "at " << x << "," << y;
    const QRect r = inkBounds(regular);
    EXPECT_EQ(inkBounds(bold), r.adjusted(0, 0, 1, 0));
}

INSTANTIATE_TEST_SUITE_P(Glyphs, ClassicFontBold,
                         testing::Values(DrawRow{"DigitZero", kDigit, "0"},
                                         DrawRow{"Equals", kDigit, "="},
                                         DrawRow{"CapitalM", kDigit, "M"},
                                         DrawRow{"CyrillicZhe", kDigit, "Ж"},
                                         DrawRow{"SubscriptOne", kSubscript, "1"},
                                         DrawRow{"SubscriptTse", kSubscript, "Ц"}),
                         rowName<DrawRow>);

TEST(ClassicFontDrawLayout, BoldGlyphsFollowEachOtherAtAdvancePlusOne)
{
    const ClassicFont& font = ClassicFont::get(kDigit);
    const QImage one = render(font, "0");
    const QImage two = render(font, "00");
    const int step = font.textSize("0").width() - 1;  // advance + 1, without the overhang
    ASSERT_EQ(step, 10);
    for (int y = 0; y < two.height(); ++y)
        for (int x = 0; x < two.width(); ++x)
            ASSERT_EQ(inked(two, x, y), inked(one, x, y) || inked(one, x - step, y))
                << "at " << x << "," << y;
}

TEST(ClassicFontDrawLayout, NextLineStartsOneLineHeightBelow)
{
    const ClassicFont& font = ClassicFont::get(kWindow);
    const QImage one = render(font, "Ж0");
    const QImage two = render(font, "Ж0\nЖ0");
    const int lh = font.lineHeight();
    ASSERT_TRUE(inkBounds(one).isValid());
    for (int y = 0; y < lh; ++y)
        for (int x = 0; x < one.width(); ++x) {
            ASSERT_EQ(inked(two, x, kAt.y() + y), inked(one, x, kAt.y() + y));
            ASSERT_EQ(inked(two, x, kAt.y() + lh + y), inked(one, x, kAt.y() + y));
        }
}

// Capitals start right under the internal leading and sit on the baseline: the line box's
// top-left is where drawText puts it.
TEST(ClassicFontDrawLayout, CapitalsFillTheCellBelowInternalLeading)
{
    for (const FontSpec key : {kWindow, FontSpec{-13, false}, kDigit}) {
        const ClassicFont& font = ClassicFont::get(key);
        const QRect ink = inkBounds(render(font, "M"));
        EXPECT_EQ(ink.top(), kAt.y() + font.strike().internalLeading) << key.height;
        EXPECT_EQ(ink.bottom(), kAt.y() + font.ascent() - 1) << key.height;
    }
}

TEST(ClassicFontDrawLayout, BlankTextsDrawNothing)
{
    for (const char* text : {"", " ", "\t", "\n \n"}) {
        const QImage image = render(ClassicFont::get(kDigit), QString::fromUtf8(text));
        EXPECT_FALSE(inkBounds(image).isValid()) << '"' << text << '"';
    }
}

// The two copies of a bold glyph overlap; a translucent colour must still come out even.
TEST(ClassicFontDrawLayout, TranslucentColourIsBlendedOnce)
{
    const QImage image = render(ClassicFont::get(kDigit), "MW", QColor(255, 255, 255, 128));
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    EXPECT_EQ(colours.size(), 2);
}

// ---------------------------------------------------------------------------------------------

TEST(ClassicFontFace, EmbeddedCopyIsTheInstalledFace)
{
    QFile installed(QStringLiteral(RGB_TEST_FACE_FILE));
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly)) << RGB_TEST_FACE_FILE;
    const QByteArray face = ClassicFont::faceData();
    ASSERT_FALSE(face.isEmpty());
    EXPECT_TRUE(face == installed.readAll());
}

// The program must draw its text on machines without fonts-wine: nothing in the library that
// carries the renderer may refer to the installed file.
TEST(ClassicFontFace, LibraryHoldsNoPathToTheInstalledFace)
{
    QFile library(QStringLiteral(RGB_TEST_FONT_LIBRARY));
    ASSERT_TRUE(library.open(QIODevice::ReadOnly)) << RGB_TEST_FONT_LIBRARY;
    const QByteArray bytes = library.readAll();
    const QString directory = QStringLiteral("wine/fonts");
    const QByteArray utf16(reinterpret_cast<const char*>(directory.utf16()),
                           directory.size() * 2);
    EXPECT_FALSE(bytes.contains(directory.toLatin1()));
    EXPECT_FALSE(bytes.contains(utf16));
    // The face itself is in there.
    EXPECT_TRUE(bytes.contains(ClassicFont::faceData().left(4096)));
}

} // namespace
// The strikes are read from the face's own tables; FreeType reads the same face through
// QRawFont. Every character of Latin and Cyrillic the face maps must come out of drawText with
// FreeType's pixels, and out of textSize with FreeType's advance, in each strike.
class ClassicFontAgainstFreeType : public testing::TestWithParam<int> {};

TEST_P(ClassicFontAgainstFreeType, MappedCharactersHaveFreeTypesPixelsAndAdvance)
{
    const ClassicFont& font = ClassicFont::get(GetParam(), false);
    const QRawFont raw(ClassicFont::faceData(), font.strike().pixelSize);
    ASSERT_TRUE(raw.isValid());
    int compared = 0;
    for (char16_t c = 0x21; c < 0x500; ++c) {
        const QString text(QChar{c});
        const QList<quint32> glyphs = raw.glyphIndexesForString(text);
        if (glyphs.isEmpty() || glyphs.first() == 0)
            continue;
        const quint32 glyph = glyphs.first();
        const int advance = qRound(raw.advancesForGlyphIndexes(QList<quint32>{glyph}).first().x());
        const QSize canvas(advance + 16, font.lineHeight() + 8);

        QImage expected(canvas, QImage::Format_ARGB32);
        expected.fill(kBackground);
        const QImage alpha = raw.alphaMapForGlyph(glyph, QRawFont::PixelAntialiasing).convertToFormat(QImage::Format_Alpha8);
        const QRectF box = raw.boundingRect(glyph);
        const QPoint origin = kAt + QPoint(qRound(box.x()), font.ascent() + qRound(box.y()));
        for (int y = 0; y < alpha.height(); ++y)
            for (int x = 0; x < alpha.width(); ++x)
                if (alpha.constScanLine(y)[x] >= 128)
                    expected.setPixel(origin + QPoint(x, y), kInk);

        QImage drawn(canvas, QImage::Format_ARGB32);
        drawn.fill(kBackground);
        QPainter p(&drawn);
        font.drawText(p, kAt, text, QColor(kInk));
        p.end();

        EXPECT_EQ(drawn, expected) << "U+" << std::hex << int(c);
        if (advance > 0) {
            EXPECT_EQ(font.textSize(text).width(), advance) << "U+" << std::hex << int(c);
        }
        ++compared;
    }
    EXPECT_GT(compared, 150);
}

INSTANTIATE_TEST_SUITE_P(Strikes, ClassicFontAgainstFreeType, testing::Values(-11, -13, -16),
                         [](const auto& row) { return "height_minus_" + std::to_string(-row.param); });
