// SPDX-License-Identifier: GPL-3.0-or-later
// The classic message box's client area: its layout for a text, wrapping, the OK button's look
// and the input that dismisses the box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/ClassicFace.h"
#include "render/MessageBoxView.h"

namespace {

using render::MessageBoxView;

int TextWidth(const std::string& s) { return render::ClassicFont::Get(-11, false).Measure(s).width; }

TEST(MessageBoxLayout, IconTextAndButtonTakeTheirClassicPlaces)
{
    const MessageBoxView box("Invalid floating point operation.");
    const int m = MessageBoxView::Margin;
    EXPECT_EQ(box.IconRect(), (comp::TRect{m, m, m + 32, m + 32}));
    const comp::TRect text = box.TextRect();
    EXPECT_EQ(text.left, m + 32 + MessageBoxView::TextGap);
    EXPECT_EQ(text.Width(), TextWidth("Invalid floating point operation."));
    EXPECT_EQ(text.top + text.bottom, 2 * m + 32 - 1) << "one line is centred on the icon (rounded up)";
    const comp::TRect ok = box.ButtonRect();
    EXPECT_EQ(ok.Width(), 75);
    EXPECT_EQ(ok.Height(), 23);
    EXPECT_EQ(ok.top, m + 32 + MessageBoxView::ButtonGap);
    const comp::TSize size = box.ClientSize();
    EXPECT_EQ(size.cx, text.right + m);
    EXPECT_EQ(size.cy, ok.bottom + m);
    EXPECT_LE(std::abs((ok.left + ok.right) - size.cx), 1) << "the button is centred";
}

TEST(MessageBoxLayout, ShortTextKeepsRoomForTheButton)
{
    const MessageBoxView box("");
    EXPECT_GE(box.ClientSize().cx, MessageBoxView::MinClientWidth);
    EXPECT_EQ(box.Lines(), std::vector<std::string>{""});
}

TEST(MessageBoxLayout, LinesBreakAtNewlinesAndLongOnesWrapAtSpaces)
{
    std::string longLine;
    for (int i = 0; i < 40; ++i)
        longLine.append(i ? " " : "").append("слово").append(std::to_string(i));
    const MessageBoxView box("Exception EReadError in module rgbmodel.\r\n" + longLine);
    const std::vector<std::string>& lines = box.Lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Exception EReadError in module rgbmodel.");
    std::string joined;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_LE(TextWidth(lines[i]), MessageBoxView::MaxTextWidth) << lines[i];
        joined += (i > 1 ? " " : "") + lines[i];
    }
    EXPECT_EQ(joined, longLine) << "wrapping loses or adds nothing";
    EXPECT_EQ(box.TextRect().Height(), static_cast<int>(lines.size()) * 13);
    EXPECT_EQ(box.ButtonRect().top, box.TextRect().bottom + MessageBoxView::ButtonGap);
}

TEST(MessageBoxLayout, AWordWiderThanALineIsCutBetweenCharacters)
{
    const std::string word(300, 'W');
    const MessageBoxView box(word + "Ж");
    std::string joined;
    for (const std::string& line : box.Lines()) {
        EXPECT_LE(TextWidth(line), MessageBoxView::MaxTextWidth);
        joined += line;
    }
    EXPECT_EQ(joined, word + "Ж") << "cut between whole characters";
}

TEST(MessageBoxLayout, GrowsOnADenserScreenAsTheFormDoes)
{
    const MessageBoxView box("Invalid floating point operation.", 120);
    EXPECT_EQ(box.Font().Height(), -14);
    EXPECT_EQ(render::ClassicFont::Get(box.Font()).LineHeight(), 16);
    EXPECT_EQ(box.Scaled(13), 16);
    EXPECT_EQ(box.IconRect(), (comp::TRect{14, 14, 53, 53})); // 11 and 32 at 16/13
    EXPECT_EQ(box.ButtonRect().Width(), 92);
    EXPECT_EQ(box.ButtonRect().Height(), 28);
    EXPECT_EQ(box.TextRect().Width(), render::ClassicFont::Get(box.Font()).Measure("Invalid floating point operation.").width);
    EXPECT_EQ(MessageBoxView("x", 0).ClientSize(), MessageBoxView("x", 96).ClientSize()) << "no density: as designed";
}

// ---------------------------------------------------------------------------------------- input

struct Event {
    enum Kind { KeyDown, KeyUp, MouseDown, MouseMove, MouseUp, Cancel } kind;
    comp::TKey key = comp::TKey::Other;
    bool onButton = true; // mouse events: over the OK button or over the text
};

struct InputCase {
    const char* name;
    std::vector<Event> events;
    // Per event: 'D' dismissed, '-' not; then 'p' while OK shows pushed in.
    std::string log;
};
void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class MessageBoxInput : public testing::TestWithParam<InputCase> {};

TEST_P(MessageBoxInput, DismissesAsTheClassicBox)
{
    MessageBoxView box("Text.");
    const comp::TRect ok = box.ButtonRect(), text = box.TextRect();
    std::string log;
    for (const Event& e : GetParam().events) {
        const int x = e.onButton ? ok.left + 10 : text.left + 2, y = e.onButton ? ok.top + 5 : text.top + 2;
        bool dismissed = false;
        switch (e.kind) {
        case Event::KeyDown: dismissed = box.KeyDown(e.key, 0); break;
        case Event::KeyUp: dismissed = box.KeyUp(e.key, 0); break;
        case Event::MouseDown: box.MouseDown(x, y); break;
        case Event::MouseMove: box.MouseMove(x, y); break;
        case Event::MouseUp: dismissed = box.MouseUp(x, y); break;
        case Event::Cancel: box.CancelMode(); break;
        }
        log += dismissed ? 'D' : '-';
        if (box.Pressed())
            log += 'p';
        log += ' ';
    }
    EXPECT_EQ(log, GetParam().log);
}

using comp::TKey;
INSTANTIATE_TEST_SUITE_P(
    Events, MessageBoxInput,
    testing::Values(
        InputCase{"EnterDismisses", {{Event::KeyDown, TKey::Enter}}, "D "},
        InputCase{"EscapeDismisses", {{Event::KeyDown, TKey::Escape}}, "D "},
        InputCase{"SpacePressesAndItsReleaseDismisses", {{Event::KeyDown, TKey::Space}, {Event::KeyUp, TKey::Space}}, "-p D "},
        InputCase{"LettersAndArrowsDoNothing",
                  {{Event::KeyDown, TKey::Letter}, {Event::KeyDown, TKey::Right}, {Event::KeyUp, TKey::Letter}}, "- - - "},
        InputCase{"SpaceReleaseWithoutPressDoesNothing", {{Event::KeyUp, TKey::Space}}, "- "},
        InputCase{"ClickOnOk", {{Event::MouseDown}, {Event::MouseUp}}, "-p D "},
        InputCase{"ReleasedOffTheButtonDoesNothing",
                  {{Event::MouseDown}, {Event::MouseMove, TKey::Other, false}, {Event::MouseUp, TKey::Other, false}}, "-p - - "},
        InputCase{"DraggedOffAndBackStillClicks",
                  {{Event::MouseDown}, {Event::MouseMove, TKey::Other, false}, {Event::MouseMove}, {Event::MouseUp}},
                  "-p - -p D "},
        InputCase{"PressElsewhereReleasedOnOkDoesNothing",
                  {{Event::MouseDown, TKey::Other, false}, {Event::MouseUp}}, "- - "},
        InputCase{"CancelledPressDoesNothing", {{Event::MouseDown}, {Event::Cancel}, {Event::MouseUp}}, "-p - - "},
        InputCase{"EnterWhileHeldStillDismisses", {{Event::MouseDown}, {Event::KeyDown, TKey::Enter}}, "-p D "}),
    [](const auto& row) { return std::string(row.param.name); });

// ---------------------------------------------------------------------------------------- paint

TEST(MessageBoxPaint, OkIsTheDefaultButtonWithFocusDotsWhileActive)
{
    MessageBoxView box("Text.");
    const comp::TSize size = box.ClientSize();
    const comp::TRect ok = box.ButtonRect();
    const comp::TRect whole{0, 0, size.cx, size.cy};
    render::Framebuffer active(size.cx, size.cy), inactive(size.cx, size.cy);
    box.Paint(active, whole, true);
    box.Paint(inactive, whole, false);
    const render::Pixel black = render::MakePixel(0, 0, 0);
    for (int x = ok.left; x < ok.right; ++x) {
        ASSERT_EQ(active.At(x, ok.top), black) << x;
        ASSERT_EQ(active.At(x, ok.bottom - 1), black) << x;
    }
    const int dx = ok.left + 4, dy = ok.top + 4; // the first focus dot
    EXPECT_NE(active.At(dx, dy), inactive.At(dx, dy));
    EXPECT_EQ(inactive.At(dx, dy), render::ToPixel(comp::clBtnFace));
    EXPECT_EQ(active.At(1, 1), render::ToPixel(comp::clBtnFace));
}

TEST(MessageBoxPaint, PaintsOnlyTheClip)
{
    MessageBoxView box("Text.");
    const comp::TSize size = box.ClientSize();
    const render::Pixel sentinel = render::MakePixel(1, 2, 3);
    render::Framebuffer fb(size.cx, size.cy);
    std::fill(fb.Data(), fb.Data() + size.cx * size.cy, sentinel);
    box.Paint(fb, {0, 0, 20, 20});
    EXPECT_NE(fb.At(5, 5), sentinel);
    EXPECT_EQ(fb.At(25, 5), sentinel);
    EXPECT_EQ(fb.At(5, 25), sentinel);
}

} // namespace
