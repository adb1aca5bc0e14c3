// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/jpeg/JpegDecoder.h"

#include "components/SysUtils.h"
#include "testsupport/JpegFixtures.h"

#include <gtest/gtest.h>

#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

using jpeg_tests::Bytes;
using jpeg_tests::Encode;
using jpeg_tests::EncodeOptions;

struct Rgb {
    int r, g, b;
};

// A grid of solid 16 x 16 cells. The size is deliberately no multiple of 8 or 16, so the last
// column and row of cells are partial, and 37 * 3 bytes is no multiple of 4: a row stride that
// was padded, or a row dropped or repeated, shifts the cells and shows.
constexpr int kCell = 16;
constexpr int kWidth = 37;
constexpr int kHeight = 21;
constexpr int kCellsAcross = (kWidth + kCell - 1) / kCell;

const Rgb kColourCells[] = {{255, 0, 0},     {0, 255, 0}, {0, 0, 255},
                            {255, 255, 255}, {0, 0, 0},   {200, 120, 40}};
const Rgb kGreyCells[] = {{0, 0, 0},       {60, 60, 60},    {128, 128, 128},
                          {200, 200, 200}, {255, 255, 255}, {30, 30, 30}};

// Float IDCT results differ by up to 2 levels between the SIMD and plain C paths, on top of the
// loss of the encoding itself.
constexpr int kTolerance = 6;

Rgb CellColour(bool grey, int x, int y)
{
    const int index = (y / kCell) * kCellsAcross + x / kCell;
    return grey ? kGreyCells[index] : kColourCells[index];
}

Bytes CellPixels(bool grey)
{
    Bytes pixels;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Rgb c = CellColour(grey, x, y);
            if (grey) {
                pixels.push_back(static_cast<std::uint8_t>(c.r));
            } else {
                pixels.push_back(static_cast<std::uint8_t>(c.r));
                pixels.push_back(static_cast<std::uint8_t>(c.g));
                pixels.push_back(static_cast<std::uint8_t>(c.b));
            }
        }
    return pixels;
}

// Pixels next to an inner cell edge are skipped: the upsampler blends a quarter of the
// neighbouring cell's chroma into them, which is correct behaviour and not a solid colour.
bool NextToCellEdge(int v, int size)
{
    return (v % kCell == kCell - 1 && v + 1 < size) || (v % kCell == 0 && v > 0);
}

// Empty when every pixel matches; otherwise the first mismatching pixel, for the failure text.
std::string FirstMismatch(const comp::DecodedImage& image, bool grey)
{
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
            const int r = p[0], g = p[1], b = p[2];
            std::ostringstream where;
            where << "pixel (" << x << ", " << y << ") is " << r << "," << g << "," << b;
            if (grey && (r != g || g != b))
                return where.str() + ", not grey";
            if (NextToCellEdge(x, image.width) || NextToCellEdge(y, image.height))
                continue;
            const Rgb want = CellColour(grey, x, y);
            if (std::abs(r - want.r) > kTolerance || std::abs(g - want.g) > kTolerance ||
                std::abs(b - want.b) > kTolerance)
                return where.str() + ", expected " + std::to_string(want.r) + "," +
                       std::to_string(want.g) + "," + std::to_string(want.b);
        }
    return {};
}

struct Variant {
    const char* name;
    bool grey;
    EncodeOptions options;
};

void PrintTo(const Variant& v, std::ostream* os) { *os << v.name; }

Bytes EncodeCells(const Variant& v)
{
    return Encode(kWidth, kHeight, v.grey ? 1 : 3, CellPixels(v.grey), v.options);
}

class JpegDecodeCells : public testing::TestWithParam<Variant> {};

TEST_P(JpegDecodeCells, GivesTheEncodedCellsAtFullSizeWithoutRowPadding)
{
    const Variant& v = GetParam();
    const Bytes jpeg = EncodeCells(v);
    const comp::DecodedImage image = comp::DecodeJpeg(jpeg.data(), jpeg.size());
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    ASSERT_EQ(image.rgb.size(), std::size_t{kWidth} * kHeight * 3);
    EXPECT_EQ(FirstMismatch(image, v.grey), "");
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, JpegDecodeCells,
    testing::Values(Variant{"Baseline420", false, {}},
                    Variant{"Baseline444", false, {.progressive = false, .subsampleChroma = false}},
                    Variant{"Progressive420", false, {.progressive = true}},
                    Variant{"RestartMarkers420", false, {.restartRows = 1}},
                    Variant{"Greyscale", true, {}},
                    Variant{"GreyscaleProgressive", true, {.progressive = true}}),
    [](const testing::TestParamInfo<Variant>& row) { return std::string(row.param.name); });

// ---- Damaged and hostile input --------------------------------------------------------------

Bytes Baseline() { return EncodeCells({"", false, {}}); }
Bytes Progressive() { return EncodeCells({"", false, {.progressive = true}}); }

// Offset of the first marker segment with this code (the 0xFF byte), walking the segments from
// the start of image; the entropy-coded data after SOS is not searched.
std::size_t FindMarker(const Bytes& jpeg, std::uint8_t code)
{
    std::size_t pos = 2;
    while (pos + 4 <= jpeg.size() && jpeg[pos] == 0xFF) {
        if (jpeg[pos + 1] == code)
            return pos;
        if (jpeg[pos + 1] == 0xDA)
            break;
        pos += 2 + (std::size_t{jpeg[pos + 2]} << 8 | jpeg[pos + 3]);
    }
    ADD_FAILURE() << "marker 0x" << std::hex << int{code} << " not found";
    return 0;
}

// Where the first scan's entropy-coded data starts: just after the SOS segment.
std::size_t EntropyStart(const Bytes& jpeg)
{
    const std::size_t sos = FindMarker(jpeg, 0xDA);
    return sos + 2 + (std::size_t{jpeg[sos + 2]} << 8 | jpeg[sos + 3]);
}

Bytes WithSize(Bytes jpeg, int width, int height)
{
    const std::size_t sof = FindMarker(jpeg, 0xC0);
    jpeg[sof + 5] = static_cast<std::uint8_t>(height >> 8);
    jpeg[sof + 6] = static_cast<std::uint8_t>(height);
    jpeg[sof + 7] = static_cast<std::uint8_t>(width >> 8);
    jpeg[sof + 8] = static_cast<std::uint8_t>(width);
    return jpeg;
}

Bytes Truncated(Bytes jpeg, std::size_t size)
{
    jpeg.resize(size);
    return jpeg;
}

struct BrokenInput {
    const char* name;
    Bytes (*make)();
    const char* messagePart; // part of the message we rely on users seeing
};

void PrintTo(const BrokenInput& row, std::ostream* os) { *os << row.name; }

const BrokenInput kBrokenInputs[] = {
    {"Empty", [] { return Bytes{}; }, "Empty"},
    {"OneByte", [] { return Bytes{0xFF}; }, "Premature end of JPEG file"},
    {"RandomBytes",
     [] {
         std::mt19937 random(1234);
         Bytes bytes(512);
         for (auto& b : bytes)
             b = static_cast<std::uint8_t>(random());
         bytes[0] = 0x42; // keep it from starting like a JPEG by chance
         return bytes;
     },
     "Not a JPEG file"},
    {"PngSignature",
     [] { return Bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0x0D, 'I', 'H', 'D', 'R'}; },
     "Not a JPEG file"},
    {"OnlyStartOfImage", [] { return Truncated(Baseline(), 2); }, "Premature end of JPEG file"},
    {"CutInsideTables", [] { return Truncated(Baseline(), FindMarker(Baseline(), 0xDB) + 10); },
     "Premature end of JPEG file"},
    {"CutBeforeImageData", [] { return Truncated(Baseline(), EntropyStart(Baseline())); },
     "Premature end of JPEG file"},
    {"CutInsideImageData",
     [] { return Truncated(Baseline(), (EntropyStart(Baseline()) + Baseline().size()) / 2); },
     "Premature end of JPEG file"},
    // Every pixel is there, only the end marker is missing: still a damaged file.
    {"CutBeforeEndMarker", [] { return Truncated(Baseline(), Baseline().size() - 2); },
     "Premature end of JPEG file"},
    {"ProgressiveCutAfterFirstScans", [] { return Truncated(Progressive(), Progressive().size() / 2); },
     "Premature end of JPEG file"},
    // A marker where image data should be: the decoder runs out of bits for the first block.
    {"EntropyDataCutByMarker",
     [] {
         Bytes jpeg = Baseline();
         const std::size_t at = EntropyStart(jpeg);
         jpeg[at] = 0xFF;
         jpeg[at + 1] = 0xD9;
         return jpeg;
     },
     "Corrupt JPEG data"},
    // Stuffed 0xFF bytes read as all ones, a bit pattern no Huffman table may use.
    {"EntropyDataGarbled",
     [] {
         Bytes jpeg = Baseline();
         for (std::size_t i = EntropyStart(jpeg); i + 4 <= jpeg.size(); i += 2) {
             jpeg[i] = 0xFF;
             jpeg[i + 1] = 0x00;
         }
         return jpeg;
     },
     "Corrupt JPEG data"},
    {"Claims60000x60000", [] { return WithSize(Baseline(), 60000, 60000); }, "too large"},
    {"ClaimsZeroHeight", [] { return WithSize(Baseline(), kWidth, 0); }, "Empty JPEG image"},
    {"TwelveBitSamples",
     [] {
         Bytes jpeg = Baseline();
         jpeg[FindMarker(jpeg, 0xC0) + 4] = 12;
         return jpeg;
     },
     "precision 12"},
};

class JpegDecodeBroken : public testing::TestWithParam<BrokenInput> {};

TEST_P(JpegDecodeBroken, ThrowsEJpegWithAMessageAndPrintsNothing)
{
    const BrokenInput& row = GetParam();
    const Bytes input = row.make();
    // A vector's data() may be null when it is empty; give the empty case a real pointer so it
    // is the size that is tested, the null pointer has its own test.
    const std::uint8_t dummy = 0;
    const std::uint8_t* data = input.empty() ? &dummy : input.data();
    testing::internal::CaptureStderr();
    try {
        comp::DecodeJpeg(data, input.size());
        ADD_FAILURE() << "decoded without an error";
    } catch (const comp::EJPEG& e) {
        EXPECT_NE(e.Message(), "");
        EXPECT_NE(e.Message().find(row.messagePart), std::string::npos) << e.Message();
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Inputs, JpegDecodeBroken, testing::ValuesIn(kBrokenInputs),
                         [](const testing::TestParamInfo<BrokenInput>& row) {
                             return std::string(row.param.name);
                         });

TEST(JpegDecode, NullPointerThrowsEJpeg)
{
    EXPECT_THROW(comp::DecodeJpeg(nullptr, 100), comp::EJPEG);
}

// The size guard must refuse exactly what would not fit, not a legitimate large photo: a header
// at the limit gets past it and fails only on its missing data.
TEST(JpegDecode, RefusesOnlyImagesAboveTheSizeLimit)
{
    constexpr int width = 4096;
    constexpr int heightAtLimit = static_cast<int>(comp::kJpegMaxRgbBytes / (width * 3));
    const auto messageFor = [](const Bytes& jpeg) {
        try {
            comp::DecodeJpeg(jpeg.data(), jpeg.size());
        } catch (const comp::EJPEG& e) {
            return e.Message();
        }
        return std::string("no error");
    };
    const std::string atLimit = messageFor(WithSize(Baseline(), width, heightAtLimit));
    EXPECT_EQ(atLimit.find("too large"), std::string::npos) << atLimit;
    EXPECT_NE(atLimit, "no error");
    const std::string aboveLimit = messageFor(WithSize(Baseline(), width, heightAtLimit + 1));
    EXPECT_NE(aboveLimit.find("too large"), std::string::npos) << aboveLimit;
}

} // namespace
