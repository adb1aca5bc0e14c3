// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard's keys through the host core on the real window, on the headless platform's
// clipboard: which presses copy and paste, from whichever control has the focus, what lands on
// the clipboard, what a paste moves and in which order, and that a paste that cannot be taken
// sounds the alert and changes nothing at all.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/Clipboard.h"
#include "host/FormHost.h"
#include "logic/ColourCode.h"
#include "logic/Spoken.h"
#include "testsupport/HeadlessForm.h"
#include "support/RowName.h"

using namespace comp;

namespace {

using testing_support::RowName;
using Log = std::vector<std::string>;

struct KeyRow {
    const char* name;
    TKey key;
    TShiftState shift;
    host::ClipboardKey command;
};

void PrintTo(const KeyRow& r, std::ostream* os) { *os << r.name; }

class ClipboardKeys : public testing::TestWithParam<KeyRow> {};

TEST_P(ClipboardKeys, AreExactlyTheUsualPresses)
{
    EXPECT_EQ(host::ClipboardKeyOf(GetParam().key, GetParam().shift), GetParam().command);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, ClipboardKeys,
    testing::Values(KeyRow{"ctrl_c", TKey::C, ssCtrl, host::ClipboardKey::Copy},
                    KeyRow{"ctrl_insert", TKey::Insert, ssCtrl, host::ClipboardKey::Copy},
                    KeyRow{"ctrl_v", TKey::V, ssCtrl, host::ClipboardKey::Paste},
                    KeyRow{"shift_insert", TKey::Insert, ssShift, host::ClipboardKey::Paste},
                    KeyRow{"c_alone", TKey::C, 0, host::ClipboardKey::None},
                    KeyRow{"v_alone", TKey::V, 0, host::ClipboardKey::None},
                    KeyRow{"insert_alone", TKey::Insert, 0, host::ClipboardKey::None},
                    KeyRow{"ctrl_shift_c", TKey::C, ssCtrl | ssShift, host::ClipboardKey::None},
                    KeyRow{"altgr_c", TKey::C, ssCtrl | ssAlt, host::ClipboardKey::None},
                    KeyRow{"alt_v", TKey::V, ssAlt, host::ClipboardKey::None},
                    KeyRow{"shift_v", TKey::V, ssShift, host::ClipboardKey::None},
                    KeyRow{"ctrl_shift_insert", TKey::Insert, ssCtrl | ssShift, host::ClipboardKey::None},
                    KeyRow{"ctrl_other_letter", TKey::Letter, ssCtrl, host::ClipboardKey::None}),
    RowName{});

// The real window with a host and the application's clipboard words, logging the sliders'
// change handlers, the graphic controls' writes and what readers are told.
class Clipboard : public testing::Test {
protected:
    Clipboard()
    {
        host::SetClipboardWords({CopyCode, PasteCode, SpokenCopied, SpokenPasted});
        f.StartLog();
        host.OnAnnounce = [this](const std::string& said) { announced.push_back(said); };
        host.Activate(); // the red slider takes the focus
        host.Paint();
        f.TakeLog();
    }
    ~Clipboard() override { host::SetClipboardWords({}); }

    void Press(TKey key, TShiftState shift)
    {
        host.KeyDown(key, shift);
        host.KeyUp(key, shift);
    }
    Log Changes()
    {
        Log out;
        for (const std::string& e : f.TakeLog())
            if (e.find("Change(") != std::string::npos)
                out.push_back(e);
        return out;
    }
    HeadlessPlatform& Platform() { return f.platform; }

    testing_support::HeadlessForm f;
    host::FormHost host{*f.form};
    Log announced;
};

TEST_F(Clipboard, CopyAfterEndOnRedPutsTheMixAndLeavesTheWindowAlone)
{
    ASSERT_EQ(f.form->ActiveControl(), f.form->ScrollBar1);
    Press(TKey::End, 0);
    host.Paint();
    f.TakeLog();
    Press(TKey::C, ssCtrl);
    EXPECT_EQ(Platform().clipboard, std::optional<std::string>("#FF0000"));
    EXPECT_FALSE(host.Dirty());
    EXPECT_TRUE(f.TakeLog().empty());
    EXPECT_EQ(f.form->ActiveControl(), f.form->ScrollBar1);
    EXPECT_EQ(announced, (Log{"Скопировано: #FF0000"}));
    EXPECT_EQ(Platform().alerts, 0);
}

TEST_F(Clipboard, CopiesAndPastesWhicheverControlHasTheFocus)
{
    const std::vector<TWinControl*> controls = {f.form->ScrollBar1, f.form->ScrollBar2, f.form->ScrollBar3,
                                                f.form->CheckBox1,  f.form->CheckBox4,  f.form->Button1};
    int n = 0;
    for (TWinControl* c : controls) {
        SCOPED_TRACE(c->Name());
        f.form->FocusControl(c);
        const bool checked = f.form->CheckBox1->Checked();
        const std::string code = ColourCode(n, 2 * n, 3 * n + 1);
        Platform().clipboard = code;
        Press(TKey::Insert, ssShift);
        EXPECT_EQ(CopyCode(*f.form), code);
        Platform().clipboard.reset();
        Press(TKey::Insert, ssCtrl);
        EXPECT_EQ(Platform().clipboard, std::optional<std::string>(code));
        // The keys went no further: the focus stayed, no switch toggled, no button reset.
        EXPECT_EQ(f.form->ActiveControl(), c);
        EXPECT_EQ(f.form->CheckBox1->Checked(), checked);
        n += 20;
    }
    EXPECT_EQ(Platform().alerts, 0);
}

TEST_F(Clipboard, PasteRunsEachSliderChangeOnceInChannelOrderAndTellsTheNewValues)
{
    Platform().clipboard = "  #ff8010\n";
    Press(TKey::V, ssCtrl);
    EXPECT_EQ(Changes(), (Log{"ScrollBar1Change(255)", "ScrollBar2Change(128)", "ScrollBar3Change(16)"}));
    EXPECT_EQ(f.Display(), "255,128,16 mix=1080FF 255/FF 128/80 16/10");
    EXPECT_EQ(announced, (Log{"красный 255 = FF, зелёный 128 = 80, синий 16 = 10"}));
    EXPECT_TRUE(host.Dirty()); // the window shows it at the next paint
    EXPECT_EQ(Platform().alerts, 0);
}

TEST_F(Clipboard, PasteKeepsRunningSwitchesRunning)
{
    f.form->FocusControl(f.form->CheckBox4);
    Press(TKey::Space, 0); // grey shades: all three climb
    ASSERT_TRUE(f.form->Timer1->Enabled() && f.form->Timer2->Enabled() && f.form->Timer3->Enabled());
    Platform().clipboard = "rgb(100, 50, 0)";
    Press(TKey::V, ssCtrl);
    EXPECT_TRUE(f.form->CheckBox4->Checked());
    f.Clock().Advance(1000);
    EXPECT_EQ(f.Display(), "110,60,10 mix=0A3C6E 110/6E 60/3C 10/A");
}

struct RefusedRow {
    const char* name;
    std::optional<std::string> clipboard;
};

void PrintTo(const RefusedRow& r, std::ostream* os) { *os << r.name; }

class RefusedPaste : public Clipboard, public testing::WithParamInterface<RefusedRow> {};

TEST_P(RefusedPaste, SoundsTheAlertAndTouchesNothing)
{
    f.form->ScrollBar1->SetPosition(7);
    f.form->ScrollBar3->SetPosition(200);
    f.form->FocusControl(f.form->ScrollBar3);
    host.Paint();
    const std::string before = f.Display();
    f.TakeLog();
    Platform().clipboard = GetParam().clipboard;
    Press(TKey::V, ssCtrl);
    Press(TKey::Insert, ssShift);
    EXPECT_EQ(Platform().alerts, 2);
    EXPECT_TRUE(f.TakeLog().empty());
    EXPECT_EQ(f.Display(), before);
    EXPECT_EQ(f.form->ActiveControl(), f.form->ScrollBar3);
    EXPECT_FALSE(host.Dirty());
    EXPECT_TRUE(Platform().exceptionsShown.empty());
    EXPECT_TRUE(announced.empty());
    // The clipboard is read, never written, by a paste.
    EXPECT_EQ(Platform().clipboard, GetParam().clipboard);
}

INSTANTIATE_TEST_SUITE_P(Texts, RefusedPaste,
                         testing::Values(RefusedRow{"no_text", std::nullopt}, RefusedRow{"empty", std::string()},
                                         RefusedRow{"too_long", std::string("#FF80001")},
                                         RefusedRow{"out_of_range", std::string("rgb(0, 256, 0)")},
                                         RefusedRow{"another_format", std::string("hsl(0, 100%, 50%)")},
                                         RefusedRow{"a_whole_page", std::string(100000, 'A')}),
                         RowName{});

TEST_F(Clipboard, CopyTheSystemRefusesSoundsTheAlertAndTellsNothing)
{
    Platform().refuseClipboard = true;
    Press(TKey::C, ssCtrl);
    EXPECT_EQ(Platform().alerts, 1);
    EXPECT_FALSE(Platform().clipboard.has_value());
    EXPECT_TRUE(announced.empty());
}

TEST_F(Clipboard, WithoutTheApplicationsWordsTheKeysOnlyAlert)
{
    host::SetClipboardWords({});
    Platform().clipboard = "#FF8000";
    Press(TKey::C, ssCtrl);
    Press(TKey::V, ssCtrl);
    EXPECT_EQ(Platform().alerts, 2);
    EXPECT_EQ(Platform().clipboard, std::optional<std::string>("#FF8000"));
    EXPECT_EQ(f.Display(), "0,0,0 mix=000000 0/0 0/0 0/0");
}

// A platform whose clipboard text comes later, with an event of its own (the page's paste).
class LaterClipboard : public HeadlessPlatform {
public:
    void ReadClipboardText(std::function<void(std::optional<std::string>)> receive) override
    {
        pending = std::move(receive);
    }
    std::function<void(std::optional<std::string>)> pending;
};

TEST(ClipboardLater, APasteWhoseTextComesLaterMovesTheSlidersThenAndNeverAfterTheHostWent)
{
    host::SetClipboardWords({CopyCode, PasteCode, SpokenCopied, SpokenPasted});
    testing_support::HeadlessForm f;
    LaterClipboard later;
    SetPlatform(&later);
    {
        host::FormHost host(*f.form);
        host.KeyDown(TKey::V, ssCtrl);
        ASSERT_TRUE(later.pending);
        EXPECT_EQ(RedValue, 0);
        later.pending(std::string("#102030"));
        EXPECT_EQ(f.Display(), "16,32,48 mix=302010 16/10 32/20 48/30");
        host.KeyDown(TKey::V, ssCtrl);
    }
    // The host is gone: the text that comes now moves nothing.
    later.pending(std::string("#FFFFFF"));
    EXPECT_EQ(RedValue, 16);
    EXPECT_EQ(later.alerts, 0);
    SetPlatform(&f.platform);
    host::SetClipboardWords({});
}

} // namespace
