// SPDX-License-Identifier: GPL-3.0-or-later
// A bare Qt window program like tav4_startup_bare with one label, so that it loads the fonts.
#include "firstexpose.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("bare"));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.resize(512, 468);
    new QLabel(QStringLiteral("Lower multiplier k"), &window);

    window.show();
    QuitAfterFirstExpose quit(window);
    return QApplication::exec();
}
