// SPDX-License-Identifier: GPL-3.0-or-later
// The magnifying glass. The lens is a circle seen turned away a little, so it projects to an
// ellipse leaning right: that is the only round shape that covers all three dot areas (which
// span a 337 px diagonal) and still fits a 318 px wide picture with its rim.
#include "artwork.h"
#include "paintkit.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QTransform>

#include <cmath>
#include <numbers>

namespace artgen {

namespace {

constexpr int kWidth = 318;
constexpr int kHeight = 788;

// Lens frame: centre, tilt of the major axis (degrees, counter-clockwise on screen) and the
// glass half-axes. The rim is 10 px wide at the ends of the major axis and foreshortened by the
// same ratio as the glass across the minor one.
const QPointF kCentre(159, 177);
constexpr double kTilt = 54.5;
constexpr double kGlassA = 183.0;
constexpr double kGlassB = 129.0;
constexpr double kRim = 10.0;

QTransform lensFrame() { return QTransform().translate(kCentre.x(), kCentre.y()).rotate(-kTilt); }

QPainterPath lensEllipse(double grow)
{
    const double a = kGlassA + grow;
    const double b = kGlassB + grow * kGlassB / kGlassA;
    QPainterPath path;
    path.addEllipse(QPointF(0, 0), a, b);
    return lensFrame().map(path);
}

// A point on the glass at `angle` degrees around the lens (in its own frame) and `r` times
// the way out to the edge.
QPointF onGlass(double angle, double r)
{
    const double t = angle * std::numbers::pi / 180.0;
    return lensFrame().map(QPointF(kGlassA * r * std::cos(t), kGlassB * r * std::sin(t)));
}

// A crescent hugging the edge of the glass, thickest in the middle and pointed at both ends.
QPainterPath crescent(double from, double to, double r, double thickness)
{
    constexpr int kSteps = 40;
    QPainterPath path;
    for (int i = 0; i <= kSteps; ++i) {
        const double f = static_cast<double>(i) / kSteps;
        const double swell = thickness * std::sin(f * std::numbers::pi);
        const QPointF pt = onGlass(from + (to - from) * f, r + swell / 2);
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    for (int i = kSteps; i >= 0; --i) {
        const double f = static_cast<double>(i) / kSteps;
        const double swell = thickness * std::sin(f * std::numbers::pi);
        path.lineTo(onGlass(from + (to - from) * f, r - swell / 2));
    }
    path.closeSubpath();
    return path;
}

QLinearGradient cylinder(double left, double right, const QColor& edge, const QColor& light,
                         const QColor& body, const QColor& dark)
{
    QLinearGradient g(left, 0, right, 0);
    g.setColorAt(0.00, edge);
    g.setColorAt(0.28, light);
    g.setColorAt(0.55, body);
    g.setColorAt(1.00, dark);
    return g;
}

// The handle hangs straight down from the lens centre.
const QRectF kNeck(kCentre.x() - 9, 318, 18, 80);
const QRectF kCollar(kCentre.x() - 23, 391, 46, 36);

QPainterPath handlePath()
{
    const double x = kCentre.x();
    QPainterPath path;
    path.moveTo(x - 21, 424);
    path.lineTo(x + 21, 424);
    path.cubicTo(x + 24, 520, x + 28, 620, x + 24, 700);
    path.cubicTo(x + 22, 745, x + 20, 770, x, 777);
    path.cubicTo(x - 20, 770, x - 22, 745, x - 24, 700);
    path.cubicTo(x - 28, 620, x - 24, 520, x - 21, 424);
    path.closeSubpath();
    return path;
}

void paintHandle(QPainter& p)
{
    const QColor steelEdge(92, 98, 108), steelLight(236, 240, 246), steelBody(170, 176, 186),
        steelDark(70, 75, 84);

    p.setPen(QPen(QColor(60, 64, 72), 0.8));
    p.setBrush(cylinder(kNeck.left(), kNeck.right(), steelEdge, steelLight, steelBody, steelDark));
    p.drawRect(kNeck);

    // Ferrule: a lipped steel collar with two turned grooves.
    p.setBrush(cylinder(kCollar.left(), kCollar.right(), steelEdge, steelLight, steelBody, steelDark));
    p.drawRoundedRect(kCollar, 4, 4);
    p.drawRoundedRect(QRectF(kCollar.left() - 2, kCollar.top(), kCollar.width() + 4, 7), 3, 3);
    for (double y : {kCollar.top() + 15, kCollar.top() + 26}) {
        p.setPen(QPen(QColor(70, 74, 82), 1.2));
        p.drawLine(QPointF(kCollar.left() + 1, y), QPointF(kCollar.right() - 1, y));
        p.setPen(QPen(QColor(250, 252, 255, 170), 1.0));
        p.drawLine(QPointF(kCollar.left() + 1, y + 1.3), QPointF(kCollar.right() - 1, y + 1.3));
    }

    // Grip: dark lacquered wood, turned, with a long soft highlight down its left side.
    const QPainterPath grip = handlePath();
    const double x = kCentre.x();
    p.setPen(QPen(QColor(8, 6, 6), 1.0));
    p.setBrush(cylinder(x - 27, x + 27, QColor(30, 22, 20), QColor(104, 86, 76), QColor(48, 38, 34),
                        QColor(12, 9, 8)));
    p.drawPath(grip);
    p.save();
    p.setClipPath(grip);
    QLinearGradient shine(0, 430, 0, 770);
    shine.setColorAt(0.0, QColor(255, 255, 255, 0));
    shine.setColorAt(0.2, QColor(255, 255, 255, 90));
    shine.setColorAt(0.8, QColor(255, 255, 255, 60));
    shine.setColorAt(1.0, QColor(255, 255, 255, 0));
    QPainterPath streak;
    streak.moveTo(x - 14, 440);
    streak.cubicTo(x - 17, 560, x - 17, 660, x - 13, 750);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(shine), 3.0, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(streak);
    // Shadow the collar throws onto the top of the grip, and a few grip rings.
    QLinearGradient under(0, 424, 0, 440);
    under.setColorAt(0.0, QColor(0, 0, 0, 160));
    under.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(x - 30, 424, 60, 16), under);
    for (int i = 0; i < 4; ++i) {
        const double y = 452 + 9 * i;
        p.setPen(QPen(QColor(0, 0, 0, 150), 1.2));
        p.drawLine(QPointF(x - 30, y), QPointF(x + 30, y));
        p.setPen(QPen(QColor(255, 255, 255, 40), 1.0));
        p.drawLine(QPointF(x - 30, y + 1.4), QPointF(x + 30, y + 1.4));
    }
    p.restore();
}

void paintRim(QPainter& p)
{
    QPainterPath ring = lensEllipse(kRim).subtracted(lensEllipse(0));
    // Brushed steel lit from the upper left: a conical sweep gives the moving reflections.
    QConicalGradient steel(kCentre, 0);
    steel.setColorAt(0.000, QColor(150, 156, 166));
    steel.setColorAt(0.090, QColor(206, 212, 220));
    steel.setColorAt(0.190, QColor(120, 126, 136));
    steel.setColorAt(0.330, QColor(236, 240, 246));
    steel.setColorAt(0.400, QColor(252, 253, 255));
    steel.setColorAt(0.480, QColor(200, 206, 214));
    steel.setColorAt(0.600, QColor(128, 134, 144));
    steel.setColorAt(0.720, QColor(176, 182, 192));
    steel.setColorAt(0.860, QColor(78, 84, 94));
    steel.setColorAt(1.000, QColor(150, 156, 166));
    p.setPen(Qt::NoPen);
    p.setBrush(steel);
    p.drawPath(ring);

    // The outer half of the rim curves away from the light: the same sweep turned half a
    // circle, so the profile reads as rounded rather than flat.
    QConicalGradient back(kCentre, 180);
    back.setStops(steel.stops());
    p.setOpacity(0.65);
    p.setBrush(back);
    p.drawPath(lensEllipse(kRim).subtracted(lensEllipse(kRim * 0.5)));
    p.setOpacity(1.0);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(52, 56, 64), 1.2));
    p.drawPath(lensEllipse(kRim - 0.6));
    // The rim's rounded top catches a thin line of light.
    p.setPen(QPen(QColor(255, 255, 255, 120), 1.0));
    p.drawPath(lensEllipse(kRim * 0.5));
    // Where the glass is seated: a fine dark seam.
    p.setPen(QPen(QColor(90, 98, 110), 1.0));
    p.drawPath(lensEllipse(0.5));
}

void paintGlass(QImage& img)
{
    const QPainterPath glass = lensEllipse(0);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient tint(kCentre + QPointF(-120, -150), kCentre + QPointF(120, 160));
        tint.setColorAt(0.0, QColor(228, 240, 249));
        tint.setColorAt(0.5, QColor(212, 230, 244));
        tint.setColorAt(1.0, QColor(196, 218, 238));
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawPath(glass);

        // The glass is thicker towards its edge, so the tint deepens there.
        QRadialGradient edge(QPointF(0, 0), 1.0);
        edge.setColorAt(0.00, QColor(40, 90, 140, 0));
        edge.setColorAt(0.78, QColor(40, 90, 140, 0));
        edge.setColorAt(0.95, QColor(40, 90, 140, 40));
        edge.setColorAt(1.00, QColor(30, 70, 120, 70));
        QBrush edgeBrush(edge);
        edgeBrush.setTransform(QTransform().scale(kGlassA, kGlassB) * lensFrame());
        p.setBrush(edgeBrush);
        p.drawPath(glass);
    }

    // Reflections, kept to the parts of the glass the program does not paint over: a bright
    // window glint in the upper left and a fainter bounce along the right edge.
    QImage light(img.size(), QImage::Format_ARGB32_Premultiplied);
    light.fill(Qt::transparent);
    {
        QPainter p(&light);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 235));
        p.drawPath(crescent(256, 304, 0.87, 0.07));
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawEllipse(onGlass(286, 0.72), 5.5, 5.5);
        p.drawEllipse(onGlass(274, 0.73), 2.8, 2.8);
        p.setBrush(QColor(255, 255, 255, 130));
        p.drawPath(crescent(22, 88, 0.90, 0.05));
    }
    QPainter p(&img);
    p.setClipPath(glass);
    p.drawImage(0, 0, boxBlurred(light, 1, 2));
}

} // namespace

QImage drawMagnifier()
{
    QImage img(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);

    QPainterPath parts;
    parts.addRect(kNeck);
    parts.addRect(kCollar);
    const QPainterPath silhouette = lensEllipse(kRim).united(parts).united(handlePath());
    paintSoftShadow(img, silhouette, QPointF(6, 9), 6, QColor(20, 30, 50, 70));

    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        paintHandle(p);
        paintRim(p);
    }
    paintGlass(img);
    return img.convertToFormat(QImage::Format_RGB32);
}

} // namespace artgen
