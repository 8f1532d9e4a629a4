// SPDX-License-Identifier: GPL-3.0-or-later
// CoilsAction: Tools > "Coils…" of the main window, which opens the CoilsDialog.
#pragma once

#include "designkinds.h"
#include "designstate.h"

#include <QObject>

#include <optional>

class CoilsDialog;
class QAction;
class TFtav;

// Always enabled: the coils need no design; Fit follows the design on screen. The one dialog
// is made on first use and raised afterwards. Its L2 and C2 go into the main window's inputs
// as typing them would.
class CoilsAction : public QObject
{
    Q_OBJECT

public:
    CoilsAction(TFtav &window, const DesignState &state);

    QAction *action() const { return m_action; }
    CoilsDialog *dialog() const { return m_dialog; } // null until first opened

    void open();
    void follow(std::optional<DesignKind> design);

private:
    TFtav &m_window;
    const DesignState &m_state;
    QAction *m_action;
    CoilsDialog *m_dialog = nullptr;
    std::optional<DesignKind> m_design;
};
