// SPDX-License-Identifier: GPL-3.0-or-later
// A bare Qt window program of the main window's size, ending once its window is shown.
#include "firstexpose.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("bare"));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.resize(512, 468);

    window.show();
    QuitAfterFirstExpose quit(window);
    return QApplication::exec();
}
