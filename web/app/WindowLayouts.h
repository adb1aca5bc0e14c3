// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sizes the window can take on the page. The page fits the window to the view once at
// start: it picks the density the form is laid out for and an integer zoom of the framebuffer,
// and for that it needs each density's window size before the form is scaled. Plain C++.
#include <string>
#include <vector>

namespace comp {
class TForm;
}

namespace web {

struct WindowLayout {
    int ppi;           // the density the form would be laid out for
    int width, height; // the whole window (frame and caption bar included), in its pixels
};

// The densities worth offering on a screen of `screenPpi`: 96 and the steps of a quarter of it
// above, up to the screen's own, and the screen's density divided by each integer zoom (a
// framebuffer pixel shown as z x z device pixels has a z-th of the screen's density).
std::vector<int> OfferedDensities(int screenPpi);

// The window's size at each density, as TForm::ScaleForScreen and WindowChrome would make it,
// for a form just read (not yet scaled).
std::vector<WindowLayout> LayoutsOf(const comp::TForm& form, const std::vector<int>& ppis, bool closeBox);

// [[ppi,width,height],...] for the page.
std::string LayoutsJson(const std::vector<WindowLayout>& layouts);

} // namespace web
