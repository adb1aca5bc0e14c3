// SPDX-License-Identifier: GPL-3.0-or-later
// Reading form descriptions: what a well-formed text builds, and how each kind of mistake is
// refused with an EReadError naming the line, the component and the property.
#include <cctype>
#include <functional>

#include "ComponentFixture.h"
#include "components/FormReader.h"
#include "testsupport/HeadlessForm.h"

using namespace comp;
using namespace component_tests;

namespace {

using component_tests::PrintTo;

class Reader : public Headless {
protected:
    Reader() { form->RegisterMethod("BarChange", [this](TObject*) { log.push_back("BarChange"); }); }
    void Read(const std::string& text, const ResourceLoader& resources = {}) { ReadForm(*form, text, resources); }
};

TEST_F(Reader, WellFormedTextBuildsTheComponentsInOrder)
{
    Read("object Form: TTestForm\n"
         "  Caption = 'It''s RGB'\n"
         "  // a comment line\n"
         "\n"
         "  object Label1: TLabel\n"
         "    Caption = 'Красный'\n"
         "    Color = clRed\n"
         "  end\n"
         "  object Bar: TScrollBar\n"
         "    Max = 255\n"
         "    Position = 7\n"
         "    OnChange = BarChange\n"
         "  end\n"
         "end\n");
    EXPECT_EQ(form->Name(), "Form");
    EXPECT_EQ(form->Caption(), "It's RGB");
    ASSERT_EQ(form->Components().size(), 2u);
    auto* label = dynamic_cast<TLabel*>(form->Components()[0]);
    auto* bar = dynamic_cast<TScrollBar*>(form->Components()[1]);
    ASSERT_TRUE(label && bar);
    EXPECT_EQ(label->Name(), "Label1");
    EXPECT_EQ(label->Caption(), "Красный");
    EXPECT_EQ(label->Color(), clRed);
    EXPECT_EQ(bar->Position(), 7);
    bar->SetPosition(8);
    EXPECT_EQ(TakeLog(), Log{"BarChange"});
}

struct ErrorCase {
    const char* name;
    const char* text;
    int line;
    const char* component;
    const char* property; // nullptr: the message must name no property
    const char* why;      // a part of the reason
};

class ReadError : public Reader, public testing::WithParamInterface<ErrorCase> {};

// "line 3" but not "line 30".
bool NamesLine(const std::string& message, int line)
{
    const std::string needle = "line " + std::to_string(line);
    for (std::size_t at = message.find(needle); at != std::string::npos; at = message.find(needle, at + 1)) {
        const std::size_t end = at + needle.size();
        if (end == message.size() || !std::isdigit(static_cast<unsigned char>(message[end])))
            return true;
    }
    return false;
}

TEST_P(ReadError, NamesTheLineTheComponentAndTheProperty)
{
    const ErrorCase& c = GetParam();
    try {
        Read(c.text);
        FAIL() << "read without error";
    } catch (const EReadError& e) {
        const std::string m = e.Message();
        EXPECT_TRUE(NamesLine(m, c.line)) << m;
        EXPECT_NE(m.find(std::string("component ") + c.component), std::string::npos) << m;
        if (c.property)
            EXPECT_NE(m.find(std::string("property ") + c.property), std::string::npos) << m;
        else
            EXPECT_EQ(m.find("property"), std::string::npos) << m;
        EXPECT_NE(m.find(c.why), std::string::npos) << m;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Mistakes, ReadError,
    testing::Values(
        ErrorCase{"unknown_class", "object Form: TTestForm\n  object Thing: TWidget\n  end\nend\n", 2, "Thing",
                  nullptr, "TWidget"},
        ErrorCase{"unknown_property",
                  "object Form: TTestForm\n  object Label1: TLabel\n    Caption = 'x'\n    Colour = clRed\n  end\nend\n",
                  4, "Label1", "Colour", "Colour"},
        ErrorCase{"unknown_form_property", "object Form: TTestForm\n  Colour = clRed\nend\n", 2, "Form", "Colour",
                  "Colour"},
        ErrorCase{"unknown_enumeration_value",
                  "object Form: TTestForm\n  object Shape1: TShape\n    Shape = stStar\n  end\nend\n", 3, "Shape1",
                  "Shape", "stStar"},
        ErrorCase{"unknown_handler",
                  "object Form: TTestForm\n  object Bar: TScrollBar\n    OnChange = BarChanged\n  end\nend\n", 3, "Bar",
                  "OnChange", "BarChanged"},
        ErrorCase{"unknown_colour",
                  "object Form: TTestForm\n  object Label1: TLabel\n    Color = clSunset\n  end\nend\n", 3, "Label1",
                  "Color", "clSunset"},
        ErrorCase{"unclosed_string",
                  "object Form: TTestForm\n  object Label1: TLabel\n    Caption = 'Red\n  end\nend\n", 3, "Label1",
                  "Caption", "not closed"},
        ErrorCase{"missing_end_of_a_component",
                  "object Form: TTestForm\n  object Label1: TLabel\n    Caption = 'x'\n", 3, "Label1", nullptr, "end"},
        ErrorCase{"missing_end_of_the_form",
                  "object Form: TTestForm\n  object Label1: TLabel\n  end\n  Caption = 'x'\n", 4, "Form", nullptr,
                  "end"},
        ErrorCase{"duplicate_component_name",
                  "object Form: TTestForm\n  object Label1: TLabel\n  end\n  object Label1: TShape\n  end\nend\n", 4,
                  "Label1", nullptr, "exists already"},
        ErrorCase{"text_after_the_form", "object Form: TTestForm\nend\nobject Other: TTestForm\nend\n", 3, "Form",
                  nullptr, "after the end"},
        ErrorCase{"text_after_a_value",
                  "object Form: TTestForm\n  object Label1: TLabel\n    Left = 5 6\n  end\nend\n", 3, "Label1",
                  "Left", "after the value"},
        ErrorCase{"wrong_root_class", "object Form1: TForm1\nend\n", 1, "Form1", nullptr, "TForm1"},
        ErrorCase{"coordinate_beyond_16_bits",
                  "object Form: TTestForm\n  object Label1: TLabel\n    Left = 2147483647\n  end\nend\n", 3, "Label1",
                  "Left", "out of range"},
        ErrorCase{"negative_size", "object Form: TTestForm\n  object Shape1: TShape\n    Width = -4\n  end\nend\n", 3,
                  "Shape1", "Width", "out of range"},
        ErrorCase{"font_height_beyond_16_bits",
                  "object Form: TTestForm\n  object Label1: TLabel\n    Font.Height = -2147483648\n  end\nend\n", 3,
                  "Label1", "Font.Height", "out of range"},
        ErrorCase{"absurd_density", "object Form: TTestForm\n  PixelsPerInch = 1\nend\n", 2, "Form", "PixelsPerInch",
                  "out of range"},
        ErrorCase{"event_the_class_does_not_have",
                  "object Form: TTestForm\n  object Label1: TLabel\n    OnClick = BarChange\n  end\nend\n", 3,
                  "Label1", "OnClick", "OnClick"},
        ErrorCase{"handler_given_as_a_string",
                  "object Form: TTestForm\n  object Bar: TScrollBar\n    OnChange = 'BarChange'\n  end\nend\n", 3,
                  "Bar", "OnChange", "identifier"},
        // The window keeps its size: what would resize or enlarge it is refused, not ignored.
        ErrorCase{"sizeable_frame", "object Form: TTestForm\n  BorderStyle = bsSizeable\nend\n", 2, "Form",
                  "BorderStyle", "bsSizeable"},
        ErrorCase{"sizeable_tool_frame", "object Form: TTestForm\n  BorderStyle = bsSizeToolWin\nend\n", 2, "Form",
                  "BorderStyle", "bsSizeToolWin"},
        ErrorCase{"maximise_box", "object Form: TTestForm\n  BorderIcons = [biSystemMenu, biMaximize]\nend\n", 2,
                  "Form", "BorderIcons", "biMaximize"},
        ErrorCase{"help_box", "object Form: TTestForm\n  BorderIcons = [biHelp]\nend\n", 2, "Form", "BorderIcons",
                  "biHelp"},
        ErrorCase{"maximised_window", "object Form: TTestForm\n  WindowState = wsMaximized\nend\n", 2, "Form",
                  "WindowState", "wsMaximized"},
        ErrorCase{"unknown_position", "object Form: TTestForm\n  Position = poDesktopCenter\nend\n", 2, "Form",
                  "Position", "poDesktopCenter"},
        // Accepted, these would be read and then ignored.
        ErrorCase{"another_font",
                  "object Form: TTestForm\n  object Label1: TLabel\n    Font.Name = 'Arial'\n  end\nend\n", 3,
                  "Label1", "Font.Name", "Arial"},
        ErrorCase{"italic_text", "object Form: TTestForm\n  Font.Style = [fsBold, fsItalic]\nend\n", 2, "Form",
                  "Font.Style", "fsItalic"},
        ErrorCase{"proportional_thumb",
                  "object Form: TTestForm\n  object Bar: TScrollBar\n    PageSize = 10\n  end\nend\n", 3, "Bar",
                  "PageSize", "PageSize"},
        ErrorCase{"window_wide_default_button",
                  "object Form: TTestForm\n  object Go: TButton\n    Default = True\n  end\nend\n", 3, "Go",
                  "Default", "Default"},
        ErrorCase{"cancel_button", "object Form: TTestForm\n  object Go: TButton\n    Cancel = True\n  end\nend\n",
                  3, "Go", "Cancel", "Cancel"},
        ErrorCase{"nested_component",
                  "object Form: TTestForm\n  object Label1: TLabel\n    object Label2: TLabel\n    end\n  end\nend\n",
                  3, "Label1", nullptr, "nested"},
        // A slider's position is checked against the range it ends up with, whichever line comes
        // first, and is never clamped into it: the error names the line the position was given on.
        ErrorCase{"position_above_max",
                  "object Form: TTestForm\n  object Bar: TScrollBar\n    Max = 255\n    Position = 300\n  end\nend\n",
                  4, "Bar", "Position", "300 is outside Min..Max (0..255)"},
        ErrorCase{"position_above_a_later_max",
                  "object Form: TTestForm\n  object Bar: TScrollBar\n    Position = 300\n    Max = 255\n  end\nend\n",
                  3, "Bar", "Position", "300 is outside Min..Max (0..255)"},
        ErrorCase{"position_above_the_default_max",
                  "object Form: TTestForm\n  object Bar: TScrollBar\n    Position = 101\n  end\nend\n", 3, "Bar",
                  "Position", "101 is outside Min..Max (0..100)"},
        ErrorCase{"position_below_a_later_min",
                  "object Form: TTestForm\n  object Bar: TScrollBar\n    Position = 4\n    Max = 9\n    Min = 5\n"
                  "  end\nend\n",
                  3, "Bar", "Position", "4 is outside Min..Max (5..9)"},
        ErrorCase{"max_below_min",
                  "object Form: TTestForm\n  object Bar: TScrollBar\n    Max = 10\n    Min = 20\n  end\nend\n", 3,
                  "Bar", "Max", "Max 10 is below Min 20"},
        ErrorCase{"min_above_the_default_max",
                  "object Form: TTestForm\n  object Bar: TScrollBar\n    Min = 150\n  end\nend\n", 3, "Bar", "Min",
                  "Max 100 is below Min 150"},
        ErrorCase{"range_mistake_in_the_second_of_two_sliders",
                  "object Form: TTestForm\n  object Bar: TScrollBar\n    Max = 255\n    Position = 200\n  end\n"
                  "  object Bar2: TScrollBar\n    Position = 200\n  end\nend\n",
                  7, "Bar2", "Position", "200 is outside"}),
    RowName{});

// A slider's Min, Max and Position are kept as given whatever their order in the description:
// none is clamped against a range a later line changes.
struct RangeCase {
    const char* name;
    const char* lines; // the slider's property lines
    int min, max, position;
};

class SliderRange : public Reader, public testing::WithParamInterface<RangeCase> {};

TEST_P(SliderRange, KeepsEveryValueWhateverTheOrder)
{
    const RangeCase& c = GetParam();
    Read(std::string("object Form: TTestForm\n  object Bar: TScrollBar\n") + c.lines
         + "    OnChange = BarChange\n  end\nend\n");
    auto* bar = dynamic_cast<TScrollBar*>(form->Components().at(0));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->Min(), c.min);
    EXPECT_EQ(bar->Max(), c.max);
    EXPECT_EQ(bar->Position(), c.position);
    EXPECT_TRUE(TakeLog().empty()) << "reading is not a change";
    // Read, the slider clamps as ever.
    bar->SetPosition(c.max + 1);
    EXPECT_EQ(bar->Position(), c.max);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, SliderRange,
    testing::Values(RangeCase{"position_after_max", "    Max = 255\n    Position = 200\n", 0, 255, 200},
                    RangeCase{"position_before_max", "    Position = 200\n    Max = 255\n", 0, 255, 200},
                    RangeCase{"position_before_min_and_max", "    Position = 3\n    Min = -5\n    Max = 5\n", -5, 5, 3},
                    RangeCase{"position_between_min_and_max", "    Min = 150\n    Position = 170\n    Max = 200\n", 150,
                              200, 170},
                    RangeCase{"position_at_a_later_max", "    Position = 255\n    Max = 255\n", 0, 255, 255},
                    RangeCase{"no_position_starts_at_a_raised_min", "    Max = 200\n    Min = 150\n", 150, 200, 150},
                    RangeCase{"no_position_starts_at_a_negative_max", "    Min = -10\n    Max = -5\n", -10, -5, -5},
                    RangeCase{"max_given_twice", "    Max = 50\n    Position = 200\n    Max = 255\n", 0, 255, 200}),
    RowName{});

// ------------------------------------------------------------------------------------- pictures

const char* const PictureForm = "object Form: TTestForm\n"
                                "  object Picture1: TImage\n"
                                "    Picture = 'picture.jpg'\n"
                                "  end\n"
                                "end\n";

std::vector<std::uint8_t> HalfOfTheMonitor()
{
    std::vector<std::uint8_t> bytes =
        testing_support::ReadFileBytes(std::string(RGB_SOURCE_DIR) + "/resources/monitor.jpg");
    bytes.resize(bytes.size() / 2);
    return bytes;
}

struct PictureCase {
    const char* name;
    std::function<std::vector<std::uint8_t>()> bytes;
};

class CorruptPicture : public Reader, public testing::WithParamInterface<PictureCase> {
protected:
    // Reading the form fails with a JPEG error that names the picture's component and line.
    void ExpectJpegErrorNamingTheComponent(const std::vector<std::uint8_t>& bytes)
    {
        try {
            Read(PictureForm, [&](const std::string&) { return bytes; });
            FAIL() << "read without error";
        } catch (const EJPEG& e) {
            const std::string m = e.Message();
            EXPECT_NE(m.find("component Picture1"), std::string::npos) << m;
            EXPECT_TRUE(NamesLine(m, 3)) << m;
        }
    }
};

TEST_P(CorruptPicture, IsAJpegErrorNamingTheComponent)
{
    ExpectJpegErrorNamingTheComponent(GetParam().bytes());
}

INSTANTIATE_TEST_SUITE_P(
    Damage, CorruptPicture,
    testing::Values(PictureCase{"not_a_jpeg", [] { return std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9', 'a', 0, 0}; }},
                    PictureCase{"truncated", HalfOfTheMonitor},
                    PictureCase{"empty", [] { return std::vector<std::uint8_t>{}; }}),
    RowName{});

TEST_F(Reader, NoHandlerRunsWhileTheFormIsRead)
{
    // The handler is named before the position: attached at once, it would run while the form is
    // only half read.
    Read("object Form: TTestForm\n"
         "  object Bar: TScrollBar\n"
         "    Max = 255\n"
         "    OnChange = BarChange\n"
         "    Position = 7\n"
         "  end\n"
         "end\n");
    EXPECT_TRUE(TakeLog().empty());
    auto* bar = dynamic_cast<TScrollBar*>(form->Components()[0]);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Position(), 7);
    bar->SetPosition(9);
    EXPECT_EQ(TakeLog(), Log{"BarChange"});
}

struct FrameCase {
    const char* name;
    const char* properties;
    TBorderStyle style;
    unsigned icons, effectiveIcons;
    TPosition position;
    TWindowState state;
};

class WindowFrame : public Reader, public testing::WithParamInterface<FrameCase> {};

// What the host shows the window with comes from the description (tests/host checks the frame
// hints made of it).
TEST_P(WindowFrame, IsReadAsGiven)
{
    const FrameCase& c = GetParam();
    Read(std::string("object Form: TTestForm\n") + c.properties + "end\n");
    EXPECT_EQ(form->BorderStyle(), c.style);
    EXPECT_EQ(form->BorderIcons(), c.icons);
    EXPECT_EQ(form->EffectiveBorderIcons(), c.effectiveIcons);
    EXPECT_EQ(form->Position(), c.position);
    EXPECT_EQ(form->WindowState(), c.state);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, WindowFrame,
    testing::Values(
        FrameCase{"nothing_given_is_a_fixed_frame_with_minimise_box", "", TBorderStyle::Single,
                  biSystemMenu | biMinimize, biSystemMenu | biMinimize, TPosition::Designed, TWindowState::Normal},
        FrameCase{"the_programs_dialog_drops_the_minimise_box",
                  "  BorderStyle = bsDialog\n  BorderIcons = [biSystemMenu, biMinimize]\n", TBorderStyle::Dialog,
                  biSystemMenu | biMinimize, biSystemMenu, TPosition::Designed, TWindowState::Normal},
        FrameCase{"no_icons_centred", "  BorderIcons = []\n  Position = poScreenCenter\n", TBorderStyle::Single, 0u, 0u,
                  TPosition::ScreenCenter, TWindowState::Normal},
        FrameCase{"frameless_placed_by_the_desktop_minimised",
                  "  BorderStyle = bsNone\n  Position = poDefault\n  WindowState = wsMinimized\n", TBorderStyle::None,
                  biSystemMenu | biMinimize, 0u, TPosition::Default, TWindowState::Minimized},
        FrameCase{"tool_window", "  BorderStyle = bsToolWindow\n", TBorderStyle::ToolWindow, biSystemMenu | biMinimize,
                  biSystemMenu, TPosition::Designed, TWindowState::Normal}),
    RowName{});

TEST_F(Reader, IntactPictureIsDecodedWhileReading)
{
    std::string asked;
    Read(PictureForm, [&](const std::string& name) {
        asked = name;
        return testing_support::ReadFileBytes(std::string(RGB_SOURCE_DIR) + "/resources/monitor.jpg");
    });
    EXPECT_EQ(asked, "picture.jpg");
    auto* image = dynamic_cast<TImage*>(form->FindComponent("Picture1"));
    ASSERT_TRUE(image && image->Picture()->Graphic());
    EXPECT_GT(image->Picture()->Graphic()->Width(), 0);
}

TEST_F(Reader, MissingPictureResourceIsAReadErrorNamingTheProperty)
{
    try {
        Read(PictureForm, [](const std::string& name) -> std::vector<std::uint8_t> {
            throw EReadError("no such resource: " + name);
        });
        FAIL() << "read without error";
    } catch (const EReadError& e) {
        const std::string m = e.Message();
        EXPECT_NE(m.find("component Picture1"), std::string::npos) << m;
        EXPECT_NE(m.find("property Picture"), std::string::npos) << m;
        EXPECT_NE(m.find("picture.jpg"), std::string::npos) << m;
    }
}

} // namespace
