// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// JPEG fixtures for the decoder's tests and the form fuzzer, made with libjpeg's own compressor.
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace jpeg_tests {

using Bytes = std::vector<std::uint8_t>;

// The fixtures are encoded here with libjpeg's own compressor, so every test owns the bytes it
// checks and the expected colours are the ones that went in.
struct EncodeOptions {
    bool progressive = false;
    bool subsampleChroma = true; // 4:2:0 as cameras write it, which needs the upsampler
    int restartRows = 0;
};

inline Bytes Encode(int width, int height, int components, const Bytes& pixels, const EncodeOptions& options)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    if (components == 3 && !options.subsampleChroma) {
        cinfo.comp_info[0].h_samp_factor = 1;
        cinfo.comp_info[0].v_samp_factor = 1;
    }
    cinfo.restart_in_rows = options.restartRows;
    if (options.progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(components);
    while (cinfo.next_scanline < cinfo.image_height) {
        auto row = const_cast<JSAMPROW>(pixels.data() + cinfo.next_scanline * rowBytes);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    Bytes bytes(out, out + outSize);
    jpeg_destroy_compress(&cinfo);
    std::free(out);
    return bytes;
}

} // namespace jpeg_tests
