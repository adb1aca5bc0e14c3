// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pixel-exact pieces of the classic unthemed controls: edges, bevels, the dotted focus
// rectangle and the small glyphs, all made of filled rectangles and single pixels.
#include "components/Controls.h"
#include "render/Canvas.h"

namespace render::paint {

// One ring of a classic edge: the top and left lines in `topLeft`, the bottom and right lines
// in `bottomRight`; the top-right and bottom-left corner pixels belong to the bottom and right.
void Edge(Canvas& c, const comp::TRect& r, Pixel topLeft, Pixel bottomRight);
void Frame(Canvas& c, const comp::TRect& r, Pixel colour);

// Scroll bar arrow buttons and thumb: light outer ring, face inside.
void RaisedScrollRegion(Canvas& c, const comp::TRect& r);
// Push button bevel: white outer ring.
void RaisedPushBevel(Canvas& c, const comp::TRect& r);

// Every other pixel of the rectangle's outline, starting with its top-left corner.
void FocusDots(Canvas& c, const comp::TRect& r, Pixel colour);

// Its size in pixels (columns; the base is 2 * n - 1 rows) for a button of the given size:
// 4 columns at the usual 13 to 16 px, growing by one every 4 px.
int ScrollArrowDepth(int buttonWidth, int buttonHeight);
// A solid triangle pointing left or right, centred in `button`, moved by dx, dy (pressed look).
void ScrollArrow(Canvas& c, const comp::TRect& button, bool pointsRight, int dx, int dy, Pixel colour);

// The classic 7 x 7 check mark with its top-left at x, y.
constexpr int CheckMarkSize = 7;
void CheckMark(Canvas& c, int x, int y, Pixel colour);

} // namespace render::paint
