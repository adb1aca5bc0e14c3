// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the form-description reader the way start-up uses it: the text is read into the main
// window's class on the headless platform and, when it loads, scaled for a denser screen. The
// same text is also read into a form that requires no components, so inputs far from Form1.frm
// still get past the field check and reach every component's Loaded().
//
// Any refusal must be one of our exceptions (EReadError, or EJPEG for a picture); anything else
// escaping - std::bad_alloc included - a crash, a leak or a sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "components/FormReader.h"
#include "logic/Unit1.h"
#include "testsupport/JpegFixtures.h"

namespace {

const std::vector<std::uint8_t>& Picture()
{
    // A 2 x 2 colour JPEG encoded once with libjpeg, so the picture path decodes real data
    // without the fuzzer having to produce a JPEG inside the text.
    static const jpeg_tests::Bytes bytes =
        jpeg_tests::Encode(2, 2, 3, {255, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0, 255}, {});
    return bytes;
}

// Behaves like the program's embedded resources: our two picture names give a picture, any
// other name is refused with EReadError.
std::vector<std::uint8_t> Resources(const std::string& name)
{
    if (name == "monitor.jpg" || name == "magnifier.jpg")
        return Picture();
    throw comp::EReadError("embedded resource " + name + " is missing");
}

// Accepts the main window's handler names (as no-ops) but asks for no component.
class TLooseForm : public comp::TForm {
public:
    TLooseForm() : TForm(nullptr)
    {
        for (const char* name : {"ScrollBar1Change", "ScrollBar2Change", "ScrollBar3Change", "Button1Click",
                                 "CheckBox1Click", "CheckBox2Click", "CheckBox3Click", "CheckBox4Click",
                                 "Timer1Timer", "Timer2Timer", "Timer3Timer", "Timer4Timer"})
            RegisterMethod(name, [](comp::TObject*) {});
    }
    const char* ClassName() const override { return "TForm1"; }
};

int MeasureZero(const comp::TFont& font) { return comp::CurrentPlatform().MeasureText(font, "0").cy; }

template <class Form>
void ReadAndScale(Form& form, const std::string& text)
{
    try {
        comp::ReadForm(form, text, Resources);
        form.ScaleForScreen(144, MeasureZero);
    } catch (const comp::Exception&) {
        // Refused with our own error: the expected outcome for most inputs.
    }
}

comp::HeadlessPlatform platform;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    comp::SetPlatform(&platform);
    Picture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        TForm1 form(nullptr);
        ReadAndScale(form, text);
    }
    {
        TLooseForm form;
        ReadAndScale(form, text);
    }
    platform.exceptionsShown.clear();
    return 0;
}
