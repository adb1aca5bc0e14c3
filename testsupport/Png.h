// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Framebuffers to and from PNG files (libpng), for the golden images. Inline, so that only a
// program that includes it needs libpng (the Wine tests' pixel comparer is built for the build
// machine from this header alone).
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "render/Framebuffer.h"

namespace golden {

// Reads an 8-bit RGB(A) PNG; false with `error` set when the file is missing or not a PNG.
inline bool ReadPng(const std::string& path, render::Framebuffer& out, std::string& error)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = path + ": " + image.message;
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        error = path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    out.Resize(static_cast<int>(image.width), static_cast<int>(image.height));
    const png_byte* p = rgb.data();
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x, p += 3)
            out.Row(y)[x] = render::MakePixel(p[0], p[1], p[2]);
    return true;
}

// Writes the framebuffer as an 8-bit RGB PNG; false with `error` set on failure.
inline bool WritePng(const std::string& path, const render::Framebuffer& fb, std::string& error)
{
    std::vector<png_byte> rgb;
    rgb.reserve(static_cast<std::size_t>(fb.Width()) * static_cast<std::size_t>(fb.Height()) * 3);
    for (int y = 0; y < fb.Height(); ++y)
        for (int x = 0; x < fb.Width(); ++x) {
            const render::Pixel px = fb.At(x, y);
            rgb.push_back(static_cast<png_byte>(px >> 16));
            rgb.push_back(static_cast<png_byte>(px >> 8));
            rgb.push_back(static_cast<png_byte>(px));
        }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(fb.Width());
    image.height = static_cast<png_uint_32>(fb.Height());
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) {
        error = path + ": " + image.message;
        return false;
    }
    return true;
}

} // namespace golden
