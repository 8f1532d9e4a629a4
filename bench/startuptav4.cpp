// SPDX-License-Identifier: GPL-3.0-or-later
// tav4's start-up as the program does it, ending once the main window is shown.
#include "firstexpose.h"
#include "programwindows.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    nameApplication();

    ProgramWindows windows;
    windows.mainWindow().show();
    QuitAfterFirstExpose quit(windows.mainWindow());
    return QApplication::exec();
}
