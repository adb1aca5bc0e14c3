// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/jpeg/JpegDecoder.h"

#include "components/SysUtils.h"

#include <csetjmp>
#include <cstdlib>
#include <cstdio> // jpeglib.h uses FILE and size_t without including their headers
#include <string>

#include <jpeglib.h>

// libjpeg reports failures through callbacks that must not return. We leave it with longjmp, the
// only way out of its C frames that is defined (Debian builds it without -fexceptions, so a C++
// exception thrown through it would terminate the program). Everything libjpeg touches is plain
// data in a Decoder, the one setjmp sits in Guarded(), and the exceptions are thrown from
// DecodeJpeg() only, after libjpeg has been unwound and destroyed.

namespace comp {
namespace {

#ifndef _WIN32
// Every edition decodes with libjpeg's plain C code: the web and Windows builds have no SIMD, and
// the SIMD floating-point inverse DCT rounds up to 2 levels apart from the C one, so with it the
// desktop's pictures would differ from the other editions' by those levels. libjpeg-turbo reads
// this switch once, at its first decode; set before main() runs, while the process has one
// thread, and a value the user set wins. It costs about 1.6 ms of decoding, done off the GUI
// thread at start-up.
[[maybe_unused]] const bool kPlainCDecoding = ::setenv("JSIMD_FORCENONE", "1", 0) == 0;
#endif

struct ErrorManager {
    jpeg_error_mgr pub; // first member: libjpeg hands our callbacks a pointer to it
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

struct Decoder {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    const std::uint8_t* input;
    std::size_t inputSize;
    std::uint8_t* pixels; // the caller's buffer: output_height rows of rowBytes
    std::size_t rowBytes;
};

extern "C" {

static void OnError(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Level -1 is a corrupt-data warning after which libjpeg carries on and paints the missing part
// grey: a damaged picture would look like a deliberate one, so the first warning fails the
// decode. Level >= 1 are trace messages, of no use to the user.
static void OnMessage(j_common_ptr cinfo, int msgLevel)
{
    if (msgLevel < 0)
        OnError(cinfo);
}

} // extern "C"

void SetMessage(Decoder& d, const char* text)
{
    std::snprintf(d.err.message, sizeof d.err.message, "%s", text);
}

using Step = bool (*)(Decoder&);

// The only setjmp. It has no locals on purpose: their values would be indeterminate after the
// longjmp, and a C++ object here would be skipped without its destructor. The steps it runs
// hold nothing but plain data for the same reason. False means d.err.message says why.
bool Guarded(Decoder& d, Step step)
{
    if (setjmp(d.err.jump) != 0)
        return false;
    return step(d);
}

bool Open(Decoder& d)
{
    jpeg_create_decompress(&d.cinfo);
    jpeg_mem_src(&d.cinfo, d.input, static_cast<unsigned long>(d.inputSize));
    jpeg_read_header(&d.cinfo, TRUE); // with TRUE it fails rather than return "no image"
    d.cinfo.scale_num = 1;
    d.cinfo.scale_denom = 1;
    d.cinfo.out_color_space = JCS_RGB; // greyscale is expanded to R = G = B by libjpeg
    d.cinfo.dct_method = JDCT_FLOAT;
    d.cinfo.do_fancy_upsampling = TRUE;
    jpeg_calc_output_dimensions(&d.cinfo); // so the size is known before anything is allocated
    return true;
}

bool Decode(Decoder& d)
{
    jpeg_start_decompress(&d.cinfo);
    // The rows go straight into the caller's buffer, which was sized from the dimensions
    // computed in Open(); should libjpeg ever disagree, stop rather than write past it.
    if (std::size_t{d.cinfo.output_width} * 3 != d.rowBytes || d.cinfo.output_components != 3) {
        SetMessage(d, "JPEG decoder changed the output format while starting");
        return false;
    }
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        JSAMPROW row = d.pixels + std::size_t{d.cinfo.output_scanline} * d.rowBytes;
        // A memory source never suspends; a zero here would otherwise loop forever.
        if (jpeg_read_scanlines(&d.cinfo, &row, 1) != 1) {
            SetMessage(d, "JPEG decoder stopped before the last row");
            return false;
        }
    }
    // Reads on to the end marker, so damage after the last row is reported too.
    jpeg_finish_decompress(&d.cinfo);
    return true;
}

// Releases all of libjpeg's memory on every way out of DecodeJpeg, a failed allocation of the
// pixel buffer included. jpeg_destroy_decompress does nothing on a struct that was never
// created (it is value-initialised) or was destroyed already.
struct DecoderOwner {
    Decoder d{};
    DecoderOwner() = default;
    DecoderOwner(const DecoderOwner&) = delete;
    DecoderOwner& operator=(const DecoderOwner&) = delete;
    ~DecoderOwner() { jpeg_destroy_decompress(&d.cinfo); }

    [[noreturn]] void Fail(std::string message)
    {
        jpeg_destroy_decompress(&d.cinfo);
        throw EJPEG(std::move(message));
    }
};

} // namespace

DecodedImage DecodeJpeg(const std::uint8_t* data, std::size_t size)
{
    if (data == nullptr || size == 0)
        throw EJPEG("Empty JPEG data");

    DecoderOwner owner;
    Decoder& d = owner.d;
    d.cinfo.err = jpeg_std_error(&d.err.pub);
    d.err.pub.error_exit = OnError;
    d.err.pub.emit_message = OnMessage;
    d.input = data;
    d.inputSize = size;

    if (!Guarded(d, Open))
        owner.Fail(d.err.message);

    const std::uint64_t width = d.cinfo.output_width;
    const std::uint64_t height = d.cinfo.output_height;
    if (d.cinfo.out_color_components != 3)
        owner.Fail("JPEG decoder did not select RGB output");
    // Both are at most 65500, so the product cannot overflow 64 bits.
    if (width * height * 3 > kJpegMaxRgbBytes)
        owner.Fail("JPEG image too large (" + std::to_string(width) + " x " + std::to_string(height) +
                   " pixels)");

    DecodedImage image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.rgb.resize(static_cast<std::size_t>(width * height * 3));
    d.pixels = image.rgb.data();
    d.rowBytes = static_cast<std::size_t>(width * 3);

    if (!Guarded(d, Decode))
        owner.Fail(d.err.message);
    return image;
}

} // namespace comp
