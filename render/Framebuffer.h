// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A 32-bit image every host shows as it is: one pixel a word, 0xFFRRGGBB (the layout of
// QImage::Format_RGB32 and of a 32-bit top-down Windows DIB), rows top to bottom, no padding.
#include <cstdint>
#include <vector>

namespace render {

using Pixel = std::uint32_t;

constexpr Pixel MakePixel(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return 0xFF000000u | (Pixel(r) << 16) | (Pixel(g) << 8) | Pixel(b);
}

class Framebuffer {
public:
    Framebuffer() = default;
    Framebuffer(int width, int height) { Resize(width, height); }

    void Resize(int width, int height)
    {
        width_ = width > 0 ? width : 0;
        height_ = height > 0 ? height : 0;
        pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0xFF000000u);
    }
    int Width() const { return width_; }
    int Height() const { return height_; }
    Pixel* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_); }
    const Pixel* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_); }
    Pixel* Data() { return pixels_.data(); }
    const Pixel* Data() const { return pixels_.data(); }
    Pixel At(int x, int y) const { return Row(y)[x]; }

private:
    int width_ = 0, height_ = 0;
    std::vector<Pixel> pixels_;
};

} // namespace render
