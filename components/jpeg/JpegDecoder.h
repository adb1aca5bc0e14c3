// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// JPEG decoding for the component layer, on libjpeg. Plain C++: callers turn the pixels into
// whatever image type they need.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace comp {

struct DecodedImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb; // 3 bytes per pixel (R, G, B), rows top to bottom, no padding
};

// Largest pixel buffer DecodeJpeg agrees to allocate. A header is only a few bytes, so a hostile
// or damaged file can claim 65500 x 65500 pixels; such images are refused before any allocation.
inline constexpr std::size_t kJpegMaxRgbBytes = std::size_t{64} * 1024 * 1024;

// Decodes a whole baseline or progressive JPEG held in memory, at full size, in colour
// (greyscale pictures come back with R = G = B).
// Throws EJPEG carrying libjpeg's own message on any error or corrupt-data warning, and
// "JPEG image too large" when width * height * 3 would exceed kJpegMaxRgbBytes.
DecodedImage DecodeJpeg(const std::uint8_t* data, std::size_t size);

} // namespace comp
