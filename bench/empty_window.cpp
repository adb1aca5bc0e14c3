// SPDX-License-Identifier: GPL-3.0-or-later
// The reference the program's start-up is measured against: an empty Qt Widgets window of the
// main window's size, filled with the main window's colour (so that its first frame can be
// recognised from outside the same way), built with the same compiler flags.
#include <QApplication>
#include <QPalette>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("rgbbench empty window"));
    window.setFixedSize(514, 394);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(215, 228, 242));
    window.setPalette(palette);
    window.show();
    return app.exec();
}
