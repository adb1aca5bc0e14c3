// SPDX-License-Identifier: GPL-3.0-or-later
// Compares a window capture (binary PPM, as winprobe writes it) with a golden PNG, on the build
// machine, and writes the capture as PNG to look at.
//
//   rgb_pixcheck compare <capture.ppm> <golden.png> [capture.png]
//       prints "differing=<n> box=<l>,<t>,<r>,<b>"; exit 0 when every pixel is the same
//   rgb_pixcheck pixel <capture.ppm> <x> <y>     prints the pixel as RRGGBB
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Rgb {
    int width = 0, height = 0;
    std::vector<unsigned char> data; // 3 bytes a pixel
};

bool ReadPpm(const char* path, Rgb& out)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    if (!(in >> magic >> out.width >> out.height >> maxval) || magic != "P6" || maxval != 255 || out.width <= 0
        || out.height <= 0 || out.width > 10000 || out.height > 10000)
        return false;
    in.get();
    out.data.resize(static_cast<std::size_t>(out.width) * out.height * 3);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(out.data.data()), static_cast<std::streamsize>(out.data.size())));
}

bool ReadPng(const char* path, Rgb& out)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path))
        return false;
    image.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.data.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, out.data.data(), 0, nullptr) != 0;
}

bool WritePng(const char* path, const Rgb& img)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(img.width);
    image.height = static_cast<png_uint_32>(img.height);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path, 0, img.data.data(), 0, nullptr) != 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string cmd = argc > 1 ? argv[1] : "";
    Rgb capture;
    if ((cmd == "compare" && (argc == 4 || argc == 5)) || (cmd == "pixel" && argc == 5)) {
        if (!ReadPpm(argv[2], capture)) {
            std::fprintf(stderr, "rgb_pixcheck: cannot read %s\n", argv[2]);
            return 2;
        }
    } else {
        std::fprintf(stderr, "usage: rgb_pixcheck compare <capture.ppm> <golden.png> [out.png] | pixel <capture.ppm> <x> <y>\n");
        return 2;
    }
    if (cmd == "pixel") {
        const int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
        if (x < 0 || y < 0 || x >= capture.width || y >= capture.height)
            return 2;
        const unsigned char* p = &capture.data[(static_cast<std::size_t>(y) * capture.width + x) * 3];
        std::printf("%02X%02X%02X\n", p[0], p[1], p[2]);
        return 0;
    }
    if (argc == 5 && !WritePng(argv[4], capture))
        std::fprintf(stderr, "rgb_pixcheck: cannot write %s\n", argv[4]);
    Rgb golden;
    if (!ReadPng(argv[3], golden)) {
        std::fprintf(stderr, "rgb_pixcheck: cannot read %s\n", argv[3]);
        return 2;
    }
    if (golden.width != capture.width || golden.height != capture.height) {
        std::printf("size=%dx%d golden=%dx%d\n", capture.width, capture.height, golden.width, golden.height);
        return 1;
    }
    long differing = 0;
    int l = capture.width, t = capture.height, r = -1, b = -1;
    for (int y = 0; y < capture.height; ++y)
        for (int x = 0; x < capture.width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * capture.width + x) * 3;
            if (std::memcmp(&capture.data[i], &golden.data[i], 3) == 0)
                continue;
            ++differing;
            l = std::min(l, x);
            t = std::min(t, y);
            r = std::max(r, x + 1);
            b = std::max(b, y + 1);
        }
    std::printf("differing=%ld box=%d,%d,%d,%d\n", differing, differing ? l : 0, differing ? t : 0, differing ? r : 0,
                differing ? b : 0);
    return differing == 0 ? 0 : 1;
}
