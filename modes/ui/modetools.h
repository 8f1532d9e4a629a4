// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's Tools > Mode table and Tools > Coupling from measurements, and their
// dialogs, made on first use.
#pragma once

#include "designkinds.h"

#include <QObject>

class CouplingDialog;
class ModeTableDialog;
class QAction;
class TFtav;

class ModeTools : public QObject
{
    Q_OBJECT

public:
    // Adds both actions to the main window's Tools menu; the tools belong to the window.
    explicit ModeTools(TFtav &main);

    QAction *modeTableAction() const { return m_modeTableAction; }
    QAction *couplingAction() const { return m_couplingAction; }

    // Shows the mode table and fills it from the main window's inputs as they are now, for the
    // design that last completed in the main window (the low-pass design before any).
    ModeTableDialog *showModeTable();
    // Shows the coupling dialog, its transfer mode taken from the main window.
    CouplingDialog *showCoupling();

private:
    TFtav &m_main;
    QAction *m_modeTableAction;
    QAction *m_couplingAction;
    ModeTableDialog *m_modeTable = nullptr;
    CouplingDialog *m_coupling = nullptr;
};
