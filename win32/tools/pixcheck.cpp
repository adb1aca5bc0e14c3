// SPDX-License-Identifier: GPL-3.0-or-later
// Compares a window capture (binary PPM, as winprobe writes it) with a golden PNG, on the build
// machine, and writes the capture as PNG to look at.
//
//   rgb_pixcheck compare <capture.ppm> <golden.png> [capture.png]
//       prints "differing=<n> box=<l>,<t>,<r>,<b>"; exit 0 when every pixel is the same
//   rgb_pixcheck pixel <capture.ppm> <x> <y>     prints the pixel as RRGGBB
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "render/Framebuffer.h"
#include "testsupport/Png.h"

namespace {

bool ReadPpm(const char* path, render::Framebuffer& out)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maxval = 0;
    if (!(in >> magic >> width >> height >> maxval) || magic != "P6" || maxval != 255 || width <= 0 || height <= 0
        || width > 10000 || height > 10000)
        return false;
    in.get();
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
    if (!in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size())))
        return false;
    out.Resize(width, height);
    const unsigned char* p = rgb.data();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, p += 3)
            out.Row(y)[x] = render::MakePixel(p[0], p[1], p[2]);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string cmd = argc > 1 ? argv[1] : "";
    render::Framebuffer capture;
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
        if (x < 0 || y < 0 || x >= capture.Width() || y >= capture.Height())
            return 2;
        std::printf("%06X\n", static_cast<unsigned>(capture.Row(y)[x] & 0xFFFFFFu));
        return 0;
    }
    std::string error;
    if (argc == 5 && !golden::WritePng(argv[4], capture, error))
        std::fprintf(stderr, "rgb_pixcheck: cannot write %s\n", error.c_str());
    render::Framebuffer want;
    if (!golden::ReadPng(argv[3], want, error)) {
        std::fprintf(stderr, "rgb_pixcheck: cannot read %s\n", error.c_str());
        return 2;
    }
    if (want.Width() != capture.Width() || want.Height() != capture.Height()) {
        std::printf("size=%dx%d golden=%dx%d\n", capture.Width(), capture.Height(), want.Width(), want.Height());
        return 1;
    }
    long differing = 0;
    int l = capture.Width(), t = capture.Height(), r = -1, b = -1;
    for (int y = 0; y < capture.Height(); ++y)
        for (int x = 0; x < capture.Width(); ++x) {
            if (capture.Row(y)[x] == want.Row(y)[x])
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
