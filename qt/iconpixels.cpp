// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the window's icon into pixels the program carries as they are, so that starting it
// decodes no image: a C++ source defining qt::kIconWidth, qt::kIconHeight and qt::kIconPixels
// (non-premultiplied 0xAARRGGBB words, rows top-down, as QImage::Format_ARGB32 lays them out).
//
//   rgb_iconpixels <picture.png> <output.cpp>
#include <QImage>
#include <QSaveFile>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: rgb_iconpixels <picture.png> <output.cpp>\n");
        return 2;
    }
    const QImage read(QString::fromLocal8Bit(argv[1]));
    if (read.isNull()) {
        std::fprintf(stderr, "rgb_iconpixels: %s is not a picture Qt can read\n", argv[1]);
        return 1;
    }
    const QImage icon = read.convertToFormat(QImage::Format_ARGB32);
    QByteArray text = "// Made by rgb_iconpixels from " + QByteArray(argv[1]).split('/').last() + ". Do not edit.\n"
                      "#include \"qt/IconPixels.h\"\n\nnamespace qt {\n\n"
                      "const int kIconWidth = " + QByteArray::number(icon.width()) + ";\n"
                      "const int kIconHeight = " + QByteArray::number(icon.height()) + ";\n"
                      "alignas(16) const std::uint32_t kIconPixels[] = {\n";
    for (int y = 0; y < icon.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(icon.constScanLine(y));
        text += "   ";
        for (int x = 0; x < icon.width(); ++x)
            text += " 0x" + QByteArray::number(row[x], 16).rightJustified(8, '0') + "u,";
        text += "\n";
    }
    text += "};\n\n} // namespace qt\n";
    QSaveFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
        std::fprintf(stderr, "rgb_iconpixels: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
