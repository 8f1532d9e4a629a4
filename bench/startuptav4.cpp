// tav4's start-up as the program does it, ending once the main window is shown.
#include "designstate.h"
#include "firstexpose.h"
#include "mainwindow.h"
#include "radiogroup.h"
#include "wavewindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    DesignState designState;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tav4"));

    TFtav Ftav(designState);
    TFwave Fwave(designState, [&Ftav] { return Ftav.RGr0->itemIndex(); });
    Ftav.setWaveWindow(&Fwave);

    Ftav.show();
    QuitAfterFirstExpose quit(Ftav);
    return QApplication::exec();
}
