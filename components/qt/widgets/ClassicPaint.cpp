// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/qt/widgets/ClassicPaint.h"

#include <QVarLengthArray>

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace comp::qt::paint {

QColor Rgb(comp::TColor colour)
{
    const comp::TRgb c = comp::ColorToRGB(colour);
    return QColor(c.r, c.g, c.b);
}

QColor Inverse(const QColor& under)
{
    return QColor(255 - under.red(), 255 - under.green(), 255 - under.blue());
}

void Edge(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    p.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), topLeft);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), topLeft);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
}

void Frame(QPainter& p, const QRect& r, const QColor& colour) { Edge(p, r, colour, colour); }

void RaisedScrollPart(QPainter& p, const QRect& r)
{
    p.fillRect(r, Rgb(comp::clBtnFace));
    Edge(p, r, Rgb(comp::cl3DLight), Rgb(comp::cl3DDkShadow));
    Edge(p, r.adjusted(1, 1, -1, -1), Rgb(comp::clBtnHighlight), Rgb(comp::clBtnShadow));
}

void RaisedPushBevel(QPainter& p, const QRect& r)
{
    p.fillRect(r, Rgb(comp::clBtnFace));
    Edge(p, r, Rgb(comp::clBtnHighlight), Rgb(comp::cl3DDkShadow));
    Edge(p, r.adjusted(1, 1, -1, -1), Rgb(comp::cl3DLight), Rgb(comp::clBtnShadow));
}

void Checker(QPainter& p, const QRect& r, const QColor& even, const QColor& odd)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    // Pixel (x, y) takes `even` when x + y is even. The pattern is made once, large enough, and
    // each paint copies the part it needs; the source is addressed in the rectangle's own
    // coordinates, so the phase is right wherever the rectangle starts.
    static QImage pattern;
    static QRgb lastEven = 0, lastOdd = 0;
    const QRgb e = even.rgb(), o = odd.rgb();
    const int needW = r.right() + 1, needH = r.bottom() + 1;
    if (r.left() < 0 || r.top() < 0) {
        QImage image(r.size(), QImage::Format_RGB32);
        for (int y = 0; y < r.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < r.width(); ++x)
                row[x] = ((r.left() + x + r.top() + y) & 1) == 0 ? e : o;
        }
        p.drawImage(r.topLeft(), image);
        return;
    }
    if (pattern.width() < needW || pattern.height() < needH || e != lastEven || o != lastOdd) {
        pattern = QImage(std::max(needW, pattern.width()), std::max(needH, pattern.height()), QImage::Format_RGB32);
        for (int y = 0; y < pattern.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(pattern.scanLine(y));
            for (int x = 0; x < pattern.width(); ++x)
                row[x] = ((x + y) & 1) == 0 ? e : o;
        }
        lastEven = e;
        lastOdd = o;
    }
    p.drawImage(r.topLeft(), pattern, r);
}

void FocusDots(QPainter& p, const QRect& r, const QColor& colour)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    QVarLengthArray<QPoint, 256> dots;
    const auto dot = [&](int x, int y) {
        if (((x - r.left()) + (y - r.top())) % 2 == 0)
            dots.append(QPoint(x, y));
    };
    for (int x = r.left(); x <= r.right(); ++x) {
        dot(x, r.top());
        dot(x, r.bottom());
    }
    for (int y = r.top() + 1; y < r.bottom(); ++y) {
        dot(r.left(), y);
        dot(r.right(), y);
    }
    // One call for the whole outline, each dot one pixel in a cosmetic pen.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(colour, 0));
    p.drawPoints(dots.constData(), static_cast<int>(dots.size()));
    p.restore();
}

int ScrollArrowDepth(const QSize& button)
{
    // 4 columns at the usual 13 to 16 px, growing by one every 4 px.
    return std::max(1, (std::min(button.width(), button.height()) + 3) / 4);
}

void ScrollArrow(QPainter& p, const QRect& button, bool pointsRight, QPoint shift, const QColor& colour)
{
    const int n = ScrollArrowDepth(button.size());
    const int base = 2 * n - 1;
    // Round the left arrow's box down and the right one's up, so the pair mirrors exactly.
    const int x0 = button.left() + (button.width() - n + (pointsRight ? 1 : 0)) / 2 + shift.x();
    const int cy = button.top() + (button.height() - base) / 2 + n - 1 + shift.y();
    for (int i = 0; i < n; ++i) {
        const int half = pointsRight ? n - 1 - i : i; // the tip is a single pixel
        p.fillRect(QRect(x0 + i, cy - half, 1, 2 * half + 1), colour);
    }
}

void CheckMark(QPainter& p, QPoint topLeft, const QColor& colour)
{
    // Each column is a 3 px run; the runs step down to column 2, then up to the far corner.
    static constexpr int runTop[CheckMarkSize] = {2, 3, 4, 3, 2, 1, 0};
    for (int i = 0; i < CheckMarkSize; ++i)
        p.fillRect(QRect(topLeft.x() + i, topLeft.y() + runTop[i], 1, 3), colour);
}

} // namespace comp::qt::paint
