// SPDX-License-Identifier: GPL-3.0-or-later
#include "programwindows.h"

#include "designfileactions.h"
#include "modetools.h"
#include "partsaction.h"
#include "radiogroup.h"

#include <QApplication>

ProgramWindows::ProgramWindows()
    : Ftav(m_state)
    , Fwave(m_state, [this] { return CurrentUnit(Ftav.RGr0->itemIndex()); })
{
    Ftav.setWaveWindow(&Fwave);
    new ModeTools(Ftav); // owned by the main window
    m_parts = new PartsAction(Ftav, m_state);
    m_designFiles = new DesignFileActions(Ftav, m_state);
}

void nameApplication()
{
    // The display name follows the application name. Setting it as well would make some
    // window systems append " - tav4" to the window captions.
    QApplication::setApplicationName(QStringLiteral("tav4"));
    QGuiApplication::setDesktopFileName(QStringLiteral("tav4"));
}
