// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowLayouts.h"

#include <algorithm>

#include "WindowChrome.h"
#include "components/Forms.h"
#include "render/ClassicFace.h"

namespace web {

std::vector<int> OfferedDensities(int screenPpi)
{
    std::vector<int> ppis;
    for (int p = 96; p <= screenPpi; p += 24)
        ppis.push_back(p);
    for (int z = 1; z <= 8 && screenPpi / z >= 96; ++z)
        ppis.push_back(screenPpi / z);
    if (ppis.empty())
        ppis.push_back(96);
    std::sort(ppis.begin(), ppis.end());
    ppis.erase(std::unique(ppis.begin(), ppis.end()), ppis.end());
    return ppis;
}

std::vector<WindowLayout> LayoutsOf(const comp::TForm& form, const std::vector<int>& ppis, bool closeBox)
{
    std::vector<WindowLayout> layouts;
    for (const int ppi : ppis) {
        int w = form.ClientWidth(), h = form.ClientHeight();
        // The same steps as the form's own scaling: the font follows the density, and the
        // layout follows the height of "0" in that font.
        if (form.Scaled() && ppi > 0) {
            comp::TFont font = form.Font();
            if (ppi != form.PixelsPerInch())
                font.SetHeight(comp::MulDiv(font.Height(), ppi, form.PixelsPerInch()));
            const int n = render::MeasureText(font, "0").cy;
            const int t = form.TextHeight();
            if (n != t && n > 0 && t > 0) {
                w = std::min(comp::MulDiv(w, n, t), comp::MaxCoordinate);
                h = std::min(comp::MulDiv(h, n, t), comp::MaxCoordinate);
            }
        }
        const WindowChrome chrome(w, h, form.Caption(), ppi, closeBox);
        layouts.push_back({ppi, chrome.Width(), chrome.Height()});
    }
    return layouts;
}

std::string LayoutsJson(const std::vector<WindowLayout>& layouts)
{
    std::string json = "[";
    for (const WindowLayout& l : layouts) {
        if (json.size() > 1)
            json += ',';
        json += '[' + std::to_string(l.ppi) + ',' + std::to_string(l.width) + ',' + std::to_string(l.height) + ']';
    }
    return json + ']';
}

} // namespace web
