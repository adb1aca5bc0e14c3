// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The web edition's window: a classic dialog frame with its caption bar (the caption and a
// close box) around the form's client area, all in one framebuffer the page shows on its canvas.
// The page has no window manager, so this draws what the desktop's would, in the layer's system
// colours, and answers the pointer on the close box. Plain C++ on the renderer.
#include <string>

#include "components/Controls.h"
#include "render/Framebuffer.h"

namespace web {

// Sizes of the frame at a screen density (pixels per inch; 96 gives the classic metrics).
struct ChromeMetrics {
    int frame = 3;         // the dialog frame on each side
    int caption = 18;      // the caption bar's height
    int separator = 1;     // the row between the caption bar and the client area
    int buttonWidth = 16, buttonHeight = 14, buttonInset = 2;
    int captionFontHeight = -11; // the caption's font: bold, 8 points
    int glyphScale = 1;

    static ChromeMetrics ForDensity(int pixelsPerInch);
};

class WindowChrome {
public:
    // `closeBox`: the frame has a window menu, and so a close box.
    WindowChrome(int clientWidth, int clientHeight, const std::string& caption, int pixelsPerInch, bool closeBox = true);

    const ChromeMetrics& Metrics() const { return m_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Where the client area lies in the window.
    int ClientLeft() const { return m_.frame; }
    int ClientTop() const { return m_.frame + m_.caption + m_.separator; }
    comp::TRect ClientRect() const;
    comp::TRect CaptionRect() const;
    comp::TRect CloseBoxRect() const;

    bool Active() const { return active_; }
    void SetActive(bool active);
    bool CloseBoxPressed() const { return pressed_ && hot_; }

    // The pointer outside the client area (window coordinates). Up returns true when a press
    // that began on the close box ends on it: the window is to close.
    void MouseDown(int x, int y);
    void MouseMove(int x, int y);
    bool MouseUp(int x, int y);
    bool Tracking() const { return pressed_; }
    void CancelMode();

    // Paints the frame and the caption bar (not the client area) into `fb`, which has the
    // window's size; Changed() says whether their look changed since the last paint.
    void Paint(render::Framebuffer& fb);
    bool Changed() const { return changed_; }

private:
    ChromeMetrics m_;
    int width_, height_;
    std::string caption_;
    bool closeBox_;
    bool active_ = true;
    bool pressed_ = false, hot_ = false;
    bool changed_ = true;
};

} // namespace web
