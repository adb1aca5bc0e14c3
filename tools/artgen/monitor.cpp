// SPDX-License-Identifier: GPL-3.0-or-later
// The beige CRT monitor. All coordinates are picture pixels; the glass rectangle is fixed by
// where the program draws its screen, and everything else is laid out around it.
#include "artwork.h"
#include "paintkit.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace artgen {

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// Columns 97..302 and rows 46..197 inclusive, in QPainter's edge coordinates.
const QRectF kGlass(97, 46, 206, 152);
const QRectF kBezel(73, 22, 254, 206);
const QRectF kRecess(88, 37, 224, 170);

QColor beige(int r, int g, int b, int a = 255) { return QColor(r, g, b, a); }

void paintGround(QPainter& p)
{
    p.save();
    p.translate(kWidth / 2.0, kHeight / 2.0 - 6);
    p.scale(1.0, 0.80);
    QRadialGradient g(QPointF(0, 0), 262);
    g.setColorAt(0.00, QColor(246, 248, 252));
    g.setColorAt(0.45, QColor(232, 238, 247));
    g.setColorAt(0.66, QColor(196, 211, 235));
    g.setColorAt(0.84, QColor(112, 144, 204));
    g.setColorAt(1.00, QColor(38, 66, 142));
    p.fillRect(QRectF(-kWidth, -kHeight, 2 * kWidth, 2 * kHeight), g);
    p.restore();
}

QPainterPath basePath()
{
    // A swivel foot seen from slightly above: a flat top ellipse on a short flared band.
    QPainterPath path;
    path.moveTo(128, 247);
    path.cubicTo(126, 258, 118, 262, 116, 266);
    path.cubicTo(114, 276, 286, 276, 284, 266);
    path.cubicTo(282, 262, 274, 258, 272, 247);
    path.closeSubpath();
    return path;
}

void paintStand(QPainter& p)
{
    // Foot: band first, then its lit top face.
    QLinearGradient band(0, 247, 0, 274);
    band.setColorAt(0.0, beige(214, 203, 174));
    band.setColorAt(0.6, beige(190, 178, 148));
    band.setColorAt(1.0, beige(150, 138, 110));
    p.setPen(QPen(beige(128, 116, 90), 1.0));
    p.setBrush(band);
    p.drawPath(basePath());

    QLinearGradient top(128, 0, 272, 0);
    top.setColorAt(0.0, beige(226, 217, 192));
    top.setColorAt(0.35, beige(246, 240, 224));
    top.setColorAt(1.0, beige(206, 195, 166));
    p.setPen(QPen(beige(150, 138, 110), 0.8));
    p.setBrush(top);
    p.drawEllipse(QRectF(128, 238, 144, 18));

    // Neck: a short cylinder, lit from the left, in the bezel's shadow at the top.
    const QRectF neck(176, 222, 48, 26);
    QLinearGradient cyl(neck.left(), 0, neck.right(), 0);
    cyl.setColorAt(0.0, beige(196, 185, 156));
    cyl.setColorAt(0.30, beige(232, 223, 199));
    cyl.setColorAt(0.55, beige(214, 203, 175));
    cyl.setColorAt(1.0, beige(156, 144, 115));
    QPainterPath neckPath;
    neckPath.moveTo(neck.left(), neck.top());
    neckPath.lineTo(neck.right(), neck.top());
    neckPath.lineTo(neck.right() + 4, neck.bottom() - 3);
    neckPath.quadTo(neck.center().x(), neck.bottom() + 5, neck.left() - 4, neck.bottom() - 3);
    neckPath.closeSubpath();
    p.setPen(QPen(beige(140, 128, 100), 0.8));
    p.setBrush(cyl);
    p.drawPath(neckPath);
    QLinearGradient shade(0, neck.top(), 0, neck.top() + 10);
    shade.setColorAt(0.0, QColor(40, 30, 10, 120));
    shade.setColorAt(1.0, QColor(40, 30, 10, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawPath(neckPath);
}

void paintBezel(QPainter& p)
{
    QPainterPath outer;
    outer.addRoundedRect(kBezel, 17, 17);

    QLinearGradient face(0, kBezel.top(), 0, kBezel.bottom());
    face.setColorAt(0.00, beige(244, 237, 218));
    face.setColorAt(0.50, beige(230, 220, 194));
    face.setColorAt(0.92, beige(212, 200, 170));
    face.setColorAt(1.00, beige(186, 173, 142));
    p.setPen(QPen(beige(132, 120, 94), 1.2));
    p.setBrush(face);
    p.drawPath(outer);

    // Light from the upper left: brighten the left side, dull the right.
    QLinearGradient side(kBezel.left(), 0, kBezel.right(), 0);
    side.setColorAt(0.0, QColor(255, 255, 255, 40));
    side.setColorAt(0.5, QColor(255, 255, 255, 0));
    side.setColorAt(1.0, QColor(60, 40, 10, 28));
    p.setPen(Qt::NoPen);
    p.setBrush(side);
    p.drawPath(outer);

    // Rounded front edge: a bright rim along the top, a dark lip along the bottom.
    QLinearGradient rimLight(0, kBezel.top(), 0, kBezel.bottom());
    rimLight.setColorAt(0.0, QColor(255, 255, 255, 210));
    rimLight.setColorAt(0.35, QColor(255, 255, 255, 40));
    rimLight.setColorAt(0.8, QColor(255, 255, 255, 0));
    rimLight.setColorAt(1.0, QColor(80, 60, 30, 90));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(rimLight), 2.0));
    p.drawRoundedRect(kBezel.adjusted(2, 2, -2, -2), 15, 15);

    // The recess the tube sits in: its upper wall in shadow, its lower wall catching light.
    QPainterPath recess;
    recess.addRoundedRect(kRecess, 11, 11);
    QLinearGradient wall(0, kRecess.top(), 0, kRecess.bottom());
    wall.setColorAt(0.0, beige(150, 138, 110));
    wall.setColorAt(0.25, beige(186, 174, 146));
    wall.setColorAt(0.75, beige(214, 203, 176));
    wall.setColorAt(1.0, beige(246, 240, 224));
    p.setPen(QPen(beige(160, 148, 120), 1.0));
    p.setBrush(wall);
    p.drawPath(recess);
    QLinearGradient wallSide(kRecess.left(), 0, kRecess.right(), 0);
    wallSide.setColorAt(0.0, QColor(70, 50, 20, 40));
    wallSide.setColorAt(0.06, QColor(70, 50, 20, 0));
    wallSide.setColorAt(0.94, QColor(255, 255, 255, 0));
    wallSide.setColorAt(1.0, QColor(255, 255, 255, 60));
    p.setPen(Qt::NoPen);
    p.setBrush(wallSide);
    p.drawPath(recess);
}

void paintGlass(QPainter& p)
{
    QPainterPath glass;
    glass.addRoundedRect(kGlass, 9, 9);

    // The tube face bulges: lighter in the middle, falling off into the corners.
    QRadialGradient tube(kGlass.center() + QPointF(-14, -12), 150);
    tube.setColorAt(0.0, QColor(66, 80, 73));
    tube.setColorAt(0.55, QColor(44, 55, 50));
    tube.setColorAt(1.0, QColor(20, 26, 24));
    p.setPen(QPen(QColor(14, 16, 14), 2.0));
    p.setBrush(tube);
    p.drawPath(glass);

    p.save();
    p.setClipPath(glass);
    // A window's reflection across the upper left of the glass.
    QPainterPath sheen;
    sheen.moveTo(kGlass.left(), kGlass.top());
    sheen.lineTo(kGlass.left() + 150, kGlass.top());
    sheen.cubicTo(kGlass.left() + 110, kGlass.top() + 40, kGlass.left() + 60, kGlass.top() + 80,
                  kGlass.left(), kGlass.top() + 118);
    sheen.closeSubpath();
    QLinearGradient sheenFill(kGlass.topLeft(), kGlass.topLeft() + QPointF(90, 80));
    sheenFill.setColorAt(0.0, QColor(255, 255, 255, 60));
    sheenFill.setColorAt(1.0, QColor(255, 255, 255, 6));
    p.setPen(Qt::NoPen);
    p.setBrush(sheenFill);
    p.drawPath(sheen);
    // Curved glint near the top-left corner, following the bulge of the tube.
    QPen glint(QColor(255, 255, 255, 55), 3.0, Qt::SolidLine, Qt::RoundCap);
    p.setPen(glint);
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    arc.moveTo(kGlass.left() + 10, kGlass.top() + 44);
    arc.quadTo(kGlass.left() + 12, kGlass.top() + 12, kGlass.left() + 46, kGlass.top() + 9);
    p.drawPath(arc);
    // Inner shadow where the bezel overhangs the glass.
    QLinearGradient lip(0, kGlass.top(), 0, kGlass.top() + 8);
    lip.setColorAt(0.0, QColor(0, 0, 0, 110));
    lip.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(lip);
    p.drawRect(kGlass);
    p.restore();
}

void paintControls(QPainter& p)
{
    // A little badge of three coloured dots: this is a colour-mixing lesson after all.
    const QRectF badge(182, 211, 36, 11);
    p.setPen(QPen(beige(120, 108, 84), 0.8));
    QLinearGradient plate(0, badge.top(), 0, badge.bottom());
    plate.setColorAt(0.0, QColor(70, 70, 74));
    plate.setColorAt(1.0, QColor(30, 30, 34));
    p.setBrush(plate);
    p.drawRoundedRect(badge, 5.5, 5.5);
    const QColor dots[3] = {QColor(235, 50, 45), QColor(60, 200, 70), QColor(60, 110, 240)};
    for (int i = 0; i < 3; ++i) {
        const QPointF c(badge.left() + 8 + 10 * i, badge.center().y());
        QRadialGradient g(c + QPointF(-1, -1), 3.6);
        g.setColorAt(0.0, dots[i].lighter(150));
        g.setColorAt(1.0, dots[i]);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(c, 3.0, 3.0);
    }

    // Power button, pressed into the bezel: dark on top, light at the bottom.
    const QRectF button(286, 211, 20, 10);
    QLinearGradient well(0, button.top(), 0, button.bottom());
    well.setColorAt(0.0, beige(150, 138, 110));
    well.setColorAt(1.0, beige(248, 242, 228));
    p.setPen(Qt::NoPen);
    p.setBrush(well);
    p.drawRoundedRect(button.adjusted(-1.5, -1.5, 1.5, 1.5), 5, 5);
    QLinearGradient cap(0, button.top(), 0, button.bottom());
    cap.setColorAt(0.0, beige(238, 230, 208));
    cap.setColorAt(1.0, beige(198, 186, 156));
    p.setBrush(cap);
    p.drawRoundedRect(button, 4, 4);

    // Power light, glowing.
    const QPointF led(273, 216);
    QRadialGradient glow(led, 7);
    glow.setColorAt(0.0, QColor(120, 255, 120, 150));
    glow.setColorAt(1.0, QColor(120, 255, 120, 0));
    p.setBrush(glow);
    p.drawEllipse(led, 7, 7);
    QRadialGradient bulb(led + QPointF(-0.7, -0.7), 2.6);
    bulb.setColorAt(0.0, QColor(220, 255, 210));
    bulb.setColorAt(1.0, QColor(40, 190, 60));
    p.setPen(QPen(QColor(30, 90, 30), 0.6));
    p.setBrush(bulb);
    p.drawEllipse(led, 2.3, 2.3);

    // Vent slots in the lower left corner of the bezel.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        const QRectF slot(96 + 7 * i, 212, 3, 9);
        p.setBrush(beige(150, 138, 110));
        p.drawRoundedRect(slot, 1.5, 1.5);
        p.setBrush(beige(250, 245, 232, 200));
        p.drawRect(QRectF(slot.left() + 0.5, slot.bottom() - 0.8, 2, 0.8));
    }
}

} // namespace

QImage drawMonitor()
{
    QImage img(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        paintGround(p);
    }

    // Contact shadow under the foot, and the softer one the whole set casts down-right.
    QPainterPath foot;
    foot.addEllipse(QRectF(108, 258, 184, 24));
    paintSoftShadow(img, foot, QPointF(0, 0), 4, QColor(20, 30, 60, 150));
    QPainterPath body;
    body.addRoundedRect(kBezel, 17, 17);
    body.addPath(basePath());
    paintSoftShadow(img, body, QPointF(6, 7), 6, QColor(10, 20, 60, 90));

    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    paintStand(p);
    paintBezel(p);
    paintGlass(p);
    paintControls(p);
    p.end();
    return img.convertToFormat(QImage::Format_RGB32);
}

} // namespace artgen
