// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures in resources/ are drawn by tools/artgen and committed. The program lays its own
// screen over the monitor's glass and paints dots on the magnifier's lens at fixed places, and
// its JPEG reader takes baseline files only; these tests pin the pictures to those needs.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QRect>
#include <QString>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

QString resourcePath(const char* name) { return QStringLiteral(RGB_RESOURCES_DIR "/") + name; }

QImage loadImage(const char* name)
{
    QImage image(resourcePath(name));
    EXPECT_FALSE(image.isNull()) << "cannot read " << name;
    return image;
}

int luminance(QRgb c) { return (299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c)) / 1000; }

struct Mean {
    double r = 0, g = 0, b = 0;
    double lum() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
};

// Inclusive pixel rectangle, so the numbers read like the layout: columns 97..302 etc.
QRect cols(int x0, int x1, int y0, int y1) { return QRect(QPoint(x0, y0), QPoint(x1, y1)); }

Mean meanOf(const QImage& img, const QRect& area)
{
    Mean m;
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = img.pixel(x, y);
            m.r += qRed(c);
            m.g += qGreen(c);
            m.b += qBlue(c);
            ++n;
        }
    m.r /= n;
    m.g /= n;
    m.b /= n;
    return m;
}

std::string describe(const Mean& m)
{
    return "mean rgb(" + std::to_string(static_cast<int>(m.r)) + "," + std::to_string(static_cast<int>(m.g)) +
           "," + std::to_string(static_cast<int>(m.b)) + ")";
}

// ---------------------------------------------------------------------------------------
// JPEG container: walk the marker segments up to the scan, as a strict baseline decoder does.

struct JpegHeader {
    std::vector<int> frameMarkers; // every SOFn seen before the scan
    int width = 0;
    int height = 0;
    int components = 0;
};

std::optional<JpegHeader> readJpegHeader(const QByteArray& data)
{
    auto byte = [&](qsizetype i) { return static_cast<unsigned char>(data.at(i)); };
    if (data.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8)
        return std::nullopt;
    JpegHeader header;
    qsizetype pos = 2;
    while (pos + 4 <= data.size()) {
        if (byte(pos) != 0xFF)
            return std::nullopt;
        while (pos < data.size() && byte(pos) == 0xFF)
            ++pos;
        if (pos + 3 > data.size())
            return std::nullopt;
        const int marker = byte(pos++);
        const int length = (byte(pos) << 8) | byte(pos + 1);
        if (length < 2 || pos + length > data.size())
            return std::nullopt;
        const bool isFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (isFrame) {
            if (length < 8)
                return std::nullopt;
            header.frameMarkers.push_back(marker);
            header.height = (byte(pos + 3) << 8) | byte(pos + 4);
            header.width = (byte(pos + 5) << 8) | byte(pos + 6);
            header.components = byte(pos + 7);
        }
        if (marker == 0xDA) // start of scan: entropy-coded data follows
            return header;
        pos += length;
    }
    return std::nullopt;
}

// Names each row of a case table after its `name` field.
template <class Case>
std::string caseName(const testing::TestParamInfo<Case>& row)
{
    return row.param.name;
}

struct PictureCase {
    const char* name;
    const char* file;
    int width;
    int height;
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.file; }

class JpegPicture : public testing::TestWithParam<PictureCase> {};

TEST_P(JpegPicture, IsABaselineColourJpegOfTheExpectedSize)
{
    const PictureCase& c = GetParam();
    QFile file(resourcePath(c.file));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.file;
    const auto header = readJpegHeader(file.readAll());
    ASSERT_TRUE(header.has_value()) << c.file << " has no well-formed marker sequence up to its scan";
    EXPECT_EQ(header->frameMarkers, std::vector<int>{0xC0}) << "want exactly one SOF0 (baseline), no SOF2 (progressive)";
    EXPECT_EQ(header->components, 3) << "a colour JPEG has three components";
    EXPECT_EQ(header->width, c.width);
    EXPECT_EQ(header->height, c.height);

    const QImage image = loadImage(c.file);
    EXPECT_EQ(image.size(), QSize(c.width, c.height));
    EXPECT_FALSE(image.isGrayscale());
}

INSTANTIATE_TEST_SUITE_P(Resources, JpegPicture,
                         testing::Values(PictureCase{"Monitor", "monitor.jpg", 400, 300},
                                         PictureCase{"Magnifier", "magnifier.jpg", 318, 788}),
                         caseName<PictureCase>);

// ---------------------------------------------------------------------------------------
// Monitor: the program's screen covers columns 97..302, rows 46..197.

const QRect kScreenInterior = cols(103, 296, 52, 191);

struct PartCase {
    const char* name;
    QRect area; // a strip of bare casing, clear of the badge, buttons and vents
};

void PrintTo(const PartCase& c, std::ostream* os) { *os << c.name; }

class MonitorPart : public testing::TestWithParam<PartCase> {
protected:
    static void SetUpTestSuite() { image = new QImage(loadImage("monitor.jpg")); }
    static void TearDownTestSuite()
    {
        delete image;
        image = nullptr;
    }
    static QImage* image;
};
QImage* MonitorPart::image = nullptr;

// The bezel strips that frame the screen, one per side.
class MonitorFrame : public MonitorPart {};

TEST_P(MonitorPart, IsLightBeige)
{
    const PartCase& c = GetParam();
    const Mean m = meanOf(*image, c.area);
    EXPECT_GT(m.r, m.g) << describe(m);
    EXPECT_GT(m.g, m.b + 8) << describe(m);
    EXPECT_GT(m.lum(), 150) << describe(m);
    for (int y = c.area.top(); y <= c.area.bottom(); ++y)
        for (int x = c.area.left(); x <= c.area.right(); ++x) {
            const QRgb px = image->pixel(x, y);
            ASSERT_GT(luminance(px), 120) << "dark pixel at " << x << "," << y;
            ASSERT_GT(qRed(px), qBlue(px)) << "bluish pixel at " << x << "," << y;
        }
}

TEST_P(MonitorFrame, IsMuchLighterThanTheScreen)
{
    const Mean screen = meanOf(*image, kScreenInterior);
    const Mean bezel = meanOf(*image, GetParam().area);
    EXPECT_LT(screen.lum() + 80, bezel.lum()) << "screen " << describe(screen) << ", bezel " << describe(bezel);
}

const PartCase kFrameSides[] = {{"AboveScreen", cols(110, 290, 26, 32)},
                                {"BelowScreen", cols(138, 176, 209, 223)},
                                {"LeftOfScreen", cols(77, 84, 60, 185)},
                                {"RightOfScreen", cols(316, 322, 60, 185)}};
const PartCase kStand[] = {{"StandNeck", cols(190, 210, 233, 240)}, {"StandFoot", cols(150, 250, 259, 266)}};

INSTANTIATE_TEST_SUITE_P(Frame, MonitorPart, testing::ValuesIn(kFrameSides), caseName<PartCase>);
INSTANTIATE_TEST_SUITE_P(Stand, MonitorPart, testing::ValuesIn(kStand), caseName<PartCase>);
INSTANTIATE_TEST_SUITE_P(Frame, MonitorFrame, testing::ValuesIn(kFrameSides), caseName<PartCase>);

TEST(MonitorPicture, ScreenIsDarkGlassThroughout)
{
    const QImage image = loadImage("monitor.jpg");
    const Mean m = meanOf(image, kScreenInterior);
    EXPECT_LT(m.lum(), 80) << describe(m);
    // A faint reflection is fine; a lit or patterned screen is not.
    int dark = 0;
    for (int y = kScreenInterior.top(); y <= kScreenInterior.bottom(); ++y)
        for (int x = kScreenInterior.left(); x <= kScreenInterior.right(); ++x)
            dark += luminance(image.pixel(x, y)) < 90;
    EXPECT_GT(dark, kScreenInterior.width() * kScreenInterior.height() * 95 / 100);
}

TEST(MonitorPicture, CornersAreDarkBlueVignette)
{
    const QImage image = loadImage("monitor.jpg");
    // The open ground right beside the set, left, right and above it.
    const Mean ground = meanOf(image, cols(40, 55, 140, 160));
    const Mean groundRight = meanOf(image, cols(344, 359, 140, 160));
    const Mean groundTop = meanOf(image, cols(190, 210, 6, 14));
    for (const Mean& g : {ground, groundRight, groundTop})
        EXPECT_GT(g.lum(), 170) << "ground near the monitor should be light: " << describe(g);

    const struct {
        const char* name;
        QRect area;
    } corners[] = {{"top left", cols(0, 7, 0, 7)},
                   {"top right", cols(392, 399, 0, 7)},
                   {"bottom left", cols(0, 7, 292, 299)},
                   {"bottom right", cols(392, 399, 292, 299)}};
    for (const auto& corner : corners) {
        const Mean m = meanOf(image, corner.area);
        EXPECT_GT(m.b, m.r + 40) << corner.name << " " << describe(m);
        EXPECT_GT(m.b, m.g + 20) << corner.name << " " << describe(m);
        EXPECT_LT(m.lum() + 60, ground.lum()) << corner.name << " " << describe(m);
    }
}

// ---------------------------------------------------------------------------------------
// Magnifier: the program paints three dots at these places, and each must sit on glass.

// Light, bluish glass: neither the white ground seen past the rim nor the rim or handle.
bool isGlass(QRgb c)
{
    const bool nearWhite = qRed(c) >= 240 && qGreen(c) >= 240 && qBlue(c) >= 240;
    return !nearWhite && qBlue(c) >= qRed(c) + 8 && qBlue(c) >= 180 && qRed(c) >= 120 && luminance(c) >= 150;
}

struct DotCase {
    const char* name;
    QRect area;
};

void PrintTo(const DotCase& c, std::ostream* os) { *os << c.name; }

class MagnifierDot : public testing::TestWithParam<DotCase> {};

TEST_P(MagnifierDot, LiesEntirelyOnGlass)
{
    const QImage image = loadImage("magnifier.jpg");
    const QRect area = GetParam().area;
    int outside = 0;
    QPoint first;
    QRgb firstColour = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (!isGlass(c) && outside++ == 0) {
                first = QPoint(x, y);
                firstColour = c;
            }
        }
    EXPECT_EQ(outside, 0) << "first off-glass pixel at " << first.x() << "," << first.y() << " rgb("
                          << qRed(firstColour) << "," << qGreen(firstColour) << "," << qBlue(firstColour) << ")";
}

INSTANTIATE_TEST_SUITE_P(Resources, MagnifierDot,
                         testing::Values(DotCase{"Top", cols(159, 247, 22, 147)},
                                         DotCase{"LowerLeft", cols(35, 123, 159, 284)},
                                         DotCase{"LowerRight", cols(140, 229, 159, 284)}),
                         caseName<DotCase>);

TEST(MagnifierPicture, StandsOnWhiteWithADarkHandle)
{
    const QImage image = loadImage("magnifier.jpg");
    const int w = image.width();
    const int h = image.height();
    for (const QRect& corner : {cols(0, 5, 0, 5), cols(w - 6, w - 1, 0, 5), cols(0, 5, h - 6, h - 1),
                                cols(w - 6, w - 1, h - 6, h - 1)}) {
        const Mean m = meanOf(image, corner);
        EXPECT_GT(std::min({m.r, m.g, m.b}), 245) << "corner at " << corner.x() << "," << corner.y() << " "
                                                  << describe(m);
    }

    // The grip runs down the middle of the lower part of the picture.
    const QRect grip = cols(w / 2 - 8, w / 2 + 8, 600, 740);
    const Mean m = meanOf(image, grip);
    EXPECT_LT(m.lum(), 70) << describe(m);

    // And the glass is not just background: it is tinted against the white.
    const Mean glass = meanOf(image, cols(170, 220, 180, 260));
    EXPECT_LT(glass.r + 15, glass.b) << describe(glass);
}

// ---------------------------------------------------------------------------------------
// Window icon.

bool isPink(QRgb c) { return qAlpha(c) >= 200 && qRed(c) >= 170 && qRed(c) > qGreen(c) + 50 && qBlue(c) > qGreen(c) + 10; }
bool isGreen(QRgb c) { return qAlpha(c) >= 200 && qGreen(c) > qRed(c) + 25 && qGreen(c) > qBlue(c) + 15; }

class MainIcon : public testing::Test {
protected:
    static void SetUpTestSuite() { icon = new QImage(loadImage("mainicon.png")); }
    static void TearDownTestSuite() { delete icon; }
    static QImage* icon;
};
QImage* MainIcon::icon = nullptr;

TEST_F(MainIcon, IsA256ColourPaletteImageWithAClearEntry)
{
    EXPECT_EQ(icon->size(), QSize(50, 42));
    EXPECT_EQ(icon->format(), QImage::Format_Indexed8);
    EXPECT_LE(icon->colorCount(), 256);
    EXPECT_GT(icon->colorCount(), 16) << "a few colours only: the shading has been lost";
    const QList<QRgb> table = icon->colorTable();
    EXPECT_TRUE(std::any_of(table.begin(), table.end(), [](QRgb c) { return qAlpha(c) == 0; }));
}

TEST_F(MainIcon, ShowsPinkRosesAndGreenLeavesOnAClearGround)
{
    const int w = icon->width();
    const int h = icon->height();
    for (const QPoint& p : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)})
        EXPECT_EQ(qAlpha(icon->pixel(p)), 0) << "corner " << p.x() << "," << p.y();

    int pink = 0, green = 0, clear = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb c = icon->pixel(x, y);
            pink += isPink(c);
            green += isGreen(c);
            clear += qAlpha(c) == 0;
        }
    const int total = w * h;
    EXPECT_GT(pink, total / 4) << "pink pixels: " << pink;
    EXPECT_GT(green, total / 20) << "green pixels: " << green;
    EXPECT_GT(clear, total / 5) << "transparent pixels: " << clear;
}

TEST_F(MainIcon, WindowsIconMatchesThePng)
{
    // pixel() hands back premultiplied words for premultiplied formats, so compare straight ARGB.
    const QImage ico = loadImage("mainicon.ico").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(ico.size(), icon->size());
    ASSERT_TRUE(ico.hasAlphaChannel());
    // Same drawing: the palette image only rounds colours, so pixels differ a little at most.
    int far = 0;
    for (int y = 0; y < ico.height(); ++y)
        for (int x = 0; x < ico.width(); ++x) {
            const QRgb a = ico.pixel(x, y);
            const QRgb b = icon->pixel(x, y);
            if (qAlpha(a) < 20 && qAlpha(b) < 20)
                continue;
            far += std::abs(qAlpha(a) - qAlpha(b)) > 40 || std::abs(qRed(a) - qRed(b)) > 40 ||
                   std::abs(qGreen(a) - qGreen(b)) > 40 || std::abs(qBlue(a) - qBlue(b)) > 40;
        }
    EXPECT_LT(far, 20);
}

} // namespace
