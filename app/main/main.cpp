// SPDX-License-Identifier: GPL-3.0-or-later
// tav4: design of 4th-order multiple resonance networks.
#include "commandline.h"
#include "programwindows.h"

#include <QApplication>

namespace {

// The windows take no options: Qt gets the program name only, so that none of its own
// options (-geometry, -reverse, ...) reach the application; its environment variables such
// as QT_QPA_PLATFORM still do.
int openWindows(char *programName)
{
    int qtArgc = 1;
    char *qtArgv[] = { programName, nullptr };
    QApplication app(qtArgc, qtArgv);
    nameApplication();

    ProgramWindows windows;
    windows.mainWindow().show();
    return QApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    // Any argument goes to the command line, which never makes an application object: no
    // platform plugin is loaded and no display is needed.
    if (argc > 1)
        return runCommandLine(argc, argv, CommandLineHooks {});
    return openWindows(argc > 0 ? argv[0] : const_cast<char *>("tav4"));
}
