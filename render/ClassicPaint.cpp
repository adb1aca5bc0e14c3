// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/ClassicPaint.h"

#include <algorithm>

namespace render::paint {

void Edge(Canvas& c, const comp::TRect& r, Pixel topLeft, Pixel bottomRight)
{
    if (r.IsEmpty())
        return;
    c.Fill({r.left, r.top, r.right - 1, r.top + 1}, topLeft);
    c.Fill({r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
    c.Fill({r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    c.Fill({r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

void Frame(Canvas& c, const comp::TRect& r, Pixel colour) { Edge(c, r, colour, colour); }

void RaisedScrollRegion(Canvas& c, const comp::TRect& r)
{
    c.Fill(r, ToPixel(comp::clBtnFace));
    Edge(c, r, ToPixel(comp::cl3DLight), ToPixel(comp::cl3DDkShadow));
    Edge(c, r.Inflated(-1), ToPixel(comp::clBtnHighlight), ToPixel(comp::clBtnShadow));
}

void RaisedPushBevel(Canvas& c, const comp::TRect& r)
{
    c.Fill(r, ToPixel(comp::clBtnFace));
    Edge(c, r, ToPixel(comp::clBtnHighlight), ToPixel(comp::cl3DDkShadow));
    Edge(c, r.Inflated(-1), ToPixel(comp::cl3DLight), ToPixel(comp::clBtnShadow));
}

void FocusDots(Canvas& c, const comp::TRect& r, Pixel colour)
{
    if (r.IsEmpty())
        return;
    const int right = r.right - 1, bottom = r.bottom - 1;
    const auto dot = [&](int x, int y) {
        if (((x - r.left) + (y - r.top)) % 2 == 0)
            c.Point(x, y, colour);
    };
    for (int x = r.left; x <= right; ++x) {
        dot(x, r.top);
        dot(x, bottom);
    }
    for (int y = r.top + 1; y < bottom; ++y) {
        dot(r.left, y);
        dot(right, y);
    }
}

int ScrollArrowDepth(int buttonWidth, int buttonHeight) { return std::max(1, (std::min(buttonWidth, buttonHeight) + 3) / 4); }

void ScrollArrow(Canvas& c, const comp::TRect& button, bool pointsRight, int dx, int dy, Pixel colour)
{
    const int n = ScrollArrowDepth(button.Width(), button.Height());
    const int base = 2 * n - 1;
    // Round the left arrow's box down and the right one's up, so the pair mirrors exactly.
    const int x0 = button.left + (button.Width() - n + (pointsRight ? 1 : 0)) / 2 + dx;
    const int cy = button.top + (button.Height() - base) / 2 + n - 1 + dy;
    for (int i = 0; i < n; ++i) {
        const int half = pointsRight ? n - 1 - i : i; // the tip is a single pixel
        c.Fill({x0 + i, cy - half, x0 + i + 1, cy + half + 1}, colour);
    }
}

void CheckMark(Canvas& c, int x, int y, Pixel colour)
{
    // Each column is a 3 px run; the runs step down to column 2, then up to the far corner.
    static constexpr int runTop[CheckMarkSize] = {2, 3, 4, 3, 2, 1, 0};
    for (int i = 0; i < CheckMarkSize; ++i)
        c.Fill({x + i, y + runTop[i], x + i + 1, y + runTop[i] + 3}, colour);
}

} // namespace render::paint
