// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The client area of a classic message box with the stop icon, a text and one OK button (the
// exception box, the start-up error box). Plain C++: a host gives it a window of ClientSize()
// with the box's caption as its title, shows what Paint() draws, and forwards the keys and the
// left button; an input call returns true once the box is dismissed.
#include <string>
#include <utility>
#include <vector>

#include "components/Controls.h"
#include "render/Framebuffer.h"

namespace render {

class MessageBoxView {
public:
    // The classic layout, in pixels at 96 ppi; on a denser screen every length grows as the
    // form's layout does, by the height of "0" in the box's font over 13.
    static constexpr int Margin = 11;          // around icon, text and button
    static constexpr int IconSize = 32;
    static constexpr int TextGap = 12;         // between the icon and the text
    static constexpr int ButtonWidth = 75, ButtonHeight = 23;
    static constexpr int ButtonGap = 12;       // between the text (or icon) and the button
    static constexpr int MaxTextWidth = 400;   // longer lines are wrapped at spaces
    static constexpr int MinClientWidth = 150;

    explicit MessageBoxView(std::string text, int screenPpi = 96);

    const std::string& Text() const { return text_; }
    // The box's font: 8 points ("MS Sans Serif", Height -11 at 96 ppi) for the screen.
    const comp::TFont& Font() const { return font_; }
    // A length of the 96-ppi layout on this screen.
    int Scaled(int length) const;
    // The text as laid out, one entry a line (long lines wrapped at spaces, very long words cut).
    const std::vector<std::string>& Lines() const { return lines_; }
    comp::TSize ClientSize() const { return size_; }
    comp::TRect IconRect() const;
    comp::TRect TextRect() const;
    comp::TRect ButtonRect() const;

    // Paints `clip` of the client area into `fb` (ClientSize() large). The OK button is the
    // default button with the focus; its focus dots show only while the box is active.
    void Paint(Framebuffer& fb, const comp::TRect& clip, bool active = true) const;

    // Enter and Escape dismiss at once; Space presses OK and dismisses on its release. Other
    // keys do nothing.
    bool KeyDown(comp::TKey key, comp::TShiftState shift);
    bool KeyUp(comp::TKey key, comp::TShiftState shift);
    // The left button in client coordinates: a press on OK holds it down, the release over it
    // dismisses; moved off, the button pops up and the release does nothing.
    void MouseDown(int x, int y);
    void MouseMove(int x, int y);
    bool MouseUp(int x, int y);
    // The host lost the capture or the box its activation: drop any held press.
    void CancelMode();

    // OK is shown pushed in.
    bool Pressed() const { return (mouseHeld_ && mouseOver_) || keyHeld_; }
    // Something shown changed since the last call.
    bool TakeDirty() { return std::exchange(dirty_, false); }

private:
    void Layout();
    void SetState(bool mouseHeld, bool mouseOver, bool keyHeld);

    std::string text_;
    comp::TFont font_;
    int zeroHeight_ = 13;
    std::vector<std::string> lines_;
    comp::TSize size_;
    comp::TRect textRect_;
    comp::TRect buttonRect_;
    bool mouseHeld_ = false, mouseOver_ = false, keyHeld_ = false;
    bool dirty_ = true;
};

} // namespace render
