// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A 32-bit image every host shows as it is: one pixel a word, 0xFFRRGGBB (the layout of
// QImage::Format_RGB32 and of a 32-bit top-down Windows DIB), rows top to bottom, no padding.
#include <cstdint>
#include <utility>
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
    // A copy owns its pixels, whatever the original shows.
    Framebuffer(const Framebuffer& other) { *this = other; }
    Framebuffer& operator=(const Framebuffer& other)
    {
        if (this != &other) {
            width_ = other.width_;
            height_ = other.height_;
            pixels_.assign(other.Data(), other.Data() + other.Size());
            data_ = pixels_.data();
        }
        return *this;
    }
    // A move keeps showing what the original showed.
    Framebuffer(Framebuffer&& other) noexcept { *this = std::move(other); }
    Framebuffer& operator=(Framebuffer&& other) noexcept
    {
        if (this != &other) {
            const bool wrapped = other.Wrapped();
            width_ = other.width_;
            height_ = other.height_;
            pixels_ = std::move(other.pixels_);
            data_ = wrapped ? other.data_ : pixels_.data();
            other.width_ = other.height_ = 0;
            other.pixels_.clear();
            other.data_ = other.pixels_.data();
        }
        return *this;
    }

    void Resize(int width, int height)
    {
        width_ = width > 0 ? width : 0;
        height_ = height > 0 ? height : 0;
        pixels_.assign(Size(), 0xFF000000u);
        data_ = pixels_.data();
    }
    // Shows the caller's pixels (width * height words in this layout, which must outlive their
    // use here) instead of its own, which are freed: a host paints straight into its window
    // system's image. Resize() or Own() take storage of its own again.
    void Wrap(Pixel* pixels, int width, int height)
    {
        width_ = width > 0 ? width : 0;
        height_ = height > 0 ? height : 0;
        std::vector<Pixel>().swap(pixels_);
        data_ = pixels;
    }
    bool Wrapped() const { return data_ != pixels_.data(); }
    // Copies the shown pixels into storage of its own (before the caller's go away).
    void Own()
    {
        if (!Wrapped())
            return;
        pixels_.assign(data_, data_ + Size());
        data_ = pixels_.data();
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    Pixel* Row(int y) { return data_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_); }
    const Pixel* Row(int y) const { return data_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_); }
    Pixel* Data() { return data_; }
    const Pixel* Data() const { return data_; }
    Pixel At(int x, int y) const { return Row(y)[x]; }

private:
    std::size_t Size() const { return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_); }

    int width_ = 0, height_ = 0;
    std::vector<Pixel> pixels_;
    Pixel* data_ = nullptr;
};

} // namespace render
