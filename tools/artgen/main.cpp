// SPDX-License-Identifier: GPL-3.0-or-later
// artgen OUTPUT_DIR: writes monitor.jpg, magnifier.jpg, mainicon.png and mainicon.ico.
#include "artwork.h"
#include "paintkit.h"

#include <QCoreApplication>
#include <QDir>
#include <QImageWriter>

#include <cstdio>

namespace {

bool save(const QImage& image, const QString& path, const char* format, int quality = -1)
{
    QImageWriter writer(path, format);
    if (quality >= 0)
        writer.setQuality(quality);
    // The program's own JPEG reader only takes baseline files, so never progressive.
    writer.setProgressiveScanWrite(false);
    writer.setOptimizedWrite(false);
    if (!writer.write(image)) {
        std::fprintf(stderr, "artgen: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(writer.errorString()));
        return false;
    }
    std::printf("artgen: wrote %s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Only for the image-format plugins' search path; nothing here opens a window.
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: artgen OUTPUT_DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.exists()) {
        std::fprintf(stderr, "artgen: no such directory: %s\n", argv[1]);
        return 2;
    }

    const QImage roses = artgen::drawRoses();
    bool ok = save(artgen::drawMonitor(), out.filePath("monitor.jpg"), "jpg", 90);
    ok = save(artgen::drawMagnifier(), out.filePath("magnifier.jpg"), "jpg", 90) && ok;
    ok = save(artgen::toIndexed8(roses), out.filePath("mainicon.png"), "png") && ok;
    // Windows wants an .ico for the executable; a 32-bit one keeps the soft edges.
    if (QImageWriter::supportedImageFormats().contains("ico"))
        ok = save(roses, out.filePath("mainicon.ico"), "ico") && ok;
    else
        std::fprintf(stderr, "artgen: this Qt has no ico writer; mainicon.ico left as it was\n");
    return ok ? 0 : 1;
}
