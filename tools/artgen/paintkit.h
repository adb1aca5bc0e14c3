// SPDX-License-Identifier: GPL-3.0-or-later
// Small painting helpers shared by the drawings.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>

namespace artgen {

// Three box-blur passes approximate a Gaussian closely enough for soft shadows and glows,
// and stay deterministic (no dependence on Qt's private blur or on the platform).
QImage boxBlurred(const QImage& src, int radius, int passes = 3);

// Paints `shape`, offset and blurred, as a shadow of `color` under whatever comes next.
void paintSoftShadow(QImage& target, const QPainterPath& shape, QPointF offset, int blurRadius,
                     QColor color);

// Reduces an ARGB32 image to an 8-bit palette image. Pixels with alpha below `clearBelow`
// become index 0, which is fully transparent; the rest share at most 255 entries chosen by
// median cut, so antialiased edges keep their partial alpha.
QImage toIndexed8(const QImage& argb, int clearBelow = 12);

} // namespace artgen
