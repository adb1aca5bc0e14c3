// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures decoded ahead on a thread of their own: handed over once, only for the very bytes
// they were decoded from, never after a failed decode, and with the pixels a decode here gives.
#include "components/jpeg/JpegDecodeAhead.h"

#include "JpegFixtures.h"
#include "components/Graphics.h"
#include "components/SysUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

namespace {

using jpeg_tests::Bytes;

// A picture of one colour with a gradient across it, so that two of them differ everywhere.
Bytes Picture(int width, int height, std::uint8_t tint)
{
    Bytes pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            pixels.push_back(tint);
            pixels.push_back(static_cast<std::uint8_t>(x * 255 / width));
            pixels.push_back(static_cast<std::uint8_t>(y * 255 / height));
        }
    return jpeg_tests::Encode(width, height, 3, pixels, {});
}

const Bytes& Monitor()
{
    static const Bytes bytes = Picture(67, 41, 30);
    return bytes;
}

const Bytes& Magnifier()
{
    static const Bytes bytes = Picture(40, 53, 220);
    return bytes;
}

// Cut short in its entropy data: libjpeg only warns, which the decoder takes as a failure.
Bytes Corrupt(Bytes b)
{
    b.resize(b.size() * 3 / 4);
    return b;
}

void ExpectSameImage(const comp::DecodedImage& got, const Bytes& from)
{
    const comp::DecodedImage want = comp::DecodeJpeg(from.data(), from.size());
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
    EXPECT_TRUE(got.rgb == want.rgb) << "the pixels differ from a decode on this thread";
}

TEST(JpegDecodeAhead, HandsEachPictureOverOnceWithThePixelsOfADecodeHere)
{
    const unsigned before = comp::JpegDecodeAhead::DecodeCount();
    comp::JpegDecodeAhead ahead({Monitor(), Magnifier()});
    // Asked in the other order than given.
    std::optional<comp::DecodedImage> magnifier = ahead.Take(Magnifier().data(), Magnifier().size());
    ASSERT_TRUE(magnifier);
    ExpectSameImage(*magnifier, Magnifier());
    std::optional<comp::DecodedImage> monitor = ahead.Take(Monitor().data(), Monitor().size());
    ASSERT_TRUE(monitor);
    ExpectSameImage(*monitor, Monitor());
    EXPECT_FALSE(ahead.Take(Monitor().data(), Monitor().size())) << "a picture is handed over once";
    EXPECT_EQ(comp::JpegDecodeAhead::DecodeCount() - before, 2u);
}

TEST(JpegDecodeAhead, FetchesThePicturesOnItsOwnThreadToo)
{
    std::thread::id fetchedOn;
    comp::JpegDecodeAhead ahead([&fetchedOn] {
        fetchedOn = std::this_thread::get_id();
        return comp::JpegDecodeAhead::Pictures{Monitor()};
    });
    std::optional<comp::DecodedImage> monitor = ahead.Take(Monitor().data(), Monitor().size());
    ASSERT_TRUE(monitor);
    ExpectSameImage(*monitor, Monitor());
    EXPECT_NE(fetchedOn, std::this_thread::get_id());
    EXPECT_NE(fetchedOn, std::thread::id());
}

TEST(JpegDecodeAhead, AFetchThatThrowsLeavesNothingAhead)
{
    comp::JpegDecodeAhead ahead([]() -> comp::JpegDecodeAhead::Pictures { throw comp::EReadError("no such resource"); });
    EXPECT_FALSE(ahead.Take(Monitor().data(), Monitor().size()));
}

struct NotTakenCase {
    const char* name;
    std::function<std::vector<Bytes>()> given;
    std::function<Bytes()> asked;
};

class JpegDecodeAheadRefuses : public testing::TestWithParam<NotTakenCase> {};

TEST_P(JpegDecodeAheadRefuses, GivesNothingSoThePictureIsDecodedWhereAsked)
{
    comp::JpegDecodeAhead ahead(GetParam().given());
    const Bytes asked = GetParam().asked();
    EXPECT_FALSE(ahead.Take(asked.data(), asked.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JpegDecodeAheadRefuses,
    testing::Values(
        NotTakenCase{"nothing_given", [] { return std::vector<Bytes>{}; }, [] { return Monitor(); }},
        NotTakenCase{"one_byte_differs", [] { return std::vector<Bytes>{Monitor()}; },
                     [] {
                         Bytes b = Monitor();
                         b[b.size() / 2] ^= 1;
                         return b;
                     }},
        NotTakenCase{"a_prefix_of_a_given_picture", [] { return std::vector<Bytes>{Monitor()}; },
                     [] { return Bytes(Monitor().begin(), Monitor().begin() + static_cast<long>(Monitor().size() - 2)); }},
        NotTakenCase{"its_decode_failed", [] { return std::vector<Bytes>{Corrupt(Monitor())}; }, [] { return Corrupt(Monitor()); }},
        NotTakenCase{"not_a_jpeg_at_all", [] { return std::vector<Bytes>{Bytes{'G', 'I', 'F'}}; }, [] { return Bytes{'G', 'I', 'F'}; }},
        NotTakenCase{"empty", [] { return std::vector<Bytes>{Bytes{}}; }, [] { return Bytes{}; }}),
    [](const auto& row) { return std::string(row.param.name); });

// TJPEGImage takes the picture decoded ahead, and only a good one: a damaged picture is decoded
// again where it is loaded and fails there with the message it has without decoding ahead.
TEST(JpegDecodeAhead, LoadingAPictureTakesItOrDecodesItAgain)
{
    const Bytes damaged = Corrupt(Magnifier());
    std::string plainMessage;
    try {
        comp::TJPEGImage().LoadFromMemory(damaged.data(), damaged.size());
        FAIL() << "the damaged picture decoded";
    } catch (const comp::EJPEG& e) {
        plainMessage = e.Message();
    }

    const unsigned before = comp::TJPEGImage::DecodeCount();
    comp::JpegDecodeAhead ahead({Monitor(), damaged});
    ASSERT_EQ(comp::JpegDecodeAhead::Current(), &ahead);
    comp::TJPEGImage monitor;
    monitor.LoadFromMemory(Monitor().data(), Monitor().size());
    ExpectSameImage(monitor.Image(), Monitor());
    EXPECT_EQ(comp::TJPEGImage::DecodeCount(), before + 1) << "decoded ahead, not again here";
    try {
        comp::TJPEGImage().LoadFromMemory(damaged.data(), damaged.size());
        FAIL() << "the damaged picture decoded";
    } catch (const comp::EJPEG& e) {
        EXPECT_EQ(e.Message(), plainMessage);
    }
    // The same bytes once more: nothing is left ahead, so they are decoded here.
    comp::TJPEGImage again;
    again.LoadFromMemory(Monitor().data(), Monitor().size());
    ExpectSameImage(again.Image(), Monitor());
    EXPECT_EQ(comp::TJPEGImage::DecodeCount(), before + 2);
}

TEST(JpegDecodeAhead, TheFirstAliveIsTheOneConsultedAndNoneAfterwards)
{
    EXPECT_EQ(comp::JpegDecodeAhead::Current(), nullptr);
    {
        comp::JpegDecodeAhead first({Monitor()});
        {
            comp::JpegDecodeAhead second({Magnifier()});
            EXPECT_EQ(comp::JpegDecodeAhead::Current(), &first);
            EXPECT_TRUE(second.Take(Magnifier().data(), Magnifier().size())) << "still usable directly";
        }
        EXPECT_EQ(comp::JpegDecodeAhead::Current(), &first);
        // Never taken: the destructor waits for the thread and drops the image.
    }
    EXPECT_EQ(comp::JpegDecodeAhead::Current(), nullptr);
}

} // namespace
