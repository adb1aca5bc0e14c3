// Pixel-exact pieces of the classic unthemed controls: edges, bevels, the track dither, the
// dotted focus rectangle and the small glyphs. Everything is filled rectangles or images, so
// no antialiasing, style or platform theme can touch a pixel.
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>

#include "components/Platform.h"

class QPainter;

namespace comp::qt::paint {

// A layer colour (system colours resolved through the scheme) as a Qt colour.
QColor Rgb(comp::TColor colour);
// The colour an inverting pen leaves on `under` (what the classic XOR focus dots show).
QColor Inverse(const QColor& under);

// One ring of a classic edge: the top and left lines in `topLeft`, the bottom and right lines
// in `bottomRight`; the top-right and bottom-left corner pixels belong to the bottom and right.
void Edge(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight);
void Frame(QPainter& p, const QRect& r, const QColor& colour);

// Scroll bar arrow buttons and thumb: light outer ring, face inside.
void RaisedScrollPart(QPainter& p, const QRect& r);
// Push button bevel: white outer ring.
void RaisedPushBevel(QPainter& p, const QRect& r);

// A 50 % checkerboard aligned to the painter's origin: `even` where x + y is even.
void Checker(QPainter& p, const QRect& r, const QColor& even, const QColor& odd);

// Every other pixel of the rectangle's outline, starting with its top-left corner.
void FocusDots(QPainter& p, const QRect& r, const QColor& colour);

// A solid triangle pointing left or right, centred in `button`; `shift` moves it (pressed look).
void ScrollArrow(QPainter& p, const QRect& button, bool pointsRight, QPoint shift, const QColor& colour);
// Its size in pixels (columns; the base is 2 * n - 1 rows) for a button of the given size.
int ScrollArrowDepth(const QSize& button);

// The classic 7 x 7 check mark with its top-left at `topLeft`.
void CheckMark(QPainter& p, QPoint topLeft, const QColor& colour);
constexpr int CheckMarkSize = 7;

} // namespace comp::qt::paint
