// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/jpeg/JpegDecodeAhead.h"

#include <algorithm>

namespace comp {

namespace {

JpegDecodeAhead* current = nullptr;
std::atomic<unsigned> decodes{0};

} // namespace

JpegDecodeAhead::JpegDecodeAhead(std::vector<std::vector<std::uint8_t>> pictures)
{
    for (auto& bytes : pictures)
        pictures_.push_back(Picture{std::move(bytes), std::nullopt});
    if (!current)
        current = this;
    if (pictures_.empty())
        return;
    // The thread owns nothing: it writes each picture's image slot, read only after the join.
    thread_ = std::thread([this] {
        for (Picture& p : pictures_) {
            try {
                p.image = DecodeJpeg(p.bytes.data(), p.bytes.size());
                ++decodes;
            } catch (...) {
                // Decoded again where it is used, which reports the error in its context.
            }
        }
    });
}

JpegDecodeAhead::~JpegDecodeAhead()
{
    Join();
    if (current == this)
        current = nullptr;
}

void JpegDecodeAhead::Join()
{
    if (thread_.joinable())
        thread_.join();
}

std::optional<DecodedImage> JpegDecodeAhead::Take(const std::uint8_t* data, std::size_t size)
{
    Join();
    for (Picture& p : pictures_) {
        if (p.image && p.bytes.size() == size && (size == 0 || std::equal(p.bytes.begin(), p.bytes.end(), data))) {
            std::optional<DecodedImage> image = std::move(p.image);
            p.image.reset();
            p.bytes = {};
            return image;
        }
    }
    return std::nullopt;
}

JpegDecodeAhead* JpegDecodeAhead::Current() { return current; }

unsigned JpegDecodeAhead::DecodeCount() { return decodes; }

} // namespace comp
