// tav4: design of 4th-order multiple resonance networks.
#include "designstate.h"
#include "mainwindow.h"
#include "radiogroup.h"
#include "wavewindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The one design state, all zero, shared by both windows for the whole run.
    DesignState designState;

    QApplication app(argc, argv);
    // The display name follows the application name. Setting it as well would make some
    // window systems append " - tav4" to the window captions.
    QApplication::setApplicationName(QStringLiteral("tav4"));
    // Wayland desktops match the windows to the menu entry tav4.desktop by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("tav4"));

    TFtav Ftav(designState);
    TFwave Fwave(designState, [&Ftav] { return Ftav.RGr0->itemIndex(); });
    Ftav.setWaveWindow(&Fwave);

    Ftav.show();
    return QApplication::exec();
}
