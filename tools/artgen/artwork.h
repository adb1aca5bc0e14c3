// SPDX-License-Identifier: GPL-3.0-or-later
// The three pictures the program ships. Each function paints from scratch and returns the
// finished image; nothing here depends on time, locale or random state, so a rerun writes
// byte-identical files and a diff in resources/ always means someone changed a drawing.
#pragma once

#include <QImage>

namespace artgen {

// 400 x 300 beige CRT monitor on a blue-vignetted ground. The glass fills columns 97..302,
// rows 46..197: the program lays its own "screen" over exactly that area.
QImage drawMonitor();

// 318 x 788 upright magnifying glass on white. The glass covers the three dot areas the
// program paints on top of it (see tests/resources for the exact rectangles).
QImage drawMagnifier();

// Two pink roses with leaves, 50 x 42, ARGB32 with a transparent ground.
QImage drawRoses();

} // namespace artgen
