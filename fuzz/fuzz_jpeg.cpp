// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the JPEG loader as the form reader uses it: TJPEGImage::LoadFromMemory, which decodes
// through DecodeJpeg once, at load time.
//
// A refusal must be EJPEG; anything else escaping (std::bad_alloc included), a crash, a leak, a
// hang or a sanitizer report is a finding, and so is a decoded image whose size and pixel buffer
// disagree or that got past the size guard.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "components/Graphics.h"
#include "components/SysUtils.h"
#include "components/jpeg/JpegDecoder.h"

namespace {

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_jpeg: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    comp::TJPEGImage picture;
    try {
        picture.LoadFromMemory(data, size);
    } catch (const comp::EJPEG& e) {
        Check(!e.Message().empty(), "EJPEG without a message");
        Check(picture.Empty(), "a refused picture kept pixels");
        return 0;
    }
    const comp::DecodedImage& image = picture.Image();
    Check(image.width > 0 && image.height > 0, "a decoded image has no pixels");
    const std::size_t bytes = std::size_t(image.width) * std::size_t(image.height) * 3;
    Check(bytes <= comp::kJpegMaxRgbBytes, "a decoded image exceeds the size guard");
    Check(image.rgb.size() == bytes, "the pixel buffer does not match the image size");
    return 0;
}
