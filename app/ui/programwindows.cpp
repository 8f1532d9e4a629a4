// SPDX-License-Identifier: GPL-3.0-or-later
#include "programwindows.h"

#include "coilsaction.h"
#include "designfileactions.h"
#include "driveaction.h"
#include "exportactions.h"
#include "higherordertools.h"
#include "lossesaction.h"
#include "modetools.h"
#include "partsaction.h"
#include "radiogroup.h"
#include "stressaction.h"

#include <QAction>
#include <QApplication>

ProgramWindows::ProgramWindows()
    : Ftav(m_state)
    , Fwave(m_state, [this] { return CurrentUnit(Ftav.RGr0->itemIndex()); })
{
    connectWaveWindow();
    followDesignOnScreen(Ftav.exportActions(), &ExportActions::follow);
    // The tools and the design-file actions belong to the main window. The mode tools and the
    // design files ask it for the design on screen when they need it.
    new ModeTools(Ftav);
    m_parts = new PartsAction(Ftav, m_state);
    followDesignOnScreen(m_parts, &PartsAction::follow);
    m_losses = new LossesAction(Ftav, m_state);
    followDesignOnScreen(m_losses, &LossesAction::follow);
    m_designFiles = new DesignFileActions(Ftav, m_state);
    new HigherOrderTools(Ftav);
    m_coils = new CoilsAction(Ftav, m_state);
    followDesignOnScreen(m_coils, &CoilsAction::follow);
    // A design file carries the coils and the losses of their dialogs once they were opened;
    // opening a file that has them fills the dialogs.
    m_designFiles->addExtra({ [this](DesignFile &file) { file.coils = m_coils->coilTexts(); },
                              [this](const DesignFile &file) {
                                  if (!file.coils.empty())
                                      m_coils->setCoilTexts(file.coils);
                              } });
    m_designFiles->addExtra({ [this](DesignFile &file) { file.losses = m_losses->lossTexts(); },
                              [this](const DesignFile &file) {
                                  if (file.losses.any())
                                      m_losses->setLossTexts(file.losses);
                              } });
    followDesignOnScreen(new StressAction(Ftav, m_state), &StressAction::follow);
    followDesignOnScreen(new DriveAction(Ftav, m_state), &DriveAction::follow);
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

void nameApplication()
{
    // The display name follows the application name. Setting it as well would make some
    // window systems append " - tav4" to the window captions.
    QApplication::setApplicationName(QStringLiteral("tav4"));
    QGuiApplication::setDesktopFileName(QStringLiteral("tav4"));
}
