// SPDX-License-Identifier: GPL-3.0-or-later
// The window icon: two pink roses among leaves. Painted eight times larger and averaged down,
// because at 50 x 42 a directly rasterised petal edge is just a jagged pixel.
#include "artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace artgen {

namespace {

constexpr int kWidth = 50;
constexpr int kHeight = 42;
constexpr int kOversample = 8;

// Degrees start at the right and run clockwise on screen, because y grows downwards: radius 10 at
// 90 degrees is 10 below the centre.
QPointF polar(QPointF centre, double radius, double degrees)
{
    const double t = degrees * std::numbers::pi / 180.0;
    return centre + QPointF(radius * std::cos(t), radius * std::sin(t));
}

void paintLeaf(QPainter& p, QPointF base, QPointF tip, double width)
{
    const QPointF along = tip - base;
    const QPointF normal(-along.y(), along.x());
    const double len = std::hypot(along.x(), along.y());
    // The normal is as long as the leaf, so this scales it to exactly width. From (12, 24) to (2,
    // 36) the length is about 15.6, and side comes to about (-2.6, -2.2). Base and tip must
    // differ, or this divides by zero.
    const QPointF side = normal * (width / len);

    QPainterPath leaf;
    leaf.moveTo(base);
    // Out along one side and back along the other. The curve does not reach its control points, so
    // each side bulges by only about two thirds of width.
    leaf.cubicTo(base + along * 0.25 + side, base + along * 0.7 + side * 0.8, tip);
    leaf.cubicTo(base + along * 0.7 - side * 0.8, base + along * 0.25 - side, base);

    // The gradient runs across the leaf, bright on the +side edge. Swapping base and tip would
    // swap the bright and dark edges.
    QLinearGradient fill(base + side, base - side);
    fill.setColorAt(0.0, QColor(150, 215, 90));
    fill.setColorAt(0.5, QColor(70, 160, 60));
    fill.setColorAt(1.0, QColor(30, 105, 45));
    p.setPen(QPen(QColor(20, 70, 30), 0.45));
    p.setBrush(fill);
    p.drawPath(leaf);

    QPainterPath rib;
    rib.moveTo(base);
    rib.quadTo(base + along * 0.5 + side * 0.15, tip);
    p.setPen(QPen(QColor(190, 235, 150, 200), 0.35));
    p.setBrush(Qt::NoBrush);
    p.drawPath(rib);
}

void paintPetalRing(QPainter& p, QPointF centre, double distance, double radius, int count,
                    double startAngle, const QColor& heart, const QColor& edge, const QColor& line)
{
    for (int i = 0; i < count; ++i) {
        const QPointF c = polar(centre, distance, startAngle + 360.0 * i / count);
        // Each petal is darker where it curls into the flower and pale at its lip.
        QRadialGradient g(centre, distance + radius);
        // The gradient is centred on the flower, not the petal, so all petals of a ring shade
        // alike; its radius, distance + radius, puts the pale colour at the outermost point.
        g.setColorAt(0.0, heart);
        g.setColorAt(0.55, heart.lighter(118));
        g.setColorAt(1.0, edge);
        p.setPen(QPen(line, 0.4));
        p.setBrush(g);
        p.drawEllipse(c, radius, radius * 0.92);
    }
}

void paintRose(QPainter& p, QPointF centre, double r, double turn)
{
    const QColor line(150, 30, 80);
    paintPetalRing(p, centre, 0.46 * r, 0.56 * r, 5, turn, QColor(214, 70, 130),
                   QColor(255, 196, 218), line);
    // With five petals 72 degrees apart, a turn of 36 sets the inner petals over the gaps of the
    // outer ring. The rings reach 1.02 r and 0.70 r, so both show.
    paintPetalRing(p, centre, 0.26 * r, 0.44 * r, 5, turn + 36, QColor(200, 55, 115),
                   QColor(255, 172, 204), line);

    // The tight bud in the middle, wound as a spiral of petal edges.
    QRadialGradient bud(centre + QPointF(-0.08 * r, -0.1 * r), 0.42 * r);
    bud.setColorAt(0.0, QColor(170, 30, 85));
    bud.setColorAt(1.0, QColor(236, 110, 160));
    p.setPen(QPen(line, 0.4));
    p.setBrush(bud);
    p.drawEllipse(centre, 0.36 * r, 0.34 * r);

    QPainterPath spiral;
    constexpr int kSteps = 60;
    for (int i = 0; i <= kSteps; ++i) {
        const double f = static_cast<double>(i) / kSteps;
        // The spiral makes 2.3 turns in steps of 13.8 degrees while its radius grows from 0.04 r
        // to 0.34 r, just inside the bud's edge.
        const QPointF pt = polar(centre, (0.04 + 0.30 * f) * r, turn + 2.3 * 360.0 * f);
        if (i == 0)
            spiral.moveTo(pt);
        else
            spiral.lineTo(pt);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(120, 15, 60), 0.55, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(spiral);
    p.translate(-0.25, -0.3);
    p.setPen(QPen(QColor(255, 190, 215, 170), 0.35, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(spiral);
    // The shift for the highlight is undone by hand, so both offsets must stay exact opposites;
    // otherwise the sheen and the next rose would drift.
    p.translate(0.25, 0.3);

    // Light falls from the upper left; only onto what is already painted, or the sheen
    // would leave a pale halo on the clear ground.
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    QRadialGradient sheen(centre + QPointF(-0.45 * r, -0.5 * r), 0.8 * r);
    sheen.setColorAt(0.0, QColor(255, 255, 255, 90));
    sheen.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sheen);
    p.drawEllipse(centre, r, r);
    // The mode stays set on the shared painter. Left at SourceAtop, the next rose would not show
    // where the ground is still clear.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

} // namespace

QImage drawRoses()
{
    QImage big(kWidth * kOversample, kHeight * kOversample, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    {
        QPainter p(&big);
        p.setRenderHint(QPainter::Antialiasing);
        // From here on coordinates and pen widths are in icon pixels: a 0.4 pen covers 3.2 pixels
        // of the 400 x 336 canvas.
        p.scale(kOversample, kOversample);

        // Stems, mostly hidden behind the flowers.
        p.setPen(QPen(QColor(40, 110, 45), 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(17, 24), QPointF(20, 40));
        p.drawLine(QPointF(32, 30), QPointF(28, 40));

        paintLeaf(p, QPointF(12, 24), QPointF(2, 36), 3.4);
        paintLeaf(p, QPointF(21, 30), QPointF(16, 41), 3.0);
        paintLeaf(p, QPointF(36, 17), QPointF(48, 6), 3.2);
        paintLeaf(p, QPointF(37, 30), QPointF(48, 38), 3.4);
        paintLeaf(p, QPointF(8, 14), QPointF(1, 6), 2.6);

        paintRose(p, QPointF(16.5, 16.5), 11.0, 10);
        // Painting order is depth. The centres are about 17.5 apart and the petals reach 11.2 and
        // 10.2, so this rose overlaps the first, and both cover the leaf bases.
        paintRose(p, QPointF(32.5, 23.5), 10.0, 50);
    }
    // The painter's scope has to close before this read. The canvas has the icon's proportions, so
    // ignoring the aspect ratio distorts nothing and guarantees exactly 50 x 42.
    return big.scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

} // namespace artgen
