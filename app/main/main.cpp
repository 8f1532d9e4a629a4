// SPDX-License-Identifier: GPL-3.0-or-later
// tav4-windows: the windows of tav4, which the tav4 command becomes when it is started without
// a subcommand.
#include "designfileactions.h"
#include "paintthreads.h"
#include "programwindows.h"

#include <QApplication>
#include <QFile>

#include <cstdio>

namespace {

// The windows take no options: Qt gets the program name only, so that none of its own
// options (-geometry, -reverse, ...) reach the application; its environment variables such
// as QT_QPA_PLATFORM still do.
int openWindows(char *programName, const char *designFile)
{
    int qtArgc = 1;
    char *qtArgv[] = { programName, nullptr };
    QApplication app(qtArgc, qtArgv);
    nameApplication();
    startPaintThreads();

    ProgramWindows windows;
    windows.mainWindow().show();
    // A file that cannot be opened is reported in the fault box over the default inputs.
    if (designFile)
        windows.designFiles().openDesignFile(QFile::decodeName(designFile));
    return QApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    char *const programName = argc > 0 ? argv[0] : const_cast<char *>("tav4");
    // The tav4 command hands on no arguments or one design file; everything else is its own.
    if (argc <= 2)
        return openWindows(programName, argc == 2 ? argv[1] : nullptr);
    std::fputs("Usage: tav4-windows [FILE.tav4]\nThe windows of tav4, started by the tav4 "
               "command; run 'tav4 --help' for the command line.\n",
               stderr);
    return 2;
}
