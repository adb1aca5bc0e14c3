// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the program's icon resource from the committed picture, at build time, on the build
// machine: a palette PNG of at most 256 colours becomes an .ico holding that one image in
// 256 colours (8 bits a pixel and its palette, plus the one-bit mask of its transparent pixels).
//
//   rgb_icotool <picture.png> <icon.ico>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

void Put16(std::vector<std::uint8_t>& out, unsigned v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

int Fail(const char* what, const char* detail)
{
    std::fprintf(stderr, "rgb_icotool: %s%s%s\n", what, detail ? ": " : "", detail ? detail : "");
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return Fail("usage: rgb_icotool <picture.png> <icon.ico>", nullptr);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, argv[1]))
        return Fail("cannot read the picture", image.message);
    if (image.width == 0 || image.height == 0 || image.width > 256 || image.height > 256) {
        png_image_free(&image);
        return Fail("an icon is at most 256 x 256 pixels", argv[1]);
    }
    // Palette indices with an RGBA palette; libpng keeps a palette picture's own palette.
    image.format = PNG_FORMAT_RGBA_COLORMAP;
    const unsigned w = image.width, h = image.height;
    std::vector<std::uint8_t> index(static_cast<std::size_t>(w) * h);
    std::vector<std::uint8_t> palette(256 * 4, 0);
    if (!png_image_finish_read(&image, nullptr, index.data(), static_cast<png_int_32>(w), palette.data()))
        return Fail("cannot decode the picture", image.message);
    const unsigned colours = image.colormap_entries;
    if (colours == 0 || colours > 256)
        return Fail("the picture needs more than 256 colours", argv[1]);

    // The image: a bitmap header whose height counts the colour rows and the mask rows, the
    // palette as blue, green, red, 0, then both bitmaps bottom row first, rows padded to 4 bytes.
    const unsigned colourStride = (w + 3) & ~3u;
    const unsigned maskStride = ((w + 31) / 32) * 4;
    std::vector<std::uint8_t> dib;
    Put32(dib, 40);
    Put32(dib, w);
    Put32(dib, h * 2);
    Put16(dib, 1);
    Put16(dib, 8);
    Put32(dib, 0);
    Put32(dib, (colourStride + maskStride) * h);
    Put32(dib, 0);
    Put32(dib, 0);
    Put32(dib, 256);
    Put32(dib, 0);
    for (unsigned i = 0; i < 256; ++i) {
        const std::uint8_t* p = &palette[i * 4];
        const bool clear = i >= colours || p[3] < 128;
        // A transparent pixel's colour bits are 0 so that the mask alone decides what shows.
        dib.push_back(clear ? 0 : p[2]);
        dib.push_back(clear ? 0 : p[1]);
        dib.push_back(clear ? 0 : p[0]);
        dib.push_back(0);
    }
    for (unsigned y = h; y-- > 0;) {
        for (unsigned x = 0; x < colourStride; ++x)
            dib.push_back(x < w ? index[y * w + x] : 0);
    }
    for (unsigned y = h; y-- > 0;) {
        std::vector<std::uint8_t> row(maskStride, 0);
        for (unsigned x = 0; x < w; ++x)
            if (palette[index[y * w + x] * 4 + 3] < 128)
                row[x / 8] = static_cast<std::uint8_t>(row[x / 8] | (0x80 >> (x % 8)));
        dib.insert(dib.end(), row.begin(), row.end());
    }

    std::vector<std::uint8_t> ico;
    Put16(ico, 0);
    Put16(ico, 1); // an icon
    Put16(ico, 1); // one image
    ico.push_back(static_cast<std::uint8_t>(w == 256 ? 0 : w));
    ico.push_back(static_cast<std::uint8_t>(h == 256 ? 0 : h));
    ico.push_back(0); // 256 colours
    ico.push_back(0);
    Put16(ico, 1);
    Put16(ico, 8);
    Put32(ico, static_cast<std::uint32_t>(dib.size()));
    Put32(ico, 6 + 16);
    ico.insert(ico.end(), dib.begin(), dib.end());

    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(ico.data()), static_cast<std::streamsize>(ico.size()));
    if (!out)
        return Fail("cannot write", argv[2]);
    return 0;
}
