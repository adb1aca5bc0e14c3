// SPDX-License-Identifier: GPL-3.0-or-later
// Dumps the window as the Qt window paints it (offscreen), in every state of WindowStates.h
// that an active window shows, as PNG files into the folder given: the images the renderer's
// golden images were checked against (RGB_GOLDEN_DIR=<folder> test_render_golden).
#include <QApplication>
#include <QDir>
#include <QImage>

#include <cstdio>
#include <cstdlib>

#include "components/qt/FormWindow.h"
#include "components/qt/QtPlatform.h"
#include "tests/render/WindowStates.h"
#include "ui/Program.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    QDir().mkpath(QString::fromLocal8Bit(argv[1]));
    comp::qt::QtPlatform platform;
    comp::SetPlatform(&platform);
    int written = 0;
    for (const golden::WindowState& state : golden::WindowStates()) {
        if (!state.active)
            continue;
        RedValue = GreenValue = BlueValue = 0;
        auto form = ui::CreateMainForm(ui::EmbeddedFormText(), ui::EmbeddedResources(), state.ppi);
        comp::Application().SetMainForm(form.get());
        Form1 = form.get();
        {
            comp::qt::FormWindow window(form.get());
            state.apply(*form);
            const QString path = QString::fromLocal8Bit(argv[1]) + "/" + state.name + ".png";
            if (!window.Render().save(path)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
            ++written;
        }
        comp::Application().SetMainForm(nullptr);
        Form1 = nullptr;
    }
    comp::SetPlatform(nullptr);
    std::printf("%d images\n", written);
    return 0;
}
