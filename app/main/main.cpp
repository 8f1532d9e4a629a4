// SPDX-License-Identifier: GPL-3.0-or-later
// tav4: design of 4th-order multiple resonance networks.
#include "programwindows.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    nameApplication();

    ProgramWindows windows;
    windows.mainWindow().show();
    return QApplication::exec();
}
