// SPDX-License-Identifier: GPL-3.0-or-later
// tav4: design of 4th-order multiple resonance networks.
#include "commandline.h"
#include "designfileactions.h"
#include "paintthreads.h"
#include "plotpicture.h"
#include "programwindows.h"

#include <QApplication>
#include <QFile>

#include <memory>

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
    if (const char *designFile = designFileToOpen(argc, argv))
        return openWindows(programName, designFile);
    // Any other argument goes to the command line, which makes no application object unless a
    // picture is asked for; then one on the offscreen platform: no display is needed.
    if (argc > 1) {
        std::unique_ptr<QGuiApplication> pictures;
        CommandLineHooks hooks;
        hooks.plotPicture
            = [&pictures, argv](const DesignState &state, const PlotPictureRequest &request) {
                  if (!pictures) {
                      static int qtArgc = 3;
                      static char platform[] = "-platform";
                      static char offscreen[] = "offscreen";
                      static char *qtArgv[] = { argv[0], platform, offscreen, nullptr };
                      // What Qt says while it starts (such as a missing XDG_RUNTIME_DIR) is not the
                      // command line's to print.
                      const QtMessageHandler previous = qInstallMessageHandler(
                          [](QtMsgType, const QMessageLogContext &, const QString &) {});
                      pictures = std::make_unique<QGuiApplication>(qtArgc, qtArgv);
                      qInstallMessageHandler(previous);
                  }
                  return plotPicture(request.svg ? PictureFormat::Svg : PictureFormat::Png, state,
                                     request.unit, QSize(request.width, request.height));
              };
        return runCommandLine(argc, argv, hooks);
    }
    return openWindows(programName, nullptr);
}
