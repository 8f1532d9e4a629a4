// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's Tools > Mode table and Tools > Coupling from measurements, and their
// dialogs, made on first use.
#include "modetools.h"

#include "couplingdialog.h"
#include "mainwindow.h"
#include "modetabledialog.h"
#include "radiogroup.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

namespace {

// Adds two entries to the Tools menu and opens the dialogs behind them. Each dialog is built the
// first time its action runs, then kept in a member pointer and reused. Every call copies state
// from the main window into the dialog again; for the mode table the design is chosen before
// fill() starts.
void present(QDialog *dialog)
{
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

} // namespace

ModeTools::ModeTools(TFtav &main)
    : QObject(&main)
    , m_main(main)
{
    QMenu *tools = main.toolsMenu();
    m_modeTableAction = tools->addAction(u"&Mode table\u2026"_s);
    m_modeTableAction->setObjectName(u"ModeTableAction"_s);
    connect(m_modeTableAction, &QAction::triggered, this, &ModeTools::showModeTable);
    m_couplingAction = tools->addAction(u"&Coupling from measurements\u2026"_s);
    m_couplingAction->setObjectName(u"CouplingAction"_s);
    connect(m_couplingAction, &QAction::triggered, this, &ModeTools::showCoupling);
}

ModeTableDialog *ModeTools::showModeTable()
{
    if (!m_modeTable)
        m_modeTable = new ModeTableDialog(m_main, &m_main);
    present(m_modeTable);
    {
        const QSignalBlocker quiet(m_modeTable->CBdesign); // one fill, below
        // The cast needs the list's items to be in the order of DesignKind's values.
        m_modeTable->CBdesign->setCurrentIndex(
            int(m_main.lastDesign().value_or(DesignKind::LowPass)));
    }
    m_modeTable->fill();
    return m_modeTable;
}

CouplingDialog *ModeTools::showCoupling()
{
    if (!m_coupling)
        m_coupling = new CouplingDialog(&m_main);
    // Set on each call, so a mode picked in the dialog earlier gives way to the main window's.
    m_coupling->CBmode->setCurrentIndex(m_main.RGLC->itemIndex());
    present(m_coupling);
    return m_coupling;
}
