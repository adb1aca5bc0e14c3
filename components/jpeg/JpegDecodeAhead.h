// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures decoded ahead of their use, on a thread of their own, while the caller gets on with
// the rest of its start-up. TJPEGImage::LoadFromMemory takes a picture from here when its bytes
// are the same; anything else, a failed decode included, is decoded where it is asked for, so its
// errors come out at the same place as without this.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "components/jpeg/JpegDecoder.h"

namespace comp {

class JpegDecodeAhead {
public:
    using Pictures = std::vector<std::vector<std::uint8_t>>;
    // Starts one thread that decodes the pictures in turn and then ends. While this object lives
    // it is the one TJPEGImage consults (the first of several alive at once).
    explicit JpegDecodeAhead(Pictures pictures);
    // The same, with the pictures fetched by `fetch` on that thread first, so that reading them
    // costs the caller nothing either. What `fetch` throws is dropped: no picture is decoded ahead.
    explicit JpegDecodeAhead(std::function<Pictures()> fetch);
    ~JpegDecodeAhead(); // waits for the thread; what nobody took is dropped
    JpegDecodeAhead(const JpegDecodeAhead&) = delete;
    JpegDecodeAhead& operator=(const JpegDecodeAhead&) = delete;

    // The first call waits for the thread to end (so no picture is ever decoded on two threads
    // at once). Then: the image decoded from bytes equal to data[0, size), handed over once; none
    // when no such picture was given or its decode failed.
    std::optional<DecodedImage> Take(const std::uint8_t* data, std::size_t size);

    static JpegDecodeAhead* Current();
    // Decodes this class has made in this process, on its thread.
    static unsigned DecodeCount();

private:
    struct Picture {
        std::vector<std::uint8_t> bytes;
        std::optional<DecodedImage> image; // empty when the decode failed or was taken
    };
    void Join();

    std::vector<Picture> pictures_;
    std::thread thread_;
};

} // namespace comp
