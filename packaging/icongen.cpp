// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the desktop icons from the window's icon: the 50 x 42 picture is padded to a square
// with transparent rows (so nothing of it is cut and it is not stretched), then brought to each
// size. A size above the square's is first blown up by a whole factor, pixel for pixel, and only
// then smoothed down, so the enlarged roses keep sharp edges instead of a blur.
//
//   rgb_icongen <picture.png> <output folder> <icon name> <size>...
//
// writes <output folder>/<size>x<size>/apps/<icon name>.png for each size.
#include <QDir>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

int Fail(const QString& message)
{
    std::fprintf(stderr, "rgb_icongen: %s\n", qPrintable(message));
    return 1;
}

QImage Square(const QImage& picture)
{
    const int side = std::max(picture.width(), picture.height());
    // copy() fills what lies outside the picture with 0, which is transparent here.
    return picture.copy((picture.width() - side) / 2, (picture.height() - side) / 2, side, side);
}

QImage AtSize(const QImage& square, int size)
{
    QImage work = square;
    if (size > square.width()) {
        const int factor = (size + square.width() - 1) / square.width();
        work = square.scaled(square.width() * factor, square.height() * factor, Qt::IgnoreAspectRatio,
                             Qt::FastTransformation);
    }
    if (work.width() != size)
        work = work.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return work.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5)
        return Fail(QStringLiteral("usage: rgb_icongen <picture.png> <output folder> <icon name> <size>..."));
    QImage picture(QString::fromLocal8Bit(argv[1]));
    if (picture.isNull())
        return Fail(QStringLiteral("cannot read %1").arg(QString::fromLocal8Bit(argv[1])));
    // Premultiplied, so that smoothing does not bleed the colour of transparent pixels in.
    const QImage square = Square(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    const QString out = QString::fromLocal8Bit(argv[2]);
    const QString name = QString::fromLocal8Bit(argv[3]);

    for (int i = 4; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (*end != '\0' || size < 1 || size > 1024)
            return Fail(QStringLiteral("bad size %1").arg(QString::fromLocal8Bit(argv[i])));
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(out).arg(size);
        if (!QDir().mkpath(dir))
            return Fail(QStringLiteral("cannot create %1").arg(dir));
        const QString file = QStringLiteral("%1/%2.png").arg(dir, name);
        if (!AtSize(square, static_cast<int>(size)).save(file, "PNG"))
            return Fail(QStringLiteral("cannot write %1").arg(file));
    }
    return 0;
}
