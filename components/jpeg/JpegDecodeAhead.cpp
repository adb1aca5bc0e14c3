// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/jpeg/JpegDecodeAhead.h"

#include <algorithm>

namespace comp {

namespace {

JpegDecodeAhead* current = nullptr;
std::atomic<unsigned> decodes{0};

} // namespace

JpegDecodeAhead::JpegDecodeAhead(Pictures pictures)
    : JpegDecodeAhead([p = std::move(pictures)]() mutable { return std::move(p); })
{
}

JpegDecodeAhead::JpegDecodeAhead(std::function<Pictures()> fetch)
{
    if (!current)
        current = this;
    // Until the join, pictures_ belongs to the thread; Take() reads it only after.
    thread_ = std::thread([this, fetch = std::move(fetch)] {
        try {
            for (auto& bytes : fetch())
                pictures_.push_back(Picture{std::move(bytes), std::nullopt});
        } catch (...) {
            pictures_.clear();
            return;
        }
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
