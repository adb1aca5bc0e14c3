// SPDX-License-Identifier: GPL-3.0-or-later
// What the layer takes from its platform and its parent window: system colours from the host's
// scheme (the default scheme without one), and the font, colour and focus a control reaches
// through its parent rather than its owner's class.
#include "ComponentFixture.h"

using namespace comp;
using namespace component_tests;

namespace {

// A host with a scheme of its own: every system colour is a shade of its index.
class SchemedPlatform : public HeadlessPlatform {
public:
    TRgb SystemColor(int index) override
    {
        asked.push_back(index);
        return {static_cast<std::uint8_t>(index), 1, 2};
    }
    std::vector<int> asked;
};

TEST(SystemColors, ComeFromThePlatformAndFixedColoursNeverAskIt)
{
    SchemedPlatform schemed;
    SetPlatform(&schemed);
    EXPECT_EQ(ColorToRGB(clBtnFace), (TRgb{15, 1, 2}));
    EXPECT_EQ(ColorToRGB(clGradientInactiveCaption), (TRgb{28, 1, 2}));
    EXPECT_EQ(ColorToRGB(0x123456), (TRgb{0x56, 0x34, 0x12}));
    EXPECT_EQ(schemed.asked, (std::vector<int>{15, 28}));
    SetPlatform(nullptr);
    // The headless platform keeps the default scheme the window is drawn in.
    EXPECT_EQ(ColorToRGB(clBtnFace), (TRgb{240, 240, 240}));
    EXPECT_EQ(ColorToRGB(clGradientInactiveCaption), (TRgb{215, 228, 242}));
    EXPECT_EQ(ColorToRGB(clBtnShadow), DefaultSchemeColor(16));
}

using Parent = Headless;

TEST_F(Parent, ControlsOfAFormReachItAndOthersHaveNone)
{
    auto* label = new TLabel(form.get());
    auto* bar = new TScrollBar(form.get());
    EXPECT_EQ(label->Parent(), form.get());
    EXPECT_EQ(bar->Parent(), form.get());

    // A control owned by a control lies on no window: it has no focus to take and inherits
    // nothing, and that is no error.
    auto* orphan = new TLabel(label);
    auto* orphanBar = new TScrollBar(label);
    EXPECT_EQ(orphan->Parent(), nullptr);
    orphanBar->SetFocus();
    EXPECT_FALSE(orphanBar->Focused());
    orphanBar->MouseDown(2, 2);
    orphanBar->MouseUp(2, 2);
    EXPECT_EQ(form->MouseCapture(), nullptr);
    EXPECT_EQ(orphan->Color(), clBtnFace);
}

TEST_F(Parent, LabelsFollowTheFormsFontAndColourAndEveryControlHearsOfAFontChange)
{
    auto* label = new TLabel(form.get());
    auto* own = new TLabel(form.get());
    own->OwnFont().SetHeight(-16);
    auto* box = new TCheckBox(form.get());
    const unsigned marks = label->InvalidateCount();
    form->Font().SetHeight(-13);
    EXPECT_EQ(label->Font().Height(), -13);
    EXPECT_EQ(own->Font().Height(), -16);
    EXPECT_EQ(box->Font().Height(), -13);
    EXPECT_EQ(label->InvalidateCount(), marks + 1);
}

} // namespace
