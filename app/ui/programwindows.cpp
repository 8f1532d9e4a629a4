// SPDX-License-Identifier: GPL-3.0-or-later
#include "programwindows.h"

#include "coilsdialog.h"
#include "couplingdialog.h"
#include "designfileactions.h"
#include "drivedialog.h"
#include "exportactions.h"
#include "higherorderdialog.h"
#include "lossesdialog.h"
#include "modetabledialog.h"
#include "partsdialog.h"
#include "radiogroup.h"
#include "stressdialog.h"

#include <QAction>
#include <QApplication>

ProgramWindows::ProgramWindows()
    : Ftav(m_state)
    , Fwave(m_state, [this] { return CurrentUnit(Ftav.RGr0->itemIndex()); })
{
    connectWaveWindow();
    followDesignOnScreen(Ftav.exportActions(), &ExportActions::follow);
    // The Tools menu, in this order; each tool belongs to the main window.
    addTool<ModeTableDialog>();
    addTool<CouplingDialog>();
    addTool<PartsDialog>();
    addTool<LossesDialog>();
    m_designFiles = new DesignFileActions(Ftav, m_state);
    addTool<HigherOrderDialog>();
    addTool<CoilsDialog>();
    addTool<StressDialog>();
    addTool<DriveDialog>();
    connectDesignFiles();
}

void ProgramWindows::connectWaveWindow()
{
    // The waveform window does not keep the program running by itself: closing the main
    // window ends it.
    Fwave.setAttribute(Qt::WA_QuitOnClose, false);
    QObject::connect(&Ftav, &TFtav::plotRequested, &Fwave, &TFwave::showAndRaise);
    QObject::connect(&Ftav, &TFtav::designCompleted, &Fwave, &TFwave::designCompleted);
    QObject::connect(Ftav.exportActions(), &ExportActions::plotSaveRequested, &Fwave,
                     &TFwave::savePlot);
    // Ctrl+S of the waveform window saves the plot while it belongs to the inputs on screen.
    QAction *savePlot = Fwave.savePlotAction();
    QObject::connect(&Ftav, &TFtav::designCompleted, savePlot,
                     [savePlot] { savePlot->setEnabled(true); });
    QObject::connect(&Ftav, &TFtav::designStale, savePlot,
                     [savePlot] { savePlot->setEnabled(false); });
}

void ProgramWindows::connectDesignFiles()
{
    // A design file carries the losses of the design, and the coils once their dialog was
    // opened; opening a file brings its losses (none: lossless) and fills the coils dialog
    // with the coils it has.
    Tool<CoilsDialog> *coils = &tool<CoilsDialog>();
    m_designFiles->addExtra({ [coils](DesignFile &file) {
                                 if (coils->dialog())
                                     file.coils = coils->dialog()->inputTexts();
                             },
                              [coils](const DesignFile &file) {
                                  if (!file.coils.empty())
                                      coils->makeDialog()->setInputTexts(file.coils);
                              } });
    m_designFiles->addExtra({ [this](DesignFile &file) { file.losses = m_losses.texts(); },
                              [this](const DesignFile &file) { m_losses.setTexts(file.losses); } });
}

void nameApplication()
{
    // The display name follows the application name. Setting it as well would make some
    // window systems append " - tav4" to the window captions.
    QApplication::setApplicationName(QStringLiteral("tav4"));
    QGuiApplication::setDesktopFileName(QStringLiteral("tav4"));
}
